// The trust rule of ExifTool's folder against a reference reading of SDDL, written apart from
// the rule's reader and as plainly as it goes: by the grammar Windows writes, one character after
// the other. Whatever the reference finds open to someone not trusted (an owner, a change right
// that an allowing entry of any kind gives and no earlier plain deny takes away, no access
// control list) or cannot read, the rule never trusts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "folder_trust.h"
#include "fuzz_check.h"

namespace {

constexpr std::string_view kUser = "S-1-5-21-1-2-3-1001";

// FILE_ADD_FILE, FILE_ADD_SUBDIRECTORY, FILE_DELETE_CHILD, DELETE, WRITE_DAC, WRITE_OWNER,
// GENERIC_ALL, GENERIC_WRITE: what lets someone put a program of their own in the folder.
constexpr std::uint32_t kChange =
    0x2 | 0x4 | 0x40 | 0x10000 | 0x40000 | 0x80000 | 0x10000000 | 0x40000000;

std::string canonical(std::string_view sid) {
  constexpr std::array<std::array<std::string_view, 2>, 13> kAliases = {{
      {"BA", "S-1-5-32-544"},
      {"SY", "S-1-5-18"},
      {"CO", "S-1-3-0"},
      {"BU", "S-1-5-32-545"},
      {"AU", "S-1-5-11"},
      {"WD", "S-1-1-0"},
      {"IU", "S-1-5-4"},
      {"BG", "S-1-5-32-546"},
      {"PU", "S-1-5-32-547"},
      {"CG", "S-1-3-1"},
      {"OW", "S-1-3-4"},
      {"NU", "S-1-5-2"},
      {"AN", "S-1-5-7"},
  }};
  for (const auto& [alias, full] : kAliases)
    if (sid == alias) return std::string(full);
  return std::string(sid);
}

bool trusted(const std::string& sid) {
  return sid == "S-1-5-32-544" || sid == "S-1-5-18" || sid == "S-1-3-0" || sid == kUser ||
         sid == "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
}

struct Ace {
  std::string type;
  std::string flags;
  std::uint32_t rights = 0;
  std::string sid;  // canonical
};

// A reader of one SDDL text; every read_ function gives false (or nothing) where the text
// departs from the grammar.
struct Reference {
  std::string_view text;
  std::size_t at = 0;

