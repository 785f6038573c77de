/*
 * Builds a list on disk in steps: create_empty_list, append_event for each block, then title_list
 * once at the end. Each event is written with a line end in front, so an untitled list begins with
 * an empty line, and titling counts on that when it puts the header in the first line's place.
 * Nothing is kept between calls but the file itself. Failures come back as the path and a reason.
 */
#include "list_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "line_copier.h"
#include "path_text.h"

namespace fs = std::filesystem;

namespace {

std::string file_error(const fs::path& path, int error) {
  return path_text(path) + ": " + std::strerror(error);
}

std::expected<void, std::string> write_file(const fs::path& path, std::ios::openmode mode,
                                            std::string_view bytes) {
  // A stream need not set errno when it fails, so it is cleared first, and EIO stands in if it is
  // still 0.
  errno = 0;
  std::ofstream file(path, mode | std::ios::binary);
  if (file) file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk may show only here; the check has to come after it.
  if (file) file.close();
  if (!file) return std::unexpected(file_error(path, errno != 0 ? errno : EIO));
  return {};
}

// Writes the titled list to `part`: a line end and the header block in place of the list's first
// line, then the rest of the list.
std::expected<void, std::string> write_titled(const fs::path& list, const fs::path& part,
                                              std::string_view seq, bool dropFrame) {
  errno = 0;
  std::ifstream in(list, std::ios::binary);
  if (!in) return std::unexpected(file_error(list, errno != 0 ? errno : EIO));
  errno = 0;
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  if (!out) return std::unexpected(file_error(part, errno != 0 ? errno : EIO));
  out << kLineEnd << header_block(seq, dropFrame);
  LineCopier copier;
  std::string piece(64 * 1024, '\0');
  // The last, short read fails but still leaves bytes: 70,000 bytes come as 65,536 and then 4,464.
  // One copier takes all pieces, as a CR LF may be split between two.
  while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0)
    out << copier.copy(std::string_view(piece.data(), static_cast<std::size_t>(in.gcount())));
  // Reaching the end sets the fail bit too, so only bad() tells of a read error.
  if (in.bad()) return std::unexpected(file_error(list, EIO));
  out << copier.finish();
  out.close();
  if (!out) return std::unexpected(file_error(part, errno != 0 ? errno : EIO));
  return {};
}

}  // namespace

fs::path list_file_location(const fs::path& desktop) {
  return desktop / "kestrune.edl";
}

bool list_file_exists(const fs::path& list) {
  std::error_code error;
  // With an error code, a missing file gives false and does not throw.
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
  fs::path part = list;
  part += ".part";
  if (auto written = write_titled(list, part, seq, dropFrame); !written) {
    std::error_code ignored;
    // A failed removal is ignored so that the caller gets the first error.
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
