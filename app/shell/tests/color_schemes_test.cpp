/*
 * Checks which colour schemes the application ends up with after loading its settings: the
 * built-in list, schemes stored in the registry, fallbacks for names it cannot use, and the choice
 * on an 8-bit screen. The tests seed a named configuration where they need one, then call
 * SelectConfig before LoadSettings, because the load reads the configuration selected. They look
 * at the scheme list and at the current, display and print pointers into it. Where a test goes on
 * to SaveSettings, the result is read back from the test registry.
 */
#include "app_fixture.h"

#include <string>
#include <vector>

namespace {

// Stands in for the screen and the warning box, so a test picks the colour depth and the answer.
// The fields are read at each call, so changing bits between two loads acts on the next one.
struct ScreenPeers : CKaAppPeers {
  int bits = 32;
  int answer = 0;
  int warnings = 0;
  BOOL GetScreenMetrics(int& b, int& w) override {
    b = bits;
    w = 800;
    return TRUE;
  }
  int ShowColorDepthWarning() override {
    ++warnings;
    return answer;
  }
};

// Walks the linked list from its head, so comparing the result checks the order of the schemes as
// well as their names.
std::vector<std::string> schemeNames(const CKaApp& app) {
  std::vector<std::string> names;
  for (CColorScheme* s = app.m_pSchemes; s; s = s->m_pNext) names.push_back(s->m_name);
  return names;
}

using ColorSchemes = AppFixture;

TEST_F(ColorSchemes, EmptyConfigurationHasTheBuiltInSchemes) {
  app.SelectConfig("Plain");
  app.LoadSettings();
  EXPECT_EQ(schemeNames(app), (std::vector<std::string>{"Default Printing Colors", "256 Color Light", "256 Color Dark",
                                                         "Tessra 3.5", "Black Marble", "Light Metallic",
                                                         "Dark Metallic"}));
  EXPECT_EQ(app.m_numSchemes, 7);
  ASSERT_TRUE(app.m_pCurrentScheme);
  EXPECT_STREQ(app.m_pCurrentScheme->m_name, "Black Marble");
  EXPECT_STREQ(app.m_pPrintScheme->m_name, "Default Printing Colors");
  EXPECT_EQ(app.m_customColors[15], RGB(255, 255, 255));

  struct Spot { const char* scheme; int slot; COLORREF color; };
  const Spot spots[] = {
      {"Black Marble", 25, RGB(186, 192, 199)},    {"Tessra 3.5", 2, RGB(255, 255, 0)},
      {"Tessra 3.5", 21, RGB(0, 255, 255)},         {"Light Metallic", 22, RGB(0, 255, 255)},
      {"Dark Metallic", 28, RGB(63, 63, 63)},       {"256 Color Dark", 3, RGB(128, 128, 0)},
      {"Default Printing Colors", 0, RGB(0, 128, 0)}, {"Default Printing Colors", 8, RGB(255, 255, 255)},
      {"Default Printing Colors", 16, RGB(0, 182, 182)}, {"256 Color Light", 36, RGB(255, 255, 0)},
  };
  for (const Spot& s : spots) {
    CColorScheme* scheme = app.FindColorScheme(s.scheme);
    ASSERT_TRUE(scheme) << s.scheme;
    EXPECT_EQ(scheme->m_colors[s.slot], s.color) << s.scheme << " " << s.slot;
  }
  CColorScheme* marble = app.FindColorScheme("Black Marble");
  EXPECT_EQ(marble->m_bBgBitmap, 1);
  // Compares only the last 27 characters, the length of the expected tail, so the folder in front
  // may vary. With a shorter path the subtraction would wrap and substr would throw.
  EXPECT_EQ(std::string(marble->m_sBitmap).substr(std::string(marble->m_sBitmap).size() - 27),
            "Backgrounds\\blackMarble.bmp");
  CColorScheme* tessra = app.FindColorScheme("Tessra 3.5");
  EXPECT_EQ(tessra->m_buttonType, 2);
  EXPECT_EQ(tessra->m_activeType, 3);
  CColorScheme* printing = app.FindColorScheme("Default Printing Colors");
  EXPECT_EQ(printing->m_buttonType, 2);
  EXPECT_EQ(printing->m_activeType, 2);

  app.SaveSettings();
  EXPECT_FALSE(test_registry::keyExists(configKey("Plain") + "\\colorSchemes"));
  EXPECT_EQ(stored("Plain", "currentColors", "display"), "Black Marble");
}

TEST_F(ColorSchemes, StoredSchemesAreReadAppliedAndWritten) {
  store("Own", "colorSchemes\\Mine", "trace0", "123");
  store("Own", "colorSchemes\\Mine", "buttonType", "1");
  store("Own", "colorSchemes\\Mine", "sBitmap", "C:\\bg.bmp");
  store("Own", "colorSchemes\\Default Printing Colors", "trace0", "456");
  store("Own", "currentColors", "display", "Mine");
  app.SelectConfig("Own");
  app.LoadSettings();
  ASSERT_STREQ(app.m_pCurrentScheme->m_name, "Mine");
  EXPECT_EQ(app.m_pSchemes, app.m_pCurrentScheme);  // stored schemes go to the front
  EXPECT_EQ(app.m_pCurrentScheme->m_colors[0], 123u);
  EXPECT_EQ(app.m_pCurrentScheme->m_colors[4], RGB(255, 255, 0));  // a stored scheme's default
  EXPECT_EQ(app.m_pCurrentScheme->m_buttonType, 1);
  EXPECT_EQ(app.m_pCurrentScheme->m_bBuiltIn, 0);
  // Seven built-in schemes plus two stored ones: the stored printing scheme gets an entry of its
  // own although its name is already in the list.
  EXPECT_EQ(app.m_numSchemes, 9);
  // A stored printing scheme changes the built-in one (and, found later, replaces it).
  EXPECT_EQ(app.m_pPrintScheme->m_colors[0], 456u);
  EXPECT_EQ(app.GetLiveTraceColor(), 123u);

  // Changed in memory only, so 789 in the store below shows that the save writes the scheme's
  // present colours, not the 123 it was loaded with.
  app.m_pCurrentScheme->m_colors[0] = 789;
  app.SaveSettings();
  EXPECT_EQ(stored("Own", "colorSchemes\\Mine", "trace0"), "789");
  EXPECT_EQ(stored("Own", "colorSchemes\\Mine", "sBitmap"), "C:\\bg.bmp");
  EXPECT_FALSE(test_registry::keyExists(configKey("Own") + "\\colorSchemes\\Black Marble"));
}

TEST_F(ColorSchemes, OverlongStoredNamesAreSkippedAndUnknownNamesFallBack) {
  const std::string longName(45, 'x');
  const std::string fits(39, 'y');
  store("Names", "colorSchemes\\" + longName, "trace0", "1");
  store("Names", "colorSchemes\\" + fits, "trace0", "2");
  store("Names", "currentColors", "display", "Nothing Like It");
  store("Names", "currentColors", "printing", longName);
  app.SelectConfig("Names");
  app.LoadSettings();
  EXPECT_EQ(app.m_numSchemes, 8);
  // Looks for the 45-character name cut to 39, so a truncated copy in the list would be noticed
  // too.
  EXPECT_EQ(app.FindColorScheme(longName.substr(0, 39).c_str()), nullptr);
  ASSERT_TRUE(app.FindColorScheme(fits.c_str()));
  EXPECT_STREQ(app.m_pDisplayScheme->m_name, "Black Marble");
  EXPECT_STREQ(app.m_pPrintScheme->m_name, "Default Printing Colors");
}

TEST_F(ColorSchemes, LowColourScreensUseThe256ColourScheme) {
  ScreenPeers peers;
  peers.bits = 8;
  peers.answer = 1;
  app.SetPeers(&peers);
  app.SelectConfig("Low");
  app.LoadSettings();
  EXPECT_EQ(app.m_bLowColorDisplay, 1);
  EXPECT_EQ(app.m_b800Wide, 1);
  EXPECT_STREQ(app.m_pCurrentScheme->m_name, "256 Color Light");
  EXPECT_EQ(peers.warnings, 1);
  EXPECT_EQ(app.m_bWarn256, 0);
  app.SaveSettings();
  EXPECT_EQ(stored("Low", "control", "warn256"), "0");

  // Replaces whatever display name the save left. Still at 8 bits, the load now takes the stored
  // scheme, and with warn256 saved as 0 the warning count stays at 1.
  store("Low", "currentColors", "display", "Tessra 3.5");
  app.SelectConfig("Low");  // a save leaves the store on the configurations' own key
  app.LoadSettings();
  EXPECT_STREQ(app.m_pCurrentScheme->m_name, "Tessra 3.5");
  EXPECT_EQ(peers.warnings, 1);  // not asked again

  peers.bits = 24;
  store("Low", "currentColors", "display", "Black Marble");
  app.SelectConfig("Low");
  app.LoadSettings();
  EXPECT_EQ(app.m_bLowColorDisplay, 0);
  EXPECT_STREQ(app.m_pCurrentScheme->m_name, "Black Marble");
}

}  // namespace
