#include "list_file.h"

#include <algorithm>
#include <limits>

#include "folder_entries.h"
#include "line_copier.h"
#include "long_path.h"
#include "path_text.h"
#include "place_lock.h"
#include "test_pause.h"

namespace fs = std::filesystem;

namespace {

// The kinds of the run's files beside the list: the events, and the titled list.
constexpr std::string_view kEventsKind = "kestrune-draft";
constexpr std::string_view kTitledKind = "kestrune-titled";

// The first line of every run's events, which only Kestrune writes: what proves a leftover to
// be Kestrune's own. Titling leaves it out with the first line.
constexpr std::string_view kDraftMark =
    "* KESTRUNE DRAFT 7f3c2e91 - Kestrune removes this file when the run that made it ends";

// The most names a run tries for its files when others' files stand at its first names.
constexpr int kMostRunNames = 100;

// The number in the names of this run's files: its process number and, for all but the first
// name it tries, a count after it ("1234-2"). A test may give the process number
// (KESTRUNE_TEST_ONLY_PROCESS_NUMBER), which is not known before the run starts.
std::string this_run_number(int count) {
  std::optional<long long> given = test_only_number("KESTRUNE_TEST_ONLY_PROCESS_NUMBER");
  std::string number = given ? std::to_string(*given) : std::to_string(process_number());
  // Appended in two steps: g++ 12 takes "-" + a temporary for an overlapping copy (-Wrestrict).
  if (count > 1) number.append(1, '-').append(std::to_string(count));
  return number;
}

// The names of a run's files beside the list, "kestrune.edl.<number>.kestrune-draft": no name
// a person picks, and each run's own.
fs::path run_file(const fs::path& list, std::string_view kind, const std::string& number) {
  fs::path name = list;
  name += ".";
  name += number;
  name += ".";
  name += kind;
  return name;
}

// The process number in a name that run_file gives to some run's files of `kind`.
std::optional<std::string> run_number(const std::string& name, const std::string& list_name,
                                      std::string_view kind) {
  std::string suffix = ".";
  suffix += kind;
  if (!name.starts_with(list_name + ".") || !name.ends_with(suffix)) return std::nullopt;
  const std::size_t start = list_name.size() + 1;
  if (name.size() <= start + suffix.size()) return std::nullopt;
  std::string number = name.substr(start, name.size() - start - suffix.size());
  // Digits, and a count after a dash: "1234" or "1234-2".
  const std::size_t dash = number.find('-');
  const auto digits = [](std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(std::string_view(number).substr(0, dash))) return std::nullopt;
  if (dash != std::string::npos && !digits(std::string_view(number).substr(dash + 1)))
    return std::nullopt;
  return number;
}

// True when the file begins with the mark that only Kestrune writes.
bool holds_draft_mark(ExclusiveFile& file) {
  std::string start(kDraftMark.size(), '\0');
  auto read = file.read_at(0, start.data(), start.size());
  return read && *read == start.size() && start == kDraftMark;
}

// Far more than any run's file holds; a bigger one is never taken for a leftover.
constexpr std::uint64_t kMostLeftoverBytes = 256 * 1024 * 1024;

// True when the file holds nothing, or zero bytes alone: what a power cut leaves of a run's file
// whose bytes never reached the disk. The mark reaches the disk before any event, so no file
// that held a list's bytes looks like that.
bool holds_only_zeros(ExclusiveFile& file) {
  std::string piece(64 * 1024, '\0');
  for (std::uint64_t offset = 0; offset <= kMostLeftoverBytes;) {
    auto read = file.read_at(offset, piece.data(), piece.size());
    if (!read) return false;
    if (*read == 0) return true;
    if (std::string_view(piece.data(), *read).find_first_not_of('\0') != std::string_view::npos)
      return false;
    offset += *read;
  }
  return false;
}

// Writes the header block and then the events after their first line, piece by piece: the
// events as they stand, or where `blocks` are given, each of those blocks in turn.
std::expected<void, std::string> write_titled(ExclusiveFile& events, ExclusiveFile& titled,
                                              std::string_view seq, bool dropFrame,
                                              const std::deque<DraftEvent>* blocks) {
  constexpr std::size_t kPiece = 64 * 1024;
  LineCopier copier;
  // What is copied goes out in pieces of about kPiece, however small the blocks are.
  std::string out = std::string(kLineEnd) + header_block(seq, dropFrame);
  auto put = [&](std::string_view text, bool last) -> std::expected<void, std::string> {
    out += copier.copy(text);
    if (last) out += copier.finish();
    if (out.size() < kPiece && !last) return {};
    auto written = titled.append(out);
    out.clear();
    return written;
  };
  std::string piece(kPiece, '\0');
  auto copy = [&](std::uint64_t offset, std::uint64_t size) -> std::expected<void, std::string> {
    for (std::uint64_t end = offset + size; offset < end;) {
      const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, end - offset));
      auto read = events.read_at(offset, piece.data(), want);
      if (!read) return std::unexpected(read.error());
      if (*read == 0) break;
      offset += *read;
      if (auto written = put(std::string_view(piece.data(), *read), false); !written)
        return written;
    }
    return {};
  };
  if (!blocks) {
    if (auto copied = copy(0, std::numeric_limits<std::uint64_t>::max() / 2); !copied)
      return copied;
    return put("", true);
  }
  for (const DraftEvent& block : *blocks) {
    // Each block after the line end that opens it, as the events hold it after the mark's line.
    if (auto written = put(kLineEnd, false); !written) return written;
    if (auto copied = copy(block.offset, block.size); !copied) return copied;
  }
  return put("", true);
}

