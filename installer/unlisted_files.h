#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "exiftool_package.h"

// Removes from `target`'s exiftool_files folder every file that is none of `parts` (letter case
// aside, as Windows compares names), then every folder there that is none of them and was left
// empty. exiftool.exe loads the first Perl runtime it finds in that folder, so a runtime of an
// older package, or one that an interrupted copy left short, would stop it for good. Nothing
// outside that folder is touched and no link is followed: a link is removed as itself, a link
// to a folder is left as it stands. Gives the removed files' paths, in path order; the error
// names the file that could not be removed and why.
std::expected<std::vector<std::filesystem::path>, std::string> remove_unlisted_files(
    const std::vector<PackagePart>& parts, const std::filesystem::path& target);
