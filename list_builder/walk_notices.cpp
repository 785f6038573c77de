#include "walk_notices.h"

#include "clip_notices.h"
#include "path_text.h"

namespace {

// The hours of the record day, each the home hour of one of the first clips.
constexpr std::int64_t kHours = 23;

// The words after the walk about the clips that had no XMP start timecode and were timed by
// their files' own: for one clip, then for several.
struct OwnStartWords {
  const char* one;
  const char* several;
};
constexpr OwnStartWords kMxfWords{
    "1 clip had no XMP start timecode, so its event starts at the timecode of its MXF file.",
    " clips had no XMP start timecode, so their events start at the timecode of their MXF "
    "files."};
constexpr OwnStartWords kTrackWords{
    "1 clip had no XMP start timecode, so its event starts where its QuickTime timecode track "
    "starts.",
    " clips had no XMP start timecode, so their events start where their QuickTime timecode "
    "tracks start."};
constexpr OwnStartWords kSonyWords{
    "1 clip had no XMP start timecode, so its event starts at the timecode in its Sony XML.",
    " clips had no XMP start timecode, so their events start at the timecode in their Sony "
    "XML."};
constexpr OwnStartWords kAvchdWords{
    "1 clip had no XMP start timecode, so its event starts at its AVCHD timecode.",
    " clips had no XMP start timecode, so their events start at their AVCHD timecodes."};
constexpr OwnStartWords kTimeReferenceWords{
    "1 sound file had no XMP start timecode, so its event starts at its Broadcast WAV time "
    "reference.",
    " sound files had no XMP start timecode, so their events start at their Broadcast WAV time "
    "references."};

void add_own_starts(std::vector<std::string>& lines, std::int64_t clips,
                    const OwnStartWords& words) {
  if (clips == 1) lines.emplace_back(words.one);
  if (clips > 1) lines.push_back(std::to_string(clips) + words.several);
}

// "1 file", "2 folders".
std::string count_of(std::int64_t n, const std::string& thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// "("a", "b" and 3 more)": the names the walk kept of `count`.
std::string named(const std::vector<std::filesystem::path>& names, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size() && count == names.size();
    text += (i == 0 ? "" : last ? " and " : ", ") + in_quotes(path_text(names[i]));
  }
  if (count > names.size()) text += " and " + std::to_string(count - names.size()) + " more";
  return "(" + text + ")";
}

// The line that says how the clips were placed, where a clip did not start at its hour.
std::string placing_line(const WalkSummary& summary) {
  std::string how;
  if (summary.shared_hours)
    how =
        "past the 23rd, each clip follows the clips already in its hour, so clip 24 follows "
        "clip 1 in hour 1" +
        std::string(summary.clips > kHours + 1 ? " and clip 25 follows clip 2 in hour 2" : "");
  if (summary.pushed == 1)
    how += (how.empty() ? "" : "; ") +
           ("a clip longer than an hour fills the start of the next clip's hour, so " +
            summary.first_pushed + " starts after it, at " + summary.first_pushed_at);
  if (summary.pushed > 1)
    how += (how.empty() ? "" : "; ") +
           ("clips longer than an hour fill the start of the hours after theirs, so " +
            std::to_string(summary.pushed) + " clips start after them, the first " +
            summary.first_pushed + " at " + summary.first_pushed_at);
  return "The list has " + count_of(summary.events, "clip") + ": " + how + ".";
}

}  // namespace

void count_place(const std::optional<EventTimes>& placed, Timecode home, std::int64_t event_length,
                 const std::string& shown, WalkSummary& summary) {
  const std::string clip = "clip " + std::to_string(summary.clips);
  if (!placed) {
    // Named up to a few, so that a folder of more clips than a day holds costs no memory for
    // each.
    if (summary.no_room.size() < WalkSummary::kNoRoomNamed)
      summary.no_room.push_back(shown + " (" + clip + ", " +
                                timecode_text({home.rate, event_length + 1}) + " long)");
    ++summary.no_room_count;
    return;
  }
  ++summary.events;
  if (summary.clips > kHours) {
    summary.shared_hours = true;
  } else if (placed->recTCIN.number != home.number && summary.pushed++ == 0) {
    summary.first_pushed = clip + " (" + shown + ")";
    summary.first_pushed_at = timecode_text(placed->recTCIN);
  }
}

