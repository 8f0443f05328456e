// CKaApp: system presets, their defaults record and the jump state.
#include "KaApp.h"

#include <tqlog.h>

#include <cstdio>
#include <cstring>

// Moves the system presets between m_presets and the configuration, and does the same for the jump
// state under the key "jumpState". One table, kFields, drives reading, writing and comparing, so a
// plain preset value needs only one entry there, while the run mode, send mode, keep flags, label
// and program are handled by hand in each method. The slot kPresetDefaults is the record that the
// other presets are compared with and reset from, so it has to be filled by ReadPreset before
// WritePreset or ResetPreset is called. LoadJumpState only fills m_jumpState, while SaveJumpState
// first gathers the live state into it and then stores it.
const char* const kPresetKeepNames[kKeepFlagCount] = {
    "ModeDontChange20020924",           "NoteidDontChange20020924",          "MagthDontChange20020924",
    "ShowtimewinDontChange20020924",    "SpectrumDisplayDontChange20020924", "SpectrumScaleDontChange20020924",
    "SpectrumAvgDontChange020020924",   "SpectrumAvgDontChange120020924",    "SpectrumShiftDontChange020020924",
    "SpectrumShiftDontChange120020924", "SpectrumWeightDontChange20020924",  "SpectrumFFTDontChange20020924",
    "SpectrumSRDontChange20020924",     "TransferDisplayDontChange20020924", "TransferCohthDontChange20020924",
    "TransferAvgDontChange20020924",    "TransferAvgTypeDontChange20020924", "TransferShiftDontChange20020924",
    "TransferWeightDontChange20020924", "TransferSmoothDontChange20020924",  "TransferSwapDontChange20020924",
    "TransferShowcohDontChange20020924", "TransferFFTDontChange20020924",    "TransferSRDontChange20020924",
    "ImpulseViewDontChange20020924",    "ImpulseAvgDontChange20020924",      "ImpulseOvrDontChange20020924",
    "ImpulseContinuousDontChange20020924", "ImpulseFFTDontChange20020924",   "ImpulseSRDontChange20020924",
};

