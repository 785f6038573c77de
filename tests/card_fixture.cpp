#include "card_fixture.h"

#include <algorithm>
#include <fstream>

#include "camera_clips.h"
#include "read_file.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// The smallest JPEG and BMP that ExifTool takes for pictures.
std::string jpeg() {
  return std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20) +
         "\xFF\xD9";
}
std::string bmp() {
  std::string header(54, '\0');
  header[0] = 'B';
  header[1] = 'M';
  header[2] = 54;
  header[14] = 40;  // the info header's size
  header[18] = header[22] = 1;
  header[26] = 1;   // planes
  header[28] = 24;  // bits per pixel
  return header;
}

// The "._" file in which macOS keeps a file's Finder data on a disk of another kind: its header
// and a Finder info entry of 32 zero bytes.
std::string apple_double() {
  return std::string("\x00\x05\x16\x07\x00\x02\x00\x00Mac OS X        \x00\x01", 26) +
         std::string("\x00\x00\x00\x09\x00\x00\x00\x26\x00\x00\x00\x20", 12) +
         std::string(32, '\0');
}

// Sony's sidecar of a clip, which ExifTool reads as XMP.
std::string sony_sidecar(const std::string& clip) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NonRealTimeMeta "
         "xmlns=\"urn:schemas-professionalDisc:nonRealTimeMeta:ver.2.00\" lastUpdate=\"" +
         clip +
         "\"><Duration value=\"25\"/><LtcChangeTable tcFps=\"25\"><LtcChange "
         "frameCount=\"0\" value=\"04030201\" status=\"increment\"/></LtcChangeTable>"
         "</NonRealTimeMeta>\n";
}

}  // namespace

void make_card(const fs::path& folder) {
  fs::remove_all(folder);
  const std::string clip = read_file(quicktime_folder() / "tc_25.mov");
  // Sony: the clips with a sidecar each, their thumbnails, the card's index and status.
  write(folder / "M4ROOT/CLIP/C0001.MP4", clip);
  // Cut inside its media data, before the movie box that gives its length.
  write(folder / "M4ROOT/CLIP/C0002.MP4", clip.substr(0, 200));
  write(folder / "M4ROOT/CLIP/C0001M01.XML", sony_sidecar("C0001"));
  write(folder / "M4ROOT/CLIP/C0002M01.XML", sony_sidecar("C0002"));
  write(folder / "M4ROOT/THMBNL/C0001T01.JPG", jpeg());
  write(folder / "M4ROOT/THMBNL/C0002T01.JPG", jpeg());
  write(folder / "M4ROOT/MEDIAPRO.XML", "<?xml version=\"1.0\"?>\n<MediaProfile/>\n");
  write(folder / "M4ROOT/STATUS.BIN", std::string(64, '\0'));
  // P2: an MXF clip with its clip XML, icon and proxy index, and the last clip's name.
  fs::create_directories(folder / "CONTENTS/VIDEO");
  fs::copy_file(mxf_folder() / "tc_25.mxf", folder / "CONTENTS/VIDEO/0001AB.MXF");
  write(folder / "CONTENTS/CLIP/0001AB.XML", "<?xml version=\"1.0\"?>\n<P2Main/>\n");
  write(folder / "CONTENTS/ICON/0001AB.BMP", bmp());
  write(folder / "CONTENTS/PROXY/0001AB.BIN", "P2 proxy index");
  write(folder / "LASTCLIP.TXT", "0001AB\r\n");
  // AVCHD: the index, movie object, clip information and playlist, each with its backup, and a
  // clip.
  for (const std::string bdmv : {"PRIVATE/AVCHD/BDMV/", "PRIVATE/AVCHD/BDMV/BACKUP/"}) {
    write(folder / (bdmv + "INDEX.BDM"), std::string("INDX0100", 8) + std::string(4, '\0'));
    write(folder / (bdmv + "MOVIEOBJ.BDM"), std::string("MOBJ0100", 8) + std::string(4, '\0'));
    write(folder / (bdmv + "CLIPINF/00001.CPI"), std::string("HDMV0100", 8) + std::string(4, '\0'));
    write(folder / (bdmv + "PLAYLIST/00000.MPL"),
          std::string("MPLS0100", 8) + std::string(4, '\0'));
  }
  write(folder / kCardUnreadable, clip);
  // What an offload adds.
  write(folder / "card.md5", "d41d8cd98f00b204e9800998ecf8427e  M4ROOT/CLIP/C0001.MP4\n");
  write(folder / "offload_report.txt", "Offloaded and verified.\n");
  write(folder / ".DS_Store", "");
  write(folder / "M4ROOT/CLIP/._C0001.MP4", apple_double());
  write(folder / "M4ROOT/CLIP/._C0002.MP4", apple_double());
}

