#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clip_timing.h"
#include "file_values.h"

// What a clip's own file is read for and what it gave (read_file_values) as text and back, so
// that the file can be read in a process apart from the run's, given its request and handing
// back its values over a socket.

// What a reading process is asked to read, and where: a clip's file and a spanned RED clip's
// later files.
struct FileRequest {
  FileReads reads;
  std::filesystem::path file;
  std::vector<std::filesystem::path> more = {};
};

// The request as text: paths may hold any byte but NUL, a line end too.
std::string file_request_text(const FileRequest& request);
// The request that `text` holds, or nothing where it is no such text.
std::optional<FileRequest> take_file_request(std::string_view text);

// The values that read_file_values fills, one a line; an error's words on one line.
std::string file_values_text(const ClipTags& tags);

// Puts the values of `text` into `tags`; false, and `tags` as it was, when `text` is not what
// file_values_text gives (the process that read the file ended halfway).
bool take_file_values(std::string_view text, ClipTags& tags);
