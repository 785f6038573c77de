#include "exiftool_manifest.h"

#include <array>
#include <fstream>
#include <set>
#include <system_error>

#include "ascii_case.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLongestPath = 1024;
constexpr std::size_t kMostSizeDigits = 15;  // up to a petabyte, far past any file of ExifTool's

// The length of the UTF-8 sequence that starts `text`, or 0 when none does: no overlong form,
// no surrogate and nothing past U+10FFFF, so that the path converts to UTF-16 as it is.
std::size_t utf8_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  const std::size_t length = lead < 0x80   ? 1
                             : lead < 0xC2 ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF5 ? 4
                                           : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  // The second byte's range rules out overlong forms, surrogates and code points too large.
  if (lead == 0xE0 && byte(1) < 0xA0) return 0;
  if (lead == 0xED && byte(1) >= 0xA0) return 0;
  if (lead == 0xF0 && byte(1) < 0x90) return 0;
  if (lead == 0xF4 && byte(1) >= 0x90) return 0;
  return length;
}

// Whether `name` is one of the device names that Windows opens as a device in any folder.
bool device_name(std::string_view name) {
  std::string base(name.substr(0, name.find('.')));
  for (char& c : base)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '1' && base[3] <= '9';
}

// Why `name`, one name of a path, cannot stand in the package; empty when it can.
std::string name_problem(std::string_view name) {
  if (name.empty()) return "an empty name";
  if (name == "." || name == "..") return "the name " + std::string(name);
  if (name.back() == ' ' || name.back() == '.') return "a name that ends in a space or a dot";
  if (device_name(name)) return "the device name " + std::string(name);
  return "";
}

// Why `path` cannot be a path of the package; empty when it can.
std::string path_problem(std::string_view path) {
  if (path.size() > kLongestPath) return "a path longer than 1024 bytes";
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t length = utf8_length(path.substr(i));
    if (length == 0) return "a path that is not UTF-8";
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (c < 0x20 || c == 0x7F || std::string_view("\\:*?\"<>|").find(path[i]) != path.npos)
      return "a character that a Windows name cannot hold";
    i += length;
  }
  if (path != "exiftool.exe" && !path.starts_with("exiftool_files/"))
    return "a path outside exiftool.exe and exiftool_files";
  for (std::size_t start = 0;;) {
    const std::size_t end = path.find('/', start);
    const std::string problem = name_problem(path.substr(start, end - start));
    if (!problem.empty()) return problem;
    if (end == path.npos) return "";
    start = end + 1;
  }
}

bool hex_digits(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// One line of a file: its digest, its size and its path; the error says what is wrong.
std::expected<ManifestEntry, std::string> parse_entry(std::string_view line) {
  if (line.size() < 64 + 3 || !hex_digits(line.substr(0, 64)) || line[64] != ' ')
    return std::unexpected("it does not start with a SHA-256 in 64 lower-case hex digits");
  ManifestEntry entry;
  entry.sha256 = line.substr(0, 64);
  line.remove_prefix(65);
  const std::size_t digits = line.find(' ');
  if (digits == 0 || digits == line.npos || digits > kMostSizeDigits ||
      line.substr(0, digits).find_first_not_of("0123456789") != line.npos)
    return std::unexpected("its size is not a number of bytes");
  for (char c : line.substr(0, digits)) entry.size = entry.size * 10 + (c - '0');
  entry.path = line.substr(digits + 1);
  if (const std::string problem = path_problem(entry.path); !problem.empty())
    return std::unexpected("its path holds " + problem);
  return entry;
}

// Whether one path of `files` is, letter case aside, a folder on the way to another: Windows
// could then hold only one of them.
bool file_in_the_way(const std::set<std::string>& files) {
  for (const std::string& file : files) {
    for (std::size_t slash = file.find('/'); slash != file.npos; slash = file.find('/', slash + 1))
      if (files.contains(file.substr(0, slash))) return true;
  }
  return false;
}

}  // namespace

std::expected<std::vector<ManifestEntry>, std::string> parse_manifest(std::string_view text) {
  if (text.size() > kLongestManifest) return std::unexpected("it is longer than a manifest is");
  if (text.ends_with('\n')) text.remove_suffix(1);
  std::vector<ManifestEntry> entries;
  std::set<std::string> files;
  for (std::size_t number = 1, start = 0; start <= text.size(); ++number) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string where = "line " + std::to_string(number) + ": ";
    if (number == 1) {
      if (line != kManifestHeader) return std::unexpected(where + "it is not a manifest's first");
      continue;
    }
    auto entry = parse_entry(line);
    if (!entry) return std::unexpected(where + entry.error());
    if (!files.insert(ascii_lower(entry->path)).second)
      return std::unexpected(where + "it names a file that an earlier line names");
    entries.push_back(std::move(*entry));
  }
  if (!files.contains("exiftool.exe")) return std::unexpected("it does not name exiftool.exe");
  if (file_in_the_way(files)) return std::unexpected("it names a file inside another file");
  return entries;
}

std::expected<std::optional<std::vector<ManifestEntry>>, std::string> read_manifest(
    const fs::path& folder) {
  const fs::path file = folder / fs::path(kManifestName);
  std::error_code ec;
  if (fs::symlink_status(file, ec).type() == fs::file_type::not_found) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  // One byte past the longest, to tell a manifest of the longest size from a longer file.
  std::string text(kLongestManifest + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad() || (!in.eof() && !in)) return std::unexpected("it cannot be read");
  text.resize(static_cast<std::size_t>(in.gcount()));
  auto entries = parse_manifest(text);
  if (!entries) return std::unexpected(entries.error());
  return std::optional(std::move(*entries));
}
