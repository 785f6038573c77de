/*
 * Gathers, clip by clip, where start timecodes came from and which clips count frames otherwise
 * than the list, then words it as lines. count_clip_start fills a StartSummary: a tally by source,
 * and a group for each counting that differs from the list's. start_lines reads that summary
 * afterwards and must be given the same rate, since the groups were chosen and their list labels
 * written against it. The helpers between them compare countings, find the menu's rate for one,
 * and put rates into words.
 */
#include "start_notices.h"

#include <algorithm>

#include "answers.h"
#include "clip_notices.h"
#include "name_list.h"
#include "rational.h"

namespace {

// Where a start came from, said of one clip and of several, in the order a tie is told.
struct SourceWords {
  StartFrom from;
  const char* one;
  const char* several;
};
constexpr SourceWords kSources[] = {
    {StartFrom::xmp, "an XMP start timecode", "XMP start timecodes"},
    {StartFrom::timecode_track, "a QuickTime timecode track", "QuickTime timecode tracks"},
    {StartFrom::mxf, "MXF", "MXF"},
    {StartFrom::sony, "Sony XML", "Sony XML"},
    {StartFrom::avchd, "an AVCHD timecode", "AVCHD timecodes"},
    {StartFrom::time_reference, "a Broadcast WAV time reference", "Broadcast WAV time references"},
    {StartFrom::red, "a RED start timecode", "RED start timecodes"},
    {StartFrom::frame_timecode, "its first frame's timecode", "their first frames' timecodes"},
};

std::int64_t by(const StartSummary& summary, StartFrom from) {
  // `from` must not be StartFrom::nothing, whose value is the size of the array and so one past
  // its last place.
  return summary.by_source[static_cast<std::size_t>(from)];
}

// "Timed 87 clips: 60 by QuickTime timecode tracks, 20 by MXF, 7 by XMP start timecodes."
std::string sources_line(const StartSummary& summary) {
  std::vector<const SourceWords*> sources;
  std::int64_t timed = 0;
  for (const SourceWords& words : kSources)
    if (by(summary, words.from) > 0) {
      sources.push_back(&words);
      timed += by(summary, words.from);
    }
  // Largest count first. The sort has to be stable for ties to keep the order of kSources: 5 clips
  // by MXF and 5 by Sony XML are told MXF first.
  std::stable_sort(sources.begin(), sources.end(), [&](const SourceWords* a, const SourceWords* b) {
    return by(summary, a->from) > by(summary, b->from);
  });
  std::string line = "Timed " + std::to_string(timed) + (timed == 1 ? " clip: " : " clips: ");
  for (const SourceWords* words : sources) {
    const std::int64_t clips = by(summary, words->from);
    line += (words == sources.front() ? "" : ", ") + std::to_string(clips) + " by " +
            (clips == 1 ? words->one : words->several);
  }
  return line + ".";
}

// Alike means the same labels, not the same speed: 23.976 and 24 both count 24 frames to a
// labelled second, while 29.97 drop frame and non-drop differ.
bool counts_alike(const Counting& a, const Counting& b) {
  return a.fps == b.fps && a.drop == b.drop;
}

bool same_true_rate(const Counting& a, const Counting& b) {
  // Cross-multiplied, so that no rounding makes near rates equal: 24000/1001 against 24/1 compares
  // 24000 with 24024. Wide gives the products room.
  return Wide{a.rate.num} * b.rate.den == Wide{b.rate.num} * a.rate.den;
}

// The menu's rate that counts as `counting` does, the one of its true rate where two do (23.98
// rather than 24 for 23.976); nullptr where none does.
const FrameRate* menu_rate_counting(const Counting& counting) {
  const FrameRate* found = nullptr;
  for (char letter = 'A'; letter <= 'H'; ++letter) {
    const FrameRate* rate = menu_rate(std::string(1, letter));
    if (!counts_alike(counting_of_rate(*rate), counting)) continue;
    // The first rate that counts alike is kept as a fallback, and a later one replaces it only if
    // its true rate matches. Letters A to H must each have a rate in the menu, as it is used above
    // without a check.
    if (found == nullptr || same_true_rate(counting, counting_of_rate(*rate))) found = rate;
  }
  return found;
}

// A true rate to three decimals at most: "23.976", "29.97", "25".
std::string rate_decimal(TrueRate rate) {
  // 24000/1001 becomes 23976 thousandths, so "23" and "976". Where rescale gives no value the text
  // is "0".
  const std::int64_t thousandths = rescale(rate.num, 1000, rate.den, Rounding::nearest).value_or(0);
  std::string text = std::to_string(thousandths / 1000);
  // Adding 1000 and dropping the first digit keeps leading zeros: 50 thousandths become 1050, then
  // "050". Zeros at the end go next, so 29970 gives "29.97" and 25000 gives "25" without a point.
  std::string decimals = std::to_string(1000 + thousandths % 1000).substr(1);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  return decimals.empty() ? text : text + "." + decimals;
}

// Whether labels at a nominal rate may drop frame numbers, so that they are named either way.
bool may_drop(int fps) {
  return fps == 30 || fps == 60;
}

// A clip's counting as the trade names it: "25 fps", "29.97 fps non-drop".
std::string counting_words(const Counting& counting) {
  // A true rate that is not above zero cannot be divided out, so the nominal rate stands in for
  // it.
  const std::string rate = counting.rate.num > 0 && counting.rate.den > 0
                               ? rate_decimal(counting.rate)
                               : std::to_string(counting.fps);
  if (!may_drop(counting.fps)) return rate + " fps";
  return rate + " fps" + (counting.drop ? " drop frame" : " non-drop");
}

// The list's counting: "23.98", "29.97 drop frame", "30 non-drop".
std::string list_words(const FrameRate& rate) {
  if (!may_drop(rate.fps)) return std::string(rate.text);
  return std::string(rate.text) + (rate.drop ? " drop frame" : " non-drop");
}

std::string clips_count(std::int64_t clips) {
  return std::to_string(clips) + (clips == 1 ? " clip" : " clips");
}

std::string group_line(const CountingGroup& group, const FrameRate& rate) {
  const bool one = group.clips == 1;
  std::string line = clips_count(group.clips) + (one ? " runs at " : " run at ") +
                     counting_words(group.counting) + ", and the list at " + list_words(rate) +
                     ": " + name_list(group.names, static_cast<std::size_t>(group.clips)) + ". ";
  // Different nominal rates have no frame-for-frame match, so the events were moved. Past this
  // branch the nominal rates agree and only drop frame differs, which changes the labels but not
  // the frames.
  if (group.counting.fps != rate.fps)
    return line + (one ? "Its event was moved to the frames nearest the same moments, so its "
                         "source timecodes are not the clip's own."
                       : "Their events were moved to the frames nearest the same moments, so "
                         "their source timecodes are not the clips' own.");
  return line + (one ? "Its frames are the clip's own" : "Their frames are the clips' own") +
         ", written as the list's labels: " + group.own_label + " of " + group.names.front() +
         " is " + group.list_label + " in the list.";
}

// Where more than half the listed clips share one counting, the menu's rate that keeps it.
std::string most_clips_line(const StartSummary& summary) {
  for (const CountingGroup& group : summary.otherwise) {
    const std::int64_t clips = group.clips;
    const FrameRate* keeping = menu_rate_counting(group.counting);
    // Strictly more than half of all listed clips, those without a start of their own included: 50
    // of 100 is not enough, 51 is. At most one group can pass, so the first that does is the
    // answer. A counting that no menu rate has gives no advice.
    if (clips * 2 <= summary.clips || keeping == nullptr) continue;
    return "Most of the clips, " + std::to_string(clips) + " of " + std::to_string(summary.clips) +
           ", run at " + counting_words(group.counting) + ": choosing " + menu_letter(*keeping) +
           ". " + std::string(keeping->text) + " in the menu keeps their own timecodes.";
  }
  return "";
}

}  // namespace

