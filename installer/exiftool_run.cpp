#include "exiftool_run.h"

#include <chrono>
#include <string_view>

#include "child_process.h"
#include "control_characters.h"

namespace fs = std::filesystem;

namespace {

constexpr auto kLongestRun = std::chrono::seconds(60);
// A version, or a few of Perl's warnings before it; anything longer is no answer to -ver.
constexpr std::size_t kMostOutput = 4096;

// Whether `line` is a version, such as "13.59".
bool is_version(std::string_view line) {
  if (line.empty() || line.front() < '0' || line.front() > '9') return false;
  for (char c : line)
    if ((c < '0' || c > '9') && c != '.') return false;
  return true;
}

}  // namespace

std::expected<std::string, std::string> run_exiftool_version(const fs::path& program) {
  // Its answer comes through a pipe, which needs no temporary folder; one that a failing
  // ExifTool leaves open behind it (a crash handler) is read no longer than a few seconds
  // past ExifTool's end.
  auto child = ChildProcess::start(program, {"-ver"});
  if (!child) return std::unexpected(child.error());
  child->close_input();
  child->set_time_limit(kLongestRun);
  child->set_output_cap(kMostOutput);
  std::string first, last;
  while (const auto line = child->read_line()) {
    if (first.empty()) first = *line;
    last = *line;
  }
  child->finish();
  if (child->timed_out()) return std::unexpected("it had not answered after 60 seconds");
  // A warning of Perl's may come before the version, never after it.
  if (!child->over_cap() && is_version(last)) return last;
  // ExifTool's own words, such as "Can't locate Image/ExifTool.pm in @INC", say what is missing.
  if (first.empty()) return std::unexpected("it ended without giving its version");
  return std::unexpected("it ended without giving its version, saying \"" +
                         controls_as_question_marks(first) + "\"");
}
