/*
 * Gathers the files a walk could not use into a LeftOut and turns them into the sentences shown
 * afterwards. Failed clips and files that are no clips take separate paths: add_failed_clip words
 * a failure at once and counts it under group_key, while add_no_clip tallies a kind found by hash.
 * left_out_lines then reads both, and looks its counts up with the same group_key, so storing and
 * reading must agree on that key. Of failed clips only the first few of a group are held; the rest
 * exist as a number.
 */
#include "left_out_summary.h"

#include <algorithm>
#include <map>
#include <utility>

#include "ascii_case.h"
#include "clip_notices.h"
#include "file_kind.h"
#include "name_list.h"
#include "walk_notices.h"

namespace {

// The extensions the line about the files that are no clips names; the rest it counts.
constexpr std::size_t kNamedKinds = 8;

// Failed clips of one extension, whatever its case, fail alike when they fail for one reason.
std::string group_key(const FailedClip& clip) {
  // The reason enters the key in its plural wording, so whatever that wording holds splits groups:
  // clips with different ExifTool words are counted apart, while clips of different lengths, which
  // it leaves out, stay together.
  return ascii_lower(clip.extension) + '\n' + clip.several;
}

// "Left out 300 .R3D files, "A.R3D", "B.R3D", "C.R3D" and 297 more: they ...": `clips` are the
// first of `count` that fail alike.
std::string group_line(const std::vector<const FailedClip*>& clips, std::int64_t count) {
  // The first clip speaks for the group, so five .R3D files followed by a .r3d read as ".R3D
  // files". `clips` must not be empty.
  const std::string& extension = clips.front()->extension;
  // Shorter than `count`, as add_failed_clip stops storing clips; name_list gets the full count so
  // that its "more" covers those never stored.
  std::vector<std::string> names;
  for (const FailedClip* clip : clips) names.push_back(in_quotes(clip->shown));
  return "Left out " + std::to_string(count) + " " +
         (extension.empty() ? "files without an extension" : extension + " files") + ", " +
         name_list(names, static_cast<std::size_t>(count)) + ": " + clips.front()->several + ".";
}

// A kind's words for its count: the extension as it stands, a word of a kind in the singular
// for one file ("1 proxy", "2 proxies").
std::string kind_words(std::string_view kind, std::int64_t files) {
  if (kind.empty()) return "(no extension)";
  if (files == 1 && kind == "proxies") return "proxy";
  // Drops the last letter, "P2 sound files" to "P2 sound file". The space in the suffix leaves an
  // extension such as ".files" whole.
  if (files == 1 && kind.ends_with(" files")) return std::string(kind.substr(0, kind.size() - 1));
  return std::string(kind);
}

std::string no_clips_line(const LeftOut& left_out) {
  const std::vector<NoClipKind>& kinds = left_out.kinds;
  // Indices are sorted in place of the kinds, which are const here; an index also tells when its
  // kind was found.
  std::vector<std::uint32_t> order(kinds.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  // The most frequent first; kinds as frequent in the order the walk found them.
  const std::size_t named = std::min(kinds.size(), kNamedKinds);
  // Only the named places need an order, as the rest are merely counted. partial_sort is not
  // stable, so without the comparison by index equal counts could come out in any order.
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(named), order.end(),
                    [&](std::uint32_t a, std::uint32_t b) {
                      return kinds[a].files != kinds[b].files ? kinds[a].files > kinds[b].files
                                                              : a < b;
                    });
  const std::int64_t files = left_out.no_clip_files;
  std::string line = "Left out " + std::to_string(files) +
                     (files == 1 ? " file that is no clip: " : " files that are no clips: ");
  for (std::size_t i = 0; i < named; ++i) {
    const NoClipKind& kind = kinds[order[i]];
    const std::string_view words =
        std::string_view(left_out.kind_words).substr(kind.words_at, kind.words_size);
    line += (i == 0 ? "" : ", ") + std::to_string(kind.files) + " " + kind_words(words, kind.files);
  }
  if (kinds.size() > kNamedKinds) {
    const std::size_t others = kinds.size() - kNamedKinds;
    line += " and " + std::to_string(others) + (others == 1 ? " other kind" : " other kinds");
  }
  return line + ".";
}

}  // namespace

