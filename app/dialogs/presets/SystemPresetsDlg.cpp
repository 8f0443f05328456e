/*
 * Edits the stored system presets one at a time. m_preset is a working copy of the entry m_index
 * in the application's table. An event handler normally calls ReadControls, which moves the
 * controls into the copy and stores it, then makes its own change to the copy and calls
 * UpdateControls, which corrects the copy and redraws from it. A change made after the read
 * reaches the table at the next store. While UpdateControls writes to the controls, m_updating
 * makes the control, number and spin handlers return at once. Combo positions and the m_shown
 * texts from one refresh are what the next read relies on.
 */
#include "SystemPresetsDlg.h"

#include "PresetFieldText.h"

#include <CSwitchHost.h>
#include <CSwitcherRoutingDlg.h>
#include <CTqeqHost.h>
#include <KaAppServices.h>
#include <analysis_sizes.h>
#include <weighting_curve.h>
#include <plugins/switcher.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <win32/user.h>
#include <win32/window_text.h>

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Non-zero while UpdateControls runs. It is counted beside m_updating but has external linkage,
// and UpdateControls returns at once when it is already set, so a refresh cannot nest inside
// another.
int g_presetControlsUpdating = 0;

namespace {

using namespace preset_text;

// Controls.
enum : int {
  // The numeric order matters: the message map sends whole ranges, up to kNoPresetOnModify, to
  // OnControl and OnSpin. kNumber lies below the click range, and the load, copy and clear buttons
  // lie far outside it, so they need entries of their own.
  kNumber = 2101, kNumberSpin = 2102, kWarning = 2103, kLabel = 2104,
  kModeNoChange = 2105, kModeSpectrum = 2106, kModeTransfer = 2107, kModeImpulse = 2108,
  kFft = 2110, kSr = 2112, kTimeConstant = 2116,
  kDisplayNc = 2120, kRta = 2121, kSpectrograph = 2122, kSplHistory = 2123, kChannel0 = 2124, kChannel1 = 2125,
  kScale = 2127, kScaleSpin = 2128, kAvg = 2130, kAvgSpin = 2131, kWeight = 2133, kWeightSpin = 2134,
  kShift = 2136, kShiftSpin = 2137, kShiftNc = 2138, kMagTh = 2140, kMagThSpin = 2141, kMagThNc = 2142,
  kNoteId = 2143, kNoteIdNc = 2144,
  kPhaseNc = 2150, kPhase = 2151, kAvgT = 2153, kAvgTSpin = 2154, kAvgType = 2156, kAvgTypeSpin = 2157,
  kWeightT = 2159, kWeightTSpin = 2160, kSmooth = 2162, kSmoothSpin = 2163, kShiftT = 2165, kShiftTSpin = 2166,
  kShiftTNc = 2167, kMagThT = 2169, kMagThTSpin = 2170, kMagThTNc = 2171, kCoh = 2173, kCohSpin = 2174, kCohNc = 2175,
  kNoteIdT = 2176, kNoteIdTNc = 2177, kSwap = 2178, kSwapNc = 2179, kShowCoh = 2180, kShowCohNc = 2181,
  kTimeWinT = 2182, kTimeWinTNc = 2183,
  kView = 2191, kViewSpin = 2192, kImpAvg = 2194, kImpAvgSpin = 2195, kImpAvgNc = 2196, kOvr = 2198,
  kOvrSpin = 2199, kOvrNc = 2200, kContinuous = 2201, kContinuousNc = 2202, kTimeWinI = 2203, kTimeWinINc = 2204,
  kNotApplicable = 2205,
  kDelayNc = 2210, kDelayTime = 2212, kDelaySpin = 2213, kApplyTo = 2215, kAutoLocate = 2216,
  kDevice = 2220, kDeviceChannel = 2222, kEqMode = 2223, kEqInverted = 2224,
  kSwitcher = 2232, kGang = 2233, kSwitcherConfig = 2234,
  kMidiChannelLabel = 2235, kMidiChannel = 2236, kMidiProgramLabel = 2237, kMidiProgram = 2238,
  kRowFirst = 2239,  // per output (+8 for the second): label, input label, input, input spin, gain label, gain, gain spin, mic/line
  kNoPresetOnModify = 2255,
  kLoadThis = 1481, kCopyCurrent = 1482, kClear = 1483,
};
// Ids of an output row are eight apart. RowId(1, 6) is 2239 + 8 + 6 = 2253, the gain spin of the
// second output. The last one, RowId(1, 7) = 2254, ends just below kNoPresetOnModify, so a ninth
// control per row would collide with it.
int RowId(int out, int k) { return kRowFirst + out * 8 + k; }

// The controls of each run mode's rows.
const int kSpectrumControls[] = {kDisplayNc, kRta, kSpectrograph, kSplHistory, kChannel0, kChannel1, 2126, kScale,
                                 kScaleSpin, 2129, kAvg, kAvgSpin, 2132, kWeight, kWeightSpin, 2135, kShift,
                                 kShiftSpin, kShiftNc, 2139, kMagTh, kMagThSpin, kMagThNc, 2145, kNoteId, kNoteIdNc};
// Bare numbers are controls without a constant; they are listed because ShowControls must hide and
// disable them with the rest of the rows.
const int kTransferControls[] = {kPhaseNc, kPhase, 2152, kAvgT, kAvgTSpin, 2155, kAvgType, kAvgTypeSpin, 2158,
                                 kWeightT, kWeightTSpin, 2161, kSmooth, kSmoothSpin, 2164, kShiftT, kShiftTSpin,
                                 kShiftTNc, 2168, kMagThT, kMagThTSpin, kMagThTNc, 2172, kCoh, kCohSpin, kCohNc,
                                 kNoteIdT, kNoteIdTNc, kSwap, kSwapNc, kShowCoh, kShowCohNc, kTimeWinT, kTimeWinTNc};
const int kImpulseControls[] = {kNotApplicable, 2190, kView, kViewSpin, 2193, kImpAvg, kImpAvgSpin, kImpAvgNc, 2197,
                                kOvr, kOvrSpin, kOvrNc, kContinuous, kContinuousNc, kTimeWinI, kTimeWinINc};

// The rates that can go together with the FFT choice "FPPO". Both combo fillers and the
// consistency step in UpdateControls use this one test, so the lists and the stored values follow
// the same rule.
bool IsFppoRate(LONG rate) { return rate == 44100 || rate == 48000 || rate == 96000; }

// The format must take exactly one double, since the value is passed on as a variable argument;
// integer fields are converted by the parameter type.
CString Number(const char* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

// Choices of a weighting spinner: index 0 "None", 1.. the loaded curves.
std::vector<CString> WeightingNames(KaAppServices& app) {
  // Position 0 is "None" and the curves follow in list order, so StepWeighting can use positions
  // in this vector as the values it steps through.
  std::vector<CString> names{"None"};
  for (WeightingCurve* c = app.m_pWeightingList; c; c = c->next) {
    std::string name;
    c->GetName(name);
    names.emplace_back(name.c_str());
  }
  return names;
}

// The weighting spinner: down steps "<No Change>", "None", the curves in
// order, then "<No Change>"; up the same backwards. A name that matches no
// curve steps to "None" up and to "<No Change>" down.
void StepWeighting(KaAppServices& app, CString& name, BOOL& keep, bool up) {
  const std::vector<CString> names = WeightingNames(app);
  // Stays -1 when no name matches. The comparison ignores case, and the loop runs on after a
  // match, so the last of several equal names counts.
  int at = -1;
  for (size_t i = 0; i < names.size(); ++i)
    if (!strcasecmp(names[i], name)) at = static_cast<int>(i);
  // A stored name without a matching curve has no position to step from, so it is settled here.
  // With keep set the position does not matter, and the normal path below handles it.
  if (!keep && at < 0) {
    if (up) name = "None";
    else keep = 1;
    return;
  }
  std::vector<int> choices(names.size());
  for (size_t i = 0; i < names.size(); ++i) choices[i] = static_cast<int>(i);
  // The direction is inverted because the down arrow walks forward through this list, while
  // StepSpin passes its up flag straight through for the other choice lists.
  const Stepped next = StepChoices(choices, {at, keep != 0}, !up);
  keep = next.keep;
  // On "<No Change>" the name is left alone; only the flag hides it.
  if (!next.keep) name = names[static_cast<size_t>(next.value)];
}

const char* MainEntryName(const ExternalDevice& d) { return d.GetName(); }

}  // namespace

// The buttons inside the range of the control handler come first: the first
// entry that matches a click takes it.
BEGIN_MESSAGE_MAP(CSystemPresetsDlg, CDialog)
  ON_BN_CLICKED(kGang, OnGang)
  ON_BN_CLICKED(kSwitcherConfig, OnSwitcherConfig)
  ON_EN_CHANGE(kNumber, OnNumberChange)
  ON_CONTROL_RANGE(BN_CLICKED, kWarning, kNoPresetOnModify, OnControl)
  ON_CONTROL_RANGE(CBN_SELCHANGE, kFft, kNoPresetOnModify, OnControl)
  ON_CONTROL_RANGE(EN_KILLFOCUS, kLabel, kNoPresetOnModify, OnControl)
  ON_NOTIFY_RANGE(UDN_DELTAPOS, kNumberSpin, kNoPresetOnModify, OnSpin)
  ON_BN_CLICKED(kCopyCurrent, OnCopyCurrent)
  ON_BN_CLICKED(kLoadThis, OnLoadThis)
  ON_BN_CLICKED(kClear, OnClear)
END_MESSAGE_MAP()

CSystemPresetsDlg::CSystemPresetsDlg(KaAppServices& app, CWnd* parent) : WithSettledChoices(IDD, parent), m_app(app) {}

// Returns at most 255 characters; longer text is cut to fit the buffer.
CString CSystemPresetsDlg::Text(int id) const {
  char text[256] = "";
  ::GetDlgItemTextA(m_hWnd, id, text, sizeof text);
  return CString(text);
}
void CSystemPresetsDlg::SetText(int id, const char* text) {
  // Writes only on a difference. Setting the text of an edit control moves its caret to the start,
  // which would disturb somebody typing in the number field, where each change leads to a refresh.
  if (Text(id) != text) ::SetDlgItemTextA(m_hWnd, id, text);
}
void CSystemPresetsDlg::SetCheck(int id, BOOL on) { ::CheckDlgButton(m_hWnd, id, on ? BST_CHECKED : BST_UNCHECKED); }
// The comparison gives exactly 0 or 1, which ReadControls depends on when it adds up the pane
// boxes.
BOOL CSystemPresetsDlg::Checked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }
void CSystemPresetsDlg::Show(int id, bool show) {
  // An id without a control in the dialog is passed over.
  if (HWND item = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}
void CSystemPresetsDlg::Enable(int id, bool enable) {
  if (HWND item = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(item, enable);
}

// Returns a reference, so that ReadControls can assign through it. The field follows runMode, and
// FftKeep picks the flag by the same test; the two have to stay in step. Run modes other than 1
// and 2 fall to the spectrum field.
int& CSystemPresetsDlg::Fft() {
  return m_preset.runMode == 1 ? m_preset.fftTransfer : m_preset.runMode == 2 ? m_preset.fftImpulse : m_preset.fftRta;
}
// Works like Fft, for the sample rate, with SrKeep as its partner.
LONG& CSystemPresetsDlg::Sr() {
  return m_preset.runMode == 1 ? m_preset.srTransfer : m_preset.runMode == 2 ? m_preset.srImpulse : m_preset.srRta;
}
int CSystemPresetsDlg::FftKeep() const {
  return m_preset.runMode == 1 ? kKeepTransferFft : m_preset.runMode == 2 ? kKeepImpulseFft : kKeepSpectrumFft;
}
int CSystemPresetsDlg::SrKeep() const {
  return m_preset.runMode == 1 ? kKeepTransferSr : m_preset.runMode == 2 ? kKeepImpulseSr : kKeepSpectrumSr;
}

BOOL CSystemPresetsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  // A current preset outside the table opens the dialog on the first entry.
  m_index = m_app.m_currentPreset >= 0 && m_app.m_currentPreset < kPresetCount ? m_app.m_currentPreset : 0;
  m_preset = m_app.Presets()[m_index];
  m_channel = 0;
  // Remembered so that the first ReadControls does not take the stored switcher for a newly chosen
  // one and reset both outputs.
  m_mainSwitcher = m_preset.progDevice;
  SetText(kChannel0, m_app.m_tr0Label);
  SetText(kChannel1, m_app.m_tr1Label);
  ::SendDlgItemMessageA(m_hWnd, kLabel, EM_LIMITTEXT, 79, 0);
  UpdateControls();
  return TRUE;
}

// Replaces the working copy without storing it, so callers store first if the edits are to
// survive. The index is clamped, which is what stops the number spinner at both ends of the table.
void CSystemPresetsDlg::LoadShown(int index) {
  m_index = std::clamp(index, 0, kPresetCount - 1);
  m_preset = m_app.Presets()[m_index];
  // Has to follow the new preset. Otherwise ReadControls would see a different main switcher and
  // overwrite the inputs and gains of the preset just loaded.
  m_mainSwitcher = m_preset.progDevice;
}

void CSystemPresetsDlg::FillFftCombo() {
  HWND combo = ::GetDlgItem(m_hWnd, kFft);
  ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoChange));
  // Sizes double from 128, which gives 9 entries up to 32768 and 13 up to 524288 in impulse mode.
  const unsigned long last = m_preset.runMode == 2 ? 512UL * 1024 : 32768UL;
  for (unsigned long size = 128; size <= last; size *= 2) {
    CString text;
    text = analysis_params::SizeKText(size);
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(text)));
  }
  // "FPPO" is offered in transfer mode only, and there only with a definite rate that allows it.
  // With the rate on "<No Change>" the rate at load time would be unknown.
  if (m_preset.runMode == 1 && !m_preset.keep[kKeepTransferSr] && IsFppoRate(m_preset.srTransfer))
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("FPPO"));
  // Item 0 is "<No Change>". It is also the fallback when the stored size is not in the list, and
  // the next ReadControls then turns that selection into the keep flag.
  LRESULT selected = 0;
  if (!m_preset.keep[FftKeep()]) {
    CString text;
    // 0xFFFF is the stored marker for "FPPO", not a size, so it must not go through the size
    // formatter.
    if (Fft() == 0xFFFF) text = "FPPO";
    else text = analysis_params::SizeKText(static_cast<unsigned long>(Fft()));
    selected = ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(text)));
    if (selected < 0) selected = 0;
  }
  ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void CSystemPresetsDlg::FillSrCombo() {
  HWND combo = ::GetDlgItem(m_hWnd, kSr);
  ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoChange));
  // The mirror of the rule in FillFftCombo: while the transfer FFT is "FPPO" or left unchanged,
  // only rates that suit "FPPO" are offered.
  const bool fppoOnly =
      m_preset.runMode == 1 && (m_preset.keep[kKeepTransferFft] || m_preset.fftTransfer == 0xFFFF);
  // The eleventh table entry is left out when the application reports it as a duplicate, so that
  // the same rate is not listed twice.
  const int entries = m_app.IsOtherSrDuplicate() ? 10 : 11;
  for (int i = 0; i < entries; ++i) {
    const RateEntry& e = m_app.m_srTable[i];
    if (!e.supported || (fppoOnly && !IsFppoRate(e.rate))) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(e.rate));
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  LRESULT selected = 0;
  if (!m_preset.keep[SrKeep()]) {
    char text[16];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(Sr()));
    selected = ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    // A rate that was filtered out above cannot be found, so "<No Change>" is selected instead.
    if (selected < 0) selected = 0;
  }
  ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void CSystemPresetsDlg::FillDeviceCombos() {
  HWND devices = ::GetDlgItem(m_hWnd, kDevice);
  HWND channels = ::GetDlgItem(m_hWnd, kDeviceChannel);
  ::SendMessageA(devices, CB_RESETCONTENT, 0, 0);
  ::SendMessageA(channels, CB_RESETCONTENT, 0, 0);
  ::SendMessageA(devices, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoChange));
  const ExternalDevice* chosen = nullptr;
  int chosenItem = 0;
  if (m_app.EqHost()) {
    // Counts combo positions, starting after "<No Change>". This agrees with the list only while
    // the combo keeps its items in the order they were added.
    int item = 1;
    for (const ExternalDevice& d : m_app.EqHost()->m_devices) {
      ::SendMessageA(devices, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(MainEntryName(d)));
      // Compares the full name including case, and the first match wins.
      if (!m_preset.extKeep && !chosen && m_preset.eqDev == MainEntryName(d)) {
        chosen = &d;
        chosenItem = item;
      }
      ++item;
    }
  }
  if (!chosen) m_preset.extKeep = 1;  // a device that no longer exists: no change
  ::SendMessageA(devices, CB_SETCURSEL, static_cast<WPARAM>(chosenItem), 0);
  // Without a device the channel combo stays empty, and ShowControls disables it because extKeep
  // is set.
  if (!chosen) return;
  LRESULT selected = -1;
  for (int i = 0; i < chosen->count; ++i) {
    const MinorDevice& e = chosen->entries[i];
    if (!(e.flags & kMinorDeviceActive)) continue;
    // The position returned by the combo is used rather than i, because inactive entries are
    // skipped. With entries 0 and 2 active, entry 2 becomes item 1. If the stored channel is not
    // among them, the first active one is selected.
    const LRESULT item = ::SendMessageA(channels, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.name));
    if (m_preset.eqChannel == e.name) selected = item;
  }
  ::SendMessageA(channels, CB_SETCURSEL, static_cast<WPARAM>(selected < 0 ? 0 : selected), 0);
}

