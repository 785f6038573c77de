/*
 * Writes only the headers of an RF64 sound file, then stretches the file to its full length.
 */
#include "large_sound_roll.h"

#include <fstream>

#include "chunk_bytes.h"

void write_large_sound_roll(const std::filesystem::path& to) {
  constexpr int kChannels = 8, kBits = 24;
  // 192,000,000 frames of 24 bytes make 4,608,000,000 bytes, more than a 32-bit size can hold.
  const std::uint64_t data = kLargeRollSamples * kChannels * kBits / 8;
  const std::string chunks = bext_chunk(3600 * std::uint64_t{kLargeRollRate}) +
                             format_chunk(kLargeRollRate, kChannels, kBits);
  // 'ds64': the RIFF chunk's size, the sound's, its sample frames and an empty table.
  const std::uint64_t riff = 4 + (8 + 28) + chunks.size() + 8 + data;
  const std::string ds64 = chunk_bytes(
      "ds64", little_endian_bytes(riff, 8) + little_endian_bytes(data, 8) +
                  little_endian_bytes(kLargeRollSamples, 8) + little_endian_bytes(0, 4));
  {
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << "RF64" << little_endian_bytes(0xFFFFFFFF, 4) << "WAVE" << ds64 << chunks << "data"
        << little_endian_bytes(0xFFFFFFFF, 4);
  }
  // The RIFF size leaves out its own 8-byte header. The stream is closed by now, so its buffered
  // bytes are already in the file.
  std::filesystem::resize_file(to, 8 + riff);
}
