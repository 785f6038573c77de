// Titling: a list of any bytes, copied in pieces of any sizes, gives the same bytes as copied
// whole, and every line of the titled list ends in CR LF.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "line_copier.h"
#include "list_file.h"

namespace {

std::string copy_whole(std::string_view list) {
  LineCopier copier;
  return copier.copy(list) + copier.finish();
}

// The piece sizes come from the bytes in front of the list, one each, up to the first zero.
std::string copy_in_pieces(std::string_view sizes, std::string_view list) {
  LineCopier copier;
  std::string out;
  for (std::size_t i = 0; !list.empty(); ++i) {
    std::size_t piece = i < sizes.size() ? static_cast<unsigned char>(sizes[i]) : list.size();
    piece = std::min(piece, list.size());
    out += copier.copy(list.substr(0, piece));
    list.remove_prefix(piece);
  }
  return out + copier.finish();
}

bool every_line_ends_in_crlf(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return text.empty() || text.ends_with("\r\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t zero = std::min(input.find('\0'), input.size());
  std::string_view sizes = input.substr(0, zero);
  std::string_view list = input.substr(std::min(zero + 1, input.size()));

  std::string whole = copy_whole(list);
  fuzz_check(copy_in_pieces(sizes, list) == whole, "pieces of any sizes give the same copy");
  std::string titled = std::string(kLineEnd) + header_block("seq", size % 2 == 0) + whole;
  fuzz_check(every_line_ends_in_crlf(titled), "every line ends in CR LF");
  return 0;
}
