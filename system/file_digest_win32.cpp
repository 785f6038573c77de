/*
 * Computes a file's SHA-256 and size on Windows in one pass, with BCrypt doing the hashing.
 * digest_of opens the file, an algorithm provider and a hash object, feeds the hash pieces of up
 * to 64 KiB until a read gives none, then writes the sum as hex. The three handles sit in structs
 * that release them, so the early returns need no cleanup of their own.
 */
#include "file_digest.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <array>
#include <cstdio>

#include "windows_text.h"

namespace fs = std::filesystem;

namespace {

// A handle that closes itself.
struct File {
  // CreateFileW fails with INVALID_HANDLE_VALUE, not null, hence the destructor's check. A copy of
  // the struct would close the handle twice.
  HANDLE value;
  ~File() {
    if (value != INVALID_HANDLE_VALUE) CloseHandle(value);
  }
};

struct Algorithm {
  BCRYPT_ALG_HANDLE value = nullptr;
  ~Algorithm() {
    if (value != nullptr) BCryptCloseAlgorithmProvider(value, 0);
  }
};

struct Hash {
  BCRYPT_HASH_HANDLE value = nullptr;
  ~Hash() {
    if (value != nullptr) BCryptDestroyHash(value);
  }
};

// BCrypt reports a failure in the status it returns, not through GetLastError, so the message
// carries that code as eight hex digits.
std::string bcrypt_failed(const char* call, NTSTATUS status) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(status));
  return std::string(call) + " failed with the status " + code;
}

}  // namespace

std::expected<FileDigest, std::string> digest_of(const fs::path& file) {
  const File in{CreateFileW(file.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)};
  if (in.value == INVALID_HANDLE_VALUE) return std::unexpected(windows_reason(GetLastError()));
  // Declared before the hash and so destroyed after it: a hash object must go before its provider
  // is closed.
  Algorithm sha256;
  NTSTATUS status = BCryptOpenAlgorithmProvider(&sha256.value, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
  if (status != 0) return std::unexpected(bcrypt_failed("BCryptOpenAlgorithmProvider", status));
  // The hash object's memory is left to Windows.
  Hash hash;
  status = BCryptCreateHash(sha256.value, &hash.value, nullptr, 0, nullptr, 0, 0);
  if (status != 0) return std::unexpected(bcrypt_failed("BCryptCreateHash", status));
  FileDigest digest;
  std::array<unsigned char, 65536> buffer;
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(in.value, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
      return std::unexpected(windows_reason(GetLastError()));
    // A read that succeeds with no bytes is the end of the file.
    if (read == 0) break;
    digest.size += read;
    status = BCryptHashData(hash.value, buffer.data(), read, 0);
    if (status != 0) return std::unexpected(bcrypt_failed("BCryptHashData", status));
  }
  std::array<unsigned char, 32> sum;
  status = BCryptFinishHash(hash.value, sum.data(), static_cast<ULONG>(sum.size()), 0);
  if (status != 0) return std::unexpected(bcrypt_failed("BCryptFinishHash", status));
  constexpr char kHex[] = "0123456789abcdef";
  for (unsigned char byte : sum) {
    digest.sha256 += kHex[byte >> 4];
    digest.sha256 += kHex[byte & 15];
  }
  return digest;
}
