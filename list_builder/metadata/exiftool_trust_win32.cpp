/*
 * Turns the check of ExifTool's folder and files into one line of text: why the check failed,
 * nothing when it found nobody, or a warning that names who may make changes.
 */
#include "exiftool_trust.h"
#include "folder_trust.h"
#include "path_text.h"

namespace fs = std::filesystem;

std::string exiftool_trust_warning(const fs::path& program) {
  const std::string shown = path_text(program.parent_path());
  const auto found = untrusted_in(program.parent_path(), program);
  if (!found) {
    // The system's words end with a full stop of their own, the line with one.
    std::string reason = found.error();
    while (reason.ends_with('.') || reason.ends_with(' ')) reason.pop_back();
    // A failed check is reported rather than passed over, since silence here means that nobody was
    // found.
    return "Kestrune could not check who may change " + shown + ": " + reason + ".";
  }
  if (found->empty()) return {};
  return "Warning: " + who_may_change(*found, shown, account_name) +
         ", so they could put a program of their own in ExifTool's place, which Kestrune runs as "
         "you. Run kestrune_install to see how an administrator makes it safe.";
}
