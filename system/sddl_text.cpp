#include "sddl_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>

namespace {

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
  // Every code Windows writes: generic, standard, file, key, directory-service and mandatory
  // label rights. They share bits: KW is 0x20006, which on a file is writing and appending
  // (0x6), and DC and NR are 0x2.
  using Code = std::pair<std::string_view, std::uint32_t>;
  static constexpr Code kCodes[] = {
      {"GA", 0x10000000}, {"GR", 0x80000000}, {"GW", 0x40000000}, {"GX", 0x20000000},
      {"RC", 0x20000},    {"SD", 0x10000},    {"WD", 0x40000},    {"WO", 0x80000},
      {"RP", 0x10},       {"WP", 0x20},       {"CC", 0x1},        {"DC", 0x2},
      {"LC", 0x4},        {"SW", 0x8},        {"LO", 0x80},       {"DT", 0x40},
      {"CR", 0x100},      {"FA", 0x1f01ff},   {"FR", 0x120089},   {"FW", 0x120116},
      {"FX", 0x1200a0},   {"KA", 0xf003f},    {"KR", 0x20019},    {"KW", 0x20006},
      {"KX", 0x20019},    {"NW", 0x1},        {"NR", 0x2},        {"NX", 0x4},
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

// Whether `text` is pairs of the letters SDDL writes for an entry's flags.
bool are_entry_flags(std::string_view text) {
  constexpr std::string_view kFlags[] = {"OI", "CI", "NP", "IO", "ID", "SA", "FA", "TP", "CR"};
  for (; text.size() >= 2; text.remove_prefix(2))
    if (std::ranges::find(kFlags, text.substr(0, 2)) == std::end(kFlags)) return false;
  return text.empty();
}

// An object type as SDDL writes it, "bf967aba-0de6-11d0-a285-00aa003049e2", or none.
bool is_guid_text(std::string_view text) {
  if (text.empty()) return true;
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash != (text[i] == '-') || (!dash && !std::isxdigit(static_cast<unsigned char>(text[i]))))
      return false;
  }
  return true;
}

// Every entry type SDDL writes, what it does to access, and whether a seventh field, a condition
// or a resource attribute in brackets, may follow the SID.
struct EntryType {
  std::string_view code;
  AccessEffect kind;
  bool seventh_field;
};
constexpr EntryType kTypes[] = {
    {"A", AccessEffect::allow, false},    {"OA", AccessEffect::allow, false},
    {"XA", AccessEffect::allow, true},    {"ZA", AccessEffect::allow, true},
    {"D", AccessEffect::deny, false},     {"OD", AccessEffect::neither, false},
    {"XD", AccessEffect::neither, true},  {"AU", AccessEffect::neither, false},
    {"AL", AccessEffect::neither, false}, {"OU", AccessEffect::neither, false},
    {"OL", AccessEffect::neither, false}, {"XU", AccessEffect::neither, true},
    {"ML", AccessEffect::neither, false}, {"RA", AccessEffect::neither, true},
    {"SP", AccessEffect::neither, false}, {"TL", AccessEffect::neither, false},
    {"FL", AccessEffect::neither, true},
};

// Steps through an entry's text a character at a time, keeping count of its open brackets and
// whether it is inside double quotes; returns whether `c` stands outside both.
struct Nesting {
  int depth = 0;
  bool quoted = false;
  bool outside_after(char c) {
    if (quoted) {
      quoted = c != '"';
      return false;
    }
    if (c == '"') quoted = true;
    if (c == '(') ++depth;
    if (c == ')') --depth;
    return !quoted && depth == 0;
  }
};

// The length of the entry that starts with the "(" at the start of `text`, with its closing
// bracket; nothing when it never closes.
std::optional<std::size_t> entry_length(std::string_view text) {
  Nesting nesting;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (nesting.outside_after(text[i])) return i + 1;
  return std::nullopt;
}

// An entry's fields, its brackets taken off, split at each ";" outside a condition.
std::vector<std::string_view> fields_of(std::string_view inner) {
  std::vector<std::string_view> fields;
  Nesting nesting;
  std::size_t start = 0;
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (nesting.outside_after(inner[i]) && inner[i] == ';') {
      fields.push_back(inner.substr(start, i - start));
      start = i + 1;
    }
  }
  fields.push_back(inner.substr(start));
  return fields;
}

