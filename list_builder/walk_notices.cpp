/*
 * Tallies what happens to the clips of a walk and words the result for the user. The count
 * functions add to one WalkSummary as the walk goes on, keeping the first few names beside a full
 * count, so that the text can end in "and 2 more". The line functions only read that summary, or a
 * fault or list handed to them, and return finished sentences; several return an empty string when
 * there is nothing to tell. The caller raises `clips` before it calls count_place, which takes
 * that value as the clip's number.
 */
#include "walk_notices.h"

#include "clip_notices.h"
#include "path_text.h"

namespace {

// The hours of the record day, each the home hour of one of the first clips.
constexpr std::int64_t kHours = 23;

// "1 file", "2 folders".
std::string count_of(std::int64_t n, const std::string& thing) {
  // Only an "s" is added, so `thing` must be a noun with a regular plural. Zero takes the plural
  // too: "0 frame handles".
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// The names that the line about the image sequences timed by their numbers gives.
constexpr std::size_t kNamedRuns = 3;

// The names are already in quotes, put there by count_numbered_run, and are joined here as they
// are.
void add_numbered_runs(std::vector<std::string>& lines, const WalkSummary& summary) {
  if (summary.numbered_runs == 0) return;
  const bool one = summary.numbered_runs == 1;
  std::string names;
  for (const std::string& name : summary.numbered_run_names)
    names += (names.empty() ? "" : ", ") + name;
  // The size is cast so that the subtraction stays signed. Five runs with three names kept give
  // "and 2 more".
  const std::int64_t more =
      summary.numbered_runs - static_cast<std::int64_t>(summary.numbered_run_names.size());
  if (more > 0) names += " and " + std::to_string(more) + " more";
  lines.push_back(std::to_string(summary.numbered_runs) +
                  (one ? " image sequence has" : " image sequences have") +
                  " no timecode that Kestrune can read in " +
                  (one ? "its first frame" : "their first frames") + ", so " +
                  (one ? "its event starts" : "their events start") +
                  " at the first frame's number counted at the list's rate (frame 86400 at 24 is "
                  "01:00:00:00): " +
                  names + ".");
}

// "("a", "b" and 3 more)": the names the walk kept of `count`.
std::string named(const std::vector<std::filesystem::path>& names, std::size_t count) {
  // `count` may exceed the names kept, but the text always accounts for all of them.
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // "and" goes before the last name only when no uncounted rest follows; otherwise it belongs to
    // the "more" part. Two names of 2 give "a" and "b"; two names of 5 give "a", "b" and 3 more.
    const bool last = i + 1 == names.size() && count == names.size();
    text += (i == 0 ? "" : last ? " and " : ", ") + in_quotes(path_text(names[i]));
  }
  if (count > names.size()) text += " and " + std::to_string(count - names.size()) + " more";
  return "(" + text + ")";
}

// The line that says how the clips were placed, where a clip did not start at its hour.
std::string placing_line(const WalkSummary& summary) {
  // At least one of `shared_hours` and `pushed` must be set, as after_walk_lines checks, or
  // nothing would follow the colon.
  std::string how;
  // With exactly 24 clips there is no clip 25 to speak of, so the second example appears only from
  // 25 clips on.
  if (summary.shared_hours)
    how =
        "past the 23rd, each clip follows the clips already in its hour, so clip 24 follows "
        "clip 1 in hour 1" +
        std::string(summary.clips > kHours + 1 ? " and clip 25 follows clip 2 in hour 2" : "");
  // Both reasons can hold in one walk; the semicolon then parts this one from the shared hours.
  if (summary.pushed == 1)
    how += (how.empty() ? "" : "; ") +
           ("a clip longer than an hour fills the start of the next clip's hour, so " +
            summary.first_pushed + " starts after it, at " + summary.first_pushed_at);
  if (summary.pushed > 1)
    how += (how.empty() ? "" : "; ") +
           ("clips longer than an hour fill the start of the hours after theirs, so " +
            std::to_string(summary.pushed) + " clips start after them, the first " +
            summary.first_pushed + " at " + summary.first_pushed_at);
  // Counts the events, not the clips, because a clip that found no room is not in the list.
  return "The list has " + count_of(summary.events, "clip") + ": " + how + ".";
}

}  // namespace

