#include "folder_permissions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

namespace {

// Well-known SIDs, as SDDL writes them with or without their two-letter alias.
struct Group {
  std::string_view name;
  std::string_view alias;
  std::string_view sid;
};
constexpr std::array<Group, 3> kGroups = {{
    {"Users", "BU", "S-1-5-32-545"},
    {"Authenticated Users", "AU", "S-1-5-11"},
    {"Everyone", "WD", "S-1-1-0"},
}};

// The rights by which someone changes what a folder holds: add a file (0x2) or a subfolder (0x4),
// delete a child (0x40), delete or rename the folder or a file itself (DELETE), change the
// permissions or owner (WRITE_DAC, WRITE_OWNER), and the generic rights that include them. For a
// file inside, 0x2 and 0x4 are writing and appending to it.
constexpr std::uint32_t kChangeRights =
    0x2 | 0x4 | 0x40 | 0x10000 | 0x40000 | 0x80000 | 0x10000000 | 0x40000000;

// An access right as SDDL writes it: two letters each, or a number.
std::optional<std::uint32_t> parse_rights(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) {
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
  }
  using Code = std::pair<std::string_view, std::uint32_t>;
  static constexpr Code kCodes[] = {
      {"GA", 0x10000000}, {"GR", 0x80000000}, {"GW", 0x40000000}, {"GX", 0x20000000},
      {"RC", 0x20000},    {"SD", 0x10000},    {"WD", 0x40000},    {"WO", 0x80000},
      {"RP", 0x10},       {"WP", 0x20},       {"CC", 0x1},        {"DC", 0x2},
      {"LC", 0x4},        {"SW", 0x8},        {"LO", 0x80},       {"DT", 0x40},
      {"CR", 0x100},      {"FA", 0x1f01ff},   {"FR", 0x120089},   {"FW", 0x120116},
      {"FX", 0x1200a0},
  };
  std::uint32_t value = 0;
  for (; text.size() >= 2; text.remove_prefix(2)) {
    const auto code = std::ranges::find(kCodes, text.substr(0, 2), &Code::first);
    if (code == std::end(kCodes)) return std::nullopt;
    value |= code->second;
  }
  if (!text.empty()) return std::nullopt;
  return value;
}

// One access control entry: "(type;flags;rights;object;inherited object;sid)".
struct Entry {
  bool allow = false;
  std::string_view flags;
  std::uint32_t rights = 0;
  std::string_view sid;
};

bool has_flag(std::string_view flags, std::string_view flag) {
  for (; flags.size() >= 2; flags.remove_prefix(2)) {
    if (flags.substr(0, 2) == flag) return true;
  }
  return false;
}

std::optional<Entry> parse_entry(std::string_view text) {
  std::array<std::string_view, 6> fields;
  for (std::string_view& field : fields) {
    const std::size_t end = text.find(';');
    field = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  const auto rights = parse_rights(fields[2]);
  // Only allow and deny entries, plain or conditional, decide access to a file.
  const bool allow = fields[0] == "A" || fields[0] == "XA";
  if (!rights || !(allow || fields[0] == "D" || fields[0] == "XD")) return std::nullopt;
  return Entry{allow, fields[1], *rights, fields[5]};
}

// Where an entry applies: the folder itself, the files put in it, the subfolders made in it.
enum class Target { folder, files, subfolders };

bool applies_to(const Entry& entry, Target target) {
  switch (target) {
    case Target::folder:
      return !has_flag(entry.flags, "IO");
    case Target::files:
      return has_flag(entry.flags, "OI");
    case Target::subfolders:
      return has_flag(entry.flags, "CI");
  }
  return false;
}

bool names(const Entry& entry, const Group& group) {
  return entry.sid == group.alias || entry.sid == group.sid;
}

// Whether kGroups[g] ends up with a right to change things at `target`, the entries taken in order
// as Windows takes them: a right denied before it is allowed stays denied. The groups are listed
// from the narrowest to the widest, and a right denied to a wider group is denied to its members.
bool may_change(const std::vector<Entry>& entries, std::size_t g, Target target) {
  std::uint32_t allowed = 0;
  std::uint32_t denied = 0;
  for (const Entry& entry : entries) {
    if (!applies_to(entry, target)) continue;
    if (entry.allow && names(entry, kGroups[g])) {
      allowed |= entry.rights & ~denied;
    } else if (!entry.allow && std::any_of(kGroups.begin() + g, kGroups.end(),
                                           [&](auto& group) { return names(entry, group); })) {
      denied |= entry.rights & ~allowed;
    }
  }
  return (allowed & kChangeRights) != 0;
}

}  // namespace

std::string protected_folder_sddl(std::string_view user_sid) {
  // P: protected, so that nothing is inherited from C:\. OICI: each entry also goes to every
  // file and subfolder put in the folder. 0x1200a9 is read and run (FILE_GENERIC_READ |
  // FILE_GENERIC_EXECUTE), what Windows gives Users on C:\ itself.
  return "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;" + std::string(user_sid) +
         ")(A;OICI;0x1200a9;;;BU)";
}

std::vector<std::string> groups_that_may_change(std::string_view sddl) {
  const std::size_t start = sddl.find("D:");
  if (start == std::string_view::npos) return {};
  std::string_view dacl = sddl.substr(start + 2);
  // No access control list at all lets everyone do everything.
  if (dacl.substr(0, dacl.find('(')).find("NO_ACCESS_CONTROL") != std::string_view::npos) {
    return {"Everyone"};
  }
  std::vector<Entry> entries;
  for (std::size_t open; (open = dacl.find('(')) != std::string_view::npos;) {
    // A system access control list ("S:") may follow the last entry.
    if (dacl.substr(0, open).find(':') != std::string_view::npos) break;
    const std::size_t close = dacl.find(')', open);
    if (close == std::string_view::npos) break;
    if (auto entry = parse_entry(dacl.substr(open + 1, close - open - 1)))
      entries.push_back(*entry);
    dacl.remove_prefix(close + 1);
  }
  std::vector<std::string> groups;
  for (std::size_t g = 0; g < kGroups.size(); ++g) {
    if (std::ranges::any_of(std::array{Target::folder, Target::files, Target::subfolders},
                            [&](Target target) { return may_change(entries, g, target); })) {
      groups.emplace_back(kGroups[g].name);
    }
  }
  return groups;
}
