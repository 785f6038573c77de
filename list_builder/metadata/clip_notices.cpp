/*
 * Turns what is already known about a clip into the sentences the user reads. The functions here
 * print nothing and change nothing they are given: the caller decides where the words go. Where
 * there is nothing to tell, clip_notice and midnight_notice give an empty string and
 * reading_notices an empty vector, so a caller must drop empty strings before it shows or stores
 * them. Names are passed bare and get their quotes here.
 */
#include "clip_notices.h"

namespace {

// Where a clip whose XMP start timecode could not be read starts instead.
std::string own_start_words(StartFrom from) {
  switch (from) {
    case StartFrom::mxf:
      return "the timecode of its MXF file";
    case StartFrom::timecode_track:
      return "the start of its QuickTime timecode track";
    case StartFrom::sony:
      return "the timecode in its Sony XML";
    case StartFrom::avchd:
      return "its AVCHD timecode";
    case StartFrom::time_reference:
      return "its Broadcast WAV time reference";
    case StartFrom::red:
      return "its RED timecode";
    // A source without a case of its own falls to the zero timecode, so a StartFrom value added
    // later is announced as 00:00:00:00 until it gets its own words.
    default:
      return "00:00:00:00";
  }
}

}  // namespace

std::string in_quotes(const std::string& text) {
  return "\"" + text + "\"";
}

// What the user is told about a clip that was left out or read with a guess.
std::string clip_notice(const ClipTiming& timing, const std::string& name, const std::string& start,
                        std::string_view handles) {
  // The cases that say nothing are listed at the end instead of left to a default, so that a
  // compiler which warns about unhandled enumerators points here when ClipIssue grows.
  switch (timing.issue) {
    case ClipIssue::too_short:
      // The handles are repeated as the text the caller passes, not as a count worked out from the
      // timing. The string_view is copied into a string because the two do not join with +
      // directly.
      return "Left out " + in_quotes(name) + ": it is " + std::to_string(timing.frames) +
             " frames long, too short for " + std::string(handles) + " frame handles at both ends.";
    case ClipIssue::too_long:
      return "Left out " + in_quotes(name) + ": it is " + std::to_string(timing.frames) +
             " frames long, a day or longer, which the list's timecodes cannot hold.";
    case ClipIssue::no_start:
      return in_quotes(name) + " has no start timecode, so its event starts at 00:00:00:00.";
    case ClipIssue::bad_start:
      // Only this case and the next use `start`; for the other issues its content does not matter.
      return in_quotes(name) + " has a start timecode Kestrune cannot read (" + in_quotes(start) +
             "), so its event starts at 00:00:00:00.";
    case ClipIssue::bad_start_own:
      // `start` is the text that failed and `timing.from` the source used in its place, so the
      // sentence is right only if the caller passes the XMP text here.
      return in_quotes(name) + " has an XMP start timecode Kestrune cannot read (" +
             in_quotes(start) + "), so its event starts at " + own_start_words(timing.from) + ".";
    case ClipIssue::bad_track:
      return in_quotes(name) + " has a QuickTime timecode track Kestrune cannot read (" +
             timing.problem + "), so its event starts at 00:00:00:00.";
    case ClipIssue::no_length:  // told after the walk, by the file's kind (left_out_summary.h)
    case ClipIssue::uncounted_red:
    case ClipIssue::own_start:  // told once, after the walk
    case ClipIssue::none:
      break;
  }
  // Reached by the silent cases above.
  return "";
}