void count_clip_start(const ClipTiming& timing, const FrameRate& rate, const std::string& shown,
                      StartSummary& summary) {
  ++summary.clips;
  // StartFrom::nothing is kept out because by_source has no place for it.
  if (timing.from != StartFrom::nothing) ++summary.by_source[static_cast<std::size_t>(timing.from)];
  // A clip without a start in its file has no counting to compare, and one that counts as the list
  // does keeps its own timecodes; neither needs a group.
  if (!timing.file_start || counts_alike(timing.file_start->counting, counting_of_rate(rate)))
    return;
  const ClipStart& start = *timing.file_start;
  auto group =
      std::find_if(summary.otherwise.begin(), summary.otherwise.end(), [&](const CountingGroup& g) {
        // The true rate splits groups as well, since the line of a group names it: clips at 23.976
        // and at 24 get a line each under a list at 25.
        return counts_alike(g.counting, start.counting) &&
               same_true_rate(g.counting, start.counting);
      });
  if (group == summary.otherwise.end()) {
    // Starts with no clips and no names, as the lines after this block add the first clip like the
    // later ones. The labels are set only here, so they belong to the clip that heads the names.
    CountingGroup first{start.counting, 0, {}, "", timecode_text(start_at_rate(start, rate))};
    if (const FrameRate* own = menu_rate_counting(start.counting)) {
      // 24:00:00:00 as a frame count is the length of a day, 2160000 frames at 25 fps. The
      // remainder brings a start past midnight back into the day: frame 2160010 is labelled
      // 00:00:00:10.
      const std::int64_t day = frames_from_label(*own, {24, 0, 0, 0});
      first.own_label = label_text(label_from_frames(*own, start.frames % day), own->drop);
    }
    // Inserted at the end, which keeps the groups in walk order. The iterator must be taken anew,
    // as the vector may have moved its elements.
    group = summary.otherwise.insert(group, std::move(first));
  }
  // The names stop at the number name_list needs, while the clips go on being counted for its
  // "more".
  if (group->names.size() < kNamesInFull) group->names.push_back(in_quotes(shown));
  ++group->clips;
}

std::vector<std::string> start_lines(const StartSummary& summary, const FrameRate& rate) {
  std::vector<std::string> lines;
  // Starts that all came from XMP, as most cameras write them, are no news.
  std::int64_t own = 0;
  // XMP only decides whether the line is given; once another source appears, sources_line counts
  // the XMP starts too.
  for (const SourceWords& words : kSources)
    if (words.from != StartFrom::xmp) own += by(summary, words.from);
  if (own > 0) lines.push_back(sources_line(summary));
  for (const CountingGroup& group : summary.otherwise) lines.push_back(group_line(group, rate));
  if (std::string most = most_clips_line(summary); !most.empty()) lines.push_back(most);
  return lines;
}
