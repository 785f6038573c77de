#include "folder_trust.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "path_text.h"
#include "sddl_text.h"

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

// One access control entry, its SID as sid_of gives it.
struct Entry {
  AccessEffect kind;
  std::string_view flags;
  std::uint32_t rights;
  std::string_view sid;
};

bool has_flag(std::string_view flags, std::string_view flag) {
  for (; flags.size() >= 2; flags.remove_prefix(2)) {
    if (flags.substr(0, 2) == flag) return true;
  }
  return false;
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
    if (entry.kind == AccessEffect::allow && entry.sid == sid)
      allowed |= entry.rights & ~denied;
    else if (entry.kind == AccessEffect::deny && (entry.sid == sid || entry.sid == "S-1-1-0"))
      denied |= entry.rights & ~allowed;
  }
  return (allowed & kChangeRights) != 0;
}

void add_once(std::vector<std::string>& list, std::string item) {
  if (std::ranges::find(list, item) == list.end()) list.push_back(std::move(item));
}

// `items` joined into one text: "A", "A and B", "A, B and C", with `last` before the last.
std::string joined(const std::vector<std::string>& items, std::string_view last) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i)
    text += std::string(i == 0 ? "" : i + 1 == items.size() ? last : ", ") + items[i];
  return text;
}

// Names `path` in `found.unchecked` with the system's words, their closing full stop left off.
void add_unchecked(const std::filesystem::path& path, std::string reason, Untrusted& found) {
  while (reason.ends_with('.') || reason.ends_with(' ')) reason.pop_back();
  found.unchecked.push_back(path_text(path) + " (" + reason + ")");
}

// Checks `path` as `read` gives its permissions.
void check_one(const std::filesystem::path& path, std::string_view user_sid,
               const SecurityReader& read, Untrusted& found) {
  const auto sddl = read(path);
  if (sddl)
    find_untrusted(*sddl, user_sid, found);
  else if (!sddl.error().empty())
    add_unchecked(path, sddl.error(), found);
}

void check_below(const std::filesystem::path& folder, std::string_view user_sid,
                 const SecurityReader& read, Untrusted& found) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    check_one(it->path(), user_sid, read, found);
    std::error_code type_error;
    const bool folder_below = it->is_directory(type_error) && !it->is_symlink(type_error);
    if (type_error)
      add_unchecked(it->path(), type_error.message(), found);
    else if (folder_below)
      check_below(it->path(), user_sid, read, found);
  }
  // A folder that is not there, or went away meanwhile, holds nothing to run.
  if (ec && ec != std::errc::no_such_file_or_directory) add_unchecked(folder, ec.message(), found);
}

}  // namespace

void check_files(const std::filesystem::path& program, const std::filesystem::path& files,
                 std::string_view user_sid, const SecurityReader& read, Untrusted& found) {
  check_one(program, user_sid, read, found);
  check_below(files, user_sid, read, found);
}

std::string sid_in_words(std::string_view sid, const AccountName& account_name) {
  if (account_name)
    if (auto name = account_name(sid)) return *name + " (" + std::string(sid) + ")";
  const Known* k = known(sid);
  return std::string(k ? k->name : sid);
}

std::string listed_in_words(const std::vector<std::string>& sids, const AccountName& account_name) {
  std::vector<std::string> names;
  for (const std::string& sid : sids) names.push_back(sid_in_words(sid, account_name));
  return joined(names, " and ");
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
  // Named by their own paths, which are in the folder.
  if (!found.unchecked.empty())
    parts.push_back("Kestrune could not check who may change " + joined(found.unchecked, " and ") +
                    ", which may let anyone change " +
                    (found.unchecked.size() == 1 ? "it" : "them"));
  return joined(parts, ", and ");
}

void find_untrusted(std::string_view sddl, std::string_view user_sid, Untrusted& found) {
  const SecurityText read = read_sddl(sddl);
  for (std::string_view owner : read.owners)
    if (!is_trusted(sid_of(owner), user_sid)) add_once(found.owners, std::string(sid_of(owner)));
  for (std::string_view text : read.unreadable) add_once(found.unreadable, std::string(text));
  if (read.open_to_all) add_once(found.changers, "S-1-1-0");
  std::vector<Entry> entries;
  for (const AccessEntry& entry : read.entries)
    entries.push_back({entry.kind, entry.flags, entry.rights, sid_of(entry.sid)});
  for (const Entry& entry : entries) {
    if (entry.kind != AccessEffect::allow || (entry.rights & kChangeRights) == 0 ||
        is_trusted(entry.sid, user_sid))
      continue;
    if (std::ranges::any_of(std::array{Target::self, Target::files, Target::subfolders},
                            [&](Target target) { return may_change(entries, entry.sid, target); }))
      add_once(found.changers, std::string(entry.sid));
  }
}
