// kestrune_main: builds an edit decision list of every clip in a folder, each clip trimmed by
// the frame handles at both ends and placed in its own hour of the record side, after the clips
// already there.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "answers.h"
#include "clip_notices.h"
#include "clip_reading.h"
#include "clip_timing.h"
#include "console.h"
#include "desktop.h"
#include "exclusive_file.h"
#include "exiftool_reader.h"
#include "exiftool_trust.h"
#include "file_kind.h"
#include "file_values_apart.h"
#include "in_order.h"
#include "left_out_summary.h"
#include "list_file.h"
#include "list_name.h"
#include "path_text.h"
#include "processors.h"
#include "record_day.h"
#include "shared_reels.h"
#include "start_notices.h"
#include "stop_signals.h"
#include "walk_apart.h"
#include "walk_clip.h"
#include "walk_notices.h"

namespace fs = std::filesystem;

namespace {

// The most clips read at once, each by an ExifTool process of its own; fewer where the process
// may run on fewer processors.
constexpr std::size_t kMostReaders = 16;
// How far past the oldest clip not yet listed the readers may go, in clips a reader: far enough
// that one slow clip does not hold the others up, near enough that few readings wait.
constexpr std::size_t kReadAhead = 4;
// Clips in a row that did not answer in time, after which the folder counts as one that
// stopped answering (a share gone, a drive failing) rather than as one with a few bad clips.
constexpr int kTimeOutsThatStop = 3;

// Set once a drop-frame rate has been chosen; the list's FCM line follows it.
bool dropFrame = false;

// The list this run is building, from the overwrite question on; every end of the run before
// titling removes it, so an earlier list stays as it was.
std::optional<ListDraft> draft;
// What stood at the list's place when the run began.
ListPlace seen;

void discard_draft() {
  if (draft) draft->discard();
  draft.reset();
}

// The run's last line where a read that it made (of a clip or of a folder's listing), or its
// ExifTool made, is still held by the system: the process that made it cannot die until the
// read returns.
constexpr const char* kHeldLine =
    "The drive or share has not answered a read, so a process of Kestrune's stays "
    "until it answers or is disconnected.";

// Says so where a child that was ended has not died, after the moments a child takes to die.
void tell_if_held() {
  for (int step = 0; step < 20; ++step) {
    if (reads_held() == 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  console_notice(kHeldLine);
}

[[noreturn]] void end_program(int status) {
  discard_draft();
  tell_if_held();
  if (status == 0) console_hold_if_noticed();
  std::exit(status);
}

[[noreturn]] void fail(const std::string& message) {
  // Before the wait for Enter, whose window the user may close instead.
  discard_draft();
  console_print(message);
  console_hold_on_error();
  end_program(1);
}

// The line that ends a run whose list cannot be written.
std::string write_failure_line(const std::string& error) {
  if (names_what_is_in_the_way(error))
    return "Kestrune cannot write its list " + error +
           ". Kestrune never writes through, replaces or removes it: move it away or rename it, "
           "then run Kestrune again.";
  return "Kestrune cannot write its list " + error +
         ". Make sure your Desktop folder is there, can be written to and has room, then run "
         "Kestrune again.";
}

[[noreturn]] void fail_to_write(const std::string& error) {
  fail(write_failure_line(error));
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
  if (!notice.empty()) console_notice(notice);
  auto placed = draft->title(seq, dropFrame, seen);
  if (!placed && names_what_is_in_the_way(placed.error())) fail_to_write(placed.error());
  if (!placed)
    fail("Kestrune could not title the list " + placed.error() +
         ". An earlier list is as it was; make sure your Desktop folder can be written to and has "
         "room, then run Kestrune again.");
  draft.reset();
  if (placed->path != list && placed->not_replaced.empty())
    console_notice(
        "Another list was put at kestrune.edl on your desktop while Kestrune worked, "
        "most likely by another Kestrune run that finished first. It is kept, and this "
        "list is " +
        in_quotes(path_text(placed->path.filename())) + " beside it.");
  if (placed->path != list && !placed->not_replaced.empty())
    console_notice("Kestrune could not replace the list " + placed->not_replaced +
                   ", so it is kept, and this list is " +
                   in_quotes(path_text(placed->path.filename())) + " beside it.");
  console_print("Your EDL is on your desktop!");
  end_program(0);
}

// Stops the run when ExifTool cannot be started or does not answer, before any clip is read.
void ensure_exiftool_runs() {
  ExifToolPlace place = exiftool_place();
  if (auto version = exiftool_version(place.program); !version)
    fail(exiftool_missing_line(place, version.error()));
}

// Asks for the folder until the answer names one; an empty answer ends the program.
fs::path ask_folder() {
  // POSIX terminals quote a dropped path as their shell would read it; Windows paths are made
  // of backslashes, and its console only puts a name with spaces in double quotes.
  constexpr bool shell_quoting = fs::path::preferred_separator == '/';
  for (;;) {
    console_print("Drag and drop folder or enter path");
    std::string dir = read_answer(">>> ");
    if (dir.empty()) {
      console_print("Enter folder path");
      end_program(0);
    }
    // A folder on a drive or share that stopped answering is named, not waited for past the
    // limit; the answer's other forms are not looked for there.
    std::optional<fs::path> silent;
    auto is_folder_at = [&](const fs::path& path) {
      if (silent) return false;
      std::optional<bool> folder = is_folder_within(path, exiftool_time_limit());
      if (!folder) silent = path;
      return folder.value_or(false);
    };
    if (auto folder = folder_from_answer(dir, shell_quoting, is_folder_at)) return *folder;
    if (silent)
      console_print("The folder " + in_quotes(dir) + " has not answered within " +
                    limit_text(exiftool_time_limit()) +
                    ". Check that the drive or the share is connected and answers, then try "
                    "again.");
    else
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

// What the lines after the walk say of the listed clips: their starts and their reels.
struct ListedClips {
  StartSummary starts;
  Reels reels;
};

// Keeps a clip that ExifTool read but that gives no event for the lines after the walk: a video
// or sound file, or an image sequence, by its name, any other file in a count of its kind.
void leave_out(const WalkClip& clip, const std::string& shown, const ClipReading& reading,
               const ClipSettings& run, WalkSummary& summary, LeftOut& left_out) {
  const std::string name = path_text(clip_name(clip));
  if (!clip.run && !is_media_file(reading.kind, clip.file.name)) {
    add_no_clip(left_out, no_clip_kind(name));
    return;
  }
  add_failed_clip(left_out, shown, extension_of(name), reading.timing, reading.kind.problem,
                  run.handles_answer);
  // A clip whose length cannot be read is lost to an error, unlike one too short for the handles.
  if (reading.timing.issue == ClipIssue::no_length ||
      reading.timing.issue == ClipIssue::uncounted_red)
    ++summary.unread_files;
  if (reading.timing.issue == ClipIssue::too_short) count_too_short(reading.timing, shown, summary);
}

// Prints what was read of a clip and appends its event, or keeps why it has none. Gives the line
// that ends the run where the clip stops it.
std::optional<std::string> take_clip(const WalkClip& clip, const ClipReading& reading,
                                     const ClipSettings& run, RecordDay& day, WalkSummary& summary,
                                     LeftOut& left_out, ListedClips& listed,
                                     const std::function<void(const std::string&)>& tell) {
  using Outcome = ClipReading::Outcome;
  if (reading.outcome == Outcome::no_exiftool) return reading.lines.front();
  const std::string shown = path_text(clip_relative(clip));
  if (reading.outcome == Outcome::no_event) {
    leave_out(clip, shown, reading, run, summary, left_out);
    return std::nullopt;
  }
  for (const std::string& line : reading.lines) tell(line);
  if (reading.outcome == Outcome::unread) {
    ++summary.unread_files;
    if (reading.exiftool_said) count_exiftool_stop(*reading.exiftool_said, summary);
    return std::nullopt;
  }
  ++summary.clips;
  count_clip_start(reading.timing, *run.rate, shown, listed.starts);
  if (reading.timing.from == StartFrom::frame_number) count_numbered_run(shown, summary);
  std::string notice;
  const Utf8Text file_name = path_utf8(clip_name(clip));
  std::string name = list_name(file_name.text, notice, file_name.whole);
  tell(notice);
  add_reel(listed.reels, name, path_text(clip.file.relative.parent_path()));
  const EventTimes& event = *reading.timing.times;
  const std::optional<EventTimes> times = day.place(event, summary.clips);
  count_place(times, day.home_start(summary.clips), (event.newEndTC - event.newStartTC).number,
              in_quotes(shown), summary);
  if (!times) return std::nullopt;
  if (auto appended =
          draft->append_event(event_block(summary.clips, name, *times), times->recTCIN.number);
      !appended)
    return write_failure_line(appended.error());
  return std::nullopt;
}

// The clips the walk gave the readers whose events are not yet written, for the progress line.
struct Reading {
  std::deque<std::string> shown;  // as they are shown, in the walk's order
  std::int64_t found = 0;         // the clips given so far
  std::int64_t written = 0;
  bool walked_all = false;
};

// The progress line while the oldest clip given is read, counted among the clips found so far.
std::string progress_line(const Reading& reading) {
  return "Reading clip " + std::to_string(reading.written + 1) + " of " +
         std::to_string(reading.found) + (reading.walked_all ? "" : " found so far") + ": " +
         reading.shown.front();
}

// The line that ends the run when the clip just taken is the last of a row that timed out.
std::optional<std::string> time_out_stop(const fs::path& folder, const ClipReading& clip,
                                         int& time_outs_in_a_row) {
  time_outs_in_a_row = clip.timed_out ? time_outs_in_a_row + 1 : 0;
  if (time_outs_in_a_row < kTimeOutsThatStop) return std::nullopt;
  return stopped_answering_line(path_text(folder), kTimeOutsThatStop,
                                limit_text(exiftool_time_limit()));
}

// Appends an event for every clip below the folder; keeps in `left_out` the files it read but
// could make no clip of, in `listed` what the lines after the walk say of the listed ones. The
// walk gives the readers its files as it finds them.
WalkSummary list_clips(const fs::path& folder, const ClipSettings& run, LeftOut& left_out,
                       ListedClips& listed) {
  // Started first, while the run has no other thread.
  FolderWalkApart walk(folder, exiftool_time_limit());
  // A progress line, only where a person watches a console, erased before every notice.
  bool progress = console_interactive();
  auto tell = [progress](const std::string& notice) {
    if (notice.empty()) return;
    if (progress) console_progress("");
    console_notice(notice);
  };
  WalkSummary summary;
  Reading reading;
  std::optional<std::string> stop;
  // The next file that may be a clip: the run's own files beside the list, when the list's
  // folder is walked, are no clips, and a clip's proxy and a P2 clip's sound files are counted
  // without being read.
  auto next_file = [&]() -> std::optional<FoundFile> {
    for (std::optional<FoundFile> file = walk.next(); file; file = walk.next()) {
      if (is_run_file_name(file->name)) continue;
      ++summary.files;
      if (auto kind = companion_kind(file->path)) {
        add_no_clip(left_out, *kind);
        continue;
      }
      return file;
    }
    if (walk.fault()) stop = walk_fault_line(*walk.fault(), limit_text(exiftool_time_limit()));
    return std::nullopt;
  };
  // The clips of one folder's files at a time (a spanned RED clip or a run of frames is one),
  // handed on in the walk's order; `ahead` is the first file of the folder after them.
  std::optional<FolderClips> folder_ahead;
  std::optional<FoundFile> ahead = next_file();
  auto next_clip = [&]() -> std::optional<WalkClip> {
    while ((!folder_ahead || !folder_ahead->has_next()) && ahead) {
      folder_ahead.emplace(*ahead);
      for (ahead = next_file(); ahead && folder_ahead->holds_folder_of(*ahead); ahead = next_file())
        folder_ahead->add(*ahead);
    }
    std::optional<WalkClip> clip;
    if (folder_ahead) clip = folder_ahead->next();
    if (!clip) return std::nullopt;
    reading.walked_all = !folder_ahead->has_next() && !ahead;
    ++reading.found;
    reading.shown.push_back(path_text(clip_relative(*clip)));
    return clip;
  };
  // Read side by side, each clip by an ExifTool of its own, at most one a processor; taken here
  // in the walk's order, so that the list and the words are those of one clip after another.
  const std::size_t readers = usable_processors(kMostReaders);
  // Placed here, in the walk's order, so that a clip's place never depends on which clip
  // was read first.
  RecordDay day(*run.rate);
  int time_outs_in_a_row = 0;
  run_in_order<WalkClip, ClipReading>(
      next_clip, readers, readers * kReadAhead,
      [&](const WalkClip& clip) { return read_clip(clip, run); },
      [&](const WalkClip& clip, ClipReading& read) {
        if (!stop) stop = take_clip(clip, read, run, day, summary, left_out, listed, tell);
        if (!stop) stop = time_out_stop(folder, read, time_outs_in_a_row);
        reading.shown.pop_front();
        ++reading.written;
        return !stop;
      },
      [&] {
        if (progress) console_progress(progress_line(reading));
      },
      end_children);
  if (progress) console_progress("");
  if (stop) fail(*stop);
  for (const UnreadFolder& unread : walk.unread())
    tell("Kestrune cannot read the folder " + in_quotes(path_text(unread.path)) + ": " +
         unread.reason + ", so its clips are not in the list.");
  summary.unread_folders = static_cast<std::int64_t>(walk.unread().size());
  tell(passed_over_line(walk.passed_over()));
  return summary;
}

// Tells what the walk left out and what surprises the list holds; a walk that found no file, or
// files but none of them read as a clip, ends the run, which leaves an earlier list as it was.
void tell_after_walk(const fs::path& folder, const ClipSettings& run, const WalkSummary& summary,
                     const LeftOut& left_out, const ListedClips& listed) {
  for (const std::string& line : left_out_lines(left_out)) console_notice(line);
  for (const std::string& line : start_lines(listed.starts, *run.rate)) console_notice(line);
  if (std::string reels = shared_reels_line(listed.reels); !reels.empty()) console_notice(reels);
  for (const std::string& line : after_walk_lines(summary)) console_notice(line);
  const std::string remedy = exiftool_place().remedy;
  const std::string shown = path_text(folder);
  if (summary.clips > 0) {
    if (std::string damaged = damaged_exiftool_line(summary, remedy); !damaged.empty())
      console_notice(damaged);
    return;
  }
  if (summary.files == 0) fail(empty_folder_line(shown, summary));
  if (left_out.no_clip_files == summary.files) fail(no_clip_found_line(shown, summary.files));
  // Clips too short for the handles are no fault of their files.
  if (std::string handles = handles_too_long_line(shown, summary, run.handles_answer);
      !handles.empty())
    fail(handles);
  fail(no_clip_read_line(shown, summary, remedy));
}

// Readies the list: a new draft beside the list's place, or nothing when the user keeps the
// earlier list. The earlier list itself is never touched here; what stands in the way of the
// list is found before any question is asked.
void prepare_list(const fs::path& list) {
  remove_leftovers(list);
  auto place = look_at_list_place(list);
  if (!place) fail_to_write(place.error());
  seen = *place;
  if (!draft) {
    auto begun = ListDraft::begin(list);
    if (!begun) fail_to_write(begun.error());
    draft.emplace(std::move(*begun));
  }
  // Asked on every pass where there is an earlier list, and only there: the draft of a pass
  // before a wrong menu answer is no list of the user's.
  if (!seen.earlier) return;
  console_print(
      "You already have kestrune.edl on your desktop. This script will overwrite that file. "
      "Do you want to continue? y/n");
  std::string choice = read_answer(">>> ");
  if (choice != "y" && choice != "yes") {
    console_print("Exiting Kestrune...");
    console_pause();
    end_program(0);
  }
  console_print("Continuing...");
  console_pause();
}

// One pass of the dialogue; false when a wrong menu answer asks for a new pass.
bool dialogue_pass(bool first_pass) {
  auto desktop = desktop_folder();
  if (!desktop) fail("Kestrune cannot find your Desktop: " + desktop.error());
  // A list put anywhere else would not be where the user looks for it.
  if (auto kind = entry_kind(*desktop); kind && *kind == EntryKind::none)
    fail("Kestrune cannot write its list: your Desktop folder, " + path_text(*desktop) +
         ", is not there. " + missing_desktop_remedy());
  fs::path list = list_file_location(*desktop);
  console_print("Welcome to Kestrune!");
  console_print(
      "This script will generate an EDL of all the shots in your directory with new start and "
      "end timecodes based on the number of frame handles.");
  console_pause();
  if (first_pass) {
    const std::string warning = exiftool_trust_warning(exiftool_place().program);
    if (!warning.empty()) console_notice(warning);
    ensure_exiftool_runs();
  }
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
  LeftOut left_out;
  ListedClips listed;
  listed.reels.top = path_text(folder);
  const ClipSettings run{rate, handles, handles_answer};
  WalkSummary summary = list_clips(folder, run, left_out, listed);
  tell_after_walk(folder, run, summary, left_out, listed);
  title_edl(list);
}

void kestrune() {
  for (bool first_pass = true; !dialogue_pass(first_pass); first_pass = false) {
  }
}

}  // namespace

int main() {
  console_title("Kestrune");
  // Before any thread starts.
  start_reading_apart();
  say_when_held(kHeldLine);
  kestrune();
  return 0;
}
