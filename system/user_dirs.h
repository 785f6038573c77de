#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The Desktop that the text of an xdg-user-dirs file (user-dirs.dirs) names in XDG_DESKTOP_DIR,
// with "$HOME" read as `home`; nothing when no line names it in a form the desktops accept.
std::optional<std::filesystem::path> desktop_from_user_dirs(std::string_view text,
                                                            const std::filesystem::path& home);
