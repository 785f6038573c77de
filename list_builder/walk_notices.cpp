#include "walk_notices.h"

#include "clip_notices.h"

namespace {

// The clip whose record hour wraps past 24 hours to hour 00, and the first whose event then
// overlaps an earlier one (clip 1's, at hour 01).
constexpr std::int64_t kFirstWrappedClip = 24;
constexpr std::int64_t kFirstOverlappingClip = 25;

// "1 file", "2 folders".
std::string count_of(std::int64_t n, const std::string& thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

}  // namespace

void count_too_short(const ClipTiming& timing, const std::string& shown, WalkSummary& summary) {
  if (summary.too_short++ == 0 || timing.frames > summary.longest_short_frames) {
    summary.longest_short = shown;
    summary.longest_short_frames = timing.frames;
  }
}

// The lines after the walk: what the list lacks and where its events overlap.
std::vector<std::string> after_walk_lines(const WalkSummary& summary) {
  std::vector<std::string> lines;
  // A walk that found no file, or none that is a clip, ends the run instead.
  if (summary.clips >= kFirstWrappedClip)
    lines.push_back("The list has " + std::to_string(summary.clips) +
                    " clips: the record timecode wraps past 24 hours, so the 24th clip's event "
                    "starts at hour 00" +
                    (summary.clips >= kFirstOverlappingClip
                         ? ", and from the 25th on the events overlap earlier ones."
                         : "."));
  std::string long_clips;
  for (const auto& [clip_num, clip] : summary.long_clips)
    if (clip_num < summary.clips) long_clips += (long_clips.empty() ? "" : ", ") + clip;
  if (!long_clips.empty())
    lines.push_back(
        "Longer than an hour, so their events overlap the next clip's hour on the "
        "record side: " +
        long_clips + ".");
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

std::string empty_folder_line(const std::string& folder, const WalkSummary& summary) {
  return (summary.unread_folders > 0
              ? "Kestrune found no file that it could read in " + in_quotes(folder) + ", so it"
              : "The folder " + in_quotes(folder) + " is empty, so Kestrune") +
         " made no list and an earlier list is as it was. Check that the card is mounted and that "
         "this is the folder that holds the clips, then run Kestrune again.";
}

std::string handles_too_long_line(const std::string& folder, const WalkSummary& summary,
                                  const std::string& handles) {
  if (summary.too_short == 0 || summary.longest_short_frames < 1) return "";
  // A clip keeps a frame only where it is longer than the handles at both ends.
  const std::int64_t most = (summary.longest_short_frames - 1) / 2;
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
