#include "exiftool_reader.h"

#include "child_process.h"
#include "path_text.h"

namespace {

// On Windows ExifTool opens a file by its UTF-8 name only when told to, so that names outside
// the ANSI code page reach it whole; elsewhere names are bytes and the option only costs time.
constexpr std::string_view kNameCharset =
    std::filesystem::path::preferred_separator == '\\' ? "-charset\nfilename=utf8\n" : "";

}  // namespace

std::string exiftool_arg_line(std::string_view arg) {
  // ExifTool takes a line as it stands but for white space at its start and its line end, and
  // skips a line that begins with '#'. A "#[CSTR]" line keeps all of those as C escapes, but
  // turns '$' and '@' into "\$" and "\@", so it serves only the arguments that need it, such as
  // names with line breaks, which POSIX allows.
  bool plain = arg.find_first_of("\r\n") == std::string_view::npos &&
               (arg.empty() || (arg.front() != ' ' && arg.front() != '\t' && arg.front() != '#'));
  if (plain) return std::string(arg) + "\n";
  std::string line = "#[CSTR]";
  for (char c : arg) {
    switch (c) {
      case '\\':
        line += "\\\\";
        break;
      case '\n':
        line += "\\n";
        break;
      case '\r':
        line += "\\r";
        break;
      case '"':
        line += "\\\"";
        break;
      default:
        line += c;
    }
  }
  line += '\n';
  return line;
}

namespace {

// Runs one ExifTool process for a list of requests, one after the other, and gives the lines
// it printed. The requests arrive on its standard input, one argument a line, so that no file
// name ever passes through a command line; ExifTool reads them to their end, then does them.
std::expected<std::vector<std::string>, std::string> run_requests(
    const std::filesystem::path& program, const std::vector<std::string>& requests) {
  auto child = ChildProcess::start(program, {"-@", "-"});
  if (!child) return std::unexpected(child.error());
  std::string input;
  for (const std::string& request : requests)
    input += (input.empty() ? "" : "-execute\n") + request;
  child->write(input);
  child->close_input();
  std::vector<std::string> lines;
  while (std::optional<std::string> line = child->read_line()) lines.push_back(std::move(*line));
  child->finish();
  return lines;
}

}  // namespace

std::optional<TagLine> tag_line(std::string_view line) {
  // A value may hold '=' and ':', a group or tag name neither.
  std::size_t equals = line.find('=');
  if (!line.starts_with('-') || equals == std::string_view::npos) return std::nullopt;
  std::string_view name = line.substr(1, equals - 1);
  TagLine parsed;
  for (std::size_t colon; (colon = name.find(':')) != std::string_view::npos;) {
    parsed.groups.emplace_back(name.substr(0, colon));
    name.remove_prefix(colon + 1);
  }
  if (name.empty()) return std::nullopt;
  parsed.tag = name;
  parsed.value = line.substr(equals + 1);
  return parsed;
}

std::expected<std::vector<TagLine>, std::string> read_tags(
    const std::filesystem::path& program, const std::vector<std::vector<std::string>>& requests,
    const std::filesystem::path& file) {
  // -n gives numbers rather than their printed forms ("10.01" rather than "10.01 s"); -args
  // prints "-Tag=value" and no line at all for a tag the file lacks. The path is absolute, so
  // a name that begins with '-' is never taken for an option.
  std::string name = exiftool_arg_line(path_text(std::filesystem::absolute(file)));
  std::vector<std::string> texts;
  for (const std::vector<std::string>& request : requests) {
    std::string text = std::string(kNameCharset) + "-n\n-args\n";
    for (const std::string& arg : request) text += arg + "\n";
    texts.push_back(text + name);
  }
  auto lines = run_requests(program, texts);
  if (!lines) return std::unexpected(lines.error());
  std::vector<TagLine> reply;
  for (const std::string& line : *lines)
    if (std::optional<TagLine> parsed = tag_line(line)) reply.push_back(std::move(*parsed));
  return reply;
}

std::expected<std::string, std::string> exiftool_version(const std::filesystem::path& program) {
  auto lines = run_requests(program, {"-ver\n"});
  if (!lines) return std::unexpected(lines.error());
  if (lines->empty() || lines->front().empty())
    return std::unexpected("it ended without answering");
  return lines->front();
}
