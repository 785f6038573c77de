#include "transport_stream.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "rational.h"

namespace {

// How much of each end is read: a few seconds of the highest AVCHD rate, with room for an
// audio stream beside it; and how many pictures' times are enough at each end (more than any
// stream holds back for its B-frames).
constexpr std::uint64_t kEndBytes = 4 << 20;
constexpr std::uint64_t kChunkPackets = 512;
constexpr std::size_t kEnoughPictures = 16;

// Presentation times count 90,000 a second in 33 bits.
constexpr std::int64_t kClock = 90000;
constexpr std::int64_t kWrap = std::int64_t{1} << 33;

// The frame rates of camcorders' transport streams.
constexpr TrueRate kRates[] = {{24000, 1001}, {24, 1}, {25, 1},       {30000, 1001},
                               {30, 1},       {50, 1}, {60000, 1001}, {60, 1}};

// Where the packets lie: a BDAV stream's (AVCHD, Blu-ray) carry 4 bytes before each.
struct Layout {
  std::uint64_t size = 188;  // bytes a packet, with those 4
  std::uint64_t lead = 0;    // bytes before the packet's sync byte
};

// The stream's video: its packets' id, found in the program tables at the front.
struct Program {
  std::optional<std::uint16_t> map_pid, video_pid;
};

using Packet = std::span<const std::uint8_t, 188>;

// The packet's payload, after its header and adaptation field, and whether a unit starts in it.
std::optional<std::span<const std::uint8_t>> payload(Packet p) {
  const int control = p[3] >> 4 & 3;
  if (!(control & 1)) return std::nullopt;
  std::size_t at = 4;
  if (control & 2) at += 1 + std::size_t{p[4]};
  if (at >= p.size()) return std::nullopt;
  return p.subspan(at);
}

std::uint16_t pid_of(Packet p) {
  return static_cast<std::uint16_t>((p[1] & 0x1f) << 8 | p[2]);
}

// A program table section in a packet that starts one: its bytes after the section header's
// first 3, up to its CRC.
std::optional<std::span<const std::uint8_t>> section(std::span<const std::uint8_t> data,
                                                     std::uint8_t table) {
  if (data.empty() || std::size_t{data[0]} + 1 + 3 > data.size()) return std::nullopt;
  data = data.subspan(1 + data[0]);
  const std::size_t length = (data[1] & 0x0f) << 8 | data[2];
  if (data[0] != table || length < 9 || length + 3 > data.size()) return std::nullopt;
  return data.subspan(3, length - 4);
}

// Reads the program association and map tables: the first program's video stream.
void read_tables(Packet p, std::span<const std::uint8_t> data, Program& program) {
  if (pid_of(p) == 0 && !program.map_pid) {
    auto s = section(data, 0x00);
    for (std::size_t at = 5; s && at + 4 <= s->size(); at += 4) {
      const int number = (*s)[at] << 8 | (*s)[at + 1];
      if (number == 0) continue;  // the network's, not a program
      program.map_pid = static_cast<std::uint16_t>(((*s)[at + 2] & 0x1f) << 8 | (*s)[at + 3]);
      break;
    }
  }
  if (!program.map_pid || pid_of(p) != *program.map_pid || program.video_pid) return;
  auto s = section(data, 0x02);
  if (!s || s->size() < 9) return;
  for (std::size_t at = 9 + (((*s)[7] & 0x0f) << 8 | (*s)[8]); at + 5 <= s->size();) {
    const std::uint8_t type = (*s)[at];
    // MPEG-1 and -2 video, H.264 (AVCHD) and H.265.
    if (type == 0x01 || type == 0x02 || type == 0x1b || type == 0x24) {
      program.video_pid = static_cast<std::uint16_t>(((*s)[at + 1] & 0x1f) << 8 | (*s)[at + 2]);
      return;
    }
    at += 5 + (((*s)[at + 3] & 0x0f) << 8 | (*s)[at + 4]);
  }
}

// The presentation time of a picture whose header starts in the packet.
std::optional<std::int64_t> picture_time(std::span<const std::uint8_t> data) {
  if (data.size() < 14 || data[0] != 0 || data[1] != 0 || data[2] != 1 || !(data[7] & 0x80))
    return std::nullopt;
  return std::int64_t{data[9] >> 1 & 7} << 30 | std::int64_t{data[10]} << 22 |
         std::int64_t{data[11] >> 1} << 15 | std::int64_t{data[12]} << 7 | data[13] >> 1;
}

// Reads the packets [first, first + count) and hands each to `use`.
template <class Use>
bool each_packet(const ClipBytes& clip, const Layout& layout, std::uint64_t first,
                 std::uint64_t count, Use&& use) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count * layout.size));
  if (!clip.read(first * layout.size, bytes)) return false;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint8_t* at = bytes.data() + i * layout.size + layout.lead;
    if (at[0] != 0x47) continue;  // out of step: a damaged packet is passed over
    use(Packet(at, 188));
  }
  return true;
}

