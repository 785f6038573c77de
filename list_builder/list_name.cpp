#include "list_name.h"

#include <string>

namespace {

// The length of the control character at the start of `text`, or 0 when there is none: one
// byte for C0 and DEL, two for a C1 control in UTF-8 (U+0080 to U+009F), among them NEL, which
// Unicode-aware tools take for a line break.
std::size_t control_length(std::string_view text) {
  auto c = static_cast<unsigned char>(text[0]);
  if (c < 0x20 || c == 0x7f) return 1;
  if (c == 0xc2 && text.size() > 1) {
    auto next = static_cast<unsigned char>(text[1]);
    if (next >= 0x80 && next <= 0x9f) return 2;
  }
  return 0;
}

}  // namespace

ListText list_name_text(std::string_view name) {
  std::string printable;
  printable.reserve(name.size());
  bool whole = true;
  while (!name.empty()) {
    std::size_t control = control_length(name);
    if (control > 0) {
      printable += '?';
      whole = false;
    } else {
      printable += name[0];
    }
    name.remove_prefix(control > 0 ? control : 1);
  }
  ListText text = list_text(printable);
  text.whole = text.whole && whole;
  return text;
}
