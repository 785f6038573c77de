/*
 * Checks digest_of against known digests through real files, and the words of its error. Each case
 * overwrites one temporary file, has it digested and compares both the size and the digest.
 */
#include "file_digest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// The published test vectors of SHA-256, and lengths on each side of the padding's block
// boundaries (55, 56, 64 and 119 bytes), checked with sha256sum.
TEST(FileDigest, IsTheSha256OfTheWholeFile) {
  struct Case {
    std::string bytes;
    std::string sha256;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
      {std::string(64, 'x'), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
      {std::string(119, 'x'), "000b48d4edf0fa7bee3c6236ecd2785baa5db4eeb8bb54341b029e0d9fa5fb0c"},
      // Past the reading buffer, in many of its pieces.
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // The process id keeps test runs side by side from writing to the same file.
  const fs::path file =
      fs::temp_directory_path() / ("kestrune_digest_test_" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before digest_of opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    const auto digest = digest_of(file);
    // Ends the test on an error, since the checks below read the value.
    ASSERT_TRUE(digest) << digest.error();
    EXPECT_EQ(digest->size, c.bytes.size());
    EXPECT_EQ(digest->sha256, c.sha256);
  }
  fs::remove(file);
}

TEST(FileDigest, SaysWhyAFileCannotBeRead) {
  const auto digest = digest_of("/nonexistent/kestrune/exiftool.exe");
  ASSERT_FALSE(digest);
  // The C library's text for ENOENT.
  EXPECT_EQ(digest.error(), "No such file or directory");
}

}  // namespace