std::string card_answers(const std::string& folder) {
  return folder + "\nc\n0\nCard\n";
}

std::vector<std::string> card_notices(const std::string& unreadable_words, char separator) {
  auto shown = [separator](std::string path) {
    std::replace(path.begin(), path.end(), '/', separator);
    return "\"" + path + "\"";
  };
  return {
      "Left out " + shown(std::string(kCardUnreadable)) + ": ExifTool could not open or read it (" +
          unreadable_words + ").",
      "Left out " + shown("M4ROOT/CLIP/C0002.MP4") +
          ": ExifTool found no duration in it (Truncated 'mdat' data*), so it may be cut short or "
          "damaged.",
      "Left out 23 files that are no clips: 4 .XML, 4 .BDM, 2 .TXT, 2 .BIN, 2 ._* (macOS), "
      "2 .JPG, 2 .CPI, 2 .MPL and 3 other kinds.",
      "Timed 2 clips: 1 by a QuickTime timecode track, 1 by MXF.",
      "Left out for errors: 2 files that Kestrune could not read, named above. The list lacks "
      "their clips.",
  };
}

bool says_card_notices(std::string output, const std::vector<std::string>& expected,
                       std::string& difference) {
  // Windows ends its lines with CR LF.
  std::erase(output, '\r');
  const std::string from = "Working on it...\n", to = "Name your sequence\n";
  const std::size_t begin = output.find(from);
  const std::size_t end = output.find(to);
  if (begin == std::string::npos || end == std::string::npos || end < begin) {
    difference = "no walk in the output";
    return false;
  }
  std::vector<std::string> said;
  for (std::size_t at = begin + from.size(); at < end;) {
    const std::size_t line_end = output.find('\n', at);
    said.push_back(output.substr(at, line_end - at));
    at = line_end + 1;
  }
  for (std::size_t i = 0; i < std::max(said.size(), expected.size()); ++i) {
    const std::string got = i < said.size() ? said[i] : "(nothing)";
    const std::string want = i < expected.size() ? expected[i] : "(nothing)";
    const std::size_t star = want.find('*');
    const bool same = star == std::string::npos ? got == want
                                                : got.size() >= want.size() - 1 &&
                                                      got.starts_with(want.substr(0, star)) &&
                                                      got.ends_with(want.substr(star + 1));
    if (!same) {
      difference = "line " + std::to_string(i + 1) + " is\n  " + got + "\nnot\n  " + want;
      return false;
    }
  }
  return true;
}

std::string card_list() {
  auto event = [](const std::string& number, const std::string& name, const std::string& times) {
    return number + "  " + name + " V     C        " + times + "\r\n* FROM CLIP NAME: " + name +
           "\r\n* SOURCE FILE: " + name + "\r\n";
  };
  // Both clips start at 01:02:03:04 and last a second.
  return "\r\nTITLE:   Card\r\nFCM: NON-DROP FRAME\r\n\r\n" +
         event("000001", "0001AB.MXF", "01:02:03:04 01:02:04:04 01:00:00:00 01:00:01:00") + "\r\n" +
         event("000002", "C0001.MP4", "01:02:03:04 01:02:04:04 02:00:00:00 02:00:01:00");
}
