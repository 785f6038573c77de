/*
 * Computes a file's SHA-256 and size on POSIX in one pass. digest_of reads pieces of up to 64 KiB
 * and hands them to a Sha256 object, whose add gathers them into 64-byte blocks and runs compress
 * on each full one; hex then pads the rest and writes the digest. The size is the sum of the bytes
 * read, so it and the digest describe the same bytes.
 */
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

#include "file_digest.h"

namespace fs = std::filesystem;

namespace {

// The first 32 bits of the fractional parts of the cube roots of the first 64 primes.
constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// SHA-256 (FIPS 180-4) over bytes given in pieces. Windows has it in BCrypt; here the C
// library has none, and the installer's tests need the same digests natively.
class Sha256 {
 public:
  // Between calls filled_ is below 64, since a full block is worked at once and its space used
  // again. With 60 bytes waiting, a piece of 10 gives 4 to finish the block and leaves 6 for the
  // next.
  void add(const unsigned char* bytes, std::size_t size) {
    length_ += size;
    while (size > 0) {
      const std::size_t take = std::min(size, block_.size() - filled_);
      std::memcpy(block_.data() + filled_, bytes, take);
      filled_ += take;
      bytes += take;
      size -= take;
      if (filled_ == block_.size()) {
        compress();
        filled_ = 0;
      }
    }
  }

  // The digest as 64 lower-case hex digits; nothing may be added after.
  std::string hex() {
    // Taken before the padding, since add counts the padding bytes in length_ too.
    const std::uint64_t bits = length_ * 8;
    // A one bit, zeros up to 8 bytes before a block's end, then the length in bits.
    const unsigned char one = 0x80, zero = 0;
    // 55 bytes become 56 with this one, so the length ends the same block; 56 become 57, so the
    // zeros fill that block and run on to byte 56 of another.
    add(&one, 1);
    while (filled_ != 56) add(&zero, 1);
    unsigned char length[8];
    for (int i = 0; i < 8; ++i) length[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    add(length, sizeof length);
    constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::uint32_t word : state_)
      for (int shift = 28; shift >= 0; shift -= 4) text += kHex[(word >> shift) & 15];
    return text;
  }

 private:
  void compress() {
    std::array<std::uint32_t, 64> w;
    // The bytes are read as big-endian words, whatever the machine's own order: 61 62 63 80 gives
    // 0x61626380.
    for (int i = 0; i < 16; ++i) {
      w[i] = std::uint32_t{block_[4 * i]} << 24 | std::uint32_t{block_[4 * i + 1]} << 16 |
             std::uint32_t{block_[4 * i + 2]} << 8 | std::uint32_t{block_[4 * i + 3]};
    }
    for (int i = 16; i < 64; ++i) {
      const std::uint32_t s0 =
          std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const std::uint32_t s1 = std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // A copy, so that state_ keeps its values from before this block until the worked ones are
    // added to them at the end.
    auto [a, b, c, d, e, f, g, h] = state_;
    for (int i = 0; i < 64; ++i) {
      const std::uint32_t s1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
      const std::uint32_t t1 = h + s1 + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
      const std::uint32_t s0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
      const std::uint32_t t2 = s0 + ((a & b) ^ (a & c) ^ (b & c));
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    const std::array<std::uint32_t, 8> worked = {a, b, c, d, e, f, g, h};
    for (int i = 0; i < 8; ++i) state_[i] += worked[i];
  }

  // The running hash, from SHA-256's fixed starting value on. Nothing sets it back, so one object
  // serves one digest.
  std::array<std::uint32_t, 8> state_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::array<unsigned char, 64> block_{};
  std::size_t filled_ = 0;
  std::uint64_t length_ = 0;
};

}  // namespace

std::expected<FileDigest, std::string> digest_of(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(std::strerror(errno));
  Sha256 sha256;
  FileDigest digest;
  std::array<unsigned char, 65536> buffer;
  ssize_t read;
  while ((read = ::read(fd, buffer.data(), buffer.size())) != 0) {
    // A signal came before any data did; the read is tried again.
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) {
      // Saved first, since close may change errno.
      const int error = errno;
      ::close(fd);
      return std::unexpected(std::strerror(error));
    }
    sha256.add(buffer.data(), static_cast<std::size_t>(read));
    digest.size += static_cast<std::uintmax_t>(read);
  }
  ::close(fd);
  digest.sha256 = sha256.hex();
  return digest;
}