// A record out's label. The record side is one day that never wraps, so an event that ends
// with it ends at 24:00:00:00, not at 00:00:00:00 before its own record in.
std::string record_out_text(Timecode out) {
  const Label day_end{24, 0, 0, 0};
  if (out.number - 1 == frames_from_label(*out.rate, day_end))
    return label_text(day_end, out.rate->drop);
  return timecode_text(out);
}

// An error at a file of the run's own ("<path>: <reason>") told by the list's name, which is
// the one the user knows; what is in the way is named where it stands.
std::string as_list_error(const fs::path& list, const std::string& error) {
  if (names_what_is_in_the_way(error)) return error;
  std::size_t reason = error.rfind(": ");
  return path_text(list) + (reason == std::string::npos ? ": " + error : error.substr(reason));
}

// "kestrune (2).edl" for "kestrune.edl".
fs::path numbered(const fs::path& list, int number) {
  fs::path name = list.parent_path() / list.stem();
  name += " (";
  name += std::to_string(number);
  name += ")";
  name += list.extension();
  return name;
}

// Renames the titled list to the first free "kestrune (n).edl" beside the list.
std::expected<fs::path, std::string> put_beside(ExclusiveFile& titled, const fs::path& list) {
  for (int number = 2; number < 1000; ++number) {
    auto renamed = titled.rename_to(numbered(list, number), false);
    if (renamed) return numbered(list, number);
    if (!renamed.error().empty()) return std::unexpected(renamed.error());
  }
  return std::unexpected(path_text(numbered(list, 999)) + ": every name up to it is taken");
}

// Puts the titled list at the list's place, or beside a list that another run put there or
// that cannot be replaced, so that the list just made is never lost. The look at the place and
// the rename happen under the lock that every run takes, so that no other run puts its list
// there in between.
std::expected<PlacedList, std::string> place_under_lock(ExclusiveFile& titled, const fs::path& list,
                                                        const ListPlace& seen, PlaceLock& lock) {
  auto kind = entry_kind(list);
  if (!kind) return std::unexpected(kind.error());
  if (*kind != EntryKind::none && *kind != EntryKind::regular)
    return std::unexpected(in_the_way(list, *kind));
  std::optional<FileStamp> now = file_stamp(list);
  test_only_pause("KESTRUNE_TEST_ONLY_PLACING_PAUSE_MS");
  bool replace = seen.earlier && now == seen.earlier;
  std::string not_replaced;
  if (replace || !now) {
    auto renamed = titled.rename_to(list, replace);
    if (renamed) {
      // The list is in place whatever this says; a folder that cannot be synced (some file
      // systems refuse it) has its rename on the disk within moments all the same.
      lock.sync_folder();
      return PlacedList{list, ""};
    }
    not_replaced = renamed.error();
    if (!not_replaced.empty() && !replace) return std::unexpected(not_replaced);
  }
  auto beside = put_beside(titled, list);
  if (!beside) return std::unexpected(not_replaced.empty() ? beside.error() : not_replaced);
  lock.sync_folder();
  return PlacedList{*beside, not_replaced};
}

std::expected<PlacedList, std::string> put_in_place(ExclusiveFile& titled, const fs::path& list,
                                                    const ListPlace& seen) {
  // What keeps the lock from being taken is told as it is: the lock's file is no list.
  auto lock = PlaceLock::take(list.parent_path());
  if (!lock) return std::unexpected(lock.error());
  auto placed = place_under_lock(titled, list, seen, *lock);
  if (!placed) return std::unexpected(as_list_error(list, placed.error()));
  return placed;
}

}  // namespace

fs::path list_file_location(const fs::path& desktop) {
  return desktop / "kestrune.edl";
}

std::string event_block(std::int64_t clip_num, std::string_view name, const EventTimes& times) {
  std::string block = "00000" + std::to_string(clip_num) + "  ";
  block += name;
  block += " V     C        ";
  block += timecode_text(times.newStartTC) + " " + timecode_text(times.newEndTC) + " " +
           timecode_text(times.recTCIN) + " " + record_out_text(times.recTCOUT);
  block += kLineEnd;
  block += "* FROM CLIP NAME: ";
  block += name;
  block += kLineEnd;
  block += "* SOURCE FILE: ";
  block += name;
  block += kLineEnd;
  return block;
}

