// CKaApp: moving all configuration values between the registry and the members.
#include "KaApp.h"
#include "SettingsTable.h"

#include <path_field.h>
#include <tqlog.h>
#include <user_folder.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

bool isGeneratorType(const SettingDesc& d) {
  return std::strcmp(d.key, "generate") == 0 && std::strcmp(d.name, "type") == 0;
}

// The keys in the order in which SaveSettings writes them.
const char* const kSaveOrder[] = {
    "devices", "clock", "generate", "window", "optionsall", "control", "spl", "FileMode", "RT60", "lockedsave",
    "graph", "PowerComparator", "eq", "midipc", "phase", "Print", "inputs", "traces", "locate", "file", "delay",
    "project", "view", "xZoom", "xzooms", "meters", "coherence", "timeWindowing", "smoothing", "referenceAverage",
    "treferenceAverage", "Spectrograph", "SPLHistory", "Presets",
};

constexpr float kBuiltinDelays[5] = {10, 50, 100, 250, 500};

}  // namespace

void CKaApp::LoadSettings() {
  m_pPeers->DestroyModelessWindows();
  m_clockMode = 0;
  m_clockTarget = 0;

  const bool dummy = IsDummyConfig();
  if (!dummy) {
    for (const SettingDesc& d : SettingsTable())
      if (d.flags & kNotForDummy) LoadSetting(m_config, *this, d);
    m_pPeers->ResolveMidiDevices();
  }

  const char* key = nullptr;
  for (const SettingDesc& d : SettingsTable()) {
    if (d.flags & kNotForDummy) continue;
    if (key && std::strcmp(key, d.key) != 0) {
      EnforceSettingPairs(*this, key);
      AfterKeyLoaded(key);
    }
    key = d.key;
    LoadSetting(m_config, *this, d);
    if (isGeneratorType(d) && m_genType == 6) m_genType = 5;
  }
  if (key) {
    EnforceSettingPairs(*this, key);
    AfterKeyLoaded(key);
  }

  ResetRunState();
}

// The rules that run once all values of a key have been read.
void CKaApp::AfterKeyLoaded(const char* key) {
  if (!std::strcmp(key, "window")) {
    LoadColorSchemes();
  } else if (!std::strcmp(key, "inputs")) {
    m_samplerate0 = m_srRta;
    m_fftsize0 = m_fftRta;
  } else if (!std::strcmp(key, "traces")) {
    // An averaging kept aside by a timed measurement is restored once.
    if (m_nonLogAverage0) {
      m_average0rta = m_nonLogAverage0;
      m_nonLogAverage0 = 0;
    }
    if (m_nonLogAverage1) {
      m_average1rta = m_nonLogAverage1;
      m_nonLogAverage1 = 0;
    }
  } else if (!std::strcmp(key, "locate")) {
    // A user folder too long for the field leaves the locator without a file rather than with another one.
    if (!TakePath(nullptr, m_locatorOutFile, UserFile("LOCOUT.WAV").c_str())) m_locatorOutFile[0] = 0;
  } else if (!std::strcmp(key, "delay")) {
    LoadDelayPresets();
  } else if (!std::strcmp(key, "meters")) {
    for (int i = 0; i < 13; ++i) std::snprintf(m_meterText[i], sizeof m_meterText[i], "%d", m_meterLevel[i]);
    for (int& state : m_alarmState) state = 0;
  } else if (!std::strcmp(key, "Spectrograph")) {
    // The spectrograph's stored range leads; the RTA, then the control
    // display follow it, and the phase follows the transfer zoom.
    SyncFollowZooms(0, 1, 1, 0);
  } else if (!std::strcmp(key, "SPLHistory")) {
    for (int i = 0; i <= kPresetDefaults; ++i) ReadPreset(i);
    m_currentPreset = -1;
    m_bPresetModified = 0;
    m_bPresetInTitle = 1;
    m_bPresetButtonsSave = 0;
    m_presetButtonBase = 0;
  } else if (!std::strcmp(key, "Presets")) {
    LoadJumpState();
  }
}

