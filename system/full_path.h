#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The full Windows path that `path` names, in the extended-length form ("\\?\C:\clips\Roll.",
// "\\?\UNC\server\share\clips"), made by hand as Windows' own call would make it but for what
// that call changes in names: a name that ends in a dot or a space keeps it, and a name such as
// "CON" stays a name, not a device. A relative path ("clips", "..\clips") is joined to
// `current_folder`, a drive-relative one ("D:clips") to the current folder of its drive, which
// `drive_folder` gives where it knows it (else the drive's root), and a rooted one ("\clips") to
// the root of `current_folder`. Either separator is read; "." and ".." are taken out as whole
// names only ("Roll." is a name). A path already in the extended-length form is kept as it is;
// "\\.\C:\..." becomes "\\?\C:\...". Nothing when `path` cannot be made full (empty, or relative
// to a current folder that is not full itself).
std::optional<std::wstring> full_path(
    std::wstring_view path, std::wstring_view current_folder,
    const std::function<std::optional<std::wstring>(wchar_t drive)>& drive_folder);
