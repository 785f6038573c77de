#include "folder_trust.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

namespace {

// A well-known account or group: its SID, its two-letter SDDL alias where it has one, its name
// and whether ExifTool's folder may be left in its hands.
struct Known {
  std::string_view sid;
  std::string_view alias;
  std::string_view name;
  bool trusted;
};
constexpr Known kKnown[] = {
    {"S-1-5-32-544", "BA", "Administrators", true},
    {"S-1-5-18", "SY", "SYSTEM", true},
    {"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", "", "TrustedInstaller",
     true},
    {"S-1-3-0", "CO", "CREATOR OWNER", true},
    {"S-1-5-32-545", "BU", "Users", false},
    {"S-1-5-11", "AU", "Authenticated Users", false},
    {"S-1-1-0", "WD", "Everyone", false},
    {"S-1-5-4", "IU", "INTERACTIVE", false},
    {"S-1-5-32-546", "BG", "Guests", false},
    {"S-1-5-32-547", "PU", "Power Users", false},
    {"S-1-3-1", "CG", "CREATOR GROUP", false},
    {"S-1-3-4", "OW", "OWNER RIGHTS", false},
    {"S-1-5-2", "NU", "NETWORK", false},
    {"S-1-5-7", "AN", "ANONYMOUS LOGON", false},
};

// A SID as SDDL writes it, alias or number, as one text that compares equal for both.
std::string_view sid_of(std::string_view written) {
  for (const Known& known : kKnown)
    if (!known.alias.empty() && written == known.alias) return known.sid;
  return written;
}

const Known* known(std::string_view sid) {
  for (const Known& k : kKnown)
    if (k.sid == sid) return &k;
  return nullptr;
}

bool is_trusted(std::string_view sid, std::string_view user_sid) {
  const Known* k = known(sid);
  return sid == user_sid || (k && k->trusted);
}

// The rights by which someone changes what a folder holds: add a file (0x2) or a subfolder (0x4),
// delete a child (0x40), delete or rename the folder or a file itself (DELETE), change the
// permissions or owner (WRITE_DAC, WRITE_OWNER), and the generic rights that include them. For a
// file, 0x2 and 0x4 are writing and appending to it.
constexpr std::uint32_t kChangeRights =
    0x2 | 0x4 | 0x40 | 0x10000 | 0x40000 | 0x80000 | 0x10000000 | 0x40000000;

// An access right as SDDL writes it: two letters each, or a number.
std::optional<std::uint32_t> parse_rights(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
  }
  // Every code Windows writes: generic, standard, file, key and directory-service rights. They
  // share bits: KW is 0x20006, which on a file is writing and appending (0x6), and DC is 0x2.
  using Code = std::pair<std::string_view, std::uint32_t>;
  static constexpr Code kCodes[] = {
      {"GA", 0x10000000}, {"GR", 0x80000000}, {"GW", 0x40000000}, {"GX", 0x20000000},
      {"RC", 0x20000},    {"SD", 0x10000},    {"WD", 0x40000},    {"WO", 0x80000},
      {"RP", 0x10},       {"WP", 0x20},       {"CC", 0x1},        {"DC", 0x2},
      {"LC", 0x4},        {"SW", 0x8},        {"LO", 0x80},       {"DT", 0x40},
      {"CR", 0x100},      {"FA", 0x1f01ff},   {"FR", 0x120089},   {"FW", 0x120116},
      {"FX", 0x1200a0},   {"KA", 0xf003f},    {"KR", 0x20019},    {"KW", 0x20006},
      {"KX", 0x20019},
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
  std::string_view sid;  // as sid_of gives it
};

bool has_flag(std::string_view flags, std::string_view flag) {
  for (; flags.size() >= 2; flags.remove_prefix(2)) {
    if (flags.substr(0, 2) == flag) return true;
  }
  return false;
}

// A SID as SDDL writes it: a two-letter alias or "S-1-" and numbers joined by dashes.
bool is_sid_text(std::string_view text) {
  if (text.size() == 2)
    return std::ranges::all_of(text, [](char c) { return c >= 'A' && c <= 'Z'; });
  if (!text.starts_with("S-1-")) return false;
  text.remove_prefix(4);
  for (;;) {
    const std::string_view part = text.substr(0, text.find('-'));
    if (part.empty() || !std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    if (part.size() == text.size()) return true;
    text.remove_prefix(part.size() + 1);
  }
}

// The entry, or nothing when its type, rights or SID cannot be read: the caller counts it as
// open to anyone rather than pass over a right it cannot see.
std::optional<Entry> parse_entry(std::string_view text) {
  std::array<std::string_view, 6> fields;
  for (std::string_view& field : fields) {
    const std::size_t end = text.find(';');
    if (end == std::string_view::npos && &field != &fields.back()) return std::nullopt;
    field = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  const auto rights = parse_rights(fields[2]);
  // Allow and deny entries, plain, for objects or conditional, decide access to a file.
  constexpr std::string_view kAllow[] = {"A", "OA", "XA", "ZA"};
  constexpr std::string_view kDeny[] = {"D", "OD", "XD"};
  const bool allow = std::ranges::find(kAllow, fields[0]) != std::end(kAllow);
  const bool deny = std::ranges::find(kDeny, fields[0]) != std::end(kDeny);
  if (!rights || !(allow || deny) || !is_sid_text(fields[5])) return std::nullopt;
  return Entry{allow, fields[1], *rights, sid_of(fields[5])};
}

// Where an entry applies: the object itself, the files put in it, the subfolders made in it.
enum class Target { self, files, subfolders };

bool applies_to(const Entry& entry, Target target) {
  switch (target) {
    case Target::self:
      return !has_flag(entry.flags, "IO");
    case Target::files:
      return has_flag(entry.flags, "OI");
    case Target::subfolders:
      return has_flag(entry.flags, "CI");
  }
  return false;
}

// Whether `sid` ends up with a right to change things at `target`, the entries taken in order as
// Windows takes them: a right denied before it is allowed stays denied. A right denied to
// Everyone is denied to each; other groups' members are not known here, so their denials count
// only for themselves.
bool may_change(const std::vector<Entry>& entries, std::string_view sid, Target target) {
  std::uint32_t allowed = 0;
  std::uint32_t denied = 0;
  for (const Entry& entry : entries) {
    if (!applies_to(entry, target)) continue;
    if (entry.allow && entry.sid == sid)
      allowed |= entry.rights & ~denied;
    else if (!entry.allow && (entry.sid == sid || entry.sid == "S-1-1-0"))
      denied |= entry.rights & ~allowed;
  }
  return (allowed & kChangeRights) != 0;
}

void add_once(std::vector<std::string>& list, std::string item) {
  if (std::ranges::find(list, item) == list.end()) list.push_back(std::move(item));
}

// The access control list's entries, or nothing when there is no list at all, which lets
// everyone do everything. Entries that cannot be read go to `unreadable` as they are written.
std::optional<std::vector<Entry>> dacl_entries(std::string_view sddl,
                                               std::vector<std::string>& unreadable) {
  std::vector<Entry> entries;
  const std::size_t start = sddl.find("D:");
  if (start == std::string_view::npos) return entries;
  std::string_view dacl = sddl.substr(start + 2);
  if (dacl.substr(0, dacl.find('(')).find("NO_ACCESS_CONTROL") != std::string_view::npos)
    return std::nullopt;
  for (std::size_t open; (open = dacl.find('(')) != std::string_view::npos;) {
    // A system access control list ("S:") may follow the last entry.
    if (dacl.substr(0, open).find(':') != std::string_view::npos) break;
    const std::size_t close = dacl.find(')', open);
    if (close == std::string_view::npos) {
      add_once(unreadable, std::string(dacl.substr(open)));
      break;
    }
    if (auto entry = parse_entry(dacl.substr(open + 1, close - open - 1)))
      entries.push_back(*entry);
    else
      add_once(unreadable, std::string(dacl.substr(open, close - open + 1)));
    dacl.remove_prefix(close + 1);
  }
  return entries;
}

// The owner's SID, "O:<sid>" at the start, or nothing when the text gives none.
std::optional<std::string_view> owner_of(std::string_view sddl) {
  if (!sddl.starts_with("O:")) return std::nullopt;
  std::string_view owner = sddl.substr(2);
  for (std::string_view next : {"G:", "D:", "S:"}) owner = owner.substr(0, owner.find(next));
  return sid_of(owner);
}

}  // namespace

std::string sid_in_words(std::string_view sid, const AccountName& account_name) {
  if (account_name)
    if (auto name = account_name(sid)) return *name + " (" + std::string(sid) + ")";
  const Known* k = known(sid);
  return std::string(k ? k->name : sid);
}

std::string listed_in_words(const std::vector<std::string>& sids, const AccountName& account_name) {
  std::string text;
  for (std::size_t i = 0; i < sids.size(); ++i) {
    if (i > 0) text += i + 1 == sids.size() ? " and " : ", ";
    text += sid_in_words(sids[i], account_name);
  }
  return text;
}

std::string who_may_change(const Untrusted& found, std::string_view shown,
                           const AccountName& account_name) {
  std::vector<std::string> parts;
  if (!found.changers.empty())
    parts.push_back(listed_in_words(found.changers, account_name) + " may change " +
                    std::string(shown) + " or what is in it");
  if (!found.owners.empty())
    parts.push_back(listed_in_words(found.owners, account_name) +
                    (found.owners.size() == 1 ? " owns " : " own ") +
                    (parts.empty() ? std::string(shown) : "it") + " or a file in it");
  if (!found.unreadable.empty()) {
    std::string entries;
    for (const std::string& entry : found.unreadable)
      entries += (entries.empty() ? "" : " ") + entry;
    parts.push_back("Kestrune cannot read " +
                    std::string(found.unreadable.size() == 1 ? "the permission entry "
                                                             : "the permission entries ") +
                    entries + " of " + (parts.empty() ? std::string(shown) : "it") +
                    " or a file in it, which may let anyone change it");
  }
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i)
    text += (i == 0 ? "" : i + 1 == parts.size() ? ", and " : ", ") + parts[i];
  return text;
}

void find_untrusted(std::string_view sddl, std::string_view user_sid, bool explicit_only,
                    Untrusted& found) {
  if (auto owner = owner_of(sddl); owner && !is_trusted(*owner, user_sid))
    add_once(found.owners, std::string(*owner));
  const auto entries = dacl_entries(sddl, found.unreadable);
  if (!entries) {
    add_once(found.changers, "S-1-1-0");
    return;
  }
  for (const Entry& entry : *entries) {
    if (!entry.allow || (entry.rights & kChangeRights) == 0 || is_trusted(entry.sid, user_sid) ||
        (explicit_only && has_flag(entry.flags, "ID")))
      continue;
    if (std::ranges::any_of(std::array{Target::self, Target::files, Target::subfolders},
                            [&](Target target) { return may_change(*entries, entry.sid, target); }))
      add_once(found.changers, std::string(entry.sid));
  }
}
