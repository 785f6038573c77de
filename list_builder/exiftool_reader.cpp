#include "exiftool_reader.h"

#include <utility>

#include "path_text.h"

namespace {

// ExifTool prints this line when it has done a request.
constexpr std::string_view kReady = "{ready}";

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

std::expected<ExifToolReader, std::string> ExifToolReader::open(
    const std::filesystem::path& program) {
  // The requests arrive on standard input, one argument a line, so that no file name ever
  // passes through a command line.
  auto child = ChildProcess::start(program, {"-stay_open", "True", "-@", "-"});
  if (!child) return std::unexpected(child.error());
  return ExifToolReader(std::move(*child));
}

std::expected<std::optional<std::string>, std::string> ExifToolReader::read_tag(
    std::string_view tag, const std::filesystem::path& file) {
  // -n gives numbers rather than their printed forms ("10.01" rather than "10.01 s"); -args
  // prints "-Tag=value" and no line at all for a tag the file lacks. The path is absolute, so
  // a name that begins with '-' is never taken for an option.
  std::string request = "-charset\nfilename=utf8\n-n\n-args\n-" + std::string(tag) + "\n" +
                        exiftool_arg_line(path_text(std::filesystem::absolute(file))) +
                        "-execute\n";
  if (!child_.write(request)) return std::unexpected("ExifTool stopped reading its requests");
  std::string prefix = "-" + std::string(tag) + "=";
  std::optional<std::string> value;
  for (;;) {
    std::optional<std::string> line = child_.read_line();
    if (!line) return std::unexpected("ExifTool ended before it answered");
    if (*line == kReady) return value;
    if (line->starts_with(prefix)) value = line->substr(prefix.size());
  }
}

std::expected<std::string, std::string> ExifToolReader::version() {
  if (!child_.write("-ver\n-execute\n")) return std::unexpected("it does not take requests");
  std::string version;
  for (;;) {
    std::optional<std::string> line = child_.read_line();
    if (!line) return std::unexpected("it ended without answering");
    if (*line == kReady) break;
    version = *line;
  }
  if (version.empty()) return std::unexpected("it gave no version");
  return version;
}

void ExifToolReader::close() {
  if (!std::exchange(open_, false)) return;
  child_.write("-stay_open\nFalse\n");
  child_.finish();
}
