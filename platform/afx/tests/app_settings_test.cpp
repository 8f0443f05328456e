// Profile settings of the application object in the registry, and the
// recent-file list kept there.
#include <afx/CWinApp.h>
#include <win32/registry.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Gives each test an empty registry of its own, kept in a file in a new temporary folder that
// KA_REGISTRY names.
class AppSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A writable array, because mkdtemp fills in the X characters in place.
    char pattern[] = "/tmp/afx_registry_XXXXXX";
    folder = mkdtemp(pattern);
    setenv("KA_REGISTRY", (folder + "/registry.db").c_str(), 1);
    W32RegistryClose();
  }
  void TearDown() override {
    // Closed before the folder holding its file is deleted.
    W32RegistryClose();
    unsetenv("KA_REGISTRY");
    std::system(("rm -rf " + folder).c_str());
  }
  std::string folder;
};

// Reads a value through the registry functions rather than the application object, so the tests
// can check where a setting is really stored. A missing key and a missing value give different
// marker texts.
std::string registryText(const char* path, const char* value) {
  HKEY key;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "(no key)";
  char data[256] = {};
  DWORD size = sizeof data;
  DWORD type = 0;
  LONG status = RegQueryValueEx(key, value, nullptr, &type, reinterpret_cast<LPBYTE>(data), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? std::string(data) : "(no value)";
}

}  // namespace

TEST_F(AppSettingsTest, ValuesLiveBelowTheRegistryKeyAndProfile) {
  CWinApp app("Quentro");
  EXPECT_EQ(app.GetProfileString("devices", "name", "default"), "default");  // no key yet
  // Without a registry key there is nowhere to write, so the call reports failure.
  EXPECT_FALSE(app.WriteProfileString("devices", "name", "x"));
  app.SetRegistryKey(113u);  // the key from the string table
  EXPECT_STREQ(app.m_pszRegistryKey, "Software Key");
  // Setting a key again replaces the first one: the path checked below holds only this one.
  app.SetRegistryKey("VEL\\Test");
  EXPECT_STREQ(app.m_pszProfileName, "Quentro");

  EXPECT_EQ(app.GetProfileString("devices", "name", "default"), "default");
  // The default passes through unsigned, so -3 comes back as 4294967293.
  EXPECT_EQ(app.GetProfileInt("devices", "count", -3), static_cast<UINT>(-3));
  EXPECT_TRUE(app.WriteProfileString("devices", "name", "Loopback"));
  EXPECT_TRUE(app.WriteProfileInt("devices", "count", 12));
  EXPECT_EQ(app.GetProfileString("devices", "name"), "Loopback");
  EXPECT_EQ(app.GetProfileInt("devices", "count", 0), 12u);
  EXPECT_EQ(registryText("Software\\VEL\\Test\\Quentro\\devices", "name"), "Loopback");
  // A value of the other kind reads as missing.
  EXPECT_EQ(app.GetProfileInt("devices", "name", 5), 5u);

  // A null text deletes this one value; its neighbour "count" stays.
  EXPECT_TRUE(app.WriteProfileString("devices", "name", nullptr));
  EXPECT_EQ(app.GetProfileString("devices", "name", "gone"), "gone");
  EXPECT_EQ(app.GetProfileInt("devices", "count", 0), 12u);
  // A null name deletes the whole section, so the key itself is gone afterwards.
  EXPECT_TRUE(app.WriteProfileString("devices", nullptr, nullptr));
  EXPECT_EQ(app.GetProfileInt("devices", "count", 0), 0u);
  EXPECT_EQ(registryText("Software\\VEL\\Test\\Quentro\\devices", "name"), "(no key)");
}

// The restart is played by a second application object that reads what the first one left in the
// registry.
TEST_F(AppSettingsTest, RecentFilesMoveUpFallOutAndSurviveARestart) {
  {
    CWinApp app("Quentro");
    app.SetRegistryKey("VEL\\Test");
    app.LoadStdProfileSettings(4);
    ASSERT_NE(app.m_pRecentFileList, nullptr);
    // Six names for four places: after "d.vel" the list is d, c, b, a; "e.vel" pushes out a;
    // "B.VEL" matches b.vel without regard to case, so it moves to the top in its new spelling
    // instead of pushing out c.
    for (const char* name : {"a.vel", "b.vel", "c.vel", "d.vel", "e.vel", "B.VEL"}) app.AddToRecentFileList(name);
    CRecentFileList& list = *app.m_pRecentFileList;
    EXPECT_EQ(list[0], "B.VEL");
    EXPECT_EQ(list[1], "e.vel");
    EXPECT_EQ(list[2], "d.vel");
    EXPECT_EQ(list[3], "c.vel");
    app.m_nNumPreviewPages = 2;
    // Leaving the program is what saves the list and the preview page count.
    EXPECT_EQ(app.ExitInstance(), 0);
  }
  EXPECT_EQ(registryText("Software\\VEL\\Test\\Quentro\\Recent File List", "File1"), "B.VEL");
  CWinApp again("Quentro");
  again.SetRegistryKey("VEL\\Test");
  // With room for two, only the first two of the four saved names are checked here.
  again.LoadStdProfileSettings(2);
  EXPECT_EQ((*again.m_pRecentFileList)[1], "e.vel");
  EXPECT_EQ(again.m_nNumPreviewPages, 2u);
  // Removing the top entry moves "e.vel" up to File1, and saving must also delete the old File2,
  // or the name would come back twice on the next load.
  again.m_pRecentFileList->Remove(0);
  again.SaveStdProfileSettings();
  EXPECT_EQ(registryText("Software\\VEL\\Test\\Quentro\\Recent File List", "File1"), "e.vel");
  EXPECT_EQ(registryText("Software\\VEL\\Test\\Quentro\\Recent File List", "File2"), "(no value)");
}