void CSystemPresetsDlg::FillSwitcherCombo() {
  HWND combo = ::GetDlgItem(m_hWnd, kSwitcher);
  ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoChange));
  ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("<MIDI Program>"));
  // Items 0 and 1 are fixed and their positions equal the send modes 0 and 1. ReadControls relies
  // on this; the positions above 1 are switchers and stand for send mode 2.
  LRESULT selected = m_preset.progSendMode == 1 ? 1 : 0;
  bool found = false;
  if (m_app.Switchers())
    for (const SwitcherDevice& s : m_app.Switchers()->m_switchers) {
      const LRESULT item = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.name));
      if (m_preset.progSendMode == 2 && !found && !strcasecmp(s.name, m_preset.progDevice)) {
        selected = item;
        found = true;
      }
    }
  if (m_preset.progSendMode == 2 && !found) {
    // May change the send mode, so UpdateControls must call this before ShowOutputRows and
    // ShowControls, which both depend on it.
    m_preset.progSendMode = 0;  // the switcher no longer exists
    m_preset.progDevice.Empty();
    selected = 0;
  }
  ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Finds the switcher that an output is taken from: 1 and 2 select a second switcher, anything else
// the main one. A non-null result has a type with a loaded switcher object, so callers use
// s->type->switcher without testing again.
SwitcherDevice* CSystemPresetsDlg::CarrierOf(int out) {
  if (!m_app.Switchers()) return nullptr;
  const int carrier = m_preset.progChanDev[out];
  const CString& name = carrier == 1 || carrier == 2 ? m_preset.progSecondName[carrier - 1] : m_preset.progDevice;
  if (name.IsEmpty()) return nullptr;
  SwitcherDevice* s = m_app.Switchers()->FindSwitcher(name);
  return s && s->type && s->type->switcher ? s : nullptr;
}

