#include "folder_permissions.h"

std::string protected_folder_sddl(std::optional<std::string_view> user_sid) {
  // P: protected, so that nothing is inherited from C:\. OICI: each entry also goes to every
  // file and subfolder put in the folder. 0x1200a9 is read and run (FILE_GENERIC_READ |
  // FILE_GENERIC_EXECUTE), what Windows gives Users on C:\ itself.
  const std::string trusted = "(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
  const std::string users = "(A;OICI;0x1200a9;;;BU)";
  if (!user_sid) return "O:BAD:P" + trusted + users;
  return "D:P" + trusted + "(A;OICI;FA;;;" + std::string(*user_sid) + ")" + users;
}

std::vector<std::string> lock_down_lines(std::string_view folder, const Untrusted& found) {
  // Every argument that holds a character either shell reads on its own ("(", ")", "*", a
  // space) is in double quotes, which both take away. Groups go by SID, as their names are
  // translated on Windows in other languages. The owner first, so that the lines after it may
  // change the permissions whoever owned the folder before.
  // A backslash before the closing quote would escape it for the programs' own argument parsing.
  std::string plain(folder);
  while (plain.size() > 3 && plain.ends_with('\\')) plain.pop_back();
  const std::string quoted = "\"" + plain + "\"";
  std::vector<std::string> lines = {
      "icacls " + quoted + " /setowner \"*S-1-5-32-544\" /T /C /Q",
      "icacls " + quoted +
          " /inheritance:r /grant:r \"*S-1-5-18:(OI)(CI)F\" \"*S-1-5-32-544:(OI)(CI)F\" "
          "\"*S-1-5-32-545:(OI)(CI)RX\"",
  };
  std::string removed;
  // Users keep the read and run that the line before gave them.
  for (const std::string& sid : found.changers)
    if (sid != "S-1-5-32-545") removed += " \"*" + sid + "\"";
  if (!removed.empty()) lines.push_back("icacls " + quoted + " /remove:g" + removed);
  lines.push_back("icacls \"" + plain + (plain.ends_with('\\') ? "" : "\\") +
                  "*\" /reset /T /C /Q");
  return lines;
}
