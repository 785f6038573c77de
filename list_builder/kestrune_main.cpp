// kestrune_main: builds an edit decision list of every clip in a folder, each clip trimmed by
// the frame handles at both ends and placed at its own hour of the record side.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "answers.h"
#include "clip_tags.h"
#include "clip_timing.h"
#include "console.h"
#include "desktop.h"
#include "exiftool_reader.h"
#include "list_file.h"
#include "list_name.h"
#include "path_text.h"
#include "walk.h"

namespace fs = std::filesystem;

namespace {

// Set once a drop-frame rate has been chosen; the list's FCM line follows it.
bool dropFrame = false;

// Clips from this one on wrap past 24 hours on the record side.
constexpr std::int64_t kFirstWrappedClip = 24;

[[noreturn]] void end_program(int status) {
  std::exit(status);
}

[[noreturn]] void fail(const std::string& message) {
  console_print(message);
  console_hold_on_error();
  end_program(1);
}

[[noreturn]] void fail_to_write(const std::string& error) {
  fail("Kestrune cannot write its list " + error +
       ". Make sure your Desktop folder is there and can be written to, then run Kestrune again.");
}

std::string in_quotes(const std::string& text) {
  return "\"" + text + "\"";
}

std::string read_answer(std::string_view prompt) {
  std::optional<std::string> answer = console_read(prompt);
  if (!answer) {
    console_print("");
    fail(
        "The input has ended, so Kestrune stops here without finishing the list. Run it again "
        "to make one.");
  }
  return *answer;
}

// The list's text for a name, and a word to the user when the list cannot hold it whole; `whole`
// is false for a name that already lost characters on its way to text.
std::string list_name(const std::string& name, std::string& notice, bool whole = true) {
  ListText text = list_name_text(name);
  if (!whole || !text.whole)
    notice = "The list cannot hold every character of " + in_quotes(name) +
             ", so it has a ? for each one it cannot hold.";
  return text.bytes;
}

[[noreturn]] void title_edl(const fs::path& list) {
  console_print("Name your sequence");
  std::string notice;
  std::string seq = list_name(read_answer(">>> "), notice);
  if (!notice.empty()) console_print(notice);
  if (auto titled = title_list(list, seq, dropFrame); !titled)
    fail("Kestrune could not title the list " + titled.error() +
         ". The events are still in it, untitled; run Kestrune again to make the list whole.");
  console_print("Your EDL is on your desktop!");
  end_program(0);
}

// Stops the run, before any clip is read, when ExifTool cannot be started or does not answer.
void ensure_exiftool_runs() {
  ExifToolPlace place = exiftool_place();
  if (auto version = exiftool_version(place.program); !version)
    fail("Kestrune cannot run ExifTool, which it looked for as " + place.looked_for + " (" +
         version.error() + "). " + place.remedy);
}

// Asks for the folder until the answer names one; an empty answer ends the program.
fs::path ask_folder() {
  // POSIX shells escape the spaces of a dropped path with backslashes; Windows paths are made
  // of backslashes.
  constexpr bool backslash_escapes = fs::path::preferred_separator == '/';
  for (;;) {
    console_print("Drag and drop folder or enter path");
    std::string dir = read_answer(">>> ");
    if (dir.empty()) {
      console_print("Enter folder path");
      end_program(0);
    }
    if (auto folder = folder_from_answer(dir, backslash_escapes)) return *folder;
    console_print("Kestrune cannot find the folder " + in_quotes(dir) +
                  ". Check the path and try again.");
  }
}

Timecode ask_handles(const FrameRate& rate, std::string& answer) {
  for (;;) {
    answer = read_answer("Number of frame handles: ");
    auto handles = make_handles(rate, answer);
    if (handles) return *handles;
    console_print("Type the number of frame handles as a whole number of frames, such as 12.");
  }
}

// What the user is told about a clip that was left out or read with a guess.
std::string clip_notice(const ClipTiming& timing, const std::string& name, const std::string& start,
                        std::string_view handles) {
  switch (timing.issue) {
    case ClipIssue::no_length:
      return "Left out " + in_quotes(name) +
             ": ExifTool found no duration in it, so it is no clip.";
    case ClipIssue::too_short:
      return "Left out " + in_quotes(name) + ": it is " + std::to_string(timing.frames) +
             " frames long, too short for " + std::string(handles) + " frame handles at both ends.";
    case ClipIssue::no_start:
      return in_quotes(name) + " has no start timecode, so its event starts at 00:00:00:00.";
    case ClipIssue::bad_start:
      return in_quotes(name) + " has a start timecode Kestrune cannot read (" + in_quotes(start) +
             "), so its event starts at 00:00:00:00.";
    case ClipIssue::bad_start_mxf:
      return in_quotes(name) + " has an XMP start timecode Kestrune cannot read (" +
             in_quotes(start) + "), so its event starts at the timecode of its MXF file.";
    case ClipIssue::mxf_start:  // told once, after the walk
    case ClipIssue::none:
      break;
  }
  return "";
}

// Reads a clip's start timecodes and length with an ExifTool process of its own, or nothing when
// ExifTool cannot be given the clip's name. ExifTool failing on the file leaves them unknown, as
// for any file that is no clip.
std::optional<ClipTags> read_clip_tags(const fs::path& clip) {
  std::optional<fs::path> given = exiftool_file_path(clip);
  if (!given) return std::nullopt;
  auto reply = read_tags(exiftool_place().program, clip_tag_requests(), *given);
  if (!reply) return ClipTags{};
  return clip_tags(*reply);
}

// The word after the walk about the clips that were timed from their MXF files.
std::string mxf_summary(std::int64_t clips) {
  if (clips == 1)
    return "1 clip had no XMP start timecode, so its event starts at the timecode of its MXF "
           "file.";
  return std::to_string(clips) +
         " clips had no XMP start timecode, so their events start at the timecode of their MXF "
         "files.";
}

struct WalkSettings {
  const FrameRate* rate;
  Timecode handles;
  std::string handles_answer;
};

// Appends an event for every clip below the folder and gives the number of clips listed.
std::int64_t list_clips(const fs::path& folder, const fs::path& list, const WalkSettings& run) {
  std::vector<FoundFile> files = walk_folder(folder);
  // A progress line, only where a person watches a console, erased before every notice.
  bool progress = console_interactive();
  auto tell = [progress](const std::string& notice) {
    if (notice.empty()) return;
    if (progress) console_progress("");
    console_print(notice);
  };
  std::int64_t clip_num = 0;
  std::int64_t mxf_starts = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string shown = path_text(files[i].path.lexically_relative(folder));
    if (progress)
      console_progress("Reading clip " + std::to_string(i + 1) + " of " +
                       std::to_string(files.size()) + ": " + shown);
    std::optional<ClipTags> read = read_clip_tags(files[i].path);
    if (!read) {
      tell("Left out " + in_quotes(shown) +
           ": its name holds a character that ExifTool cannot be given. Rename the file and run "
           "Kestrune again to list it.");
      continue;
    }
    const ClipTags& tags = *read;
    ClipTiming timing = clip_times(tags, *run.rate, run.handles, clip_num + 1);
    std::string start = tags.start ? *tags.start : tags.mxf_start.value_or("");
    tell(clip_notice(timing, shown, start, run.handles_answer));
    if (!timing.times) continue;
    ++clip_num;
    if (timing.issue == ClipIssue::mxf_start) ++mxf_starts;
    std::string notice;
    const Utf8Text file_name = path_utf8(files[i].name);
    std::string name = list_name(file_name.text, notice, file_name.whole);
    tell(notice);
    if (auto appended = append_event(list, event_block(clip_num, name, *timing.times)); !appended)
      fail_to_write(appended.error());
  }
  if (progress) console_progress("");
  if (mxf_starts > 0) console_print(mxf_summary(mxf_starts));
  return clip_num;
}