void CSystemPresetsDlg::ShowOutputRows() {
  // The rows are hidden for a MIDI program. For "<No Change>" they stay visible but disabled, and
  // only send mode 2 enables them.
  const bool rows = m_preset.progSendMode != 1;
  for (int out = 0; out < 2; ++out) {
    SwitcherDevice* s = CarrierOf(out);
    ISwitcher* sw = s ? s->type->switcher.get() : nullptr;
    const int input = m_preset.progChannel[out];
    // Both counts stay 0 when there is no switcher or a call fails, and that hides the gain and
    // the mic/line controls further down.
    LONG gains = 0, choices = 0;
    char name[256] = "";
    LONG available = 0;
    if (sw) {
      if (sw->GetPresetListCount(input, &gains) < 0) gains = 0;
      if (sw->GetPresetListCount2(input, &choices) < 0) choices = 0;
      if (sw->GetInputName(input, name, sizeof name, &available) < 0) name[0] = '\0';
      // The name was filled in by the plug-in, so the end of the buffer is terminated here
      // whatever it wrote.
      name[sizeof name - 1] = '\0';
    }
    const int carrier = m_preset.progChanDev[out];
    CString inputText = name;
    // An input on a second switcher is marked: "Mic 1" on carrier 1 becomes "(A) Mic 1", on
    // carrier 2 "(B) Mic 1".
    if (carrier == 1 || carrier == 2) inputText.Format("(%c) %s", carrier == 1 ? 'A' : 'B', name);
    SetText(RowId(out, 2), inputText);
    CString gainText;
    if (sw && gains > 0) {
      // This is the upper limit for the gain spinner, since StepSpin stops it only at 0. With 4
      // gains, stepping up from 3 gives 4, which is brought back to 3 here before the text is
      // fetched.
      m_preset.progGain[out] = std::clamp(m_preset.progGain[out], 0, static_cast<int>(gains) - 1);
      char gain[256] = "";
      if (sw->GetPresetListItem(input, m_preset.progGain[out], gain, sizeof gain) >= 0) gainText = gain;
    }
    SetText(RowId(out, 5), gainText);
    HWND combo = ::GetDlgItem(m_hWnd, RowId(out, 7));
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (LONG c = 0; sw && c < choices; ++c) {
      char choice[256] = "";
      // A failed item is still added, as an empty line, because the combo position is stored as
      // the mic/line index and must not shift.
      if (sw->GetPresetListItem2(input, c, choice, sizeof choice) < 0) choice[0] = '\0';
      choice[sizeof choice - 1] = '\0';
      ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
    }
    if (choices > 0) m_preset.progMicLine[out] = std::clamp(m_preset.progMicLine[out], 0, static_cast<int>(choices) - 1);
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(choices > 0 ? m_preset.progMicLine[out] : -1), 0);
    for (int k = 0; k < 5; ++k) Show(RowId(out, k), rows);
    // Overrides the loop above for the gain label, which is row control 4: it is of no use without
    // a gain list.
    Show(RowId(out, 4), rows && gains > 0);
    Show(RowId(out, 5), rows && gains > 0);
    Show(RowId(out, 6), rows && gains > 0);
    Show(RowId(out, 7), rows && choices > 0);
    // Runs over all eight controls, hidden ones included, so a control that reappears later
    // already has the right state.
    for (int k = 0; k < 8; ++k) Enable(RowId(out, k), m_preset.progSendMode == 2);
  }
}

