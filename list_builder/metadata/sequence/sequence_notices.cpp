/*
 * Words the notice for a run that follows a gap, and gives an empty string for other clips.
 */
#include "sequence_notices.h"

#include "clip_notices.h"
#include "path_text.h"

std::string gap_notice(const WalkClip& clip) {
  if (!clip.run || !clip.run->missing_from) return "";
  const FrameRun& run = *clip.run;
  // The gap ends just before the run: missing from 3 with a first frame of 5 names frames 3 to 4.
  const std::int64_t from = *run.missing_from, to = run.first - 1;
  const std::string missing = from == to ? "frame " + frame_number_text(run, from) + " is"
                                         : "frames " + frame_number_text(run, from) + " to " +
                                               frame_number_text(run, to) + " are";
  return in_quotes(path_text(clip_relative(clip))) + ": " + missing +
         " missing from its sequence, so the frames after the gap are an event of their own.";
}