namespace {

// The form decides which C++ type the table's untyped pointer is cast to: int, BOOL, LONG, float
// or CString, in this order.
enum class PresetForm { Int, Bool, Long, Real, Text };

// One stored value: its name in the preset's key, its place in SystemPreset and its default.
struct PresetField {
  const char* name;
  PresetForm form;
  // Gives the address of the member inside whichever preset is passed, so the same entry serves
  // for reading one preset and comparing two. Unlike a member pointer it can also reach an array
  // element such as progGain[1].
  void* (*member)(SystemPreset&);
  // The default of every form but Text. A double holds the integer defaults exactly, 65535 and
  // 44100 among them.
  double number;
  // The default of a Text field, null for the other forms. It must not be null for Text, since it
  // is assigned to a CString.
  const char* text;
};

// A lambda without captures, which is why it converts to the plain function pointer in
// PresetField.
#define P_REF(expr) [](SystemPreset& p) -> void* { return &p.expr; }
// The macro used must match the member's declared type. The pointer passes through void*, so the
// compiler cannot catch a P_INT entry that names a float.
#define P_INT(n, m, d) {n, PresetForm::Int, P_REF(m), d, nullptr}
#define P_BOOL(n, m, d) {n, PresetForm::Bool, P_REF(m), d, nullptr}
#define P_LONG(n, m, d) {n, PresetForm::Long, P_REF(m), d, nullptr}
#define P_REAL(n, m, d) {n, PresetForm::Real, P_REF(m), d, nullptr}
#define P_TEXT(n, m, d) {n, PresetForm::Text, P_REF(m), 0, d}

// The stored fields besides the run mode, the keep flags, the program send
// mode, the MIDI program and the label, which have rules of their own.
const PresetField kFields[] = {
    P_BOOL("warning", warning, 0),
    P_BOOL("Noteid20020924", noteId, 1),
    P_INT("Magth20020924", magThreshold, 0),
    P_BOOL("Showtimewin20020924", showTimeWindow, 0),
    P_BOOL("rta20011227", paneRta, 1),
    P_BOOL("spectrograph", paneSpectrograph, 0),
    P_BOOL("spl20011227", paneSplHistory, 0),
    P_INT("SpectrumScale20020924", spectrumScale, 5),
    P_INT("averageLevel0", averageLevel0, 1),
    P_INT("averageLevel1", averageLevel1, 1),
    P_REAL("shift0", shift0, 0),
    P_REAL("shift1", shift1, 0),
    P_TEXT("SpectrumWeight20020924", spectrumWeight, "None"),
    P_INT("fftRta", fftRta, 8192),
    P_LONG("srRta", srRta, 44100),
    P_BOOL("phase", phase, 0),
    P_REAL("TransferCohth20020924", transferCohThreshold, 0),
    P_INT("averageLevelT", averageLevelT, 16),
    P_INT("averageTypeT", averageTypeT, 1),
    P_REAL("shiftT", shiftT, 0),
    P_TEXT("TransferWeight20020924", transferWeight, "None"),
    P_INT("smoothingType", smoothingType, 2),
    P_BOOL("swapped", swapped, 0),
    P_BOOL("TransferShowcoh20020924", transferShowCoh, 0),
    P_INT("fftTransfer", fftTransfer, 65535),
    P_LONG("srTransfer", srTransfer, 44100),
    P_INT("ImpulseView20020924", impulseView, 3),
    P_INT("ImpulseAvg20020924", impulseAvg, 3),
    P_REAL("ImpulseOvr20020924", impulseOverlap, 0.5),
    P_BOOL("ImpulseContinuous20020924", impulseContinuous, 0),
    P_INT("fftImpulse", fftImpulse, 16384),
    P_LONG("srImpulse", srImpulse, 44100),
    P_BOOL("DelayDontChange20020924", delayKeep, 1),
    P_REAL("delayTime", delayTime, 0),
    P_INT("delayChannel", delayChannel, -1),
    P_BOOL("DelayLocate20020924", delayLocate, 0),
    P_BOOL("ExtDontChange20020924", extKeep, 1),
    P_TEXT("eqDev", eqDev, ""),
    P_TEXT("eqChannel", eqChannel, ""),
    P_BOOL("eqmode", eqMode, 0),
    P_BOOL("eqInverted", eqInverted, 0),
    P_TEXT("ProgDevice20020924", progDevice, ""),
    P_INT("pcChannel", pcChannel, 16),
    P_INT("ProgGain120020924", progGain[0], 0),
    P_INT("ProgGain220020924", progGain[1], 0),
    P_INT("ProgChannel120020924", progChannel[0], 0),
    P_INT("ProgChannel220020924", progChannel[1], 0),
    P_INT("ProgChanDev120020924", progChanDev[0], 0),
    P_INT("ProgChanDev220020924", progChanDev[1], 0),
    P_INT("ProgMiclin120020924", progMicLine[0], 0),
    P_INT("ProgMiclin220020924", progMicLine[1], 0),
    P_TEXT("ProgSecondName120020924", progSecondName[0], ""),
    P_TEXT("ProgSecondName220020924", progSecondName[1], ""),
    P_INT("ProgSecondIn120020924", progSecondIn[0], 0),
    P_INT("ProgSecondIn220020924", progSecondIn[1], 0),
    P_INT("ProgSecondOut120020924", progSecondOut[0], 0),
    P_INT("ProgSecondOut220020924", progSecondOut[1], 0),
};

// The key counts from 0 while the label and program count from 1: index 4 is stored under
// "Presets\Preset4" but is called "Preset 5".
CString presetKey(int index) {
  CString key;
  key.Format("Presets\\Preset%d", index);
  return key;
}

// With present false the preset has no key, so every value is its default.
void readField(CConfig& config, const char* key, SystemPreset& p, const PresetField& f, bool present) {
  void* m = f.member(p);
  // Nothing is read from the configuration on this path. The conversions of the default are the
  // same as below, so an absent key and an absent value give equal results.
  if (!present) {
    switch (f.form) {
      case PresetForm::Int: *static_cast<int*>(m) = static_cast<int>(f.number); break;
      case PresetForm::Bool: *static_cast<BOOL*>(m) = f.number != 0; break;
      case PresetForm::Long: *static_cast<LONG*>(m) = static_cast<LONG>(f.number); break;
      case PresetForm::Real: *static_cast<float*>(m) = static_cast<float>(f.number); break;
      case PresetForm::Text: *static_cast<CString*>(m) = f.text; break;
    }
    return;
  }
  switch (f.form) {
    case PresetForm::Int: *static_cast<int*>(m) = config.GetCfgInt(key, f.name, static_cast<int>(f.number)); break;
    case PresetForm::Bool: *static_cast<BOOL*>(m) = config.GetCfgBool(key, f.name, f.number != 0); break;
    case PresetForm::Long: *static_cast<LONG*>(m) = config.GetCfgLong(key, f.name, static_cast<LONG>(f.number)); break;
    case PresetForm::Real:
      *static_cast<float*>(m) = static_cast<float>(config.GetCfgFloat(key, f.name, static_cast<float>(f.number)));
      break;
    // Text goes through a fixed buffer, so at most 255 characters of a stored value reach the
    // preset.
    case PresetForm::Text: {
      char text[256];
      config.GetCfgStr(key, f.name, f.text, text, sizeof text);
      *static_cast<CString*>(m) = text;
      break;
    }
  }
}

// The counterpart of readField: each form must use the setter that belongs to the getter there.
// Values equal to their default are written too.
void writeField(CConfig& config, const char* key, SystemPreset& p, const PresetField& f) {
  void* m = f.member(p);
  switch (f.form) {
    case PresetForm::Int: config.SetCfgInt(key, f.name, *static_cast<int*>(m)); break;
    case PresetForm::Bool: config.SetCfgBool(key, f.name, *static_cast<BOOL*>(m)); break;
    case PresetForm::Long: config.SetCfgLong(key, f.name, *static_cast<LONG*>(m)); break;
    case PresetForm::Real: config.SetCfgFloat(key, f.name, *static_cast<float*>(m)); break;
    case PresetForm::Text: config.SetCfgStr(key, f.name, *static_cast<CString*>(m)); break;
  }
}

// Compares one field of two presets. Real values are compared exactly, which works because a
// default reaches both presets through the same cast to float. Neither preset is changed; the
// references are not const only because member takes none.
bool fieldEquals(SystemPreset& a, SystemPreset& b, const PresetField& f) {
  void* x = f.member(a);
  void* y = f.member(b);
  switch (f.form) {
    case PresetForm::Int: return *static_cast<int*>(x) == *static_cast<int*>(y);
    case PresetForm::Bool: return *static_cast<BOOL*>(x) == *static_cast<BOOL*>(y);
    case PresetForm::Long: return *static_cast<LONG*>(x) == *static_cast<LONG*>(y);
    case PresetForm::Real: return *static_cast<float*>(x) == *static_cast<float*>(y);
    case PresetForm::Text: return *static_cast<CString*>(x) == *static_cast<CString*>(y);
  }
  // Reached only if form holds none of the listed values.
  return false;
}

}  // namespace

