#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "clip_timing.h"
#include "walk.h"
#include "walk_apart.h"

// The words the run says after the walk: what the list lacks and how its clips were placed.

// What the walk did, for the lines after it.
struct WalkSummary {
  std::int64_t files = 0;  // the files the walk found
  std::int64_t clips = 0;
  std::int64_t unread_files = 0;
  std::int64_t unread_folders = 0;
  // The image sequences timed by their first frame's number, and the first few of their names.
  std::int64_t numbered_runs = 0;
  std::vector<std::string> numbered_run_names;
  // How the record day placed the clips: the events, whether a clip past the 23rd shares an
  // hour with the clips before it, the first 23 clips that start after their hours' start
  // because a longer clip fills it, the first of them as said ("clip 2 ("B.mov")") and where it
  // starts, and the clips the day has no room for: the first few as said, and how many.
  std::int64_t events = 0;
  bool shared_hours = false;
  std::int64_t pushed = 0;
  std::string first_pushed;
  std::string first_pushed_at;
  static constexpr std::size_t kNoRoomNamed = 8;
  std::vector<std::string> no_room;
  std::int64_t no_room_count = 0;
  // The clips left out as too short for the handles, and the longest of them by name and frames.
  std::int64_t too_short = 0;
  std::string longest_short;
  std::int64_t longest_short_frames = 0;
  // The files on which ExifTool ended without answering, what it said on the first of them, and
  // whether it said just that on each.
  std::int64_t exiftool_stops = 0;
  std::string exiftool_said;
  bool stops_alike = true;
};

// Counts an image sequence, shown as `shown`, that is timed by its first frame's number.
void count_numbered_run(const std::string& shown, WalkSummary& summary);

// Counts a file on which ExifTool ended without answering, with what it said.
void count_exiftool_stop(const std::string& said, WalkSummary& summary);

// What the run says after the walk when ExifTool ended without answering the same way on the
// files, which tells of a damaged ExifTool, not of damaged files; nothing when it did not. A
// clip that stops a whole ExifTool is rare, so two alike, or the folder's only file, are enough.
// `remedy` says how to put ExifTool back.
std::string damaged_exiftool_line(const WalkSummary& summary, const std::string& remedy);

// The line that ends a run whose walk found files but read none of them as a clip; when
// ExifTool looks damaged it says so rather than pointing at the files.
std::string no_clip_read_line(const std::string& folder, const WalkSummary& summary,
                              const std::string& remedy);

// Counts the place the record day gave the clip numbered `summary.clips`, whose hour starts at
// `home`: `placed` is its event, or nothing where the day had no room for `event_length`
// frames; `shown` is its name as it is shown.
void count_place(const std::optional<EventTimes>& placed, Timecode home, std::int64_t event_length,
                 const std::string& shown, WalkSummary& summary);

// Counts a clip, shown as `shown`, left out as too short for the handles.
void count_too_short(const ClipTiming& timing, const std::string& shown, WalkSummary& summary);

// The line that ends a run whose walk found no file; `folder` is the folder as it is shown.
std::string empty_folder_line(const std::string& folder, const WalkSummary& summary);

// The line that ends a run whose walk left every clip out as too short for the handles, as
// typed in `handles`; nothing where no clip was, or where the longest has no frames to keep.
std::string handles_too_long_line(const std::string& folder, const WalkSummary& summary,
                                  const std::string& handles);

// The lines after the walk, in order.
std::vector<std::string> after_walk_lines(const WalkSummary& summary);

// The line that ends a run whose folder stopped answering: `clips` clips in a row did not
// answer within `limit` ("5 minutes").
std::string stopped_answering_line(const std::string& folder, int clips, const std::string& limit);

// The line that ends a run whose walk gave no more files before its end; `limit` ("5 minutes")
// is the one each wait for it had.
std::string walk_fault_line(const WalkFault& fault, const std::string& limit);

// The line after the walk that names the links to folders it did not follow and the entries
// that are no files (a FIFO, a device); empty when there were none.
std::string passed_over_line(const PassedOver& passed);
