#pragma once

#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "clip_timing.h"
#include "exclusive_file.h"

// The list file, "kestrune.edl" in the Desktop folder.
std::filesystem::path list_file_location(const std::filesystem::path& desktop);

// The three lines of one clip's event: the event line and the clip's name twice, in comments.
std::string event_block(std::int64_t clip_num, std::string_view name, const EventTimes& times);

// The header block, the title, the frame count mode and an empty line, that takes the place of
// the list's first, empty line.
std::string header_block(std::string_view seq, bool dropFrame);

// What stood at the list's place when the run began: an earlier list, or nothing.
struct ListPlace {
  std::optional<FileStamp> earlier;  // the earlier list, when there is one
};

// Where titling put the list.
struct PlacedList {
  std::filesystem::path path;
  // Why the earlier list could not be replaced, when that put the list beside it; empty when
  // it went beside a list that another run put there.
  std::string not_replaced;
};

// Looks at the list's place. Anything there but a regular file (a folder, a link, a FIFO) is
// in the way: the error says what it is, and it is never opened, written through or removed.
std::expected<ListPlace, std::string> look_at_list_place(const std::filesystem::path& list);

// Removes what runs that were killed left beside the list: only files at the names of a run's
// files that no running run holds, and of those only drafts that hold Kestrune's mark, with
// their titled lists, and files that hold nothing or only zero bytes, which is what a power cut
// leaves of a run's file. Any other file stays, whatever its name.
void remove_leftovers(const std::filesystem::path& list);

// True for the name of a file that Kestrune makes beside its list while it works.
bool is_run_file_name(const std::filesystem::path& name);

// An event block in a draft: where its bytes stand, and its record in, in 16 bytes. A record in
// is a frame of the record side's one day and a block three lines of one clip, so both fit in
// 32 bits.
struct DraftEvent {
  std::uint64_t offset;
  std::uint32_t record_in;
  std::uint32_t size;
};

// The list while a run builds it: its events under a name of this run's own beside the list,
// and the titled list under another, which titling puts in the list's place in one rename.
// Until then an earlier list stays whole.
class ListDraft {
 public:
  static std::expected<ListDraft, std::string> begin(const std::filesystem::path& list);

  // Adds bytes to the untitled list.
  std::expected<void, std::string> append(std::string_view bytes);
  // Adds a line end and an event block whose record in is frame number `record_in`; the titled
  // list holds the events in the order of their record ins.
  std::expected<void, std::string> append_event(std::string_view block, std::int64_t record_in);

  // Writes the titled list, the header block in place of the first line, and renames it into
  // the list's place. When a list was put there since `seen` (another run finished first), or
  // the earlier list cannot be replaced, that list is kept and this one goes beside it as
  // "kestrune (2).edl" or the next free number.
  std::expected<PlacedList, std::string> title(std::string_view seq, bool dropFrame,
                                               const ListPlace& seen);

  // Removes what the run made but has not put in place: the run ends without a new list.
  void discard();

 private:
  ListDraft(std::filesystem::path list, ExclusiveFile events, ExclusiveFile titled)
      : list_(std::move(list)), events_(std::move(events)), titled_(std::move(titled)) {}

  std::filesystem::path list_;
  ExclusiveFile events_;
  ExclusiveFile titled_;  // made at the start, so that nothing stands in titling's way
  bool placed_ = false;
  // Where each event block stands in the events, for titling to take them in record order: a
  // few bytes an event, the one part of the run that grows with the number of clips, in pieces
  // that are never copied to grow, so that no more than that is held at any time.
  std::deque<DraftEvent> blocks_;
  std::uint64_t size_ = 0;  // the bytes of the events so far
  bool in_record_order_ = true;
};