// Fills one slot of m_presets, the defaults record included; an index outside 0 to kPresetDefaults
// is ignored. Values with rules of their own are set here, the rest through kFields. A new field
// of that special kind must be added to both paths, with and without a key, and to IsPresetDefault
// and WritePreset.
void CKaApp::ReadPreset(int index) {
  if (index < 0 || index > kPresetDefaults) return;
  SystemPreset& p = m_presets[index];
  const CString key = presetKey(index);
  char def[32];
  std::snprintf(def, sizeof def, "Preset %d", index + 1);

  // Most presets are never stored: skip the reads that could only give defaults.
  if (!m_config.KeyExists(key)) {
    std::snprintf(p.label, sizeof p.label, "%s", def);
    p.runMode = 0;
    // Every keep flag starts set, the same default as in the read further down.
    for (BOOL& keep : p.keep) keep = 1;
    for (const PresetField& f : kFields) readField(m_config, key, p, f, false);
    p.progSendMode = 0;
    p.spcProgram.Format("%d", index + 1);
    return;
  }

  m_config.GetCfgStr(key, "comment", def, p.label, 79);

  // Older configurations kept the run mode in two flags.
  int mode = m_config.GetCfgInt(key, "impulse20011227", 0) == 1 ? 2
             : m_config.GetCfgInt(key, "transfer", 0) == 1     ? 1
                                                                : 0;
  // The older flags only supply the default, so a stored "ProgramMode20020924" wins over them.
  // Without it, "impulse20011227" at 1 gives mode 2 even when "transfer" is 1 as well; "transfer"
  // alone gives 1, and neither gives 0.
  p.runMode = m_config.GetCfgInt(key, "ProgramMode20020924", mode);

  // The position in kPresetKeepNames is the index into keep, so reordering the names would attach
  // stored flags to other settings.
  for (int i = 0; i < kKeepFlagCount; ++i) p.keep[i] = m_config.GetCfgBool(key, kPresetKeepNames[i], 1);
  for (const PresetField& f : kFields) readField(m_config, key, p, f, true);

  // The send mode follows the same scheme: the older "sendPc" counts only while the newer value is
  // absent.
  int send = m_config.GetCfgInt(key, "sendPc", 0) == 1 ? 1 : 0;
  p.progSendMode = m_config.GetCfgInt(key, "ProgSendMode20020924", send);

  // The buffer is reused: the label's default was needed only until the "comment" read, and now it
  // holds the program's default, "5" for index 4.
  std::snprintf(def, sizeof def, "%d", index + 1);
  char text[256];
  m_config.GetCfgStr(key, "spcprogram", def, text, sizeof text);
  p.spcProgram = text;
}

