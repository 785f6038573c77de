#include "walk_stream.h"

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "long_path.h"

namespace fs = std::filesystem;

namespace {

// A message is its kind, the length of its body in four bytes, lowest first, and the body: its
// fields, each its length in four bytes and its bytes.
enum Kind : char {
  kEntering = 'E',    // the folder's path below the walked one, before it is listed
  kFolder = 'F',      // a folder's files follow: its path as the system reaches it, and below
  kName = 'N',        // the name of one of its files, in the walk's order
  kFolderDone = 'D',  // its files have all been told
  kUnread = 'U',      // a folder that could not be read, and the system's reason
  kLink = 'L',        // a link to a folder passed over, one of the first few named
  kOther = 'O',       // an entry that is no file passed over, one of the first few named
  kCounts = 'C',      // how many links and others were passed over
  kEnd = 'Z',         // the walk is whole
};
constexpr std::size_t kHeader = 5;
// Far more than a path and a reason take.
constexpr std::uint32_t kMostBody = 1 << 20;
// What the walking side gathers before it sends; it sends sooner where it lists next.
constexpr std::size_t kBatch = 64 * 1024;

void append_length(std::string& out, std::size_t length) {
  for (int byte = 0; byte < 4; ++byte) out.push_back(static_cast<char>(length >> (8 * byte)));
}

std::uint32_t length_at(std::string_view bytes, std::size_t at) {
  std::uint32_t length = 0;
  for (int byte = 3; byte >= 0; --byte)
    length = (length << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(byte)]);
  return length;
}

void append_message(std::string& out, Kind kind, std::initializer_list<std::string_view> fields) {
  std::size_t body = 0;
  for (std::string_view field : fields) body += 4 + field.size();
  out.push_back(kind);
  append_length(out, body);
  for (std::string_view field : fields) {
    append_length(out, field.size());
    out.append(field);
  }
}

// The fields of a body, or nothing where they do not fill it exactly.
std::optional<std::vector<std::string_view>> fields_of(std::string_view body) {
  std::vector<std::string_view> fields;
  while (!body.empty()) {
    if (body.size() < 4) return std::nullopt;
    const std::uint32_t length = length_at(body, 0);
    if (body.size() - 4 < length) return std::nullopt;
    fields.push_back(body.substr(4, length));
    body.remove_prefix(4 + length);
  }
  return fields;
}

std::optional<std::size_t> count_of(std::string_view text) {
  std::size_t count = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return count;
}

}  // namespace

void send_walk(const fs::path& folder, const std::function<bool(std::string_view)>& send,
               const std::function<void(const fs::path&)>& entering) {
  std::string pending;
  bool taken = true;
  auto flush = [&] {
    if (taken && !pending.empty()) taken = send(pending);
    pending.clear();
  };
  auto tell = [&](Kind kind, std::initializer_list<std::string_view> fields) {
    append_message(pending, kind, fields);
    if (pending.size() >= kBatch) flush();
  };
  FolderWalk walk(folder, [&](const fs::path& relative) {
    // Sent before the listing, which may never return, so that the run can name the folder.
    tell(kEntering, {relative.native()});
    flush();
    if (entering) entering(relative);
  });
  std::shared_ptr<const std::vector<fs::path>> told;
  for (std::optional<FoundFile> file = walk.next(); file && taken; file = walk.next()) {
    if (file->beside == told) continue;
    told = file->beside;
    tell(kFolder, {file->path.parent_path().native(), file->relative.parent_path().native()});
    for (const fs::path& name : *told) tell(kName, {name.native()});
    tell(kFolderDone, {});
  }
  for (const UnreadFolder& unread : walk.unread())
    tell(kUnread, {unread.path.native(), unread.reason});
  const PassedOver& passed = walk.passed_over();
  for (const fs::path& link : passed.links) tell(kLink, {link.native()});
  for (const fs::path& other : passed.others) tell(kOther, {other.native()});
  tell(kCounts, {std::to_string(passed.link_count), std::to_string(passed.other_count)});
  tell(kEnd, {});
  flush();
}

WalkStreamReader::WalkStreamReader(const fs::path& folder) : shown_(folder), listing_(folder) {}

void WalkStreamReader::add(std::string_view bytes) {
  // What was taken goes first, so that the buffer holds little more than a message.
  if (taken_ > 0 && taken_ * 2 >= buffer_.size()) {
    buffer_.erase(0, taken_);
    taken_ = 0;
  }
  buffer_.append(bytes);
}

std::optional<FoundFile> WalkStreamReader::next() {
  for (;;) {
    if (files_ && next_file_ < files_->size()) {
      const fs::path& name = (*files_)[next_file_++];
      return FoundFile{long_path_join(folder_, name), relative_ / name, name, files_};
    }
    files_.reset();
    if (damaged_ || ended_ || !take_message()) return std::nullopt;
  }
}

bool WalkStreamReader::take_message() {
  const std::string_view rest = std::string_view(buffer_).substr(taken_);
  if (rest.size() < kHeader) return false;
  const std::uint32_t body = length_at(rest, 1);
  if (body > kMostBody) damaged_ = true;
  if (damaged_ || rest.size() - kHeader < body) return false;
  taken_ += kHeader + body;
  const std::optional<std::vector<std::string_view>> fields = fields_of(rest.substr(kHeader, body));
  const std::size_t count = fields ? fields->size() : SIZE_MAX;
  auto field = [&](std::size_t i) { return fs::path((*fields)[i]); };
  switch (rest[0]) {
    case kEntering:
      if (count != 1) break;
      listing_ = (*fields)[0].empty() ? shown_ : shown_ / field(0);
      return true;
    case kFolder:
      if (count != 2) break;
      folder_ = field(0);
      relative_ = field(1);
      telling_ = std::make_shared<std::vector<fs::path>>();
      return true;
    case kName: {
      if (count != 1 || !telling_) break;
      // A name of one of the folder's files, never a path that would lead out of the folder.
      fs::path name = field(0);
      if (name.empty() || name != name.filename() || name == "." || name == "..") break;
      telling_->push_back(std::move(name));
      return true;
    }
    case kFolderDone:
      if (count != 0 || !telling_) break;
      files_ = std::move(telling_);
      next_file_ = 0;
      return true;
    case kUnread:
      if (count != 2) break;
      unread_.push_back({field(0), std::string((*fields)[1])});
      return true;
    case kLink:
    case kOther: {
      std::vector<fs::path>& named = rest[0] == kLink ? passed_over_.links : passed_over_.others;
      if (count != 1 || named.size() >= PassedOver::kNamed) break;
      named.push_back(field(0));
      return true;
    }
    case kCounts: {
      if (count != 2) break;
      auto links = count_of((*fields)[0]), others = count_of((*fields)[1]);
      if (!links || !others) break;
      passed_over_.link_count = *links;
      passed_over_.other_count = *others;
      return true;
    }
    case kEnd:
      if (count != 0) break;
      ended_ = true;
      return true;
  }
  damaged_ = true;
  return false;
}