void CSystemPresetsDlg::UpdateControls() {
  if (g_presetControlsUpdating) return;
  ++g_presetControlsUpdating;
  // Filling edits and combos and changing boxes can send notifications back to this dialog. The
  // handlers test this counter, as they would otherwise read half-filled controls into the preset.
  ++m_updating;
  SystemPreset& p = m_preset;
  auto& keep = p.keep;
  // Consistency before display.
  auto usable = [this](LONG rate) { return m_app.IsSrUsable(rate) != 0; };
  // A rate that the application cannot use now becomes "<No Change>", while its value stays in the
  // preset. This comes before the two transfer rules, since they look at the flag set here.
  if (!usable(p.srRta)) keep[kKeepSpectrumSr] = 1;
  if (!usable(p.srTransfer)) keep[kKeepTransferSr] = 1;
  if (!usable(p.srImpulse)) keep[kKeepImpulseSr] = 1;
  // "FPPO" cannot stand beside an open rate. For example, "FPPO" with an unusable 96000 first gets
  // the rate flag above and then the FFT flag here.
  if (keep[kKeepTransferSr] && p.fftTransfer == 0xFFFF) keep[kKeepTransferFft] = 1;
  // The reverse case: an FFT left unchanged might be "FPPO" at load time, so a rate outside the
  // three is given up too. With the FFT kept, 48000 stays and 32000 becomes "<No Change>".
  if (keep[kKeepTransferFft] && !IsFppoRate(p.srTransfer)) keep[kKeepTransferSr] = 1;
  // Impulse mode does not set a delay, so its box is ticked again on each refresh and the delay
  // controls stay disabled.
  if (p.runMode == 2) p.delayKeep = 1;

  char number[16];
  // Shown counting from 1, stored counting from 0.
  std::snprintf(number, sizeof number, "%d", m_index + 1);
  SetText(kNumber, number);
  SetCheck(kWarning, p.warning);
  SetText(kLabel, p.label);
  SetCheck(kModeNoChange, keep[kKeepMode]);
  SetCheck(kModeSpectrum, !keep[kKeepMode] && p.runMode == 0);
  SetCheck(kModeTransfer, !keep[kKeepMode] && p.runMode == 1);
  SetCheck(kModeImpulse, !keep[kKeepMode] && p.runMode == 2);

  // Spectrum.
  SetCheck(kDisplayNc, keep[kKeepSpectrumDisplay]);
  SetCheck(kRta, p.paneRta);
  SetCheck(kSpectrograph, p.paneSpectrograph);
  SetCheck(kSplHistory, p.paneSplHistory);
  SetCheck(kChannel0, m_channel == 0);
  SetCheck(kChannel1, m_channel == 1);
  SetText(kScale, keep[kKeepSpectrumScale] ? CString(kNoChange) : ScaleText(p.spectrumScale));
  // The average and the shift are held per channel, and one set of controls shows the channel
  // picked by m_channel.
  const int avg = m_channel ? p.averageLevel1 : p.averageLevel0;
  SetText(kAvg, keep[m_channel ? kKeepSpectrumAvg1 : kKeepSpectrumAvg0] ? CString(kNoChange) : AverageText(avg));
  SetText(kWeight, keep[kKeepSpectrumWeight] ? CString(kNoChange) : p.spectrumWeight);
  // The text is remembered so that ReadControls can tell an edit from an untouched field. A shift
  // of 0.04 is shown as "+0.0"; without the comparison the next read would turn it into 0.
  m_shownShift = Number("%+.1f", m_channel ? p.shift1 : p.shift0);
  SetText(kShift, m_shownShift);
  SetCheck(kShiftNc, keep[m_channel ? kKeepSpectrumShift1 : kKeepSpectrumShift0]);
  m_shownMagTh = MagThresholdText(p.magThreshold);
  SetText(kMagTh, m_shownMagTh);
  SetCheck(kMagThNc, keep[kKeepMagTh]);
  SetCheck(kNoteId, p.noteId);
  SetCheck(kNoteIdNc, keep[kKeepNoteId]);

  // Transfer.
  SetCheck(kPhaseNc, keep[kKeepTransferDisplay]);
  SetCheck(kPhase, p.phase);
  SetText(kAvgT, keep[kKeepTransferAvg] ? CString(kNoChange) : AverageText(p.averageLevelT));
  SetText(kAvgType, keep[kKeepTransferAvgType] ? CString(kNoChange) : AverageTypeText(p.averageTypeT));
  SetText(kWeightT, keep[kKeepTransferWeight] ? CString(kNoChange) : p.transferWeight);
  SetText(kSmooth, keep[kKeepTransferSmooth] ? CString(kNoChange) : SmoothingText(p.smoothingType));
  m_shownShiftT = Number("%+.1f", p.shiftT);
  SetText(kShiftT, m_shownShiftT);
  SetCheck(kShiftTNc, keep[kKeepTransferShift]);
  // The spectrum and transfer rows show the same threshold in two fields. Each has its own
  // remembered text, because ReadControls looks only at the field of the current run mode.
  m_shownMagThT = m_shownMagTh;
  SetText(kMagThT, m_shownMagThT);
  SetCheck(kMagThTNc, keep[kKeepMagTh]);
  m_shownCoh = CoherenceText(p.transferCohThreshold);
  SetText(kCoh, m_shownCoh);
  SetCheck(kCohNc, keep[kKeepTransferCohTh]);
  SetCheck(kNoteIdT, p.noteId);
  SetCheck(kNoteIdTNc, keep[kKeepNoteId]);
  SetCheck(kSwap, p.swapped);
  SetCheck(kSwapNc, keep[kKeepTransferSwap]);
  SetCheck(kShowCoh, p.transferShowCoh);
  SetCheck(kShowCohNc, keep[kKeepTransferShowCoh]);
  SetCheck(kTimeWinT, p.showTimeWindow);
  SetCheck(kTimeWinTNc, keep[kKeepShowTimeWin]);

  // Impulse.
  SetText(kView, keep[kKeepImpulseView] ? CString(kNoChange) : ImpulseViewText(p.impulseView));
  SetText(kImpAvg, Number("%.0f", p.impulseAvg));
  SetCheck(kImpAvgNc, keep[kKeepImpulseAvg]);
  m_shownOvr = OverlapText(p.impulseOverlap);
  SetText(kOvr, m_shownOvr);
  SetCheck(kOvrNc, keep[kKeepImpulseOvr]);
  SetCheck(kContinuous, p.impulseContinuous);
  SetCheck(kContinuousNc, keep[kKeepImpulseContinuous]);
  SetCheck(kTimeWinI, p.showTimeWindow);
  SetCheck(kTimeWinINc, keep[kKeepShowTimeWin]);
  char constant[32] = "";
  // Avoids a division by zero, leaving the field empty. Otherwise size / rate * 1000 is cut to
  // whole milliseconds: 65536 at 48000 gives 1365.33 and shows "1365 ms".
  if (p.srImpulse > 0)
    std::snprintf(constant, sizeof constant, "%ld ms", static_cast<long>(static_cast<double>(p.fftImpulse) / p.srImpulse * 1000.0));
  SetText(kTimeConstant, constant);

  // Filled after the consistency rules above, because the lists offered depend on the keep flags
  // those rules set.
  FillFftCombo();
  FillSrCombo();

  // Delay.
  SetCheck(kDelayNc, p.delayKeep);
  SetCheck(kAutoLocate, p.delayLocate);
  m_shownDelay = Number("%0.2f", p.delayTime);
  SetText(kDelayTime, m_shownDelay);
  // The labels are added in reverse, channel 1 as item 1 and channel 0 as item 2. The selection
  // below and the reading in ReadControls both depend on that order.
  HWND apply = ::GetDlgItem(m_hWnd, kApplyTo);
  ::SendMessageA(apply, CB_RESETCONTENT, 0, 0);
  ::SendMessageA(apply, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoChange));
  ::SendMessageA(apply, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_app.m_tr1Label));
  ::SendMessageA(apply, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_app.m_tr0Label));
  ::SendMessageA(apply, CB_SETCURSEL, p.delayChannel == 1 ? 1 : p.delayChannel == 0 ? 2 : 0, 0);

  // External device and program change.
  FillDeviceCombos();
  SetCheck(kEqMode, p.eqMode);
  SetCheck(kEqInverted, p.eqInverted);
  FillSwitcherCombo();
  char channel[16];
  std::snprintf(channel, sizeof channel, "%d", p.pcChannel);
  SetText(kMidiChannel, channel);
  SetText(kMidiProgram, p.spcProgram);
  SetCheck(kNoPresetOnModify, m_app.m_bNoPresetOnModify);
  // Follows FillSwitcherCombo, which may have dropped a missing switcher, and comes before
  // ShowControls, which handles the controls outside the rows.
  ShowOutputRows();
  ShowControls();
  --m_updating;
  --g_presetControlsUpdating;
}

