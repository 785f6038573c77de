#include "user_dirs.h"

#include <string>

#include "path_text.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kKey = "XDG_DESKTOP_DIR";

void skip_blanks(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
}

// The value between the quotes that open `text`, its backslash escapes undone as the shell
// that writes and reads the file would; nothing when the closing quote is missing.
std::optional<std::string> quoted(std::string_view text) {
  if (!text.starts_with('"')) return std::nullopt;
  std::string value;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '"') return value;
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    value += text[i];
  }
  return std::nullopt;
}

// The folder one line names, when it is an XDG_DESKTOP_DIR line of the file's two forms:
// "$HOME/path" (or "$HOME" alone) and "/absolute/path".
std::optional<fs::path> desktop_of_line(std::string_view line, const fs::path& home) {
  skip_blanks(line);
  if (!line.starts_with(kKey)) return std::nullopt;
  line.remove_prefix(kKey.size());
  skip_blanks(line);
  if (!line.starts_with('=')) return std::nullopt;
  line.remove_prefix(1);
  skip_blanks(line);
  std::optional<std::string> value = quoted(line);
  // A path cannot hold a NUL; a line with one is damaged.
  if (!value || value->find('\0') != std::string::npos) return std::nullopt;
  if (value->starts_with('/')) return path_from_text(*value);
  constexpr std::string_view kHome = "$HOME";
  if (!value->starts_with(kHome)) return std::nullopt;
  std::string_view rest = std::string_view(*value).substr(kHome.size());
  if (!rest.empty() && rest.front() != '/') return std::nullopt;
  while (rest.starts_with('/')) rest.remove_prefix(1);
  return rest.empty() ? home : home / path_from_text(std::string(rest));
}

}  // namespace

std::optional<fs::path> desktop_from_user_dirs(std::string_view text, const fs::path& home) {
  // The file is read as a shell script would be, so the last line that sets the key wins.
  std::optional<fs::path> desktop;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (auto named = desktop_of_line(line, home)) desktop = std::move(named);
  }
  return desktop;
}