// Tells whether a preset holds nothing worth storing. The label and the program depend on the
// index, so they are compared with the texts ReadPreset would make for it; everything else is
// compared with the defaults record. Changing just the label, even in letter case, makes the
// result 0.
int CKaApp::IsPresetDefault(int index) {
  if (index < 0 || index > kPresetDefaults) return 0;
  SystemPreset& p = m_presets[index];
  SystemPreset& d = m_presets[kPresetDefaults];
  char text[32];
  std::snprintf(text, sizeof text, "Preset %d", index + 1);
  if (std::strcmp(p.label, text) != 0) return 0;
  std::snprintf(text, sizeof text, "%d", index + 1);
  if (p.spcProgram != text) return 0;
  // These two and the keep flags are not in kFields and need their own comparison; left out, a
  // change to them alone would never be stored.
  if (p.runMode != d.runMode || p.progSendMode != d.progSendMode) return 0;
  for (int i = 0; i < kKeepFlagCount; ++i)
    if (p.keep[i] != d.keep[i]) return 0;
  for (const PresetField& f : kFields)
    if (!fieldEquals(p, d, f)) return 0;
  return 1;
}

// Stores a preset, or removes its key when it equals the defaults. ReadPreset treats an absent key
// as all defaults, so the configuration holds just the presets that were changed.
void CKaApp::WritePreset(int index) {
  if (index < 0 || index >= kPresetCount) return;
  const CString key = presetKey(index);
  if (IsPresetDefault(index)) {
    // A preset reset to the defaults must not come back from an older key.
    if (m_config.KeyExists(key)) {
      // RemoveSubKey takes the parent and the last part of the key separately. The number format
      // has to stay the same as in presetKey, or another key would be removed.
      CString name;
      name.Format("Preset%d", index);
      m_config.RemoveSubKey("Presets", name);
    }
    return;
  }
  SystemPreset& p = m_presets[index];
  // Only the newer names are written for the run mode and the send mode. Older flags still in the
  // key keep their values but no longer count, because ReadPreset prefers the newer ones.
  m_config.SetCfgInt(key, "ProgramMode20020924", p.runMode);
  for (int i = 0; i < kKeepFlagCount; ++i) m_config.SetCfgBool(key, kPresetKeepNames[i], p.keep[i]);
  for (const PresetField& f : kFields) writeField(m_config, key, p, f);
  m_config.SetCfgInt(key, "ProgSendMode20020924", p.progSendMode);
  m_config.SetCfgStr(key, "spcprogram", p.spcProgram);
  // The label is a fixed array and is handed over as a C string, so its end is forced first.
  p.label[sizeof p.label - 1] = '\0';
  m_config.SetCfgStr(key, "comment", p.label);
}

// Changes the preset in memory only. A WritePreset afterwards finds it equal to the defaults and
// removes its key.
void CKaApp::ResetPreset(int index) {
  if (index < 0 || index >= kPresetCount) return;
  SystemPreset& p = m_presets[index];
  // The whole record is copied, and with it the label and program of the defaults slot, so both
  // are made again for this index: index 2 gets "Preset 3" and "3".
  p = m_presets[kPresetDefaults];
  std::snprintf(p.label, sizeof p.label, "Preset %d", index + 1);
  p.spcProgram.Format("%d", index + 1);
}

namespace {
// Element i stands for pane type i + 1, as SaveJumpState sets the flags; the order must not
// change. The lower pane's names follow the same order.
const char* const kUpperPaneNames[4] = {"1rta20011227", "1spectro20011227", "1spl20011227", "1Control20020913"};
const char* const kLowerPaneNames[4] = {"2rta20011227", "2spectro20011227", "2spl20011227", "2Control20020913"};
}  // namespace