void count_place(const std::optional<EventTimes>& placed, Timecode home, std::int64_t event_length,
                 const std::string& shown, WalkSummary& summary) {
  // The number is read from the summary, so this clip must already be counted in it.
  const std::string clip = "clip " + std::to_string(summary.clips);
  // Frames are numbered from one, so a length of n frames is shown as the label of frame n + 1: at
  // 25 fps, 90000 frames become number 90001, which reads 01:00:00:00.
  if (!placed) {
    // Named up to a few, so that a folder of more clips than a day holds costs no memory for
    // each.
    if (summary.no_room.size() < WalkSummary::kNoRoomNamed)
      summary.no_room.push_back(shown + " (" + clip + ", " +
                                timecode_text({home.rate, event_length + 1}) + " long)");
    // Goes on counting after the names stop at eight, so that after_walk_lines can tell how many
    // are unnamed.
    ++summary.no_room_count;
    return;
  }
  ++summary.events;
  // Tested before the home hour is compared: past the 23rd, a clip shares its hour with earlier
  // ones, so a later start there does not count as pushed.
  if (summary.clips > kHours) {
    summary.shared_hours = true;
  } else if (placed->recTCIN.number != home.number && summary.pushed++ == 0) {
    // `pushed` goes up for each of the first 23 clips that starts away from its home, but only the
    // one that finds it at zero gets here, so the first stays named.
    summary.first_pushed = clip + " (" + shown + ")";
    summary.first_pushed_at = timecode_text(placed->recTCIN);
  }
}

void count_too_short(const ClipTiming& timing, const std::string& shown, WalkSummary& summary) {
  // The count stands on the left of the "or", so it rises for every clip. The first clip is taken
  // whatever its length, even with 0 frames; after that only a strictly longer one replaces it, so
  // the earlier of two equals stays.
  if (summary.too_short++ == 0 || timing.frames > summary.longest_short_frames) {
    summary.longest_short = shown;
    summary.longest_short_frames = timing.frames;
  }
}

void count_numbered_run(const std::string& shown, WalkSummary& summary) {
  ++summary.numbered_runs;
  // Past the third name only the count above grows.
  if (summary.numbered_run_names.size() < kNamedRuns)
    summary.numbered_run_names.push_back(in_quotes(shown));
}

// The lines after the walk: what the list lacks and how its clips were placed.
std::vector<std::string> after_walk_lines(const WalkSummary& summary) {
  std::vector<std::string> lines;
  add_numbered_runs(lines, summary);
  // A walk that found no file, or none that is a clip, ends the run instead.
  if (summary.shared_hours || summary.pushed > 0) lines.push_back(placing_line(summary));
  // The first clip without room is always named, so an empty list of names means that none was
  // turned away.
  if (!summary.no_room.empty()) {
    std::string names;
    for (const std::string& clip : summary.no_room) names += (names.empty() ? "" : ", ") + clip;
    const std::int64_t unnamed =
        summary.no_room_count - static_cast<std::int64_t>(summary.no_room.size());
    if (unnamed > 0) names += " and " + std::to_string(unnamed) + " more";
    // The verb follows the full count, not the number of names given.
    lines.push_back(
        "The list's record side is full: its one day, from 01:00:00:00 to 24:00:00:00, has no "
        "room for " +
        names + ", so " + (summary.no_room_count == 1 ? "it has" : "they have") +
        " no event. List the folder in parts of less than 23 hours of clips each.");
  }
  // Either part may be absent: the text can be "2 files", "1 folder" or "2 files and 1 folder".
  std::string unread;
  if (summary.unread_files > 0) unread = count_of(summary.unread_files, "file");
  if (summary.unread_folders > 0)
    unread += (unread.empty() ? "" : " and ") + count_of(summary.unread_folders, "folder");
  if (!unread.empty())
    lines.push_back("Left out for errors: " + unread +
                    " that Kestrune could not read, named above. The list lacks their clips.");
  return lines;
}

void count_exiftool_stop(const std::string& said, WalkSummary& summary) {
  // The first stop sets the words that later ones are compared with. One difference clears
  // `stops_alike` for good. Silence counts as words here, so two empty answers are alike, while an
  // empty one after a message is not.
  if (summary.exiftool_stops++ == 0)
    summary.exiftool_said = said;
  else if (said != summary.exiftool_said)
    summary.stops_alike = false;
}

std::string damaged_exiftool_line(const WalkSummary& summary, const std::string& remedy) {
  const std::int64_t stops = summary.exiftool_stops;
  // One stop among 4 files is below both 2 and 4, so it says nothing; one stop in a folder of 1
  // file reaches the file count and is enough.
  if (stops == 0 || !summary.stops_alike || (stops < 2 && stops < summary.files)) return "";
  return "ExifTool itself looks damaged, not your files: it ended without answering on " +
         count_of(stops, "file") +
         (summary.exiftool_said.empty() ? "" : ", saying " + in_quotes(summary.exiftool_said)) +
         ". " + remedy;
}

