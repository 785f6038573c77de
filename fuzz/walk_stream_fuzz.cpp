// The walk's stream as the run reads it from the process that walks: any bytes give the same
// files whatever pieces they come in, and no file they give lies outside its folder.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "walk_stream.h"

namespace {

// The files, the state at the end and the folder last entered, of the stream in these pieces.
std::vector<std::string> walked(std::initializer_list<std::string_view> pieces) {
  WalkStreamReader reader("/clips");
  std::vector<std::string> seen;
  for (std::string_view piece : pieces) {
    reader.add(piece);
    while (std::optional<FoundFile> file = reader.next()) {
      fuzz_check(file->path.filename() == file->name && file->relative.filename() == file->name,
                 "a file lies in its folder");
      seen.push_back(file->path.native() + "\n" + file->relative.native());
    }
  }
  seen.push_back(std::string(reader.ended() ? "ended" : "") + (reader.damaged() ? "damaged" : ""));
  seen.push_back(reader.listing().native());
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t cut = data[0] * bytes.size() / 255;
  fuzz_check(walked({bytes}) == walked({bytes.substr(0, cut), bytes.substr(cut)}),
             "the pieces the stream comes in change nothing");
  return 0;
}
