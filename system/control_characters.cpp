#include "control_characters.h"

namespace {

bool continuation(unsigned char c) {
  return c >= 0x80 && c <= 0xBF;
}

// The length of the UTF-8 sequence at `at`, or 0 when no whole sequence starts there.
std::size_t sequence_length(std::string_view text, std::size_t at) {
  auto c = static_cast<unsigned char>(text[at]);
  std::size_t length = c < 0x80                 ? 1
                       : c >= 0xC2 && c <= 0xDF ? 2
                       : c >= 0xE0 && c <= 0xEF ? 3
                       : c >= 0xF0 && c <= 0xF4 ? 4
                                                : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if (!continuation(static_cast<unsigned char>(text[at + i]))) return 0;
  return length;
}

}  // namespace

std::string controls_as_question_marks(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = sequence_length(text, i);
    // The C1 controls are two bytes in UTF-8 (C2 80 to C2 9F), and a lone byte 80 to 9F where
    // a name is no UTF-8 at all, which a terminal takes for the same commands (9B is CSI).
    bool c1 = length == 2 ? c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F
                          : length == 0 && c >= 0x80 && c <= 0x9F;
    if (c < 0x20 || c == 0x7F || c1) {
      safe += '?';
    } else {
      safe.append(text.substr(i, length == 0 ? 1 : length));
    }
    i += length == 0 ? 1 : length;
  }
  return safe;
}
