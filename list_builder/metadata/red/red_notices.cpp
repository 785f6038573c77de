/*
 * Builds the sentences shown to the user about a RED clip, from its files and the timing already
 * worked out. Nothing is read from disk here, and a clip with nothing to tell gives no lines.
 */
#include "red_notices.h"

#include "clip_notices.h"
#include "path_text.h"

std::string missing_start_notice(const WalkClip& clip) {
  // With one more file this reads " and the 1 file after it", with two " and the 2 files after
  // it"; the verb below follows the same test.
  const std::string later = clip.more.empty()
                                ? ""
                                : " and the " + std::to_string(clip.more.size()) +
                                      (clip.more.size() == 1 ? " file" : " files") + " after it";
  return "Left out " + in_quotes(path_text(clip.file.relative)) + later +
         (clip.more.empty() ? ": it continues" : ": they continue") + " a RED clip whose file " +
         in_quotes(clip.missing) +
         " is missing, so Kestrune cannot tell where the clip starts. Copy the whole clip "
         "folder from the card, then run Kestrune again.";
}

std::vector<std::string> red_notices(const ClipTiming& timing, const WalkClip& clip) {
  std::vector<std::string> lines;
  const std::string shown = in_quotes(path_text(clip.file.relative));
  if (timing.red_half_rate)
    lines.push_back(shown +
                    " runs at more than 30 frames a second, where RED's timecode counts "
                    "at half the clip's rate, so Kestrune reads its start timecode " +
                    *timing.red_half_rate + " at half its rate.");
  // Breaks count the clip's files from 0, the first file, so 2 means more[1]. Position 0 has no
  // file before it, and one past the list would read out of bounds; both are passed over.
  for (std::size_t at : timing.red_breaks)
    if (at > 0 && at <= clip.more.size())
      lines.push_back(shown + ": its file " + in_quotes(path_text(clip.more[at - 1].name)) +
                      " does not start where the file before it ends, so a part of the clip may "
                      "be missing; its event lasts as long as its files together.");
  return lines;
}
