/*
 * Puts what stands at a path into words for the user, and recognises the error made from them by
 * its ending.
 */
#include "exclusive_file.h"

#include "path_text.h"

namespace {

// Shared by the maker of the error and its test: text added after this ending would make
// names_what_is_in_the_way false, and the run would then end with the other advice.
constexpr std::string_view kInTheWay = " is in the way there";

}  // namespace

std::string in_the_way(const std::filesystem::path& path, EntryKind kind) {
  return path_text(path) + ": " + entry_kind_text(kind) + std::string(kInTheWay);
}

bool names_what_is_in_the_way(std::string_view error) {
  return error.ends_with(kInTheWay);
}

std::string entry_kind_text(EntryKind kind) {
  switch (kind) {
    case EntryKind::none:
      return "nothing";
    case EntryKind::regular:
      return "a file";
    case EntryKind::folder:
      return "a folder";
    case EntryKind::link:
      return "a link";
    case EntryKind::fifo:
      return "a named pipe (FIFO)";
    case EntryKind::device:
      return "a device";
    case EntryKind::socket:
      return "a socket";
    case EntryKind::other:
      break;
  }
  return "something that is no file";
}