// Words the failure both alone and for a group, since it is not known yet how many will fail
// alike. A RED file's length_problem goes into its own line only, so RED files of one extension
// share a group whatever that problem says.
void add_failed_clip(LeftOut& left_out, const std::string& shown, const std::string& extension,
                     const ClipTiming& timing, const std::string& problem,
                     std::string_view handles) {
  FailedClip clip{shown, extension, "", ""};
  const std::string words = problem.empty() ? "" : " (" + problem + ")";
  switch (timing.issue) {
    case ClipIssue::too_short:
      clip.line = clip_notice(timing, shown, "", handles);
      clip.several =
          "they are too short for " + std::string(handles) + " frame handles at both ends";
      break;
    case ClipIssue::too_long:
      clip.line = clip_notice(timing, shown, "", handles);
      clip.several = "they are a day or longer, which the list's timecodes cannot hold";
      break;
    case ClipIssue::uncounted_red:
      clip.line = "Left out " + in_quotes(shown) +
                  ": Kestrune cannot count the frames of this RED file (" + timing.length_problem +
                  ").";
      clip.several = "Kestrune cannot count the frames of these RED files";
      break;
    default:
      clip.line = "Left out " + in_quotes(shown) + ": ExifTool found no duration in it" + words +
                  ", so it may be cut short or damaged.";
      clip.several =
          "ExifTool found no duration in them" + words + ", so they may be cut short or damaged";
  }
  // Past the first few that fail alike, a clip is only counted: its line is never said alone.
  if (++left_out.failed_alike[group_key(clip)] <= static_cast<std::int64_t>(kNamesInFull))
    left_out.failed.push_back(std::move(clip));
}

std::string extension_of(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return "";
  return std::string(name.substr(dot));
}

std::string no_clip_kind(std::string_view name) {
  // Asked before the extension, or "._C0001.MP4" would be counted as .MP4.
  return is_finder_data(name) ? "._* (macOS)" : extension_of(name);
}

void add_no_clip(LeftOut& left_out, const std::string& kind) {
  ++left_out.no_clip_files;
  // The place in `kinds` that this kind takes if it is new; a known kind keeps the number it was
  // given first.
  const auto next = static_cast<std::uint32_t>(left_out.kinds.size());
  const HashValue number = hash_value(left_out.kind_numbers, name_hash(ascii_lower(kind)), next);
  if (number.added) {
    // The offset is read before the words are appended: ".JPG" and then ".xml" stand at 0 and 4.
    left_out.kinds.push_back({0, static_cast<std::uint32_t>(left_out.kind_words.size()),
                              static_cast<std::uint32_t>(kind.size())});
    left_out.kind_words += kind;
  }
  ++left_out.kinds[number.value].files;
}

std::vector<std::string> left_out_lines(const LeftOut& left_out) {
  std::map<std::string, std::vector<const FailedClip*>> alike;
  // The pointers lead into left_out.failed, which must not change while they are in use.
  for (const FailedClip& clip : left_out.failed) alike[group_key(clip)].push_back(&clip);
  std::vector<std::string> lines;
  for (const FailedClip& clip : left_out.failed) {
    const std::string key = group_key(clip);
    const std::vector<const FailedClip*>& group = alike[key];
    // The group's own size will not do: of 7 that fail alike only 5 are stored. Past the limit,
    // the group's line comes at its first clip and its other stored clips add nothing.
    const std::int64_t count = left_out.failed_alike.at(key);
    if (count <= static_cast<std::int64_t>(kNamesInFull))
      lines.push_back(clip.line);
    else if (group.front() == &clip)
      lines.push_back(group_line(group, count));
  }
  if (left_out.no_clip_files > 0) lines.push_back(no_clips_line(left_out));
  return lines;
}

std::string no_clip_found_line(const std::string& folder, std::int64_t files) {
  return (files == 1 ? std::string("The one file")
                     : "None of the " + std::to_string(files) + " files") +
         " in " + in_quotes(folder) + (files == 1 ? " is no clip" : " is a clip") +
         ", so Kestrune made no list and an earlier list is as it was. Choose the folder that "
         "holds the clips, then run Kestrune again.";
}