// The checks do not exclude one another: a clip can give several lines, in the order of the
// checks, which the test compares as a whole.
std::vector<std::string> reading_notices(const ClipTiming& timing, const std::string& name) {
  std::vector<std::string> lines;
  // An empty problem text means the samples raised no complaint. The text lands inside brackets in
  // mid-sentence, so it must be a clause without a capital or a full stop, like "it is no WAVE
  // file".
  if (!timing.sound_problem.empty())
    lines.push_back(in_quotes(name) + ": Kestrune could not count the samples of its sound (" +
                    timing.sound_problem +
                    "), so its length is the Duration that ExifTool gives, which may run past "
                    "the end of the sound.");
  if (!timing.length_problem.empty())
    lines.push_back("Kestrune could not count the frames of " + in_quotes(name) +
                    " in the file itself (" + timing.length_problem +
                    "), so its event takes ExifTool's length, which can be a frame or two off: "
                    "check its out point.");
  // Drop frame skips the first labels of most minutes: a clip marked 01:01:00;00 is read as
  // 01:01:00;02, since ;00 and ;01 are not shown in that minute.
  if (timing.skipped_label)
    lines.push_back(in_quotes(name) + " starts at " +
                    label_text(timing.skipped_label->label, true) +
                    ", a label that no drop-frame clock shows, so Kestrune reads it as " +
                    label_text(timing.skipped_label->read_as, true) + ", the next label shown.");
  // The rate from the time scale and frame duration wins over the byte, so it is printed twice, as
  // the finding and as the rate used: byte 25 against 30 counts at 30.
  if (timing.disagreeing_byte)
    lines.push_back(in_quotes(name) + " has a QuickTime timecode track whose frames-a-second " +
                    "byte says " + std::to_string(timing.disagreeing_byte->byte) +
                    " where its time scale and frame duration give " +
                    std::to_string(timing.disagreeing_byte->fps) +
                    ", so Kestrune counts its timecode at " +
                    std::to_string(timing.disagreeing_byte->fps) + " frames a second.");
  // The optional holds the track's rate, not a yes or no: 25 here means a 25 frames-a-second track
  // whose drop-frame mark was ignored.
  if (timing.ignored_drop_flag)
    lines.push_back(in_quotes(name) + " has a QuickTime timecode track at " +
                    std::to_string(*timing.ignored_drop_flag) +
                    " frames a second marked drop frame, which no clock at that rate counts, so "
                    "Kestrune reads its timecode as non-drop.");
  return lines;
}

std::string midnight_notice(const ClipTiming& timing, const std::string& name) {
  // `times` is tested first because the lines below read through it. A source that starts at
  // 23:59:50:00 and runs 20 seconds ends at 00:00:10:00, an out point smaller than its in point.
  if (!timing.times || !timing.past_midnight) return "";
  return in_quotes(name) + " runs past midnight: its event's source out (" +
         timecode_text(timing.times->newEndTC) + ") is smaller than its source in (" +
         timecode_text(timing.times->newStartTC) +
         "), which some editing systems refuse. Trim the event by hand where yours does.";
}

std::string read_failure_notice(const ReadFailure& failure, const std::string& name) {
  using Kind = ReadFailure::Kind;
  switch (failure.kind) {
    case Kind::cannot_open:
      return "Left out " + in_quotes(name) + ": ExifTool could not open or read it (" +
             failure.reason + ").";
    case Kind::timed_out:
      // The failure does not carry the limit, so the words ask exiftool_time_limit() for it.
      return "Left out " + in_quotes(name) + ": ExifTool had not answered after " +
             limit_text(exiftool_time_limit()) + ", so Kestrune ended it.";
    case Kind::too_long:
      // The size is written out in the text, so it has to be changed by hand if the limit behind
      // too_long changes.
      return "Left out " + in_quotes(name) +
             ": ExifTool printed more than 1 MiB about it, far more than the answer Kestrune "
             "asks for, so Kestrune ended it.";
    // Meant for a stop on this one file: read_failure in clip_reading.cpp first takes out
    // not_started and the stops after which ExifTool no longer runs.
    default:
      return "Left out " + in_quotes(name) + ": ExifTool stopped while reading it (" +
             reason_text(failure) + ").";
  }
}

// The remedy comes last and unpunctuated here, so it must be a full sentence of its own.
std::string exiftool_missing_line(const ExifToolPlace& place, const std::string& reason) {
  return "Kestrune cannot run ExifTool, which it looked for as " + place.looked_for + " (" +
         reason + "). " + place.remedy;
}