void count_start(const ClipTiming& timing, WalkSummary& summary) {
  if (timing.issue != ClipIssue::own_start) return;
  if (timing.from == StartFrom::mxf) ++summary.mxf_starts;
  if (timing.from == StartFrom::timecode_track) ++summary.track_starts;
  if (timing.from == StartFrom::sony) ++summary.sony_starts;
  if (timing.from == StartFrom::avchd) ++summary.avchd_starts;
  if (timing.from == StartFrom::time_reference) ++summary.time_reference_starts;
}

// The lines after the walk: what the list lacks and how its clips were placed.
std::vector<std::string> after_walk_lines(const std::string& folder, const WalkSummary& summary) {
  std::vector<std::string> lines;
  add_own_starts(lines, summary.mxf_starts, kMxfWords);
  add_own_starts(lines, summary.track_starts, kTrackWords);
  add_own_starts(lines, summary.sony_starts, kSonyWords);
  add_own_starts(lines, summary.avchd_starts, kAvchdWords);
  add_own_starts(lines, summary.time_reference_starts, kTimeReferenceWords);
  // Files of which none could be read end the run instead (no_clip_read_line).
  if (summary.files == 0)
    lines.push_back("No clips were found in " + in_quotes(folder) + ", so the list has no events.");
  if (summary.shared_hours || summary.pushed > 0) lines.push_back(placing_line(summary));
  if (!summary.no_room.empty()) {
    std::string names;
    for (const std::string& clip : summary.no_room) names += (names.empty() ? "" : ", ") + clip;
    const std::int64_t unnamed =
        summary.no_room_count - static_cast<std::int64_t>(summary.no_room.size());
    if (unnamed > 0) names += " and " + std::to_string(unnamed) + " more";
    lines.push_back(
        "The list's record side is full: its one day, from 01:00:00:00 to 24:00:00:00, has no "
        "room for " +
        names + ", so " + (summary.no_room_count == 1 ? "it has" : "they have") +
        " no event. List the folder in parts of less than 23 hours of clips each.");
  }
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
  if (summary.exiftool_stops++ == 0)
    summary.exiftool_said = said;
  else if (said != summary.exiftool_said)
    summary.stops_alike = false;
}

std::string damaged_exiftool_line(const WalkSummary& summary, const std::string& remedy) {
  const std::int64_t stops = summary.exiftool_stops;
  if (stops == 0 || !summary.stops_alike || (stops < 2 && stops < summary.files)) return "";
  return "ExifTool itself looks damaged, not your files: it ended without answering on " +
         count_of(stops, "file") +
         (summary.exiftool_said.empty() ? "" : ", saying " + in_quotes(summary.exiftool_said)) +
         ". " + remedy;
}

std::string no_clip_read_line(const std::string& folder, const WalkSummary& summary,
                              const std::string& remedy) {
  const std::string damaged = damaged_exiftool_line(summary, remedy);
  return "Kestrune could not read " +
         (summary.files == 1 ? std::string("the one file")
                             : "any of the " + count_of(summary.files, "file")) +
         " in " + in_quotes(folder) +
         " as a clip, so it made no list and an earlier list is as it was. " +
         (damaged.empty() ? "Check the files named above, then run Kestrune again." : damaged);
}

std::string stopped_answering_line(const std::string& folder, int clips, const std::string& limit) {
  return "The folder " + in_quotes(folder) + " stopped answering: " + std::to_string(clips) +
         " clips in a row did not answer within " + limit +
         ", so Kestrune stopped reading it and made no list, and an earlier list is as it was. "
         "Check that the drive or the share is connected and answers, then run Kestrune again.";
}

std::string passed_over_line(const PassedOver& passed) {
  std::string line;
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
