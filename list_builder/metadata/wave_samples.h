#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "clip_file.h"

// The length of a WAVE sound roll (RIFF, or RF64 and BW64 past 4 GiB) counted from its samples:
// ExifTool gives a length that, depending on its version, counts the other chunks (coding
// history, iXML) as sound. Only the chunk headers on the way are read, each checked against the
// file's size and the chunk that holds it, and the few fields named here.

struct WaveSamples {
  std::uint64_t frames = 0;       // sample frames of the sound: one sample of every channel
  std::uint32_t sample_rate = 0;  // sample frames a second
  // The Broadcast WAV time reference: sample frames since midnight, where a 'bext' chunk
  // before the sound gives one.
  std::optional<std::uint64_t> time_reference;
  std::uint64_t data_offset = 0, data_size = 0;  // where the sound's bytes lie in the file
};

// Walks the chunks of a WAVE file and counts the sample frames of its 'data' chunk: its size
// over the block size of its format, or for a compressed format the count its 'fact' chunk (or
// 'ds64') gives. The error says in a few words what is wrong with the file.
std::expected<WaveSamples, std::string> wave_samples(const ClipBytes& clip);
