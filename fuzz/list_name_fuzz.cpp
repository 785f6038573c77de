// A name for the list: whatever the name, a clip's event block stays three lines and the title
// one, and no control character survives.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "line_copier.h"
#include "list_file.h"
#include "list_name.h"

namespace {

bool has_control(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return true;
    if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9f)
      return true;
  }
  return false;
}

// The number of CR LF line ends, and false where a CR or LF stands anywhere else.
std::size_t line_ends(std::string_view text, bool& only_crlf) {
  std::size_t ends = 0;
  only_crlf = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++ends;
      ++i;
    } else if (text[i] == '\r' || text[i] == '\n') {
      only_crlf = false;
    }
  }
  return ends;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view name(reinterpret_cast<const char*>(data), size);
  ListText text = list_name_text(name);
  fuzz_check(!has_control(text.bytes), "no control character survives");
  fuzz_check(text.whole || text.bytes.find('?') != std::string::npos,
             "a name that is not whole has a '?'");
  fuzz_check(!text.whole || text.bytes == name, "a whole name is kept as it is");

  const FrameRate& rate = *frame_rate("25");
  Timecode tc = *timecode_from_text(rate, "01:00:00:00");
  std::string block = event_block(1, text.bytes, {tc, tc, tc, tc});
  bool only_crlf = false;
  fuzz_check(line_ends(block, only_crlf) == 3 && only_crlf && block.ends_with(kLineEnd),
             "an event block is three lines");
  std::string header = header_block(text.bytes, false);
  fuzz_check(line_ends(header, only_crlf) == 3 && only_crlf && header.starts_with("TITLE:   "),
             "the title is one line");
  return 0;
}