void CSystemPresetsDlg::ShowControls() {
  const SystemPreset& p = m_preset;
  const bool modeKept = p.keep[kKeepMode] != 0;
  for (int id : kSpectrumControls) Show(id, p.runMode == 0);
  for (int id : kTransferControls) Show(id, p.runMode == 1);
  for (int id : kImpulseControls) Show(id, p.runMode == 2);
  Show(kNotApplicable, p.runMode == 2);
  const int modeControls[] = {kFft, kSr};
  // Enables or disables all the rows by the mode box first. The finer rules below can then only
  // take controls away again.
  for (int id : kSpectrumControls) Enable(id, !modeKept);
  for (int id : kTransferControls) Enable(id, !modeKept);
  for (int id : kImpulseControls) Enable(id, !modeKept);
  for (int id : modeControls) Enable(id, !modeKept);
  if (!modeKept) {
    const auto& k = p.keep;
    const int shiftKeep = m_channel ? kKeepSpectrumShift1 : kKeepSpectrumShift0;
    // Pairs a control with the flag that disables it. The "no change" boxes are left out, since
    // they must stay usable to clear the flag, and so are spinners that offer "<No Change>" as one
    // of their steps.
    const std::pair<int, int> byBox[] = {
        {kShift, shiftKeep}, {kShiftSpin, shiftKeep}, {kMagTh, kKeepMagTh}, {kMagThSpin, kKeepMagTh},
        {kNoteId, kKeepNoteId}, {kShiftT, kKeepTransferShift}, {kShiftTSpin, kKeepTransferShift},
        {kMagThT, kKeepMagTh}, {kMagThTSpin, kKeepMagTh}, {kCoh, kKeepTransferCohTh}, {kCohSpin, kKeepTransferCohTh},
        {kNoteIdT, kKeepNoteId}, {kSwap, kKeepTransferSwap}, {kShowCoh, kKeepTransferShowCoh},
        {kTimeWinT, kKeepShowTimeWin}, {kImpAvg, kKeepImpulseAvg}, {kImpAvgSpin, kKeepImpulseAvg},
        {kOvr, kKeepImpulseOvr}, {kOvrSpin, kKeepImpulseOvr}, {kContinuous, kKeepImpulseContinuous},
        {kTimeWinI, kKeepShowTimeWin}, {kRta, kKeepSpectrumDisplay}, {kSpectrograph, kKeepSpectrumDisplay},
        {kSplHistory, kKeepSpectrumDisplay}, {kPhase, kKeepTransferDisplay}};
    for (const auto& [id, keep] : byBox) Enable(id, !k[keep]);
  }
  // UpdateControls sets delayKeep in impulse mode, so these controls are disabled there without a
  // separate test.
  const bool delayOn = !p.delayKeep;
  for (int id : {kDelayTime, kDelaySpin, kApplyTo, kAutoLocate}) Enable(id, delayOn);
  Enable(kDeviceChannel, !p.extKeep);
  for (int id : {kMidiChannelLabel, kMidiChannel, kMidiProgramLabel, kMidiProgram}) Show(id, p.progSendMode == 1);
  Show(kGang, p.progSendMode == 2);
}