  bool at_end() const { return at == text.size(); }
  bool next_is(std::string_view s) const { return text.substr(at).starts_with(s); }
  bool eat(std::string_view s) {
    if (!next_is(s)) return false;
    at += s.size();
    return true;
  }
  static bool upper(char c) { return c >= 'A' && c <= 'Z'; }
  static bool digit(char c) { return c >= '0' && c <= '9'; }
  static int hex(char c) {
    if (digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  std::optional<std::string> read_sid() {
    const std::size_t start = at;
    if (eat("S-1-")) {
      for (;;) {
        const std::size_t digits = at;
        while (!at_end() && digit(text[at])) ++at;
        if (at == digits) return std::nullopt;
        if (!eat("-")) break;
      }
      return std::string(text.substr(start, at - start));
    }
    if (text.size() - at >= 2 && upper(text[at]) && upper(text[at + 1])) {
      at += 2;
      return std::string(text.substr(start, 2));
    }
    return std::nullopt;
  }

  // The text up to the next ';' or ')', which it leaves.
  std::string_view read_field() {
    const std::size_t start = at;
    while (!at_end() && text[at] != ';' && text[at] != ')') ++at;
    return text.substr(start, at - start);
  }

  static std::optional<std::uint32_t> rights_of(std::string_view field) {
    if (field.starts_with("0x") || field.starts_with("0X")) {
      if (field.size() == 2) return std::nullopt;
      std::uint64_t value = 0;
      for (char c : field.substr(2)) {
        if (hex(c) < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(hex(c));
        if (value > 0xffffffffu) return std::nullopt;
      }
      return static_cast<std::uint32_t>(value);
    }
    constexpr std::uint32_t kFileAll = 0x000f0000 | 0x00100000 | 0x1ff;
    constexpr std::uint32_t kFileRead = 0x00020000 | 0x1 | 0x8 | 0x80 | 0x00100000;
    constexpr std::uint32_t kFileWrite = 0x00020000 | 0x2 | 0x10 | 0x100 | 0x4 | 0x00100000;
    constexpr std::uint32_t kFileRun = 0x00020000 | 0x80 | 0x20 | 0x00100000;
    constexpr std::uint32_t kKeyRead = 0x00020000 | 0x1 | 0x8 | 0x10;
    const std::array<std::pair<std::string_view, std::uint32_t>, 28> kCodes = {{
        {"GA", 1u << 28}, {"GX", 1u << 29}, {"GW", 1u << 30}, {"GR", 1u << 31},  {"SD", 1u << 16},
        {"RC", 1u << 17}, {"WD", 1u << 18}, {"WO", 1u << 19}, {"CC", 1u << 0},   {"DC", 1u << 1},
        {"LC", 1u << 2},  {"SW", 1u << 3},  {"RP", 1u << 4},  {"WP", 1u << 5},   {"DT", 1u << 6},
        {"LO", 1u << 7},  {"CR", 1u << 8},  {"FA", kFileAll}, {"FR", kFileRead}, {"FW", kFileWrite},
        {"FX", kFileRun}, {"KA", 0xf003f},  {"KR", kKeyRead}, {"KX", kKeyRead},  {"KW", 0x20006},
        {"NW", 1u << 0},  {"NR", 1u << 1},  {"NX", 1u << 2},
    }};
    if (field.empty() || field.size() % 2 != 0) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < field.size(); i += 2) {
      bool known = false;
      for (const auto& [code, bits] : kCodes)
        if (field.substr(i, 2) == code) {
          value |= bits;
          known = true;
        }
      if (!known) return std::nullopt;
    }
    return value;
  }

  static bool guid(std::string_view field) {
    if (field.empty()) return true;
    if (field.size() != 36) return false;
    for (std::size_t i = 0; i < 36; ++i) {
      if (i == 8 || i == 13 || i == 18 || i == 23) {
        if (field[i] != '-') return false;
      } else if (hex(field[i]) < 0) {
        return false;
      }
    }
    return true;
  }

  static bool ace_flags(std::string_view field) {
    if (field.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < field.size(); i += 2) {
      const std::string_view flag = field.substr(i, 2);
      if (flag != "OI" && flag != "CI" && flag != "NP" && flag != "IO" && flag != "ID" &&
          flag != "SA" && flag != "FA" && flag != "TP" && flag != "CR")
        return false;
    }
    return true;
  }

  // A bracketed condition or attribute: brackets nest, and nothing inside quotes counts.
  bool read_condition() {
    if (!eat("(")) return false;
    while (!at_end()) {
      const char c = text[at];
      if (c == '"') {
        const std::size_t close = text.find('"', at + 1);
        if (close == std::string_view::npos) return false;
        at = close + 1;
      } else if (c == '(') {
        if (!read_condition()) return false;
      } else {
        ++at;
        if (c == ')') return true;
      }
    }
    return false;
  }

  std::optional<Ace> read_ace() {
    if (!eat("(")) return std::nullopt;
    Ace ace;
    ace.type = std::string(read_field());
    const bool grants = ace.type == "A" || ace.type == "OA" || ace.type == "XA" || ace.type == "ZA";
    const bool denies = ace.type == "D";
    const bool conditional = ace.type == "XA" || ace.type == "XD" || ace.type == "ZA" ||
                             ace.type == "XU" || ace.type == "RA" || ace.type == "FL";
    const bool other = ace.type == "OD" || ace.type == "XD" || ace.type == "AU" ||
                       ace.type == "AL" || ace.type == "OU" || ace.type == "OL" ||
                       ace.type == "XU" || ace.type == "ML" || ace.type == "RA" ||
                       ace.type == "SP" || ace.type == "TL" || ace.type == "FL";
    if (!(grants || denies || other) || !eat(";")) return std::nullopt;
    ace.flags = std::string(read_field());
    if (!ace_flags(ace.flags) || !eat(";")) return std::nullopt;
    const std::string_view rights = read_field();
    const auto mask = rights_of(rights);
    if (!mask && !(other && rights.empty())) return std::nullopt;
    ace.rights = mask.value_or(0);
    for (int i = 0; i < 2; ++i) {
      if (!eat(";")) return std::nullopt;
      const std::string_view object = read_field();
      if (!guid(object) || ((ace.type == "A" || ace.type == "D") && !object.empty()))
        return std::nullopt;
    }
    if (!eat(";")) return std::nullopt;
    const auto sid = read_sid();
    if (!sid) return std::nullopt;
    ace.sid = canonical(*sid);
    if (conditional && eat(";") && !read_condition()) return std::nullopt;
    if (!eat(")")) return std::nullopt;
    return ace;
  }

  // An access control list's flags and entries; nothing when it cannot be read.
  std::optional<std::vector<Ace>> read_acl(bool& none) {
    for (;;) {
      if (eat("NO_ACCESS_CONTROL"))
        none = true;
      else if (!eat("P") && !eat("AI") && !eat("AR"))
        break;
    }
    std::vector<Ace> aces;
    while (next_is("(")) {
      auto ace = read_ace();
      if (!ace) return std::nullopt;
      aces.push_back(*ace);
    }
    return aces;
  }
};

bool flag(const Ace& ace, std::string_view f) {
  for (std::size_t i = 0; i + 1 < ace.flags.size(); i += 2)
    if (ace.flags.compare(i, 2, f) == 0) return true;
  return false;
}

// Whether some right to change is the untrusted `sid`'s at the folder itself, at its files or at
// its subfolders: for each right, the first entry there that names it for that SID decides, an
// allowing one of any kind giving it, a plain deny (to the SID or to Everyone) keeping it.
bool changes(const std::vector<Ace>& aces, const std::string& sid) {
  for (int target = 0; target < 3; ++target) {
    for (int bit = 0; bit < 32; ++bit) {
      const std::uint32_t right = 1u << bit;
      if ((kChange & right) == 0) continue;
      for (const Ace& ace : aces) {
        const bool here = target == 0 ? !flag(ace, "IO") : flag(ace, target == 1 ? "OI" : "CI");
        if (!here || (ace.rights & right) == 0) continue;
        const bool grants =
            ace.type == "A" || ace.type == "OA" || ace.type == "XA" || ace.type == "ZA";
        if (grants && ace.sid == sid) return true;
        if (ace.type == "D" && (ace.sid == sid || ace.sid == "S-1-1-0")) break;
      }
    }
  }
  return false;
}

// Whether the reference finds the text open to someone not trusted, or cannot read it.
bool open_to_others(std::string_view text) {
  Reference r{text};
  if (r.eat("O:")) {
    const auto owner = r.read_sid();
    if (!owner) return true;
    if (!trusted(canonical(*owner))) return true;
  }
  if (r.eat("G:") && !r.read_sid()) return true;
  bool none = false;
  std::optional<std::vector<Ace>> dacl;
  if (r.eat("D:")) {
    dacl = r.read_acl(none);
    if (!dacl) return true;
  }
  if (r.eat("S:")) {
    bool ignored = false;
    if (!r.read_acl(ignored)) return true;
  }
  if (!r.at_end() || !dacl || none) return true;
  for (const Ace& ace : *dacl)
    if (!trusted(ace.sid) && changes(*dacl, ace.sid)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view sddl(reinterpret_cast<const char*>(data), size);
  Untrusted found;
  find_untrusted(sddl, kUser, found);
  if (open_to_others(sddl))
    fuzz_check(!found.empty(), "what the reference finds open or cannot read is not trusted");
  return 0;
}