std::string header_block(std::string_view seq, bool dropFrame) {
  std::string header = "TITLE:   " + std::string(seq) + std::string(kLineEnd);
  header += dropFrame ? "FCM: DROP FRAME" : "FCM: NON-DROP FRAME";
  header += kLineEnd;
  header += kLineEnd;
  return header;
}

std::expected<ListPlace, std::string> look_at_list_place(const fs::path& list) {
  auto kind = entry_kind(list);
  if (!kind) return std::unexpected(kind.error());
  if (*kind == EntryKind::none) return ListPlace{};
  if (*kind != EntryKind::regular) return std::unexpected(in_the_way(list, *kind));
  return ListPlace{file_stamp(list)};
}

bool is_run_file_name(const fs::path& name) {
  const std::string text = path_text(name);
  return run_number(text, "kestrune.edl", kEventsKind) ||
         run_number(text, "kestrune.edl", kTitledKind) || text == "kestrune.edl.kestrune-lock";
}

void remove_leftovers(const fs::path& list) {
  const std::string list_name = path_text(list.filename());
  const fs::path folder = long_path(list.parent_path());
  for (const fs::path& name : folder_entries(folder).files) {
    const std::string text = path_text(name);
    std::optional<std::string> events = run_number(text, list_name, kEventsKind);
    if (!events && !run_number(text, list_name, kTitledKind)) continue;
    std::optional<ExclusiveFile> file =
        ExclusiveFile::take_if_abandoned(long_path_join(folder, name));
    if (!file) continue;
    if (events && holds_draft_mark(*file)) {
      // A titled list goes with the events it was made from, which are proved Kestrune's.
      if (auto titled = ExclusiveFile::take_if_abandoned(run_file(list, kTitledKind, *events)))
        titled->remove();
      file->remove();
    } else if (holds_only_zeros(*file)) {
      file->remove();
    }
  }
}

std::expected<ListDraft, std::string> ListDraft::begin(const fs::path& list) {
  // A file that is not this run's may stand at its names: one of the user's, or one that another
  // run made since the sweep. It is never touched; the run takes the next names.
  for (int count = 1;; ++count) {
    const std::string number = this_run_number(count);
    const bool more = count < kMostRunNames;
    auto events = ExclusiveFile::create(run_file(list, kEventsKind, number));
    if (!events && more && names_what_is_in_the_way(events.error())) continue;
    if (!events) return std::unexpected(as_list_error(list, events.error()));
    // On the disk before any event, so that a power cut leaves either the mark or no bytes.
    auto marked = events->append(kDraftMark);
    if (marked) marked = events->sync();
    if (!marked) {
      events->remove();
      return std::unexpected(as_list_error(list, marked.error()));
    }
    auto titled = ExclusiveFile::create(run_file(list, kTitledKind, number));
    if (!titled) events->remove();
    if (!titled && more && names_what_is_in_the_way(titled.error())) continue;
    if (!titled) return std::unexpected(as_list_error(list, titled.error()));
    ListDraft draft(list, std::move(*events), std::move(*titled));
    draft.size_ = kDraftMark.size();
    return draft;
  }
}

std::expected<void, std::string> ListDraft::append(std::string_view bytes) {
  auto appended = events_.append(bytes);
  if (!appended) return std::unexpected(as_list_error(list_, appended.error()));
  size_ += bytes.size();
  return {};
}

std::expected<void, std::string> ListDraft::append_event(std::string_view block,
                                                         std::int64_t record_in) {
  const DraftEvent event{size_ + kLineEnd.size(), static_cast<std::uint32_t>(record_in),
                         static_cast<std::uint32_t>(block.size())};
  if (auto appended = append(std::string(kLineEnd) + std::string(block)); !appended)
    return appended;
  if (!blocks_.empty() && event.record_in < blocks_.back().record_in) in_record_order_ = false;
  blocks_.push_back(event);
  return {};
}

std::expected<PlacedList, std::string> ListDraft::title(std::string_view seq, bool dropFrame,
                                                        const ListPlace& seen) {
  // Events that came in record order are copied as they stand, in long pieces. Two events
  // never share a record in; the walk's order would decide if they did.
  if (!in_record_order_)
    std::ranges::sort(blocks_, [](const DraftEvent& a, const DraftEvent& b) {
      return a.record_in != b.record_in ? a.record_in < b.record_in : a.offset < b.offset;
    });
  auto written =
      write_titled(events_, titled_, seq, dropFrame, in_record_order_ ? nullptr : &blocks_);
  // The list's bytes are on the disk before the rename that may replace an earlier list.
  if (written) written = titled_.sync_and_close();
  if (!written) return std::unexpected(as_list_error(list_, written.error()));
  auto placed = put_in_place(titled_, list_, seen);
  if (!placed) return placed;
  placed_ = true;
  events_.remove();
  return placed;
}

void ListDraft::discard() {
  // Once in place, the titled file is the user's list. It goes before the events, without
  // which no other run would ever take it for a leftover.
  if (!placed_) titled_.remove();
  events_.remove();
}
