#include "list_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "path_text.h"

namespace fs = std::filesystem;

namespace {

// Every line of the list ends in CR LF, as Windows tools expect.
constexpr std::string_view kLineEnd = "\r\n";

std::string file_error(const fs::path& path, int error) {
  return path_text(path) + ": " + std::strerror(error);
}

std::expected<void, std::string> write_file(const fs::path& path, std::ios::openmode mode,
                                            std::string_view bytes) {
  errno = 0;
  std::ofstream file(path, mode | std::ios::binary);
  if (file) file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (file) file.close();
  if (!file) return std::unexpected(file_error(path, errno != 0 ? errno : EIO));
  return {};
}

// The lines of a text, CR LF, LF and CR each ending one.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace

fs::path list_file_location(const fs::path& desktop) {
  return desktop / "kestrune.edl";
}

bool list_file_exists(const fs::path& list) {
  std::error_code error;
  return fs::is_regular_file(list, error);
}

std::expected<void, std::string> create_empty_list(const fs::path& list) {
  return write_file(list, std::ios::out | std::ios::trunc, "");
}

std::string event_block(std::int64_t clip_num, std::string_view name, const EventTimes& times) {
  std::string block = "00000" + std::to_string(clip_num) + "  ";
  block += name;
  block += " V     C        ";
  block += timecode_text(times.newStartTC) + " " + timecode_text(times.newEndTC) + " " +
           timecode_text(times.recTCIN) + " " + timecode_text(times.recTCOUT);
  block += kLineEnd;
  block += "* FROM CLIP NAME: ";
  block += name;
  block += kLineEnd;
  block += "* SOURCE FILE: ";
  block += name;
  block += kLineEnd;
  return block;
}

std::expected<void, std::string> append_event(const fs::path& list, std::string_view block) {
  return write_file(list, std::ios::app, std::string(kLineEnd) + std::string(block));
}

std::string header_block(std::string_view seq, bool dropFrame) {
  std::string header = "TITLE:   " + std::string(seq) + std::string(kLineEnd);
  header += dropFrame ? "FCM: DROP FRAME" : "FCM: NON-DROP FRAME";
  header += kLineEnd;
  header += kLineEnd;
  return header;
}

std::expected<void, std::string> title_list(const fs::path& list, std::string_view seq,
                                            bool dropFrame) {
  errno = 0;
  std::ifstream in(list, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  if (!in) return std::unexpected(file_error(list, errno != 0 ? errno : EIO));
  in.close();

  // The empty line that the first event wrote gives way to the header; a list with no events
  // is the header alone.
  std::vector<std::string> lines = split_lines(content.str());
  std::string titled(kLineEnd);
  titled += header_block(seq, dropFrame);
  for (std::size_t i = 1; i < lines.size(); ++i) titled += lines[i] + std::string(kLineEnd);

  fs::path part = list;
  part += ".part";
  if (auto written = write_file(part, std::ios::out | std::ios::trunc, titled); !written) {
    std::error_code ignored;
    fs::remove(part, ignored);
    return written;
  }
  std::error_code error;
  fs::rename(part, list, error);
  if (error) {
    std::error_code ignored;
    fs::remove(part, ignored);
    return std::unexpected(path_text(list) + ": " + error.message());
  }
  return {};
}
