// kestrune_main: builds an edit decision list of every clip in a folder, each clip trimmed by
// the frame handles at both ends and placed at its own hour of the record side.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "clip_timing.h"
#include "console.h"
#include "desktop.h"
#include "exiftool_reader.h"
#include "list_file.h"
#include "path_text.h"
#include "walk.h"

namespace fs = std::filesystem;

namespace {

// Set once a drop-frame rate has been chosen; the list's FCM line follows it.
bool dropFrame = false;

[[noreturn]] void end_program(int status) {
  std::exit(status);
}

[[noreturn]] void fail(const std::string& message) {
  console_print(message);
  end_program(1);
}

std::string read_answer(std::string_view prompt) {
  std::optional<std::string> answer = console_read(prompt);
  if (!answer) fail("The input has ended, so Kestrune stops here.");
  return *answer;
}

// The rate text of a menu answer: a letter from A to H, in either case.
const FrameRate* menu_rate(std::string answer) {
  bool letters = !answer.empty();
  for (char c : answer) letters = letters && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
  if (letters)
    for (char& c : answer) c = static_cast<char>(c | 0x20);
  static constexpr std::string_view kRates[] = {"23.98", "24", "25",    "29.97",
                                                "30",    "50", "59.94", "60"};
  if (answer.size() != 1 || answer[0] < 'a' || answer[0] > 'h') return nullptr;
  return frame_rate(kRates[answer[0] - 'a']);
}

[[noreturn]] void title_edl(const fs::path& list) {
  console_print("Name your sequence");
  std::string seq = read_answer(">>> ");
  if (auto titled = title_list(list, seq, dropFrame); !titled) fail(titled.error());
  console_print("Your EDL is on your desktop!");
  end_program(0);
}

// The event of one clip, from its tags as ExifTool reads them.
ClipTiming time_clip(const fs::path& clip, const FrameRate& rate, Timecode handles,
                     std::int64_t clip_num) {
  auto reader = ExifToolReader::open(exiftool_place().program);
  if (!reader) return {};
  ClipTags tags;
  if (auto start = reader->read_tag("StartTimecodeTimeValue", clip)) tags.start = *start;
  if (auto duration = reader->read_tag("Duration", clip)) tags.duration = *duration;
  reader->close();
  return clip_times(tags, rate, handles, clip_num);
}

// One pass of the dialogue; false when a wrong menu answer asks for a new pass.
bool dialogue_pass() {
  auto desktop = desktop_folder();
  if (!desktop) fail("Kestrune cannot find your Desktop: " + desktop.error() + ".");
  fs::path list = list_file_location(*desktop);
  console_print("Welcome to Kestrune!");
  console_print(
      "This script will generate an EDL of all the shots in your directory with new start and "
      "end timecodes based on the number of frame handles.");
  console_pause();

  if (list_file_exists(list)) {
    console_print(
        "You already have kestrune.edl on your desktop. This script will overwrite that file. "
        "Do you want to continue? y/n");
    std::string choice = read_answer(">>> ");
    if (choice != "y" && choice != "yes") {
      console_print("Exiting Kestrune...");
      console_pause();
      end_program(0);
    }
    std::error_code ignored;
    fs::remove(list, ignored);
    if (auto created = create_empty_list(list); !created) fail(created.error());
    console_print("Continuing...");
    console_pause();
  } else if (auto created = create_empty_list(list); !created) {
    fail(created.error());
  }

  console_print("Drag and drop folder or enter path");
  std::string dir = read_answer(">>> ");
  if (dir.empty()) {
    console_print("Enter folder path");
    end_program(0);
  }

  const FrameRate* rate = menu_rate(read_answer(
      "Select Frame Rate:\nA. 23.98\nB. 24\nC. 25\nD. 29.97\nE. 30\nF. 50\nG. 59.94\nH. 60\n>>> "));
  if (rate == nullptr) {
    console_print("Type the letter for the correct frame rate.");
    console_pause();
    return false;
  }
  if (rate->drop) dropFrame = true;

  auto handles = make_handles(*rate, read_answer("Number of frame handles: "));
  if (!handles) fail("The number of frame handles must be a whole number.");

  std::int64_t clip_num = 0;
  console_print("Working on it...");
  for (const FoundFile& file : walk_folder(path_from_text(dir))) {
    ClipTiming timing = time_clip(file.path, *rate, *handles, clip_num + 1);
    if (!timing.times) continue;
    ++clip_num;
    std::string block = event_block(clip_num, path_text(file.name), *timing.times);
    if (auto appended = append_event(list, block); !appended) fail(appended.error());
  }
  title_edl(list);
}

void kestrune() {
  while (!dialogue_pass()) {
  }
}

}  // namespace

int main() {
  kestrune();
  return 0;
}
