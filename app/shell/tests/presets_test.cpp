/*
 * Checks how presets, delay times and the jump state pass between the app's tables and the stored
 * configuration. The tests seed the store or change fields in memory, then run the app's load or
 * save and compare the raw stored text or the values read back. SelectConfig comes before
 * LoadSettings throughout, because it names the configuration that the load reads. Selecting and
 * loading the same configuration again shows what really reached the store rather than what was
 * still in memory.
 */
#include "app_fixture.h"

#include <cstring>

namespace {

// Supplies what the app asks of its surroundings: the device names that a load uses as defaults,
// and the view's cursor values that SaveJumpState stores. The view's part sets three fields and
// leaves the others as the caller filled them.
struct HostPeers : CKaAppPeers {
  void GetCurrentDeviceNames(CString& device, CString& channel) override {
    device = "EQ 31";
    channel = "Left";
  }
  void GetViewJumpState(JumpState& state) override {
    state.locked = 1;
    state.lockedX = 1000.25;
    state.harmonic = 1;
  }
};

using Presets = AppFixture;

TEST_F(Presets, UntouchedPresetsAreNumberedDefaultsAndNeverWritten) {
  app.SelectConfig("P");
  app.LoadSettings();
  // Table indices count from 0, labels and program numbers from 1: index 99 is "Preset 100", while
  // the stored key of index 0 is Preset0.
  for (int i : {0, 3, 99}) {
    const SystemPreset& p = app.m_presets[i];
    EXPECT_EQ(std::string(p.label), "Preset " + std::to_string(i + 1));
    EXPECT_EQ(std::string(p.spcProgram), std::to_string(i + 1));
    EXPECT_EQ(p.runMode, 0);
    EXPECT_EQ(p.keep[29], 1);
    EXPECT_EQ(p.fftTransfer, 65535);
    EXPECT_EQ(p.delayChannel, -1);
    EXPECT_EQ(p.pcChannel, 16);
    EXPECT_STREQ(p.spectrumWeight, "None");
    EXPECT_FLOAT_EQ(p.impulseOverlap, 0.5f);
    EXPECT_EQ(app.IsPresetDefault(i), 1);
  }
  app.SaveSettings();
  // A default preset gets no key of its own, yet the values kept for the whole table are still
  // written beside it.
  EXPECT_FALSE(test_registry::keyExists(configKey("P") + "\\Presets\\Preset0"));
  EXPECT_EQ(stored("P", "Presets", "NoPresetOnModify"), "0");
}

TEST_F(Presets, AChangedPresetIsWrittenWholeAndAResetOneIsRemoved) {
  app.SelectConfig("P");
  app.LoadSettings();
  // One differing field is enough for the whole record to be stored, so the untouched label and
  // program number are expected in the key as well.
  app.m_presets[3].shift0 = 2.5f;
  EXPECT_EQ(app.IsPresetDefault(3), 0);
  app.SaveSettings();
  EXPECT_EQ(stored("P", "Presets\\Preset3", "shift0"), "2.500000");
  EXPECT_EQ(stored("P", "Presets\\Preset3", "comment"), "Preset 4");
  EXPECT_EQ(stored("P", "Presets\\Preset3", "spcprogram"), "4");
  EXPECT_EQ(stored("P", "Presets\\Preset3", "ImpulseSRDontChange20020924"), "1");
  EXPECT_EQ(stored("P", "Presets\\Preset3", "ProgramMode20020924"), "0");

  app.SelectConfig("P");
  app.LoadSettings();
  EXPECT_FLOAT_EQ(app.m_presets[3].shift0, 2.5f);
  app.ResetPreset(3);
  EXPECT_EQ(app.IsPresetDefault(3), 1);
  EXPECT_STREQ(app.m_presets[3].label, "Preset 4");
  app.SaveSettings();
  // The save has to delete the old key; if it stayed, the next load would bring 2.5 back.
  EXPECT_FALSE(test_registry::keyExists(configKey("P") + "\\Presets\\Preset3"));
  app.SelectConfig("P");
  app.LoadSettings();
  EXPECT_FLOAT_EQ(app.m_presets[3].shift0, 0.0f);
}

TEST_F(Presets, OlderValuesGiveTheRunModeAndSendMode) {
  // Preset 5 has only the transfer flag and gives mode 1. Preset 6 has both flags, and impulse
  // wins with mode 2. In preset 8 the newer mode value 0 overrides the transfer flag.
  store("Old", "Presets\\Preset5", "transfer", "1");
  store("Old", "Presets\\Preset6", "impulse20011227", "1");
  store("Old", "Presets\\Preset6", "transfer", "1");
  store("Old", "Presets\\Preset7", "sendPc", "1");
  store("Old", "Presets\\Preset8", "transfer", "1");
  store("Old", "Presets\\Preset8", "ProgramMode20020924", "0");
  store("Old", "Presets\\Preset100", "fftRta", "4096");
  app.SelectConfig("Old");
  app.LoadSettings();
  EXPECT_EQ(app.m_presets[5].runMode, 1);
  EXPECT_EQ(app.m_presets[6].runMode, 2);
  EXPECT_EQ(app.m_presets[7].progSendMode, 1);
  EXPECT_EQ(app.m_presets[8].runMode, 0);
  // Record 100 is the defaults record: a preset differs from it, not from the table.
  EXPECT_EQ(app.IsPresetDefault(0), 0);
  app.ResetPreset(0);
  EXPECT_EQ(app.m_presets[0].fftRta, 4096);
  EXPECT_EQ(app.IsPresetDefault(0), 1);
  app.WritePreset(5);
  // Run mode 1 is written in its own value; the older ones are only read.
  EXPECT_EQ(stored("Old", "Presets\\Preset5", "ProgramMode20020924"), "1");
}

TEST_F(Presets, DelayPresets) {
  // Index 0 belongs to F6, so F7 is index 1 and F10 is index 4.
  store("D", "delay", "F7x", "75.5");
  store("D", "delay", "F7label", "Hall");
  app.SelectConfig("D");
  app.LoadSettings();
  EXPECT_FLOAT_EQ(app.m_delayPresets[1].m_time, 75.5f);
  EXPECT_STREQ(app.m_delayPresets[1].m_label, "Hall");
  EXPECT_FLOAT_EQ(app.m_delayPresets[2].m_time, 100.0f);
  EXPECT_STREQ(app.m_delayPresets[4].m_keyName, "F10");
  // The shown flag is set before the save only to prove that it does not survive a reload, unlike
  // the time and label.
  app.m_delayPresets[1].m_bShown = 1;
  app.m_delayPresets[4].m_label = "Balcony";
  app.SaveSettings();
  EXPECT_EQ(stored("D", "delay", "F10label"), "Balcony");
  EXPECT_EQ(stored("D", "delay", "F6x"), "10.000000");
  app.SelectConfig("D");
  app.LoadSettings();
  EXPECT_EQ(app.m_delayPresets[1].m_bShown, 0);
}

TEST_F(Presets, JumpStateIsWrittenOnAJumpAndReadAtEveryLoad) {
  HostPeers peers;
  // The peers must be set before the load, since the empty store leaves the equalizer names to
  // them.
  app.SetPeers(&peers);
  app.SelectConfig("J");
  app.LoadSettings();
  EXPECT_STREQ(app.m_jumpState.eqDev, "EQ 31");  // the host's current device is the default
  EXPECT_DOUBLE_EQ(app.m_jumpState.lockedX, 1.0);

  app.m_programMode = 2;
  app.m_xferPane[0] = 5;
  app.m_xferPane[1] = 6;
  // A pane value n raises flag n - 1 of its pane: 4 in the second spectrum pane is read back below
  // as lower[3].
  app.m_specPane[0] = 2;
  app.m_specPane[1] = 4;
  app.m_bRunning = 1;
  app.SaveJumpState();
  EXPECT_EQ(stored("J", "jumpState", "transfer"), "1");
  EXPECT_EQ(stored("J", "jumpState", "phase"), "1");
  EXPECT_EQ(stored("J", "jumpState", "1spectro20011227"), "1");
  EXPECT_EQ(stored("J", "jumpState", "1rta20011227"), "0");
  EXPECT_EQ(stored("J", "jumpState", "2Control20020913"), "1");
  EXPECT_EQ(stored("J", "jumpState", "capturing"), "1");
  EXPECT_EQ(stored("J", "jumpState", "eqChannel"), "Left");
  EXPECT_EQ(stored("J", "jumpState", "lockedx"), "1000.250000");

  // This second app has no peers, so "EQ 31" and 1000.25 can only come from the store.
  CKaApp next;
  next.SelectConfig("J");
  next.LoadSettings();
  EXPECT_EQ(next.m_jumpState.transfer, 1);
  EXPECT_EQ(next.m_jumpState.lower[3], 1);
  EXPECT_EQ(next.m_jumpState.locked, 1);
  EXPECT_EQ(next.m_jumpState.harmonic, 1);
  EXPECT_STREQ(next.m_jumpState.eqDev, "EQ 31");
  EXPECT_DOUBLE_EQ(next.m_jumpState.lockedX, 1000.25);
}

}  // namespace