// Readies the list file: a new, empty one, or nothing when the user keeps the old one.
void prepare_list(const fs::path& list) {
  if (!list_file_exists(list)) {
    if (auto created = create_empty_list(list); !created) fail_to_write(created.error());
    return;
  }
  console_print(
      "You already have kestrune.edl on your desktop. This script will overwrite that file. "
      "Do you want to continue? y/n");
  std::string choice = read_answer(">>> ");
  if (choice != "y" && choice != "yes") {
    console_print("Exiting Kestrune...");
    console_pause();
    end_program(0);
  }
  if (std::error_code error; !fs::remove(list, error) && error)
    fail_to_write(path_text(list) + ": " + error.message());
  if (auto created = create_empty_list(list); !created) fail_to_write(created.error());
  console_print("Continuing...");
  console_pause();
}

// One pass of the dialogue; false when a wrong menu answer asks for a new pass.
bool dialogue_pass(bool first_pass) {
  auto desktop = desktop_folder();
  if (!desktop) fail("Kestrune cannot find your Desktop: " + desktop.error());
  fs::path list = list_file_location(*desktop);
  console_print("Welcome to Kestrune!");
  console_print(
      "This script will generate an EDL of all the shots in your directory with new start and "
      "end timecodes based on the number of frame handles.");
  console_pause();
  if (first_pass) ensure_exiftool_runs();
  prepare_list(list);

  fs::path folder = ask_folder();
  const FrameRate* rate = menu_rate(read_answer(
      "Select Frame Rate:\nA. 23.98\nB. 24\nC. 25\nD. 29.97\nE. 30\nF. 50\nG. 59.94\nH. 60\n>>> "));
  if (rate == nullptr) {
    console_print("Type the letter for the correct frame rate.");
    console_pause();
    return false;
  }
  if (rate->drop) dropFrame = true;
  std::string handles_answer;
  Timecode handles = ask_handles(*rate, handles_answer);

  console_print("Working on it...");
  std::int64_t clips = list_clips(folder, list, {rate, handles, handles_answer});
  if (clips == 0)
    console_print("No clips were found in " + in_quotes(path_text(folder)) +
                  ", so the list has no events.");
  if (clips >= kFirstWrappedClip)
    console_print("The list has " + std::to_string(clips) +
                  " clips: from the 24th on, the record timecode wraps past 24 hours and starts "
                  "again at 00:00:00:00, so those events overlap earlier ones.");
  title_edl(list);
}

void kestrune() {
  for (bool first_pass = true; !dialogue_pass(first_pass); first_pass = false) {
  }
}

}  // namespace

int main() {
  console_title("Kestrune");
  kestrune();
  return 0;
}