// The entry of the access control list written as `inner` (its brackets taken off), or nothing
// when it cannot be read. Every field is read, whatever the type, so that nothing unexpected
// passes; only the entries that grant or take away nothing may leave their rights empty.
std::optional<AccessEntry> parse_entry(std::string_view inner) {
  const std::vector<std::string_view> fields = fields_of(inner);
  const auto type = std::ranges::find(kTypes, fields[0], &EntryType::code);
  if (type == std::end(kTypes) || fields.size() < 6 || fields.size() > 7) return std::nullopt;
  // The seventh field is one condition or attribute in brackets, nothing before or after it.
  if (fields.size() == 7 && (!type->seventh_field || !fields[6].starts_with('(') ||
                             entry_length(fields[6]) != fields[6].size()))
    return std::nullopt;
  // Object types are for directory objects; a plain entry names none.
  const bool plain = type->code.size() == 1;
  if (plain && (!fields[3].empty() || !fields[4].empty())) return std::nullopt;
  if (!is_guid_text(fields[3]) || !is_guid_text(fields[4])) return std::nullopt;
  if (!are_entry_flags(fields[1]) || !is_sid_text(fields[5])) return std::nullopt;
  const auto rights = parse_rights(fields[2]);
  if (!rights && !(type->kind == AccessEffect::neither && fields[2].empty())) return std::nullopt;
  return AccessEntry{type->kind, fields[1], rights.value_or(0), fields[5]};
}

bool section_at(std::string_view text, std::size_t at) {
  return at + 1 < text.size() && text[at + 1] == ':' &&
         std::string_view("OGDS").find(text[at]) != std::string_view::npos;
}

// Where the section after `at` starts, or the end.
std::size_t next_section(std::string_view text, std::size_t at) {
  while (at < text.size() && !section_at(text, at)) ++at;
  return at;
}

// Reads an access control list's flags and entries from `at` to the next section, adding its
// entries to `read` when `dacl`. Returns where it stopped.
std::size_t read_list(std::string_view text, std::size_t at, bool dacl, SecurityText& read) {
  std::size_t flags_end = at;
  while (flags_end < text.size() && text[flags_end] != '(' && !section_at(text, flags_end))
    ++flags_end;
  const std::string_view all_flags = text.substr(at, flags_end - at);
  for (std::string_view flags = all_flags; !flags.empty();) {
    constexpr std::string_view kNone = "NO_ACCESS_CONTROL";
    if (flags.starts_with(kNone)) {
      read.open_to_all = read.open_to_all || dacl;
      flags.remove_prefix(kNone.size());
    } else if (flags.starts_with("P")) {
      flags.remove_prefix(1);
    } else if (flags.starts_with("AI") || flags.starts_with("AR")) {
      flags.remove_prefix(2);
    } else {
      read.unreadable.push_back(all_flags);
      break;
    }
  }
  at = flags_end;
  while (at < text.size() && !section_at(text, at)) {
    if (text[at] != '(') {
      // Nothing but entries stands between the flags and the next section.
      std::size_t end = at;
      while (end < text.size() && text[end] != '(' && !section_at(text, end)) ++end;
      read.unreadable.push_back(text.substr(at, end - at));
      at = end;
      continue;
    }
    const auto length = entry_length(text.substr(at));
    if (!length) {
      read.unreadable.push_back(text.substr(at));
      return text.size();
    }
    const std::string_view entry = text.substr(at, *length);
    const auto parsed = parse_entry(entry.substr(1, entry.size() - 2));
    if (!parsed)
      read.unreadable.push_back(entry);
    else if (dacl)
      read.entries.push_back(*parsed);
    at += *length;
  }
  return at;
}

}  // namespace

SecurityText read_sddl(std::string_view sddl) {
  SecurityText read;
  bool has_dacl = false;
  // Windows writes the sections in this order, each once.
  constexpr std::string_view kOrder = "OGDS";
  std::size_t last = std::string_view::npos;
  std::size_t at = next_section(sddl, 0);
  if (at > 0) read.unreadable.push_back(sddl.substr(0, at));
  while (at < sddl.size()) {
    const std::size_t place = kOrder.find(sddl[at]);
    if (last != std::string_view::npos && place <= last)
      read.unreadable.push_back(sddl.substr(at, 2));
    last = place;
    const char section = sddl[at];
    at += 2;
    if (section == 'D' || section == 'S') {
      has_dacl = has_dacl || section == 'D';
      at = read_list(sddl, at, section == 'D', read);
      continue;
    }
    const std::size_t end = next_section(sddl, at);
    const std::string_view sid = sddl.substr(at, end - at);
    if (!is_sid_text(sid))
      read.unreadable.push_back(sddl.substr(at - 2, end - at + 2));
    else if (section == 'O')
      read.owners.push_back(sid);
    at = end;
  }
  read.open_to_all = read.open_to_all || !has_dacl;
  return read;
}
