#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "child_process.h"

// Where ExifTool is run from on this system, and what a user does when it is not there.
struct ExifToolPlace {
  std::filesystem::path program;
  std::string looked_for;  // where the program was looked for, in the user's words
  std::string remedy;      // what the user does to put it there
};
ExifToolPlace exiftool_place();

// One ExifTool process kept open for a clip's requests, each of which reads one tag of one file.
class ExifToolReader {
 public:
  static std::expected<ExifToolReader, std::string> open(const std::filesystem::path& program);
  ExifToolReader(ExifToolReader&& other) noexcept
      : child_(std::move(other.child_)), open_(std::exchange(other.open_, false)) {}
  ExifToolReader& operator=(ExifToolReader&&) = delete;
  ~ExifToolReader() { close(); }

  // The tag's value as ExifTool prints it with -n, or nothing when the file has no such tag.
  std::expected<std::optional<std::string>, std::string> read_tag(
      std::string_view tag, const std::filesystem::path& file);

  // ExifTool's version number: an answer shows that it runs.
  std::expected<std::string, std::string> version();

  // Ends the ExifTool process. ExifTool waits for more requests even once its input has ended,
  // so it has to be told to stop.
  void close();

 private:
  explicit ExifToolReader(ChildProcess child) : child_(std::move(child)) {}
  ChildProcess child_;
  bool open_ = true;
};

// A line of ExifTool's argument file that gives it `arg` whole, newlines and leading spaces
// included.
std::string exiftool_arg_line(std::string_view arg);
