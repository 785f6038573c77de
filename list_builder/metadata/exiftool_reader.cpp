#include "exiftool_reader.h"

#include <chrono>
#include <thread>

#include "child_process.h"
#include "path_text.h"
#include "test_pause.h"

namespace {

// On Windows ExifTool opens a file by its UTF-8 name only when told to, so that names outside
// the ANSI code page reach it whole; elsewhere names are bytes and the option only costs time.
constexpr std::string_view kNameCharset =
    std::filesystem::path::preferred_separator == '\\' ? "-charset\nfilename=utf8\n" : "";

// What ExifTool prints once it has done a request: "-echo3" prints it after the files.
constexpr std::string_view kDone = "{kestrune: done}";

// The start of what ExifTool prints when it cannot open or read a file, before " - <path>".
constexpr std::string_view kCannotOpen[] = {"Error: File not found", "Error: Error opening file",
                                            "Error: Error reading file"};

}  // namespace

std::string reason_text(const ReadFailure& failure) {
  if (failure.said.empty()) return failure.reason;
  return failure.reason + ", saying \"" + failure.said + "\"";
}

std::chrono::milliseconds exiftool_time_limit() {
  if (std::optional<long long> limit = test_only_number("KESTRUNE_TEST_ONLY_EXIFTOOL_LIMIT_MS"))
    return std::chrono::milliseconds(*limit);
  return std::chrono::minutes(5);
}

