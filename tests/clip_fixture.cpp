/*
 * Builds a clip in memory as nested boxes, inner payloads first because a box's size counts all it
 * contains, then writes the whole file in one go.
 */
#include "clip_fixture.h"

#include <fstream>
#include <stdexcept>

namespace {

// Emits the most significant byte first, as QuickTime numbers are stored: 1000 becomes 00 00 03
// E8.
void put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
}

std::string box(std::string_view type, const std::string& payload) {
  std::string out;
  // The size counts its own four bytes and the four of the type, so an empty payload gives 8.
  put32(out, static_cast<std::uint32_t>(8 + payload.size()));
  out += type;
  out += payload;
  return out;
}

std::string movie_header(std::uint32_t timescale, std::uint32_t duration) {
  std::string p(4, '\0');  // version and flags
  put32(p, 0);             // created
  put32(p, 0);             // modified
  put32(p, timescale);
  put32(p, duration);
  put32(p, 0x00010000);             // rate 1.0
  // The explicit length keeps the zero byte, where a plain literal would end.
  p += std::string("\x01\x00", 2);  // volume 1.0
  p += std::string(10, '\0');
  for (std::uint32_t m : {0x00010000u, 0u, 0u, 0u, 0x00010000u, 0u, 0u, 0u, 0x40000000u})
    put32(p, m);  // the identity matrix
  p += std::string(24, '\0');
  put32(p, 2);  // next track id
  return box("mvhd", p);
}

std::string xmp_packet(const std::string& start_timecode) {
  return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
         "<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
         "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
         "<rdf:Description rdf:about='' xmlns:xmpDM='http://ns.adobe.com/xmp/1.0/DynamicMedia/'>"
         "<xmpDM:startTimecode rdf:parseType='Resource'><xmpDM:timeValue>" +
         start_timecode +
         "</xmpDM:timeValue></xmpDM:startTimecode>"
         "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
}

}  // namespace

void write_clip(const std::filesystem::path& path, std::uint32_t timescale, std::uint32_t duration,
                const std::optional<std::string>& start_timecode) {
  std::string brand = "qt  ";
  brand += std::string("\0\0\x02\0", 4);
  brand += "qt  ";
  std::string moov = movie_header(timescale, duration);
  if (start_timecode) moov += box("udta", box("XMP_", xmp_packet(*start_timecode)));
  std::ofstream out(path, std::ios::binary);
  out << box("ftyp", brand) << box("moov", moov);
  // One check after the writes catches a file that could not be opened as well as a failed write.
  if (!out) throw std::runtime_error("cannot write the clip " + path.string());
}