// Moves the controls into m_preset, stores it in the table and may then switch to another preset
// if the number field names one. After the call m_index can therefore differ from before, and
// callers must use the new value.
void CSystemPresetsDlg::ReadControls() {
  if (m_updating) return;
  SystemPreset& p = m_preset;
  auto& keep = p.keep;
  p.warning = Checked(kWarning);
  W32CopyText(p.label, sizeof p.label, Text(kLabel));
  keep[kKeepMode] = Checked(kModeNoChange);
  // With "no change" checked none of these is, so runMode keeps its last value and its rows stay
  // on view, disabled.
  if (Checked(kModeSpectrum)) p.runMode = 0;
  if (Checked(kModeTransfer)) p.runMode = 1;
  if (Checked(kModeImpulse)) p.runMode = 2;

  // Reads only the rows of the current run mode. Scale, averages, weighting, smoothing and view
  // are absent because StepSpin changes them directly in the preset.
  if (p.runMode == 0) {
    keep[kKeepSpectrumDisplay] = Checked(kDisplayNc);
    const int panes = Checked(kRta) + Checked(kSpectrograph) + Checked(kSplHistory);
    // At least one pane and at most two are accepted. Ticking a third makes the sum 3, the stored
    // panes stay, and the next UpdateControls takes the tick away again.
    if (panes == 1 || panes == 2) {
      p.paneRta = Checked(kRta);
      p.paneSpectrograph = Checked(kSpectrograph);
      p.paneSplHistory = Checked(kSplHistory);
    }
    keep[m_channel ? kKeepSpectrumShift1 : kKeepSpectrumShift0] = Checked(kShiftNc);
    const CString shift = Text(kShift);
    // Parsed only if the text differs from what was shown, so that display rounding does not reach
    // the stored value.
    if (shift != m_shownShift) (m_channel ? p.shift1 : p.shift0) = static_cast<float>(ParseNumber(shift, 0.0));
    keep[kKeepMagTh] = Checked(kMagThNc);
    if (Text(kMagTh) != m_shownMagTh) p.magThreshold = ParseMagThreshold(Text(kMagTh));
    p.noteId = Checked(kNoteId);
    keep[kKeepNoteId] = Checked(kNoteIdNc);
  } else if (p.runMode == 1) {
    keep[kKeepTransferDisplay] = Checked(kPhaseNc);
    p.phase = Checked(kPhase);
    keep[kKeepTransferShift] = Checked(kShiftTNc);
    if (Text(kShiftT) != m_shownShiftT) p.shiftT = static_cast<float>(ParseNumber(Text(kShiftT), 0.0));
    keep[kKeepMagTh] = Checked(kMagThTNc);
    if (Text(kMagThT) != m_shownMagThT) p.magThreshold = ParseMagThreshold(Text(kMagThT));
    keep[kKeepTransferCohTh] = Checked(kCohNc);
    if (Text(kCoh) != m_shownCoh) p.transferCohThreshold = ParseCoherence(Text(kCoh));
    p.noteId = Checked(kNoteIdT);
    keep[kKeepNoteId] = Checked(kNoteIdTNc);
    p.swapped = Checked(kSwap);
    keep[kKeepTransferSwap] = Checked(kSwapNc);
    p.transferShowCoh = Checked(kShowCoh);
    keep[kKeepTransferShowCoh] = Checked(kShowCohNc);
    p.showTimeWindow = Checked(kTimeWinT);
    keep[kKeepShowTimeWin] = Checked(kTimeWinTNc);
  } else {
    keep[kKeepImpulseAvg] = Checked(kImpAvgNc);
    // This field has no remembered text: it shows a whole number and loses nothing when read back.
    // The result is held to 1..100, the same limits as its spinner.
    p.impulseAvg = std::clamp(static_cast<int>(ParseNumber(Text(kImpAvg), p.impulseAvg)), 1, 100);
    keep[kKeepImpulseOvr] = Checked(kOvrNc);
    if (Text(kOvr) != m_shownOvr) p.impulseOverlap = ParseOverlap(Text(kOvr));
    p.impulseContinuous = Checked(kContinuous);
    keep[kKeepImpulseContinuous] = Checked(kContinuousNc);
    p.showTimeWindow = Checked(kTimeWinI);
    keep[kKeepShowTimeWin] = Checked(kTimeWinINc);
  }

  const LRESULT fft = ::SendDlgItemMessageA(m_hWnd, kFft, CB_GETCURSEL, 0, 0);
  // Position 0 sets the flag and leaves the stored size alone. A result of -1, with nothing
  // selected, changes neither.
  if (fft == 0) {
    keep[FftKeep()] = 1;
  } else if (fft > 0) {
    keep[FftKeep()] = 0;
    char text[32] = "";
    ::SendDlgItemMessageA(m_hWnd, kFft, CB_GETLBTEXT, static_cast<WPARAM>(fft), reinterpret_cast<LPARAM>(text));
    // The counterpart of FillFftCombo: the text "FPPO" goes back to its marker and other texts are
    // parsed as sizes.
    Fft() = !std::strcmp(text, "FPPO") ? 0xFFFF : static_cast<int>(analysis_params::ParseSizeK(text));
  }
  const LRESULT sr = ::SendDlgItemMessageA(m_hWnd, kSr, CB_GETCURSEL, 0, 0);
  if (sr == 0) {
    keep[SrKeep()] = 1;
  } else if (sr > 0) {
    keep[SrKeep()] = 0;
    char text[32] = "";
    ::SendDlgItemMessageA(m_hWnd, kSr, CB_GETLBTEXT, static_cast<WPARAM>(sr), reinterpret_cast<LPARAM>(text));
    Sr() = std::atol(text);
  }

  p.delayKeep = Checked(kDelayNc);
  if (Text(kDelayTime) != m_shownDelay)
    p.delayTime = static_cast<float>(std::clamp(ParseNumber(Text(kDelayTime), 0.0), 0.0, 750.0));
  const LRESULT apply = ::SendDlgItemMessageA(m_hWnd, kApplyTo, CB_GETCURSEL, 0, 0);
  // Undoes the reversed order in the combo: item 1 is channel 1, item 2 is channel 0, and "<No
  // Change>" is -1.
  p.delayChannel = apply == 1 ? 1 : apply == 2 ? 0 : -1;
  p.delayLocate = Checked(kAutoLocate);

  const LRESULT device = ::SendDlgItemMessageA(m_hWnd, kDevice, CB_GETCURSEL, 0, 0);
  if (device <= 0) {
    p.extKeep = 1;
    p.eqDev.Empty();
    p.eqChannel.Empty();
  } else {
    char text[256] = "";
    ::SendDlgItemMessageA(m_hWnd, kDevice, CB_GETLBTEXT, static_cast<WPARAM>(device), reinterpret_cast<LPARAM>(text));
    p.extKeep = 0;
    p.eqDev = text;
    // Cleared so that a device without a selected channel stores an empty channel name and not the
    // device name still in the buffer.
    text[0] = '\0';
    const LRESULT channel = ::SendDlgItemMessageA(m_hWnd, kDeviceChannel, CB_GETCURSEL, 0, 0);
    if (channel >= 0)
      ::SendDlgItemMessageA(m_hWnd, kDeviceChannel, CB_GETLBTEXT, static_cast<WPARAM>(channel),
                            reinterpret_cast<LPARAM>(text));
    p.eqChannel = text;
  }
  p.eqMode = Checked(kEqMode);
  p.eqInverted = Checked(kEqInverted);

  const LRESULT switcher = ::SendDlgItemMessageA(m_hWnd, kSwitcher, CB_GETCURSEL, 0, 0);
  // For these two the position is the send mode itself. progDevice is not touched, so the last
  // switcher name remains in the preset.
  if (switcher == 0 || switcher == 1) {
    p.progSendMode = static_cast<int>(switcher);
  } else if (switcher > 1) {
    char text[256] = "";
    ::SendDlgItemMessageA(m_hWnd, kSwitcher, CB_GETLBTEXT, static_cast<WPARAM>(switcher), reinterpret_cast<LPARAM>(text));
    p.progSendMode = 2;
    p.progDevice = text;
  }
  // m_mainSwitcher holds the name that the current inputs and gains belong to. Inputs and gains
  // are plain indexes into a switcher's lists, so they mean nothing for another one. Case is
  // ignored, as in FillSwitcherCombo.
  if (p.progSendMode == 2 && strcasecmp(p.progDevice, m_mainSwitcher) != 0) {
    // Another main switcher: both outputs start at its first input.
    SwitcherDevice* s = m_app.Switchers() ? m_app.Switchers()->FindSwitcher(p.progDevice) : nullptr;
    ISwitcher* sw = s && s->type ? s->type->switcher.get() : nullptr;
    for (int out = 0; out < 2; ++out) {
      LONG gain = 0, micLine = 0;
      // Takes the switcher's own defaults for input 0, or 0 if there is no switcher or the call
      // fails.
      if (!sw || sw->GetPresetDefault(0, &gain) < 0) gain = 0;
      if (!sw || sw->GetPresetDefault2(0, &micLine) < 0) micLine = 0;
      p.progChannel[out] = 0;
      p.progChanDev[out] = 0;
      p.progGain[out] = static_cast<int>(gain);
      p.progMicLine[out] = static_cast<int>(micLine);
      p.progSecondName[out].Empty();
      p.progSecondIn[out] = 0;
      p.progSecondOut[out] = 0;
    }
    m_mainSwitcher = p.progDevice;
  } else {
    // Read only when the switcher is the same. After a change the combos still hold the old
    // switcher's items, and their positions would overwrite the defaults just set.
    for (int out = 0; out < 2; ++out) {
      const LRESULT choice = ::SendDlgItemMessageA(m_hWnd, RowId(out, 7), CB_GETCURSEL, 0, 0);
      if (choice >= 0) p.progMicLine[out] = static_cast<int>(choice);
    }
  }
  // MIDI channel 1..16 and program 1..128 only: anything else would put a
  // status or reset byte on the MIDI line when the preset is loaded.
  const int channel = static_cast<int>(ParseNumber(Text(kMidiChannel), p.pcChannel));
  // Out-of-range numbers are moved to the nearest limit: 0 becomes 1 and 20 becomes 16.
  p.pcChannel = std::clamp(channel, 1, 16);
  const CString program = Text(kMidiProgram);
  const double value = ParseNumber(program, 0.0);
  // Unlike the channel, a program is not clamped. A value such as 0, 129 or 1.5 is refused and the
  // stored program stays, which the next UpdateControls shows again. An empty field is ignored
  // without a log entry.
  if (value >= 1 && value <= 128 && value == std::floor(value)) {
    p.spcProgram.Format("%d", static_cast<int>(value));
  } else if (!program.IsEmpty()) {
    _log(1, "CSystemPresetsDlg::ReadControls: MIDI program \"%s\" is not 1..128, kept \"%s\"\n",
         static_cast<LPCTSTR>(program), static_cast<LPCTSTR>(p.spcProgram));
  }
  // Belongs to the application and not to the preset, so it takes effect at once, whichever preset
  // is shown.
  m_app.m_bNoPresetOnModify = Checked(kNoPresetOnModify);

  // Store, then follow the number field.
  m_app.Presets()[m_index] = p;
  char* end = nullptr;
  const CString number = Text(kNumber);
  const long n = std::strtol(number, &end, 10);
  // The whole text has to be a number within the table, so empty text or "3x" changes nothing.
  // Typing "12" digit by digit first shows preset 1, then preset 12 if the table reaches that far.
  if (end != static_cast<LPCTSTR>(number) && !*end && n >= 1 && n <= kPresetCount && n - 1 != m_index) LoadShown(static_cast<int>(n) - 1);
}

