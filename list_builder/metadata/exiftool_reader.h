#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where ExifTool is run from on this system, and what a user does when it is not there.
struct ExifToolPlace {
  std::filesystem::path program;
  std::string looked_for;  // where the program was looked for, in the user's words
  std::string remedy;      // what the user does to put it there
};
ExifToolPlace exiftool_place();

// The absolute path by which ExifTool is given a file. On Windows it is the form long_path gives
// (long_path.h), so that ExifTool opens the very file the walk found; for a name that is not
// whole as UTF-8 text (it holds a lone surrogate), its short 8.3 form when the volume keeps one.
// Nothing when ExifTool cannot be given the file at all.
std::optional<std::filesystem::path> exiftool_file_path(const std::filesystem::path& file);

// One line of ExifTool's reply to -args, "-[GROUP:...]TAG=VALUE".
struct TagLine {
  // The group names that -G printed before the tag, in order; none without -G.
  std::vector<std::string> groups;
  std::string tag;
  std::string value;  // as printed with -n

  bool operator==(const TagLine&) const = default;
};

// Why ExifTool gave no values for a file.
struct ReadFailure {
  enum class Kind {
    not_started,  // ExifTool could not be started at all
    stopped,      // it ended before it had answered
    timed_out,    // it had not answered within the time limit, and was ended
    cannot_open,  // it could not open or read the file
    too_long,     // its reply ran past kReplyCap, and it was ended
  };
  Kind kind;
  std::string reason;  // the system's or ExifTool's words
  // What ExifTool itself said when it ended without answering: the first line it printed that
  // is no tag, such as Perl's "Can't locate Image/ExifTool/QuickTime.pm in @INC (...)", cut to
  // kSaidCap bytes; empty when it said nothing.
  std::string said = {};
};

// The most of ExifTool's own words that a failure keeps.
inline constexpr std::size_t kSaidCap = 400;

// The reason with ExifTool's own words after it, where it gave some:
// "it ended without answering, saying "Can't locate ..."".
std::string reason_text(const ReadFailure& failure);

// The most that ExifTool may print about one file: its replies to the requests are a few
// hundred bytes, so one that runs past this is not an answer.
inline constexpr std::size_t kReplyCap = 1024 * 1024;

// How long ExifTool may take over one file before it is ended: minutes, for clips on slow
// network shares. A test build may be given a shorter one (KESTRUNE_TEST_ONLY_EXIFTOOL_LIMIT_MS).
std::chrono::milliseconds exiftool_time_limit();
// A time limit in the user's words: "5 minutes".
std::string limit_text(std::chrono::milliseconds limit);

// A reply line as its parts, or nothing for a line that gives no tag.
std::optional<TagLine> tag_line(std::string_view line);

// A file beside a clip that the clip's ExifTool process reads too, and what it asks of it.
struct SideFile {
  std::filesystem::path path;  // absolute, as `file` below
  std::vector<std::string> request;
};

// Starts an ExifTool process of the file's own, has it do the requests in order, each a list
// of options and tags for the file, then the side file's request where there is one, and ends
// the process. Gives every tag line of the reply, the side file's last; a side file that cannot
// be read gives none. `file` is an absolute path, such as exiftool_file_path gives, so that a
// name that begins with '-' is never taken for an option.
std::expected<std::vector<TagLine>, ReadFailure> read_tags(
    const std::filesystem::path& program, const std::vector<std::vector<std::string>>& requests,
    const std::filesystem::path& file, const std::optional<SideFile>& side = std::nullopt);

// ExifTool's own words among the lines it printed: the first that is no tag and not empty, cut
// to kSaidCap bytes at the start of a character, with "..." after; empty when there is none.
std::string exiftool_words(const std::vector<std::string>& lines);

// ExifTool's version number: an answer shows that it runs.
std::expected<std::string, std::string> exiftool_version(const std::filesystem::path& program);

// A line of ExifTool's argument file that gives it `arg` whole, newlines and leading spaces
// included; nothing for an argument that no such line gives whole (a line break together with
// '$' or '@').
std::optional<std::string> exiftool_arg_line(std::string_view arg);
