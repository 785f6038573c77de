#include "exiftool_package.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

#include "file_copy.h"
#include "path_text.h"

namespace fs = std::filesystem;

std::expected<std::vector<PackagePart>, std::string> package_contents(const fs::path& source) {
  std::vector<PackagePart> parts;
  const fs::path files = source / "exiftool_files";
  std::error_code ec;
  if (fs::is_directory(files, ec)) {
    parts.push_back({"exiftool_files", true});
    for (fs::recursive_directory_iterator it(files, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path relative = it->path().lexically_relative(source);
      if (it->is_directory(ec)) {
        parts.push_back({relative, true});
      } else if (it->is_regular_file(ec)) {
        parts.push_back({relative, false, it->file_size(ec)});
      }
    }
    if (ec) {
      return std::unexpected("Could not read the folder " + path_text(files) + ": " + ec.message());
    }
    // Path order keeps each folder before its contents and makes the copy the same on every run.
    std::sort(parts.begin(), parts.end(),
              [](const PackagePart& a, const PackagePart& b) { return a.relative < b.relative; });
  }
  // exiftool.exe goes last: a copy that stops part-way then leaves no exiftool.exe that would
  // start without its runtime.
  const std::uintmax_t size = fs::file_size(source / "exiftool.exe", ec);
  parts.push_back({"exiftool.exe", false, ec ? 0 : size});
  return parts;
}

namespace {

// Whether two files hold the same bytes; false when either cannot be read to its end.
bool same_bytes(const fs::path& a, const fs::path& b) {
  std::ifstream first(a, std::ios::binary);
  std::ifstream second(b, std::ios::binary);
  std::array<char, 65536> one, two;
  while (first && second) {
    first.read(one.data(), one.size());
    second.read(two.data(), two.size());
    if (first.gcount() != second.gcount() ||
        !std::equal(one.begin(), one.begin() + first.gcount(), two.begin()))
      return false;
  }
  return first.eof() && second.eof();
}

}  // namespace

bool is_in_place(const PackagePart& part, const fs::path& source, const fs::path& target) {
  std::error_code ec;
  const fs::path there = target / part.relative;
  if (part.is_folder) return fs::is_directory(there, ec);
  // The size first, which costs nothing and tells most copies cut short.
  return fs::is_regular_file(there, ec) && fs::file_size(there, ec) == part.size && !ec &&
         same_bytes(source / part.relative, there);
}

std::expected<void, std::string> copy_missing_parts(const fs::path& source,
                                                    const fs::path& target) {
  const auto parts = package_contents(source);
  if (!parts) return std::unexpected(parts.error());
  for (const PackagePart& part : *parts) {
    const fs::path to = target / part.relative;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(to, ec);
    if (status.type() == fs::file_type::none) {
      return std::unexpected("Could not look at " + path_text(to) + ": " + ec.message());
    }
    if (status.type() != fs::file_type::not_found) {
      if (is_in_place(part, source, target)) continue;
      // A file of other bytes, such as one that an earlier copy left short, is copied again.
      const bool stale_file = !part.is_folder && status.type() == fs::file_type::regular;
      if (!stale_file) {
        return std::unexpected("Could not copy ExifTool to " + path_text(to) +
                               ": something other than a " + (part.is_folder ? "folder" : "file") +
                               " stands there and was left as it is.");
      }
    }
    if (part.is_folder) {
      fs::create_directory(to, ec);
      if (ec) {
        return std::unexpected("Could not create the folder " + path_text(to) + ": " +
                               ec.message());
      }
    } else if (const auto copied = copy_file_keeping_times(source / part.relative, to); !copied) {
      return std::unexpected("Could not copy " + path_text(source / part.relative) + " to " +
                             path_text(to) + ": " + copied.error());
    }
  }
  return {};
}
