#include "full_path.h"

#include <vector>

namespace {

bool is_separator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

bool is_drive(std::wstring_view path) {
  return path.size() >= 2 && path[1] == L':' &&
         ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

// A path cut into its root, in the extended-length form ("\\?\C:" or "\\?\UNC\server\share"),
// and the names below it.
struct Split {
  std::wstring root;
  std::vector<std::wstring> names;
};

// Adds the names of `rest` below those already there; "." goes, ".." takes the last name off
// (never the root).
void add_names(std::wstring_view rest, std::vector<std::wstring>& names) {
  while (!rest.empty()) {
    std::size_t end = 0;
    while (end < rest.size() && !is_separator(rest[end])) ++end;
    const std::wstring_view name = rest.substr(0, end);
    if (name == L"..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != L".") {
      names.emplace_back(name);
    }
    rest.remove_prefix(end == rest.size() ? end : end + 1);
  }
}

// "server\share\rest" after the two separators of a UNC path: the root and the rest.
std::optional<Split> split_unc(std::wstring_view path) {
  std::size_t server = 0;
  while (server < path.size() && !is_separator(path[server])) ++server;
  std::size_t share = server + 1;
  while (share < path.size() && !is_separator(path[share])) ++share;
  if (server == 0 || server >= path.size() || share == server + 1) return std::nullopt;
  // "." and ".." are no server or share names, and "?" and "." as servers are the prefixes of
  // Windows' own namespaces.
  const auto dots = [](std::wstring_view name) { return name == L"." || name == L".."; };
  const std::wstring_view server_name = path.substr(0, server);
  if (dots(server_name) || server_name == L"?" || dots(path.substr(server + 1, share - server - 1)))
    return std::nullopt;
  Split split{L"\\\\?\\UNC\\" + std::wstring(path.substr(0, server)) + L"\\" +
                  std::wstring(path.substr(server + 1, share - server - 1)),
              {}};
  add_names(path.substr(std::min(share + 1, path.size())), split.names);
  return split;
}

// A full path, drive or UNC, cut into its root and names; nothing for any other path.
std::optional<Split> split_full(std::wstring_view path) {
  if (path.size() >= 3 && is_drive(path) && is_separator(path[2])) {
    Split split{L"\\\\?\\" + std::wstring(path.substr(0, 2)), {}};
    add_names(path.substr(3), split.names);
    return split;
  }
  if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1]))
    return split_unc(path.substr(2));
  return std::nullopt;
}

std::wstring joined(const Split& split) {
  std::wstring path = split.root;
  if (split.names.empty()) return path + L"\\";
  for (const std::wstring& name : split.names) path += L"\\" + name;
  return path;
}

}  // namespace

std::optional<std::wstring> full_path(
    std::wstring_view path, std::wstring_view current_folder,
    const std::function<std::optional<std::wstring>(wchar_t drive)>& drive_folder) {
  if (path.empty()) return std::nullopt;
  if (path.starts_with(L"\\\\?\\")) return std::wstring(path);
  // The device form names what the extended-length form names.
  if (path.size() >= 4 && is_separator(path[0]) && is_separator(path[1]) && path[2] == L'.' &&
      is_separator(path[3])) {
    if (!is_drive(path.substr(4))) return L"\\\\?\\" + std::wstring(path.substr(4));
    path.remove_prefix(4);
  }
  if (auto split = split_full(path)) return joined(*split);
  // "\\server" without a share names no folder.
  if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) return std::nullopt;
  // A current folder that is itself in the extended-length form is read as its plain form.
  std::wstring current(current_folder);
  if (current.starts_with(L"\\\\?\\UNC\\"))
    current = L"\\\\" + current.substr(8);
  else if (current.starts_with(L"\\\\?\\"))
    current = current.substr(4);
  if (is_drive(path)) {
    // "D:clips": below the current folder of drive D.
    std::optional<std::wstring> folder;
    if (is_drive(current) && (current[0] | 0x20) == (path[0] | 0x20))
      folder = current;
    else if (drive_folder)
      folder = drive_folder(path[0]);
    std::optional<Split> base = split_full(folder ? *folder : std::wstring());
    if (!base || (base->root.size() == 6 && (base->root[4] | 0x20) != (path[0] | 0x20)))
      base = Split{L"\\\\?\\" + std::wstring(path.substr(0, 2)), {}};
    add_names(path.substr(2), base->names);
    return joined(*base);
  }
  std::optional<Split> base = split_full(current);
  if (!base) return std::nullopt;
  if (is_separator(path[0])) base->names.clear();
  add_names(path, base->names);
  return joined(*base);
}
