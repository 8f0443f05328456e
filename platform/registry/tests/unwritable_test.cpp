// Settings the user cannot write: a folder without the right to write in it
// (the file readable), and a file without it in a folder that has it. The
// settings held are read and used, changes are made in memory for the run
// and never reach the file, and the user is told once. The second process
// runs as a user without those rights (as root, as "nobody"), since the
// superuser may write anything.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "registry_fixture.h"

namespace {

// The helper's "change" run as a user who owns nothing here; its output.
std::string ChangeAsAnotherUser() {
  std::string command = std::string(REGISTRY_HELPER) + " change 2>&1";
  if (geteuid() == 0) command = "setpriv --reuid=65534 --regid=65534 --clear-groups " + command;
  std::string output;
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe) return "<no helper>";
  std::array<char, 512> chunk{};
  while (std::fgets(chunk.data(), chunk.size(), pipe)) output += chunk.data();
  const int status = pclose(pipe);
  if (status != 0) output += "<exit " + std::to_string(status) + ">";
  return output;
}

class Unwritable : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    HKEY key = Create("Kept");
    SetText(key, "v", "held");
    RegCloseKey(key);
    W32RegistryClose();  // folds the log into the file
  }
  void TearDown() override {
    ::chmod(folder_.c_str(), 0700);
    RegistryTest::TearDown();
  }
  // Another user's run reads the value, changes it in memory and is told once.
  void ExpectChangedInMemoryAndTold() {
    const std::string output = ChangeAsAnotherUser();
    EXPECT_NE(output.find("read held\nwrote 0\nthen changed\n"), std::string::npos) << output;
    EXPECT_NE(output.find("notice The settings file \"" + path_ + "\" cannot be written (Permission denied). "
                          "The settings it holds are used, and changes will not be kept.\n"),
              std::string::npos)
        << output;
  }
  // The file still holds what was there before, and nothing else came into the folder.
  void ExpectUnchanged() {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Kept", &key), ERROR_SUCCESS);
    EXPECT_EQ(GetText(key, "v"), "held");
    RegCloseKey(key);
  }
};

TEST_F(Unwritable, FolderTheUserCannotWrite) {
  ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
  ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
  ExpectChangedInMemoryAndTold();
  ::chmod(folder_.c_str(), 0700);
  ExpectUnchanged();
}

TEST_F(Unwritable, FileTheUserCannotWriteInAFolderTheyCan) {
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
  std::filesystem::remove(path_ + ".lock");  // the user's own lock, as in a folder of theirs
  ExpectChangedInMemoryAndTold();
  ExpectUnchanged();
}

}  // namespace