// Reads the stored state into m_jumpState and applies none of it to the running program. Absent
// flags become 0.
void CKaApp::LoadJumpState() {
  JumpState& j = m_jumpState;
  CString device, channel;
  // The current names serve as defaults for the two texts below. With the default peers both stay
  // empty.
  m_pPeers->GetCurrentDeviceNames(device, channel);
  const char* key = "jumpState";
  j.capturing = m_config.GetCfgBool(key, "capturing", 0);
  j.paused = m_config.GetCfgBool(key, "paused", 0);
  j.transfer = m_config.GetCfgBool(key, "transfer", 0);
  j.impulse = m_config.GetCfgBool(key, "impulse20011227", 0);
  // Each pane type has a flag of its own, and nothing here makes sure that just one of the four is
  // set.
  for (int i = 0; i < 4; ++i) j.upper[i] = m_config.GetCfgBool(key, kUpperPaneNames[i], 0);
  for (int i = 0; i < 4; ++i) j.lower[i] = m_config.GetCfgBool(key, kLowerPaneNames[i], 0);
  j.phase = m_config.GetCfgBool(key, "phase", 0);
  j.swapped = m_config.GetCfgBool(key, "swapped", 0);
  j.coherence = m_config.GetCfgBool(key, "coherence", 0);
  j.subtract = m_config.GetCfgBool(key, "subtract", 0);
  j.eqMode = m_config.GetCfgBool(key, "eqmode", 0);
  j.eqInverted = m_config.GetCfgBool(key, "eqInverted", 0);
  // Shared by both texts, so the first is copied into the state before the second read overwrites
  // it.
  char text[256];
  m_config.GetCfgStr(key, "eqDev", device, text, sizeof text);
  j.eqDev = text;
  m_config.GetCfgStr(key, "eqChannel", channel, text, sizeof text);
  j.eqChannel = text;
  j.locked = m_config.GetCfgBool(key, "locked", 0);
  j.lockedX = m_config.GetCfgFloat(key, "lockedx", 1);
  j.lockedNormalY = m_config.GetCfgFloat(key, "lockednormaly", 0);
  j.lockedTransferY = m_config.GetCfgFloat(key, "lockedtransfery", 0);
  j.harmonic = m_config.GetCfgBool(key, "harmonic", 0);
  j.delayFileLoaded = m_config.GetCfgBool(key, "delayFileLoaded", 0);
}

// Takes the live state into m_jumpState and writes it out under the names that LoadJumpState
// reads; a name changed in one must be changed in the other.
void CKaApp::SaveJumpState() {
  // SelectConfig gets a local copy, so its argument stays intact even if the call changes
  // m_configName.
  char name[sizeof m_configName];
  std::memcpy(name, m_configName, sizeof name);
  SelectConfig(name);

  JumpState& j = m_jumpState;
  j.transfer = IsTransferMode();
  j.impulse = m_bImpulse;
  for (int i = 0; i < 4; ++i) {
    // Pane type 2 in the upper pane sets upper[1] and clears the other three; an empty pane, type
    // 0, clears all four.
    j.upper[i] = m_specPane[0] == i + 1;
    j.lower[i] = m_specPane[1] == i + 1;
  }
  // Type 6 in either transfer pane counts as phase, whatever the current mode is.
  j.phase = m_xferPane[0] == 6 || m_xferPane[1] == 6;
  j.capturing = m_bRunning;
  j.paused = m_bPaused;
  // Both calls must come before the writes below. A peer that does not answer leaves its fields
  // alone, so what an earlier load or save put there is stored again.
  m_pPeers->GetCurrentDeviceNames(j.eqDev, j.eqChannel);
  m_pPeers->GetViewJumpState(j);

  const char* key = "jumpState";
  m_config.SetCfgBool(key, "capturing", j.capturing);
  m_config.SetCfgBool(key, "paused", j.paused);
  m_config.SetCfgBool(key, "transfer", j.transfer);
  m_config.SetCfgBool(key, "impulse20011227", j.impulse);
  for (int i = 0; i < 4; ++i) m_config.SetCfgBool(key, kUpperPaneNames[i], j.upper[i]);
  for (int i = 0; i < 4; ++i) m_config.SetCfgBool(key, kLowerPaneNames[i], j.lower[i]);
  m_config.SetCfgBool(key, "phase", j.phase);
  m_config.SetCfgBool(key, "swapped", j.swapped);
  m_config.SetCfgBool(key, "coherence", j.coherence);
  m_config.SetCfgBool(key, "subtract", j.subtract);
  m_config.SetCfgBool(key, "eqmode", j.eqMode);
  m_config.SetCfgBool(key, "eqInverted", j.eqInverted);
  m_config.SetCfgStr(key, "eqDev", j.eqDev);
  m_config.SetCfgStr(key, "eqChannel", j.eqChannel);
  m_config.SetCfgBool(key, "locked", j.locked);
  // The cursor values are stored as float, which keeps about seven significant digits.
  m_config.SetCfgFloat(key, "lockedx", static_cast<float>(j.lockedX));
  m_config.SetCfgFloat(key, "lockednormaly", static_cast<float>(j.lockedNormalY));
  m_config.SetCfgFloat(key, "lockedtransfery", static_cast<float>(j.lockedTransferY));
  m_config.SetCfgBool(key, "harmonic", j.harmonic);
  m_config.SetCfgBool(key, "delayFileLoaded", j.delayFileLoaded);
}