std::optional<Layout> layout_of(const ClipBytes& clip) {
  for (Layout layout : {Layout{192, 4}, Layout{188, 0}}) {
    const std::uint64_t packets = std::min<std::uint64_t>(clip.size / layout.size, 3);
    if (packets == 0) continue;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(packets * layout.size));
    if (!clip.read(0, bytes)) return std::nullopt;
    bool synced = true;
    for (std::uint64_t i = 0; i < packets; ++i)
      synced = synced && bytes[i * layout.size + layout.lead] == 0x47;
    if (synced) return layout;
  }
  return std::nullopt;
}

// The frame rate whose frames last the shortest step between the times, to within 2 ticks of
// the 90 kHz clock (23.976's frames last 3753.75 ticks, 24's 3750).
std::optional<TrueRate> picture_rate_of(std::vector<std::int64_t> times) {
  std::sort(times.begin(), times.end());
  std::optional<std::int64_t> step;
  for (std::size_t i = 1; i < times.size(); ++i)
    if (times[i] > times[i - 1] && (!step || times[i] - times[i - 1] < *step))
      step = times[i] - times[i - 1];
  if (!step) return std::nullopt;
  for (const TrueRate& rate : kRates) {
    // A frame in quarter ticks; the table's rates always give one.
    const std::int64_t ticks4 = *rescale(4 * kClock, rate.den, rate.num, Rounding::down);
    if (std::abs(4 * *step - ticks4) <= 8) return rate;
  }
  return std::nullopt;
}

// The time `t` as ticks after `first`, across the clock's wrap, within half its range.
std::int64_t since(std::int64_t t, std::int64_t first) {
  return ((t - first) % kWrap + kWrap + kWrap / 2) % kWrap - kWrap / 2;
}

}  // namespace

std::expected<PictureFrames, std::string> transport_stream_frames(const ClipBytes& clip) {
  auto layout = layout_of(clip);
  if (!layout) return std::unexpected("it is no MPEG transport stream");
  const std::uint64_t packets = clip.size / layout->size;
  const std::uint64_t end_packets = std::min(packets, kEndBytes / layout->size);
  Program program;
  std::vector<std::int64_t> front, back;
  // The front: the tables, then the first pictures.
  for (std::uint64_t at = 0; at < end_packets && front.size() < kEnoughPictures;) {
    const std::uint64_t n = std::min(kChunkPackets, end_packets - at);
    if (!each_packet(clip, *layout, at, n, [&](Packet p) {
          auto data = payload(p);
          if (!data || !(p[1] & 0x40)) return;
          if (program.video_pid && pid_of(p) == *program.video_pid) {
            if (auto t = picture_time(*data); t && front.size() < kEnoughPictures)
              front.push_back(*t);
          } else {
            read_tables(p, *data, program);
          }
        }))
      return std::unexpected("the file could not be read");
    at += n;
  }
  if (!program.video_pid) return std::unexpected("its program tables name no video stream");
  if (front.empty()) return std::unexpected("its first pictures give no presentation times");
  // The back, from the last whole packet towards the front.
  for (std::uint64_t read = 0; read < end_packets && back.size() < kEnoughPictures;) {
    const std::uint64_t n = std::min(kChunkPackets, end_packets - read);
    read += n;
    if (!each_packet(clip, *layout, packets - read, n, [&](Packet p) {
          auto data = payload(p);
          if (!data || !(p[1] & 0x40) || pid_of(p) != *program.video_pid) return;
          if (auto t = picture_time(*data)) back.push_back(*t);
        }))
      return std::unexpected("the file could not be read");
  }
  auto rate = picture_rate_of(front);
  if (!rate) return std::unexpected("its pictures' times give no frame rate a camera records at");
  const std::int64_t first = front.front();
  std::int64_t earliest = 0, latest = 0;
  for (std::int64_t t : front) earliest = std::min(earliest, since(t, first));
  for (std::int64_t t : back) latest = std::max(latest, since(t, first));
  const std::int64_t ticks = latest - earliest;
  // The frames between the first and last picture's times, to the nearest, and the last; 33-bit
  // times always give them.
  const std::int64_t frames = *rescale(ticks, {kClock, 1}, *rate, Rounding::nearest) + 1;
  return PictureFrames{frames, *rate};
}
