/*
 * Exercises named configurations: which one a start opens, saving under another name, deleting,
 * resetting, export and import, and the log mask read at start. The name to open next is kept
 * under the reserved "$cfg" name. A second CKaApp plays the part of a later start: it is built
 * afresh and sees the first one's work through the registry.
 */
#include "app_fixture.h"

#include <tqlog.h>

#include <cstring>

namespace {

using NamedConfigs = AppFixture;

TEST_F(NamedConfigs, StartOpensTheStoredNameOrQuentro1) {
  app.InitSettings();
  EXPECT_STREQ(app.GetConfigName(), "Quentro1");
  EXPECT_STREQ(app.m_pszRegistryKey, "VEL\\VEL-Tessra\\Quentro5\\DuriRova\\Quentro1");
  EXPECT_STREQ(app.m_config.GetBasePath(), (configKey("Quentro1") + "\\").c_str());

  store("$cfg", "", "name", "Studio");
  store("Studio", "control", "timer", "100");
  CKaApp second;
  second.InitSettings();
  EXPECT_STREQ(second.GetConfigName(), "Studio");
  EXPECT_EQ(second.m_timer, 100);
}

TEST_F(NamedConfigs, SaveUnderANameMakesItTheOneOpenedNext) {
  app.SelectConfig("First");
  app.LoadSettings();
  app.m_timer = 120;
  // No load follows this selection, so the 120 set while First was selected stays in memory and is
  // saved under Second.
  app.SelectConfig("Second");
  app.SaveSettings();
  EXPECT_EQ(stored("Second", "control", "timer"), "120");
  EXPECT_EQ(stored("$cfg", "", "name"), "Second");
  EXPECT_STREQ(app.m_config.GetBasePath(), (std::string(kProductKey) + "\\DuriRova\\").c_str());
  // Deleting a configuration removes all its keys.
  EXPECT_EQ(app.m_config.RemoveSubKey(nullptr, "DuriRova\\Second"), 1);
  EXPECT_FALSE(test_registry::keyExists(configKey("Second")));
}

TEST_F(NamedConfigs, ReservedNamesWhateverTheirCase) {
  for (const char* name : {"$cfg", "$CFG", "$dummy", "$Dummy", "$DUMMY"}) EXPECT_TRUE(CKaApp::IsReservedConfigName(name));
  for (const char* name : {"Quentro1", "$dummy2", "cfg"}) EXPECT_FALSE(CKaApp::IsReservedConfigName(name));
}

TEST_F(NamedConfigs, ResetToDefaultsKeepsDevicesAndSchemes) {
  store("Hall", "devices", "waveinname", "Card X");
  store("Hall", "control", "timer", "100");
  store("Hall", "currentColors", "display", "Tessra 3.5");
  app.SelectConfig("Hall");
  app.LoadSettings();
  ASSERT_STREQ(app.m_pDisplayScheme->m_name, "Tessra 3.5");
  CColorScheme* schemes = app.m_pSchemes;

  // Loading under the reserved name puts the defaults in memory. Selecting Hall again without a
  // load keeps them, so the timer is 250, not the stored 100, which the save then overwrites.
  app.SelectConfig("$DUMMY");
  app.LoadSettings();
  app.SelectConfig("Hall");
  EXPECT_EQ(app.m_timer, 250);
  EXPECT_STREQ(app.m_waveInName, "Card X");
  EXPECT_EQ(app.m_pSchemes, schemes);
  EXPECT_STREQ(app.m_pCurrentScheme->m_name, "Tessra 3.5");
  EXPECT_FALSE(test_registry::keyExists(configKey("$dummy")));
  app.SaveSettings();
  EXPECT_EQ(stored("Hall", "control", "timer"), "250");
  EXPECT_EQ(stored("Hall", "devices", "waveinname"), "Card X");
}

TEST_F(NamedConfigs, ImportOfAnExportBringsTheConfigurationBack) {
  app.SelectConfig("Live");
  app.LoadSettings();
  std::strcpy(app.m_title1, "Main \"A\" = 频谱");
  app.SaveSettings();
  const std::string file = test_registry::folder() + "/live.reg";
  ASSERT_EQ(app.m_config.ExportConfig("DuriRova", file.c_str()), 1);
  // Without this removal the checks below could pass on values the save left behind instead of on
  // imported ones.
  app.m_config.RemoveSubKey(nullptr, "DuriRova");
  ASSERT_EQ(app.m_config.ImportConfig(file.c_str()), 1);

  CKaApp other;
  other.InitSettings();
  EXPECT_STREQ(other.GetConfigName(), "Live");
  EXPECT_STREQ(other.m_title1, "Main \"A\" = 频谱");
}

TEST_F(NamedConfigs, StartLogMask) {
  // The mask the logging library was started with (0: not started).
  struct Case { const char* stored; WORD mask; uint32_t started; };
  // The expected mask is the low 16 bits of the stored number: 65536 (0x10000) gives 0 and leaves
  // logging off, -1 gives 0xFFFF, 129 stays 129.
  const Case cases[] = {
      {"65536", 0, 0}, {"65535", 0xFFFF, 0xFFFF}, {"-1", 0xFFFF, 0xFFFF}, {"129", 129, 129}, {"0", 0, 0},
  };
  for (const Case& c : cases) {
    store("$cfg", "", "logmask", c.stored);
    CKaApp a;
    // The library's mask outlives the CKaApp object, so it is cleared before and after each case.
    a.SetLogging(0, 0);
    a.InitSettings();
    EXPECT_EQ(a.m_logMask, c.mask) << c.stored;
    EXPECT_EQ(tqlogMask(), c.started) << c.stored;
    a.SetLogging(0, 0);
  }
}

}  // namespace