// Serves button clicks, combo selections and edits losing the focus. Since it reads everything, it
// need not know which control changed, apart from the two cases below.
void CSystemPresetsDlg::OnControl(UINT id) {
  if (m_updating) return;
  ReadControls();
  // Switched after the read, because the shift field on screen still belongs to the old channel.
  if (id == kChannel0 || id == kChannel1) m_channel = id == kChannel1 ? 1 : 0;
  // The name read just now came from the old device's channel list. Emptying it normally leaves
  // FillDeviceCombos to select the first active channel of the new device.
  if (id == kDevice) m_preset.eqChannel.Empty();
  UpdateControls();
}

// Reacts to each edit of the number field, without waiting for the focus to leave; ReadControls
// does the actual switch.
void CSystemPresetsDlg::OnNumberChange() {
  if (m_updating) return;
  ReadControls();
  UpdateControls();
}

void CSystemPresetsDlg::OnSpin(UINT id, NMHDR* header, LRESULT* result) {
  *result = 0;
  if (m_updating) return;
  const auto* updown = reinterpret_cast<const NMUPDOWN*>(header);
  ReadControls();
  // A negative delta counts as up. The controls are read first, so that a step starts from a value
  // just typed. No position is kept in the spin control; the preset alone holds the state.
  StepSpin(id, updown->iDelta < 0);
  UpdateControls();
}

void CSystemPresetsDlg::StepSpin(UINT id, bool up) {
  SystemPreset& p = m_preset;
  auto& keep = p.keep;
  // Steps through a list in which "<No Change>" is one of the stops. On that stop the value is not
  // written, so the preset keeps the last one under the flag.
  auto step = [up](const std::vector<int>& choices, int& value, BOOL& kept) {
    const Stepped next = StepChoices(choices, {value, kept != 0}, up);
    kept = next.keep;
    if (!next.keep) value = next.value;
  };
  switch (id) {
    case kNumberSpin:
      // Stored before LoadShown replaces the copy. At either end LoadShown clamps the index, and
      // the same preset is simply loaded again.
      m_app.Presets()[m_index] = p;
      LoadShown(m_index + (up ? 1 : -1));
      break;
    case kScaleSpin: step({0, 1, 2, 3, 4, 5, 6}, p.spectrumScale, keep[kKeepSpectrumScale]); break;
    case kAvgSpin:
      step(AverageChoices(), m_channel ? p.averageLevel1 : p.averageLevel0,
           keep[m_channel ? kKeepSpectrumAvg1 : kKeepSpectrumAvg0]);
      break;
    case kAvgTSpin: step(AverageChoices(), p.averageLevelT, keep[kKeepTransferAvg]); break;
    // The order in the list is the stepping order, which need not be numeric.
    case kAvgTypeSpin: step({3, 1}, p.averageTypeT, keep[kKeepTransferAvgType]); break;
    case kSmoothSpin: step({0, 1, 2, 3, 4}, p.smoothingType, keep[kKeepTransferSmooth]); break;
    case kViewSpin:
      if (!keep[kKeepImpulseView] && p.impulseView == 2)
        p.impulseView = up ? 3 : 1;  // "Abs" is shown when stored, never stepped to
      else
        step({1, 3, 4}, p.impulseView, keep[kKeepImpulseView]);
      break;
    case kWeightSpin: StepWeighting(m_app, p.spectrumWeight, keep[kKeepSpectrumWeight], up); break;
    case kWeightTSpin: StepWeighting(m_app, p.transferWeight, keep[kKeepTransferWeight], up); break;
    case kShiftSpin: (m_channel ? p.shift1 : p.shift0) += up ? 1.0f : -1.0f; break;
    case kShiftTSpin: p.shiftT += up ? 1.0f : -1.0f; break;
    case kMagThSpin:
    // Both spinners change the one threshold that the two run modes share.
    case kMagThTSpin: p.magThreshold = std::clamp(p.magThreshold + (up ? 1 : -1), 0, 100); break;
    case kCohSpin: p.transferCohThreshold = StepCoherence(p.transferCohThreshold, up); break;
    case kImpAvgSpin: p.impulseAvg = std::clamp(p.impulseAvg + (up ? 1 : -1), 1, 100); break;
    case kOvrSpin:
      // Steps by one hundredth, with limits just inside 0 and 1: 0.99 plus 0.01 stops at 0.991,
      // and 0.01 minus 0.01 stops at 0.001.
      p.impulseOverlap = std::clamp(p.impulseOverlap + (up ? 0.01f : -0.01f), 0.001f, 0.991f);
      break;
    case kDelaySpin: {
      // Uses the application's increment, or 0.01 if that is zero or negative, so the spinner
      // still moves. The 0 to 750 limit is the same as for typed delays.
      const float stepMs = m_app.m_delayIncrement > 0 ? m_app.m_delayIncrement : 0.01f;
      p.delayTime = std::clamp(p.delayTime + (up ? stepMs : -stepMs), 0.0f, 750.0f);
      break;
    }
    default:
      // The row ids are computed, so they are compared here instead of having case labels.
      for (int out = 0; out < 2; ++out) {
        if (static_cast<int>(id) == RowId(out, 3)) StepOutputInput(out, up);
        // Bounded only below; ShowOutputRows applies the upper limit, because it knows the length
        // of the gain list.
        if (static_cast<int>(id) == RowId(out, 6)) p.progGain[out] = std::max(0, p.progGain[out] + (up ? 1 : -1));
      }
      break;
  }
}