void CKaApp::ResetRunState() {
  // The run state starts over in spectrum mode; left from transfer mode, the modes' active references change
  // places as when the user leaves it, so that the bar shows the spectrum one and the transfer one waits.
  if (m_programMode == kTransferMode) std::swap(m_refGroup, m_otherActiveRef);
  m_programMode = kSpectrumMode;
  m_bImpulse = 0;
  m_bImpulseChosen = 0;
  m_specPane[0] = kPaneRta;
  m_specPane[1] = kPaneNone;
  m_xferPane[0] = kPaneMagnitude;
  m_xferPane[1] = kPaneNone;
  m_pPeers->RtaDrawingStatus(kPaneRta, kPaneNone, 0);
  m_pPeers->RtaDrawingStatus(kPaneMagnitude, kPaneNone, 1);
  for (short i = 0; i < 10; ++i) m_mruSpec[i] = m_mruXfer[i] = i;
  m_bShowLiveTransfer = 1;
  m_bTimeWindowSelected = 0;
  CheckBandWindow();
}

void CKaApp::LoadDelayPresets() {
  for (int i = 0; i < 5; ++i) {
    CDelayPreset& p = m_delayPresets[i];
    char name[16];
    p.m_keyName.Format("F%d", i + 6);
    p.m_bShown = 0;
    std::snprintf(name, sizeof name, "F%dx", i + 6);
    // A stored time no preset can hold (edited by hand, or written by another
    // version) is taken as missing.
    const double stored = m_config.GetCfgFloat("delay", name, kBuiltinDelays[i]);
    p.m_time = CDelayPreset::InRange(stored) ? static_cast<float>(stored) : kBuiltinDelays[i];
    std::snprintf(name, sizeof name, "F%dlabel", i + 6);
    char label[256];
    m_config.GetCfgStr("delay", name, "", label, sizeof label);
    p.m_label = label;
  }
}

void CKaApp::SaveDelayPresets() {
  for (int i = 0; i < 5; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%dx", i + 6);
    m_config.SetCfgFloat("delay", name, m_delayPresets[i].m_time);
    std::snprintf(name, sizeof name, "F%dlabel", i + 6);
    m_config.SetCfgStr("delay", name, m_delayPresets[i].m_label);
  }
}

void CKaApp::SaveSavedDelays() {
  m_config.RemoveSubKey("", "SavedDelays");
  for (const SavedDelay& d : m_savedDelays) {
    CString key = "SavedDelays\\" + d.label;
    m_config.SetCfgFloat(key, "delay", d.delay);
  }
}

void CKaApp::SaveSettings() {
  char name[sizeof m_configName];
  std::memcpy(name, m_configName, sizeof name);
  SelectConfig(name);

  for (const char* key : kSaveOrder) {
    for (const SettingDesc& d : SettingsTable()) {
      if (std::strcmp(d.key, key) != 0) continue;
      if (isGeneratorType(d) && m_genType == 6)
        m_config.SetCfgInt("generate", "type", 5);
      else
        SaveSetting(m_config, *this, d);
    }
    if (!std::strcmp(key, "RT60")) {
      SaveColorSchemes();
    } else if (!std::strcmp(key, "lockedsave")) {
      SaveSavedDelays();
    } else if (!std::strcmp(key, "traces")) {
      m_config.SetCfgStr("weighting", "RTACurve", AppliedWeightingName(0));
      m_config.SetCfgStr("weighting", "TransferCurve", AppliedWeightingName(1));
    } else if (!std::strcmp(key, "delay")) {
      SaveDelayPresets();
    } else if (!std::strcmp(key, "Presets")) {
      for (int i = 0; i < kPresetCount; ++i) WritePreset(i);
    }
  }

  SelectConfig(nullptr);
  m_config.SetCfgStr("$cfg", "name", name);
}