std::string no_clip_read_line(const std::string& folder, const WalkSummary& summary,
                              const std::string& remedy) {
  // Empty when the stops do not point to ExifTool, and the advice then turns to the files instead.
  const std::string damaged = damaged_exiftool_line(summary, remedy);
  return "Kestrune could not read " +
         (summary.files == 1 ? std::string("the one file")
                             : "any of the " + count_of(summary.files, "file")) +
         " in " + in_quotes(folder) +
         " as a clip, so it made no list and an earlier list is as it was. " +
         (damaged.empty() ? "Check the files named above, then run Kestrune again." : damaged);
}

namespace {

// The line that ends a run whose folder stopped answering, `what` (did not answer within ...).
std::string stopped_answering(const std::string& folder, const std::string& what) {
  // `what` follows a colon and runs on into ", so", so it must be a clause without a full stop.
  return "The folder " + in_quotes(folder) + " stopped answering: " + what +
         ", so Kestrune stopped reading it and made no list, and an earlier list is as it was. "
         "Check that the drive or the share is connected and answers, then run Kestrune again.";
}

}  // namespace

std::string stopped_answering_line(const std::string& folder, int clips, const std::string& limit) {
  return stopped_answering(
      folder, std::to_string(clips) + " clips in a row did not answer within " + limit);
}

std::string walk_fault_line(const WalkFault& fault, const std::string& limit) {
  const std::string folder = path_text(fault.folder);
  // A listing that ran out of time is told as a folder that stopped answering. Any other fault is
  // put on the listing process, and `reason` must then read on as the verb after "the process that
  // lists the folders".
  if (fault.timed_out)
    return stopped_answering(folder, "its listing did not answer within " + limit);
  return "Kestrune could not list the folder " + in_quotes(folder) +
         ": the process that lists the folders " + fault.reason +
         ", so Kestrune made no list, and an earlier list is as it was. Run Kestrune again.";
}

std::string passed_over_line(const PassedOver& passed) {
  std::string line;
  // The counts decide, not the lists of names, which may hold fewer than were passed over.
  if (passed.link_count > 0)
    line = (passed.link_count == 1 ? std::string("1 link to a folder")
                                   : std::to_string(passed.link_count) + " links to folders") +
           ", which Kestrune does not follow " + named(passed.links, passed.link_count);
  if (passed.other_count > 0)
    line += (line.empty() ? "" : ", and ") +
            (passed.other_count == 1
                 ? std::string("1 entry that is no file")
                 : std::to_string(passed.other_count) + " entries that are no files") +
            ", such as a FIFO or a device " + named(passed.others, passed.other_count);
  if (line.empty()) return "";
  return "Not in the list: " + line + ".";
}

std::string empty_folder_line(const std::string& folder, const WalkSummary& summary) {
  // With an unread folder the walk cannot know that nothing is there, so the line does not call
  // the folder empty.
  return (summary.unread_folders > 0
              ? "Kestrune found no file that it could read in " + in_quotes(folder) + ", so it"
              : "The folder " + in_quotes(folder) + " is empty, so Kestrune") +
         " made no list and an earlier list is as it was. Check that the card is mounted and that "
         "this is the folder that holds the clips, then run Kestrune again.";
}

std::string handles_too_long_line(const std::string& folder, const WalkSummary& summary,
                                  const std::string& handles) {
  // A longest clip without frames fits no number of handles, so there is nothing to advise.
  // Otherwise the most is (frames - 1) / 2, rounded down: for 192 frames that is 95, which takes
  // 190 and leaves 2, while 96 would take them all.
  if (summary.too_short == 0 || summary.longest_short_frames < 1) return "";
  // A clip keeps a frame only where it is longer than the handles at both ends.
  const std::int64_t most = (summary.longest_short_frames - 1) / 2;
  // A single clip needs no name, since the folder has no other that it could be confused with
  // here.
  const bool one = summary.too_short == 1;
  return (one ? std::string("The one clip in ") + in_quotes(folder) + " is"
              : "The " + std::to_string(summary.too_short) + " clips in " + in_quotes(folder) +
                    " are all") +
         " too short for " + handles +
         " frame handles at both ends, so Kestrune made no list and an earlier list is as it "
         "was. " +
         (one ? "It has " : "The longest, " + in_quotes(summary.longest_short) + ", has ") +
         count_of(summary.longest_short_frames, "frame") + ": run Kestrune again with at most " +
         count_of(most, "frame handle") + "." +
         (summary.unread_files > 0 ? " The other files left out are named above." : "");
}
