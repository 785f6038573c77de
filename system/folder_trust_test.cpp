/*
 * Checks how permission text in SDDL form becomes lists of accounts, and how those lists become
 * the sentence shown to the user. The early tests pass literal descriptors to find_untrusted,
 * which adds to an Untrusted, and compare its lists directly or through the wording functions. The
 * last one runs check_files over real temporary folders with a made-up permission reader, so the
 * result does not hang on the machine's own access rights.
 */
#include "folder_trust.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "trust_cases.h"

namespace {

constexpr const char* kOtherUser = "S-1-5-21-1-2-3-1005";

TEST(FolderTrust, FindsWhoElseMayChangeOrOwnsIt) {
  for (const TrustCase& c : kTrustCases) {
    // A new one for each case, as find_untrusted adds to what is already there.
    Untrusted found;
    find_untrusted(c.sddl, c.user, found);
    EXPECT_EQ(found.changers, c.changers) << c.what;
    EXPECT_EQ(found.owners, c.owners) << c.what;
    EXPECT_EQ(found.unreadable, c.unreadable) << c.what;
  }
}

TEST(FolderTrust, NamesEachOnceAcrossTheFolderAndItsFiles) {
  Untrusted found;
  find_untrusted("O:S-1-5-21-9-9-9-1D:(A;OICI;FA;;;IU)", kRunningUser, found);
  // The same owner and IU come up again and must not be listed twice; BU is new and goes after IU,
  // in the order found.
  find_untrusted("O:S-1-5-21-9-9-9-1D:(A;;FA;;;IU)(A;;FA;;;BU)", kRunningUser, found);
  EXPECT_EQ(listed_in_words(found.changers), "INTERACTIVE and Users");
  EXPECT_EQ(listed_in_words(found.owners), "S-1-5-21-9-9-9-1");
}

TEST(FolderTrust, NamesWhatItCannotRead) {
  Untrusted found;
  // SY adds nobody. KW is a registry right, but its bits 2 and 4 are those that write and append
  // data in a file, so WD counts as a changer. QQ is no right at all, so that entry is kept as
  // written.
  find_untrusted("O:BAD:(A;OICI;FA;;;SY)(A;OICI;KW;;;WD)(A;;QQ;;;IU)", kRunningUser, found);
  const AccountName names = [](std::string_view sid) -> std::optional<std::string> {
    if (sid == "S-1-1-0") return "Jeder";
    return std::nullopt;
  };
  EXPECT_EQ(who_may_change(found, "C:\\exiftool", names),
            "Jeder (S-1-1-0) may change C:\\exiftool or what is in it, and Kestrune cannot read "
            "the permission entry (A;;QQ;;;IU) of it or a file in it, which may let anyone change "
            "it");
}

TEST(FolderTrust, NamesAccountsByTheNamesTheSystemGives) {
  const AccountName names = [](std::string_view sid) -> std::optional<std::string> {
    if (sid == "S-1-5-32-545") return "Benutzer";
    if (sid == kOtherUser) return "PC\\anna";
    return std::nullopt;
  };
  // S-1-5-4 gets no name from the lambda and falls back to its English one; kOtherUser has no
  // English name, so without the lambda it stays a bare SID.
  const std::vector<std::string> sids = {"S-1-5-32-545", "S-1-5-4", kOtherUser};
  EXPECT_EQ(listed_in_words(sids), "Users, INTERACTIVE and S-1-5-21-1-2-3-1005");
  EXPECT_EQ(listed_in_words(sids, names),
            "Benutzer (S-1-5-32-545), INTERACTIVE and PC\\anna (S-1-5-21-1-2-3-1005)");
}

TEST(FolderTrust, SaysWhoMayChangeItInOneSentence) {
  struct Case {
    Untrusted found;
    std::string words;
  };
  // The lists stand in the order changers, owners, unreadable, unchecked. The first clause names
  // the folder and later ones say "it", while unchecked paths are named themselves: one ends in
  // "change it", two in "change them".
  const Case cases[] = {
      {{{"S-1-1-0"}, {}, {}}, "Everyone may change C:\\exiftool or what is in it"},
      {{{}, {kOtherUser, "S-1-5-32-546"}, {}},
       "S-1-5-21-1-2-3-1005 and Guests own C:\\exiftool or a file in it"},
      {{{}, {}, {"(A;;ZZ;;;WD)"}},
       "Kestrune cannot read the permission entry (A;;ZZ;;;WD) of C:\\exiftool or a file in it, "
       "which may let anyone change it"},
      {{{"S-1-5-11"}, {kOtherUser}, {"(A;;ZZ;;;WD)", "(Q;;FA;;;BU)"}},
       "Authenticated Users may change C:\\exiftool or what is in it, S-1-5-21-1-2-3-1005 owns "
       "it or a file in it, and Kestrune cannot read the permission entries (A;;ZZ;;;WD) "
       "(Q;;FA;;;BU) of it or a file in it, which may let anyone change it"},
      {{{}, {}, {}, {"C:\\exiftool\\exiftool_files\\lib (Access is denied)"}},
       "Kestrune could not check who may change C:\\exiftool\\exiftool_files\\lib (Access is "
       "denied), which may let anyone change it"},
      {{{"S-1-1-0"}, {}, {}, {"C:\\exiftool\\exiftool.exe (Access is denied)", "C:\\x (y)"}},
       "Everyone may change C:\\exiftool or what is in it, and Kestrune could not check who may "
       "change C:\\exiftool\\exiftool.exe (Access is denied) and C:\\x (y), which may let "
       "anyone change them"},
  };
  for (const Case& c : cases) EXPECT_EQ(who_may_change(c.found, "C:\\exiftool"), c.words);
}

// A read error anywhere in the walk names that path and the walk goes on: a folder whose
// permissions cannot be read is still walked, and what comes after it still checked.
TEST(FolderTrust, NamesWhatTheWalkCouldNotReadAndGoesOn) {
  namespace fs = std::filesystem;
  const fs::path root =
      fs::temp_directory_path() / ("kestrune_trust_" + std::to_string(::getpid()));
  fs::remove_all(root);
  for (const char* folder : {"exiftool_files/a", "exiftool_files/b/c", "exiftool_files/d"})
    fs::create_directories(root / folder);
  for (const char* file : {"exiftool.exe", "exiftool_files/b/c/x.pm", "exiftool_files/d/y.pm"})
    std::ofstream(root / file) << "x";
  // Answers by the last name in the path alone. AU shows up just in x.pm, below the unreadable
  // "b", so finding it proves that the walk went on down.
  const SecurityReader read = [&](const fs::path& path) -> std::expected<std::string, std::string> {
    const std::string name = path.filename().string();
    if (name == "b") return std::unexpected("GetNamedSecurityInfoW: Access is denied.");
    if (name == "x.pm") return "O:BAD:AI(A;ID;FA;;;AU)";
    if (name == "y.pm") return "O:BAD:AI(A;ID;FA;;;IU)";
    // An empty error means that nothing is there, unlike a failed read, which has a text.
    if (name == "gone.exe") return std::unexpected("");
    return "O:BAD:P(A;OICI;FA;;;SY)";
  };
  Untrusted found;
  check_files(root / "exiftool.exe", root / "exiftool_files", kRunningUser, read, found);
  // Directory iteration has no set order. Sorted as text, "S-1-5-11" comes before "S-1-5-4".
  std::ranges::sort(found.changers);
  EXPECT_EQ(found.changers, (std::vector<std::string>{"S-1-5-11", "S-1-5-4"}));
  // The full stop that ends the system's message is dropped inside the brackets.
  EXPECT_EQ(found.unchecked,
            std::vector<std::string>{(root / "exiftool_files/b").string() +
                                     " (GetNamedSecurityInfoW: Access is denied)"});
  // Nothing there: nothing to check and nothing to name.
  Untrusted none;
  check_files(root / "gone.exe", root / "no_files", kRunningUser, read, none);
  EXPECT_TRUE(none.empty());
  // Reached even after a failed check, since EXPECT macros do not leave the test.
  fs::remove_all(root);
}

}  // namespace
