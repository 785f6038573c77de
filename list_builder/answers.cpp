/*
 * Turns what was typed at a prompt into a frame rate or a folder. A folder answer is tried as
 * typed, then trimmed, then unquoted, and the first form that names a folder wins, so quotes or
 * spaces that belong to a real name are kept. The check is made on the long_path form, but the
 * path handed back is without it. Nothing is kept between calls, and an answer that fits nothing
 * gives null or no value.
 */
#include "answers.h"

#include <algorithm>
#include <array>
#include <string>

#include "folder_entries.h"
#include "long_path.h"
#include "path_text.h"

namespace fs = std::filesystem;

namespace {

// A NUL ends a name for the system, so an answer with one would be taken for the folder named
// by what comes before it.
bool names_folder(const std::string& text,
                  const std::function<bool(const fs::path&)>& is_folder_at) {
  return !text.empty() && text.find('\0') == std::string::npos &&
         is_folder_at(long_path(path_from_text(text)));
}

// The menu's rates, in the order of its letters from A.
constexpr std::array<std::string_view, 8> kRates{"23.98", "24", "25",    "29.97",
                                                 "30",    "50", "59.94", "60"};

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

const FrameRate* menu_rate(std::string_view answer) {
  if (answer.size() != 1) return nullptr;
  char letter = answer[0];
  if (letter >= 'A' && letter <= 'H') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'h') return nullptr;
  // The letter's distance from 'a' is the index: "D" becomes 'd', then 3, then "29.97".
  return frame_rate(kRates[static_cast<std::size_t>(letter - 'a')]);
}

// The reverse of menu_rate. The rate has to be one of kRates: for another one the search ends at
// index 8 and gives 'I', which menu_rate refuses.
char menu_letter(const FrameRate& rate) {
  const auto at = std::find(kRates.begin(), kRates.end(), rate.text);
  return static_cast<char>('A' + (at - kRates.begin()));
}

std::optional<std::string> shell_word(std::string_view text) {
  std::string word;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') {
      const std::size_t close = text.find('\'', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      word += text.substr(i + 1, close - i - 1);
      // Leaves `i` on the closing quote, which the outer loop then steps over.
      i = close;
    } else if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        // Skips the backslash only before a character it escapes here, so \$ gives $ while \d
        // keeps both characters.
        if (text[i] == '\\' && i + 1 < text.size() &&
            std::string_view("$`\"\\\n").find(text[i + 1]) != std::string_view::npos)
          ++i;
        word += text[i];
      }
      if (i == text.size()) return std::nullopt;
    } else if (c == '\\') {
      // A backslash at the end would have the shell read on into the next line.
      if (++i == text.size()) return std::nullopt;
      word += text[i];
    } else if (is_space(c)) {
      // Unquoted white space would begin a second word, so callers trim the text first.
      return std::nullopt;
    } else {
      word += c;
    }
  }
  return word;
}

std::optional<fs::path> folder_from_answer(
    std::string_view answer, bool shell_quoting,
    const std::function<bool(const fs::path&)>& is_folder_at) {
  if (std::string typed(answer); names_folder(typed, is_folder_at)) return path_from_text(typed);

  while (!answer.empty() && is_space(answer.front())) answer.remove_prefix(1);
  while (!answer.empty() && is_space(answer.back())) answer.remove_suffix(1);
  if (std::string trimmed(answer); names_folder(trimmed, is_folder_at))
    return path_from_text(trimmed);
  std::optional<std::string> cleaned;
  if (shell_quoting) {
    cleaned = shell_word(answer);
  } else if (answer.size() >= 2 && (answer.front() == '"' || answer.front() == '\'') &&
             answer.back() == answer.front()) {
    // The length check keeps a lone quote from counting as both ends of a pair. An answer of just
    // two quotes leaves empty text, which names_folder refuses.
    cleaned = std::string(answer.substr(1, answer.size() - 2));
  }
  if (cleaned && names_folder(*cleaned, is_folder_at)) return path_from_text(*cleaned);
  return std::nullopt;
}

std::optional<fs::path> folder_from_answer(std::string_view answer, bool shell_quoting) {
  return folder_from_answer(answer, shell_quoting, is_folder);
}
