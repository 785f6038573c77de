// title_bench: the titling step of the list builder alone, on a list as long as one likes.
//
//   title_bench make LIST EVENTS   writes an untitled list of EVENTS events, as the clip walk
//                                  leaves it
//   title_bench title LIST         titles it and prints the seconds that titling took: the
//                                  untitled events are first copied into a run's draft beside
//                                  LIST, untimed, each with the record in that a card's layout
//                                  gives it (clip 24 after clip 1 in hour 1, ...), so that
//                                  titling puts every event in another place; then they are
//                                  titled over LIST

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "clip_timing.h"
#include "list_file.h"
#include "timecode.h"

namespace {

int usage() {
  std::fputs("usage: title_bench make LIST EVENTS | title_bench title LIST\n", stderr);
  return 2;
}

// The events of ten-second clips at 29.97 drop frame with 12 frame handles, timed as the clip
// walk times them.
int make_list(const std::filesystem::path& list, long events) {
  const FrameRate& rate = *frame_rate("29.97");
  auto handles = make_handles(rate, "12");
  if (!handles) return 1;
  ClipTags tags{"14:02:11:00", "10.01", std::nullopt};
  std::ofstream out(list, std::ios::binary | std::ios::trunc);
  for (long n = 1; n <= events && out; ++n) {
    // Clip numbers and names grow with n, as they do in a real folder.
    std::string name = "A001_C" + std::to_string(n) + "_0101AB.mov";
    ClipTiming timing = clip_times(tags, rate, *handles);
    if (!timing.times) return 1;
    out << "\r\n" << event_block(n, name, *timing.times);
  }
  out.close();
  if (!out) {
    std::fprintf(stderr, "title_bench: cannot write %s\n", list.c_str());
    return 1;
  }
  return 0;
}

// The untitled list's events in a new draft beside it, clip n in hour ((n - 1) mod 23) + 1
// after the clips before it there.
std::expected<ListDraft, std::string> draft_of(const std::filesystem::path& list) {
  auto draft = ListDraft::begin(list);
  if (!draft) return draft;
  std::ifstream in(list, std::ios::binary);
  std::string line, block;
  std::int64_t n = 0;
  // Each event is an empty line and three lines, every one ending in CR LF.
  auto append = [&]() -> std::expected<void, std::string> {
    if (block.empty()) return {};
    ++n;
    auto appended = draft->append_event(block, (n - 1) % 23 * 1000000 + n);
    block.clear();
    return appended;
  };
  while (std::getline(in, line)) {
    if (line == "\r") {
      if (auto appended = append(); !appended) return std::unexpected(appended.error());
      continue;
    }
    block += line + "\n";
  }
  if (auto appended = append(); !appended) return std::unexpected(appended.error());
  return draft;
}

int title(const std::filesystem::path& list) {
  auto seen = look_at_list_place(list);
  auto draft = seen ? draft_of(list) : std::unexpected(seen.error());
  if (!draft) {
    std::fprintf(stderr, "title_bench: %s\n", draft.error().c_str());
    return 1;
  }
  auto begin = std::chrono::steady_clock::now();
  auto titled = draft->title("bench", true, *seen);
  auto end = std::chrono::steady_clock::now();
  if (!titled) {
    std::fprintf(stderr, "title_bench: %s\n", titled.error().c_str());
    return 1;
  }
  std::printf("%.6f\n", std::chrono::duration<double>(end - begin).count());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "make")
    return make_list(argv[2], std::strtol(argv[3], nullptr, 10));
  if (argc == 3 && std::string_view(argv[1]) == "title") return title(argv[2]);
  return usage();
}
