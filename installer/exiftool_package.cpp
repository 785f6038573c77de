#include "exiftool_package.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

#include "file_copy.h"
#include "file_digest.h"
#include "path_text.h"

namespace fs = std::filesystem;

std::expected<std::vector<PackagePart>, std::string> package_contents(const fs::path& source) {
  std::vector<PackagePart> parts;
  const fs::path files = source / "exiftool_files";
  std::error_code ec;
  if (fs::is_directory(files, ec)) {
    parts.push_back({"exiftool_files", true, 0, {}});
    for (fs::recursive_directory_iterator it(files, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path relative = it->path().lexically_relative(source);
      if (it->is_directory(ec)) {
        parts.push_back({relative, true, 0, {}});
      } else if (it->is_regular_file(ec)) {
        parts.push_back({relative, false, it->file_size(ec), {}});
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
  parts.push_back({"exiftool.exe", false, ec ? 0 : size, {}});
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

// A path of the manifest, UTF-8 with '/' between names, as the system writes it.
fs::path manifest_path(const std::string& path) {
  return fs::path(std::u8string(path.begin(), path.end())).make_preferred();
}

// Why the file `there` is not the one the manifest describes; empty when it is.
std::string digest_problem(const PackagePart& part, const fs::path& there) {
  const auto digest = digest_of(there);
  if (!digest) return "cannot be read (" + digest.error() + ")";
  if (digest->size != part.size) {
    return "has " + std::to_string(digest->size) + " bytes where the release has " +
           std::to_string(part.size);
  }
  return digest->sha256 == part.sha256 ? "" : "holds other bytes than the release's";
}

}  // namespace

std::vector<PackagePart> manifest_parts(const std::vector<ManifestEntry>& manifest) {
  std::vector<PackagePart> parts;
  for (const ManifestEntry& entry : manifest) {
    const fs::path relative = manifest_path(entry.path);
    for (fs::path folder = relative.parent_path(); !folder.empty(); folder = folder.parent_path())
      parts.push_back({folder, true, 0, {}});
    parts.push_back({relative, false, entry.size, entry.sha256});
  }
  // Path order puts each folder before its contents; a folder that many files lie in once.
  std::ranges::sort(parts, {}, &PackagePart::relative);
  const auto [first, last] = std::ranges::unique(parts, {}, &PackagePart::relative);
  parts.erase(first, last);
  std::ranges::stable_partition(
      parts, [](const PackagePart& part) { return part.relative != "exiftool.exe"; });
  return parts;
}

std::string part_problem(const PackagePart& part, const fs::path& source, const fs::path& folder) {
  std::error_code ec;
  const fs::path there = folder / part.relative;
  const fs::file_status status = fs::status(there, ec);
  if (status.type() == fs::file_type::not_found) return "is missing";
  if (status.type() == fs::file_type::none) return "cannot be looked at (" + ec.message() + ")";
  if (part.is_folder) return fs::is_directory(status) ? "" : "is no folder";
  if (!fs::is_regular_file(status)) return "is no file";
  if (!part.sha256.empty()) return digest_problem(part, there);
  // The size first, which costs nothing and tells most copies cut short.
  if (fs::file_size(there, ec) != part.size || ec) return "has another size than the download's";
  return same_bytes(source / part.relative, there) ? "" : "holds other bytes than the download's";
}

std::vector<PartProblem> parts_not_in_place(const std::vector<PackagePart>& parts,
                                            const fs::path& source, const fs::path& folder) {
  std::vector<PartProblem> problems;
  for (const PackagePart& part : parts) {
    std::string problem = part_problem(part, source, folder);
    if (!problem.empty()) problems.push_back({part, std::move(problem)});
  }
  return problems;
}

std::string in_the_way(const PackagePart& part, const fs::path& source, const fs::path& target) {
  const fs::path to = target / part.relative;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(to, ec);
  if (status.type() == fs::file_type::none)
    return "Could not look at " + path_text(to) + ": " + ec.message();
  if (status.type() == fs::file_type::not_found) return "";
  // A file of other bytes can be copied over; a link leading to the very file is kept.
  if (!part.is_folder && status.type() == fs::file_type::regular) return "";
  if (is_in_place(part, source, target)) return "";
  return "Could not copy ExifTool to " + path_text(to) + ": something other than a " +
         (part.is_folder ? "folder" : "file") + " stands there and was left as it is.";
}

std::string first_in_the_way(const std::vector<PackagePart>& parts, const fs::path& source,
                             const fs::path& target) {
  for (const PackagePart& part : parts)
    if (std::string blocked = in_the_way(part, source, target); !blocked.empty()) return blocked;
  return "";
}

bool is_in_place(const PackagePart& part, const fs::path& source, const fs::path& target) {
  return part_problem(part, source, target).empty();
}

std::expected<void, std::string> copy_missing_parts(const std::vector<PackagePart>& parts,
                                                    const fs::path& source,
                                                    const fs::path& target) {
  for (const PackagePart& part : parts) {
    const fs::path to = target / part.relative;
    if (const std::string blocked = in_the_way(part, source, target); !blocked.empty())
      return std::unexpected(blocked);
    std::error_code ec;
    // A file of other bytes, such as one that an earlier copy left short, is copied again.
    if (fs::exists(fs::symlink_status(to, ec)) && is_in_place(part, source, target)) continue;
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