std::string limit_text(std::chrono::milliseconds limit) {
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
  if (seconds >= 60 && seconds % 60 == 0)
    return std::to_string(seconds / 60) + (seconds == 60 ? " minute" : " minutes");
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

std::optional<std::string> exiftool_arg_line(std::string_view arg) {
  // ExifTool takes a line as it stands but for white space at its start and its line end, and
  // skips a line that begins with '#'. A "#[CSTR]" line keeps all of those as C escapes, but
  // turns '$' and '@' into "\$" and "\@" with no escape that gives them back, so it serves
  // only the arguments that need it and hold neither, such as names with line breaks, which
  // POSIX allows.
  bool plain = arg.find_first_of("\r\n") == std::string_view::npos &&
               (arg.empty() || (arg.front() != ' ' && arg.front() != '\t' && arg.front() != '#'));
  if (plain) return std::string(arg) + "\n";
  if (arg.find_first_of("$@") != std::string_view::npos) return std::nullopt;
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

// Starts ExifTool, and once more when that fails: Windows now and then fails one start of many
// ("CreateProcessW: Internal error") and the next one works. A test makes the start it names
// (KESTRUNE_TEST_ONLY_FAILED_START, counted from 1) fail as that does.
std::expected<ChildProcess, std::string> start_exiftool(const std::filesystem::path& program,
                                                        const std::vector<std::string>& args) {
  std::expected<ChildProcess, std::string> child =
      test_only_failure("KESTRUNE_TEST_ONLY_FAILED_START")
          ? std::unexpected(std::string("a start made to fail by a test"))
          : ChildProcess::start(program, args);
  if (child) return child;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return ChildProcess::start(program, args);
}

// The lines ExifTool printed for each request in turn.
using Replies = std::vector<std::vector<std::string>>;

// ExifTool's words as it ended: those among the lines of the request it had not answered, else
// among the others, as its errors and its answers share one pipe and may pass each other.
std::string words_at_end(const Replies& replies) {
  if (std::string said = exiftool_words(replies.back()); !said.empty()) return said;
  for (const std::vector<std::string>& lines : replies)
    if (std::string said = exiftool_words(lines); !said.empty()) return said;
  return "";
}

// Runs one ExifTool process for a list of requests, one after the other, and gives the lines
// it printed, errors included. The requests arrive on its standard input, one argument a line,
// so that no file name ever passes through a command line; ExifTool reads them to their end,
// then does them.
// `common` goes on the command line after the requests, for every one of them. Gives the lines
// of each request apart.
std::expected<Replies, ReadFailure> run_requests(const std::filesystem::path& program,
                                                 const std::vector<std::string>& requests,
                                                 const std::vector<std::string>& common = {}) {
  using Kind = ReadFailure::Kind;
  std::vector<std::string> args{"-@", "-"};
  if (!common.empty()) args.push_back("-common_args");
  args.insert(args.end(), common.begin(), common.end());
  auto child = start_exiftool(program, args);
  if (!child) return std::unexpected(ReadFailure{Kind::not_started, child.error()});
  child->set_time_limit(exiftool_time_limit());
  child->set_output_cap(kReplyCap);
  std::string input;
  for (const std::string& request : requests)
    input += (input.empty() ? "" : "-execute\n") + request + "-echo3\n" + std::string(kDone) + "\n";
  child->write(input);
  child->close_input();
  Replies lines(1);
  std::size_t done = 0;
  // Once every request is done, nothing more is read: a process that ExifTool started and that
  // outlives it may hold its output open, as wine's desktop process does when the Desktop
  // folder is missing, and the end of the output would then never come.
  while (done < requests.size()) {
    std::optional<std::string> line = child->read_line();
    if (!line) break;
    if (*line == kDone) {
      ++done;
      lines.emplace_back();
    } else {
      lines.back().push_back(std::move(*line));
    }
  }
  child->finish();
  if (child->over_cap())
    return std::unexpected(ReadFailure{Kind::too_long, "it printed more than 1 MiB"});
  if (child->timed_out()) return std::unexpected(ReadFailure{Kind::timed_out, ""});
  if (done < requests.size())
    return std::unexpected(
        ReadFailure{Kind::stopped, "it ended without answering", words_at_end(lines)});
  lines.pop_back();
  return lines;
}

// ExifTool's own words when it could not open or read the file: "Error opening file".
// ExifTool checks every file before it does the first request, so the error of a side file
// that cannot be opened may come first: it is told apart by the name it ends with, `side`. A
// request that asks for the Error tag gets the words of a file that was found as that tag.
std::optional<std::string> open_error(const std::vector<std::string>& lines,
                                      const std::string& side) {
  for (const std::string& line : lines) {
    std::optional<TagLine> tag = tag_line(line);
    const bool error_tag =
        tag && tag->tag == "Error" && !tag->groups.empty() && tag->groups[0] == "ExifTool";
    for (std::string_view start : kCannotOpen) {
      const std::string_view words = start.substr(std::string_view("Error: ").size());
      if (line.starts_with(start) && (side.empty() || !line.ends_with(" - " + side)))
        return std::string(words);
      if (error_tag && tag->value == words) return tag->value;
    }
  }
  return std::nullopt;
}

// A request's text: its options, one a line, and the file's name as an argument line.
std::string request_text(const std::vector<std::string>& request, const std::string& name) {
  std::string text = std::string(kNameCharset) + "-n\n-args\n-api\nLargeFileSupport=1\n";
  for (const std::string& arg : request) text += arg + "\n";
  return text + name;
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

std::expected<std::vector<TagLine>, ReadFailure> read_tags(
    const std::filesystem::path& program, const std::vector<std::vector<std::string>>& requests,
    const std::filesystem::path& file, const std::optional<SideFile>& side) {
  // -n gives numbers rather than their printed forms ("10.01" rather than "10.01 s"); -args
  // prints "-Tag=value" and no line at all for a tag the file lacks. Without LargeFileSupport
  // some ExifTool versions stop at a QuickTime box past 4 GiB and give no duration.
  const std::string path = path_text(file);
  std::optional<std::string> name = exiftool_arg_line(path);
  std::vector<std::string> texts;
  for (const std::vector<std::string>& request : requests)
    texts.push_back(request_text(request, name.value_or("")));
  // The side file goes last, and only where both names can be given as lines.
  std::optional<std::string> side_name =
      side && name ? exiftool_arg_line(path_text(side->path)) : std::nullopt;
  if (side_name) texts.push_back(request_text(side->request, *side_name));
  // A name that no line of the requests can give goes on the command line, which on POSIX (the
  // only system whose names hold line breaks) passes it to ExifTool as it is.
  auto lines = run_requests(program, texts,
                            name ? std::vector<std::string>{} : std::vector<std::string>{path});
  if (!lines) return std::unexpected(lines.error());
  std::vector<TagLine> reply;
  const std::string side_path = side_name ? path_text(side->path) : "";
  for (std::size_t i = 0; i < lines->size(); ++i) {
    // A side file that cannot be read gives nothing; the clip itself must be read.
    if (auto error = open_error((*lines)[i], side_path); error && i < requests.size())
      return std::unexpected(ReadFailure{ReadFailure::Kind::cannot_open, *error});
    for (const std::string& line : (*lines)[i])
      if (std::optional<TagLine> parsed = tag_line(line)) reply.push_back(std::move(*parsed));
  }
  return reply;
}

std::string exiftool_words(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.empty() || tag_line(line)) continue;
    if (line.size() <= kSaidCap) return line;
    std::size_t cut = kSaidCap;
    // Back to the start of a UTF-8 character: its continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    return line.substr(0, cut) + "...";
  }
  return "";
}

std::expected<std::string, std::string> exiftool_version(const std::filesystem::path& program) {
  auto lines = run_requests(program, {"-ver\n"});
  if (!lines && lines.error().kind == ReadFailure::Kind::timed_out)
    return std::unexpected("it did not answer within " + limit_text(exiftool_time_limit()));
  if (!lines) return std::unexpected(reason_text(lines.error()));
  // The version is the last line; a warning of Perl's may come before it.
  const std::vector<std::string>& said = lines->front();
  if (said.empty() || said.back().empty()) return std::unexpected("it ended without answering");
  return said.back();
}