// The carrier must be 0, 1 or 2, as it indexes the second names. Missing switchers, failed calls
// and negative counts all give 0, which makes StepOutputInput pass over that carrier.
int CSystemPresetsDlg::InputCount(int carrier) const {
  if (!m_app.Switchers()) return 0;
  const CString& name = carrier == 0 ? m_preset.progDevice : m_preset.progSecondName[carrier - 1];
  SwitcherDevice* s = name.IsEmpty() ? nullptr : m_app.Switchers()->FindSwitcher(name);
  LONG count = 0;
  if (!s || !s->type || !s->type->switcher || s->type->switcher->GetNumInputs(&count) < 0) return 0;
  return count > 0 ? static_cast<int>(count) : 0;
}

void CSystemPresetsDlg::StepOutputInput(int out, bool up) {
  SystemPreset& p = m_preset;
  const int counts[3] = {InputCount(0), InputCount(1), InputCount(2)};
  const int total = counts[0] + counts[1] + counts[2];
  // Without this test the search for a carrier with inputs below would not end.
  if (total == 0) return;
  const int oldCarrier = p.progChanDev[out], oldInput = p.progChannel[out];
  int carrier = std::clamp(oldCarrier, 0, 2), input = oldInput;
  // Through the inputs of the carrier, then on to the next switcher that has
  // inputs (main, second 1, second 2 in a cycle), passing over routings that
  // are not valid, at most as many steps as there are inputs in all.
  for (int tries = 0; tries < total; ++tries) {
    input += up ? 1 : -1;
    // With counts 4, 0 and 2, going up from main input 3 gives 4, which is past the end. Carrier 1
    // has no inputs, so the loop goes on to carrier 2, input 0. Going down from main input 0,
    // adding 2 modulo 3 leads straight to carrier 2, input 1.
    while (input < 0 || input >= counts[carrier]) {
      carrier = (carrier + (up ? 1 : 2)) % 3;
      input = up ? 0 : counts[carrier] - 1;
      if (counts[carrier] > 0) break;
    }
    // Written into the preset before the test, because RoutingValid examines m_preset.
    p.progChanDev[out] = carrier;
    p.progChannel[out] = input;
    if (RoutingValid()) break;
  }
  // All the inputs were tried without a valid routing, so the old one is put back and the gains
  // are left alone.
  if (!RoutingValid()) {
    p.progChanDev[out] = oldCarrier;
    p.progChannel[out] = oldInput;
    return;
  }
  // The search can come round to where it began. The input is then unchanged, and the chosen gain
  // and mic/line setting must survive.
  if (p.progChanDev[out] == oldCarrier && p.progChannel[out] == oldInput) return;
  SwitcherDevice* s = CarrierOf(out);
  LONG gain = 0, micLine = 0;
  // A gain index belongs to the list of its input, so a new input starts at its own default, or at
  // 0 if there is none.
  if (!s || s->type->switcher->GetPresetDefault(p.progChannel[out], &gain) < 0) gain = 0;
  if (!s || s->type->switcher->GetPresetDefault2(p.progChannel[out], &micLine) < 0) micLine = 0;
  p.progGain[out] = static_cast<int>(gain);
  p.progMicLine[out] = static_cast<int>(micLine);
}

void CSystemPresetsDlg::OnCopyCurrent() {
  ReadControls();
  // The edits are already stored when the callback runs. LoadShown then fetches the table entry
  // again, as the working copy would otherwise hide, and later overwrite, what the callback put
  // there.
  if (m_onSave) m_onSave(m_index);
  LoadShown(m_index);
  UpdateControls();
}

void CSystemPresetsDlg::OnLoadThis() {
  ReadControls();
  // ReadControls has stored the edits, so the table entry handed over by index matches what is on
  // screen.
  if (m_onLoad) m_onLoad(m_index);
  LoadShown(m_index);
  UpdateControls();
}

void CSystemPresetsDlg::OnClear() {
  ReadControls();
  // Reading first also follows a number just typed, so the entry reset is the one the number field
  // names. The reload then replaces the old working copy.
  m_app.ResetPreset(m_index);
  LoadShown(m_index);
  UpdateControls();
}

// Checks both outputs together, since a choice for one can rule out a choice for the other. A
// second switcher is recorded with one output and one input of the main switcher.
bool CSystemPresetsDlg::RoutingValid() const {
  const SystemPreset& p = m_preset;
  for (int out = 0; out < 2; ++out) {
    const int carrier = p.progChanDev[out];
    // An output cannot come from a second switcher that has not been chosen.
    if ((carrier == 1 || carrier == 2) && p.progSecondName[carrier - 1].IsEmpty()) return false;
    if (carrier == 0)
      for (int s = 0; s < 2; ++s)
        if (!p.progSecondName[s].IsEmpty() && p.progSecondIn[s] == p.progChannel[out]) return false;
  }
  // Two outputs on the same second switcher must use the same input, as only one of its outputs is
  // recorded: inputs 0 and 3 on carrier 1 are refused. On the main switcher, or on two different
  // carriers, the inputs may differ.
  return !(p.progChanDev[0] != 0 && p.progChanDev[0] == p.progChanDev[1] && p.progChannel[0] != p.progChannel[1]);
}

void CSystemPresetsDlg::OnGang() {
  ReadControls();
  if (!m_app.Switchers()) return;
  SystemPreset& p = m_preset;
  CSwitcherRoutingDlg dialog(*m_app.Switchers(), this);
  dialog.m_pPrimary = p.progDevice.IsEmpty() ? nullptr : m_app.Switchers()->FindSwitcher(p.progDevice);
  for (int s = 0; s < 2; ++s) {
    // A second switcher is stored by name and looked up when needed, so the preset does not depend
    // on device objects staying in place.
    dialog.m_rows[s].switcher = p.progSecondName[s].IsEmpty() ? nullptr : m_app.Switchers()->FindSwitcher(p.progSecondName[s]);
    dialog.m_rows[s].output = p.progSecondOut[s];
    dialog.m_rows[s].input = p.progSecondIn[s];
  }
  // The rows are copied back only on OK. A row without a switcher is stored as an empty name,
  // which marks that second switcher as unused.
  if (dialog.DoModal() == IDOK) {
    for (int s = 0; s < 2; ++s) {
      const CSwitcherRoutingDlg::Row& row = dialog.m_rows[s];
      p.progSecondName[s] = row.switcher ? row.switcher->name : "";
      p.progSecondOut[s] = row.output;
      p.progSecondIn[s] = row.input;
    }
  }
  // New rows can clash with the present routing, for instance when a second switcher in use was
  // removed. Both outputs then go back to the first main input.
  if (!RoutingValid())
    for (int out = 0; out < 2; ++out) {
      p.progChannel[out] = 0;
      p.progChanDev[out] = 0;
    }
  // ReadControls stored the preset before the routing dialog opened, so the new routing needs a
  // store of its own.
  m_app.Presets()[m_index] = p;
  UpdateControls();
}

void CSystemPresetsDlg::OnSwitcherConfig() {
  ReadControls();
  if (!m_app.Switchers() || m_app.Switchers()->m_types.empty()) {
    m_app.AppMessageBox("No valid switcher DLLs were found.");
    return;
  }
  m_app.Switchers()->ShowSwitcherInfo(this);
  // Rebuilds the switcher combo and the output rows, since the device list may have changed in the
  // meantime.
  UpdateControls();
}

void CSystemPresetsDlg::OnOK() {
  // Stores the last edits, such as a field that still has the focus.
  ReadControls();
  if (m_onClose) m_onClose();
  CDialog::OnOK();
}

// Does not read the controls, so only edits since the last ReadControls are dropped. Earlier ones
// are already in the application's table and remain there.
void CSystemPresetsDlg::OnCancel() {
  if (m_onClose) m_onClose();
  CDialog::OnCancel();
}
