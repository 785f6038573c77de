#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <utility>

#include "exclusive_file.h"
#include "long_path.h"
#include "path_text.h"
#include "stop_signals.h"
#include "windows_text.h"

namespace fs = std::filesystem;

namespace {

std::string file_error(const fs::path& path, DWORD error) {
  // The reason alone after the path, as "C:\...\kestrune.edl: Access is denied".
  std::string text = windows_error("", error);
  return path_text(path) + ": " + text.substr(2);
}

std::uint64_t as_number(FILETIME time) {
  return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

}  // namespace

std::expected<EntryKind, std::string> entry_kind(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(long_path(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return EntryKind::none;
    return std::unexpected(file_error(path, error));
  }
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryKind::link;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::folder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryKind::device;
  return EntryKind::regular;
}

std::optional<FileStamp> file_stamp(const fs::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(long_path(path).c_str(), GetFileExInfoStandard, &data))
    return std::nullopt;
  if (data.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  // A file renamed into place keeps its own creation time, which tells it from the one before.
  return FileStamp{as_number(data.ftCreationTime),
                   static_cast<std::int64_t>(as_number(data.ftLastWriteTime)),
                   (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow};
}

std::uint64_t process_number() {
  return GetCurrentProcessId();
}

std::expected<ExclusiveFile, std::string> ExclusiveFile::create(const fs::path& path) {
  // CREATE_NEW never opens what is there, a link included. Others may read the file but not
  // delete it while this run holds it, which is what tells a running run's file from a leftover.
  HANDLE handle = CreateFileW(long_path(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                              FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    auto kind = entry_kind(path);
    if ((error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) && kind &&
        *kind != EntryKind::none)
      return std::unexpected(in_the_way(path, *kind));
    return std::unexpected(file_error(path, error));
  }
  ExclusiveFile file;
  file.path_ = path;
  file.handle_ = handle;
  file.stop_slot_ = remove_with_run(handle);
  return file;
}

std::optional<ExclusiveFile> ExclusiveFile::take_if_abandoned(const fs::path& path) {
  // A running run holds its file for writing without sharing that or its deletion, so this
  // open fails on it; a link is opened as itself and never taken.
  HANDLE handle = CreateFileW(long_path(path).c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
    CloseHandle(handle);
    return std::nullopt;
  }
  ExclusiveFile file;
  file.path_ = path;
  file.handle_ = handle;
  return file;
}

ExclusiveFile::ExclusiveFile(ExclusiveFile&& other) noexcept
    : path_(std::move(other.path_)),
      handle_(std::exchange(other.handle_, nullptr)),
      stop_slot_(std::exchange(other.stop_slot_, -1)) {}

ExclusiveFile& ExclusiveFile::operator=(ExclusiveFile&& other) noexcept {
  if (this != &other) {
    close();
    path_ = std::move(other.path_);
    handle_ = std::exchange(other.handle_, nullptr);
    stop_slot_ = std::exchange(other.stop_slot_, -1);
  }
  return *this;
}

ExclusiveFile::~ExclusiveFile() {
  close();
}

void ExclusiveFile::close() {
  forget_on_stop(std::exchange(stop_slot_, -1));
  if (handle_ != nullptr) CloseHandle(std::exchange(handle_, nullptr));
}

std::expected<void, std::string> ExclusiveFile::append(std::string_view bytes) {
  LARGE_INTEGER zero{};
  if (!SetFilePointerEx(handle_, zero, nullptr, FILE_END))
    return std::unexpected(file_error(path_, GetLastError()));
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written == 0)
      return std::unexpected(file_error(path_, GetLastError()));
    bytes.remove_prefix(written);
  }
  return {};
}

std::expected<std::size_t, std::string> ExclusiveFile::read_at(std::uint64_t offset, char* buffer,
                                                               std::size_t size) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD read = 0;
  if (!ReadFile(handle_, buffer, static_cast<DWORD>(size), &read, &at)) {
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF) return 0;
    return std::unexpected(file_error(path_, error));
  }
  return read;
}

std::expected<void, std::string> ExclusiveFile::sync() {
  if (!FlushFileBuffers(handle_)) return std::unexpected(file_error(path_, GetLastError()));
  return {};
}

std::expected<void, std::string> ExclusiveFile::sync_and_close() {
  const bool flushed = FlushFileBuffers(handle_);
  const DWORD error = flushed ? 0 : GetLastError();
  // Closed, the file is no longer removed by a stop, which must never act on a closed handle;
  // the next run removes it.
  forget_on_stop(std::exchange(stop_slot_, -1));
  const bool closed = CloseHandle(std::exchange(handle_, nullptr));
  if (!flushed || !closed)
    return std::unexpected(file_error(path_, flushed ? GetLastError() : error));
  return {};
}

std::expected<void, std::string> ExclusiveFile::rename_to(const fs::path& target, bool replace) {
  // By name, once the file is closed; no other run takes it for a leftover meanwhile, as the
  // run still holds the events beside it.
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  if (!MoveFileExW(long_path(path_).c_str(), long_path(target).c_str(), flags)) {
    const DWORD error = GetLastError();
    if (!replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS))
      return std::unexpected(std::string());
    return std::unexpected(file_error(target, error));
  }
  path_ = target;
  return {};
}

void ExclusiveFile::remove() {
  if (handle_ != nullptr) {
    FILE_DISPOSITION_INFO dispose{TRUE};
    SetFileInformationByHandle(handle_, FileDispositionInfo, &dispose, sizeof dispose);
  } else if (!path_.empty()) {
    DeleteFileW(long_path(path_).c_str());
  }
  close();
  path_.clear();
}
