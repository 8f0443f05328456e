/*
 * Edits the generator's settings in place through the pointers in m_values, which stay the master
 * copy; the members bound to the controls are just a buffer. A user action typically runs
 * ReadAndStore (controls to members to settings), then UpdateControls (settings back to controls),
 * and has the host apply the level. The first level and frequency fields are shared between
 * signals, and the type setting decides which values they stand for, so they must be stored before
 * the type changes. The window is modeless and deletes itself after it is destroyed.
 */
#include "GenOptions.h"

#include <afx/DDX.h>
#include <afx/FieldChecks.h>
#include <path_field.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <window_rect.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>

namespace {
// Low end of the sliders' logarithmic scale in Hz; being above zero, it also keeps the logarithms
// defined.
constexpr double kLowest = 20.0;

void Enable(HWND dialog, std::initializer_list<int> ids, bool on) {
  for (int id : ids) ::EnableWindow(::GetDlgItem(dialog, id), on);
}

// Rounds to the nearest integer, halves away from zero: -12.5 becomes -13.
int Whole(double value) { return static_cast<int>(std::lround(value)); }
}  // namespace

BEGIN_MESSAGE_MAP(CGenOptions, CDialog)
  ON_WM_HSCROLL()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

int CGenOptions::SliderPosition(double frequency, double nyquist) {
  // A nyquist of 20 or less would make the divisor below zero or negative, so it is caught here
  // along with low frequencies.
  if (frequency <= kLowest || nyquist <= kLowest) return 0;
  // With a nyquist of 20000 the scale spans three decades: 200 Hz is one decade above 20, so p is
  // 33.3 and the slider stands at 33.
  const double p = (std::log10(frequency) - std::log10(kLowest)) * 100.0 / (std::log10(nyquist) - std::log10(kLowest));
  return p > 100.0 ? 100 : static_cast<int>(std::lround(p));
}

// Inverse of SliderPosition, cut to whole hertz. The way back is not exact: with a nyquist of
// 20000, 200 Hz gives position 33, and position 33 gives 195 Hz. The two ends are returned
// directly, free of rounding in the logarithms.
int CGenOptions::FrequencyAt(int position, double nyquist) {
  if (position <= 0) return static_cast<int>(kLowest);
  if (position >= 100) return static_cast<int>(nyquist);
  return static_cast<int>(
      std::pow(10.0, std::log10(kLowest) + (std::log10(nyquist) - std::log10(kLowest)) * position * 0.01));
}

// The level setting of signal code (0..7).
double& CGenOptions::LevelOf(int code) {
  // Returns a reference, so UpdateControls reads and Store writes through the same mapping. Sine
  // and file loop share one level. A code outside 1..7 lands on the pink level.
  switch (code) {
    case 1:
    case 3: return *m_values.toneLevel;
    case 2: return *m_values.distortLevel1;
    case 4: return *m_values.pinkSyncLevel;
    case 5: return *m_values.pinkSweepLevel;
    case 6: return *m_values.redSyncLevel;
    case 7: return *m_values.redSweepLevel;
    default: return *m_values.pinkLevel;
  }
}

// Replaces an unknown type with pink noise in the setting itself, so later readers of the setting
// see the corrected value too.
void CGenOptions::NormaliseType() {
  if (*m_values.type > 7 || *m_values.type < 0) *m_values.type = 0;
}

BOOL CGenOptions::OnInitDialog() {
  CDialog::OnInitDialog();
  int& type = *m_values.type;
  const RECT& r = *m_values.windowRect;
  // SWP_NOSIZE restores just the position; the size stays that of the dialog template.
  if (IsUsableWindowRect(r))
    ::SetWindowPos(m_hWnd, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  else
    CenterWindow();
  HWND combo = ::GetDlgItem(m_hWnd, kSignal);
  auto add = [&](const char* text) { ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); };
  // Added in the order of the type codes, because OnSignalChange stores the combo index as the
  // type and UpdateControls selects by it.
  for (const char* name : {"Pink Noise", "Sine Wave", "Dual Sine", "File Loop"}) add(name);
  const IGenOptionsHost::SignalSet set = m_host.Signals();
  if (set == IGenOptionsHost::kImpulse) {
    _log(256, "CGenOptions::OnInitDialog - impulse\n");
    for (const char* name : {"Pink Sync", "Pink Sweep", "Red Sync", "Red Sweep"}) add(name);
  } else if (set == IGenOptionsHost::kFppo) {
    _log(256, "CGenOptions::OnInitDialog - transfer, FPPO\n");
    // This mode offers the first four signals, so a sync or sweep type falls back to pink noise.
    if (type >= 4 && type <= 7) type = 0;
  } else if (set == IGenOptionsHost::kSpectrum) {
    _log(256, "CGenOptions::OnInitDialog - rta\n");
    // Without red signals in the list, red sync (6) becomes pink sync (4) and red sweep (7)
    // becomes pink sweep (5).
    if (type == 6) type = 4;
    if (type == 7) type = 5;
    for (const char* name : {"Pink Sync", "Pink Sweep"}) add(name);
  } else {
    _log(256, "CGenOptions::OnInitDialog - else\n");
    for (const char* name : {"Pink Sync", "Pink Sweep", "Red Sync", "Red Sweep"}) add(name);
  }
  // UpdateControls compares the type with this count, so it must be taken after the last entry is
  // added and before the first update.
  m_signalCount = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int spin : {kLevel1Spin, kLevel2Spin})
    ::SendDlgItemMessageA(m_hWnd, spin, UDM_SETRANGE, 0, MAKELPARAM(0, -96));
  for (int slider : {kSlider1, kSlider2}) ::SendDlgItemMessageA(m_hWnd, slider, TBM_SETRANGE, FALSE, MAKELONG(0, 100));
  UpdateControls();
  return TRUE;
}

void CGenOptions::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kLevel1, m_level1);
  DDV_MinMaxInt(dx, m_level1, -96, 0);
  DDX_Text(dx, kLevel2, m_level2);
  DDV_MinMaxInt(dx, m_level2, -96, 0);
  DDX_Text(dx, kFile, m_file);
  DDX_CBIndex(dx, kSignal, m_signal);
  DDX_Text(dx, kFreq1, m_freq1);
  // The limit is fixed and does not follow the host's nyquist; a frequency above nyquist is
  // accepted and its slider rests at 100.
  DDV_MinMaxInt(dx, m_freq1, 20, 24000);
  DDX_Text(dx, kFreq2, m_freq2);
  DDV_MinMaxInt(dx, m_freq2, 20, 24000);
  DDX_Check(dx, kGeneratorOn, m_on);
}

void CGenOptions::UpdateControls() {
  // Without a window there are no controls to fill.
  if (!m_hWnd) return;
  m_on = m_host.Running();
  NormaliseType();
  const int code = *m_values.type;
  // A type beyond the list selects the first entry; the setting itself is left alone.
  m_signal = code < m_signalCount ? code : 0;
  m_level1 = Whole(LevelOf(code));
  // For the dual sine the first pair of fields shows the first distortion tone; for other types
  // the frequency is the single tone's.
  m_freq1 = Whole(code == 2 ? *m_values.distortFrequency1 : *m_values.toneFrequency);
  m_level2 = Whole(*m_values.distortLevel2);
  m_freq2 = Whole(*m_values.distortFrequency2);
  m_file = m_values.loopFile;
  UpdateData(FALSE);
  LimitPathEdit(this, kFile, m_values.loopFileSize);
  const double nyquist = m_host.Nyquist();
  ::SendDlgItemMessageA(m_hWnd, kSlider1, TBM_SETPOS, TRUE, SliderPosition(m_freq1, nyquist));
  ::SendDlgItemMessageA(m_hWnd, kSlider2, TBM_SETPOS, TRUE, SliderPosition(m_freq2, nyquist));
  // An empty selection behind the last character puts the caret at the end of the path.
  const int length = ::GetWindowTextLengthA(::GetDlgItem(m_hWnd, kFile));
  ::SendDlgItemMessageA(m_hWnd, kFile, EM_SETSEL, static_cast<WPARAM>(length), length);
  const bool sine = code == 1, two = code == 2, loop = code == 3;
  // The bare numbers are control IDs enabled together with their fields. A file loop leaves just
  // the file group active, a sine the first level and frequency, a dual sine both pairs, and the
  // noise signals the first level alone.
  Enable(m_hWnd, {1444, kLevel1, kLevel1Spin, 1447}, !loop);
  Enable(m_hWnd, {1459, kFreq1, 1461, kSlider1}, sine || two);
  Enable(m_hWnd, {1449, kLevel2, kLevel2Spin, 1452, 1462, kFreq2, 1464, kSlider2}, two);
  Enable(m_hWnd, {1436, kFile, kBrowse}, loop);
}

bool CGenOptions::Store() {
  NormaliseType();
  const int code = *m_values.type;
  // The fields are filed under the type in the settings, not under what the combo shows, so a
  // selection still being handled cannot send a level to the wrong signal.
  LevelOf(code) = m_level1;
  (code == 2 ? *m_values.distortFrequency1 : *m_values.toneFrequency) = m_freq1;
  *m_values.distortLevel2 = m_level2;
  *m_values.distortFrequency2 = m_freq2;
  // The numbers are already stored by now, so a refused path returns false without undoing them.
  return TakePath(this, m_values.loopFile, m_values.loopFileSize, m_file);
}

bool CGenOptions::ReadAndStore() {
  // The exchange also reads the combo into m_signal, so the old value is kept here and put back.
  const int signal = m_signal;
  if (!UpdateData(TRUE)) return false;
  m_signal = signal;  // a change of signal is the combo's own handler
  if (Store()) return true;
  m_file = m_values.loopFile;  // a file whose name is not kept stays unchosen
  ::SetDlgItemTextA(m_hWnd, kFile, m_file);
  return false;
}

void CGenOptions::ShowAndApplyLevel(int restart) { m_host.ShowAndApplyLevel(restart); }

void CGenOptions::OnSignalChange() {
  const int chosen = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kSignal, CB_GETCURSEL, 0, 0));
  // ReadAndStore must come before the new type is set. Going from sine at -20 to pink noise, it
  // files -20 as the tone level; UpdateControls then shows the pink level. In the other order -20
  // would overwrite the pink level. If the fields are refused, or nothing is selected (CB_ERR is
  // -1), the type stays.
  if (!ReadAndStore() || chosen < 0) return;
  *m_values.type = chosen;
  UpdateControls();
  ShowAndApplyLevel(1);
}

void CGenOptions::OnGeneratorOn() {
  if (!ReadAndStore()) return;
  // The host's state decides the direction, not the check box, and UpdateControls then asks the
  // host again, so the box shows whether the generator really runs.
  m_host.Switch(m_host.Running() ? 0 : 1);
  UpdateControls();
}

void CGenOptions::OnBrowse() {
  CString path;
  if (!m_host.ChooseWaveFile(this, "Select Signal File", m_values.loopFile, &path)) {
    _log(128, "? OnloopBrowse: couldn't get filename\n");
    return;
  }
  // The path is kept exactly as chosen: names that differ only in case are different files.
  if (std::strcmp(path, m_values.loopFile) == 0) return;
  // ReadAndStore takes the path from the control, so the choice has to be there first. If it does
  // not fit, ReadAndStore puts the stored path back.
  m_file = path;
  ::SetDlgItemTextA(m_hWnd, kFile, path);
  if (!ReadAndStore()) return;
  _log(128, "OnloopBrowse: file name: %s\n", static_cast<LPCTSTR>(path));
  UpdateControls();
  ShowAndApplyLevel(1);
}

void CGenOptions::StepLevel(int which, bool up) {
  if (which == 1 && !ReadAndStore()) return;
  int& level = which == 1 ? m_level1 : m_level2;
  // One step is 3, stopped at the ends: -2 up gives 0, and -95 down gives -96.
  level = up ? std::min(level + 3, 0) : std::max(level - 3, -96);
  Store();
  UpdateControls();
  ShowAndApplyLevel(0);
}

BOOL CGenOptions::OnCommand(WPARAM wParam, LPARAM lParam) {
  // When Hold returns TRUE the message ends here and none of the branches below sees it.
  if (m_choices.Hold(wParam, lParam)) return TRUE;
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kSignal && code == CBN_SELCHANGE) {
    OnSignalChange();
    return TRUE;
  }
  if (code == EN_KILLFOCUS && (id == kLevel1 || id == kLevel2 || id == kFreq1 || id == kFreq2 || id == kFile)) {
    // Leaving a field commits it: the values are stored, applied without a restart and shown again
    // from the settings.
    if (FieldLeftToCheck(m_hWnd) && ReadAndStore()) {
      ShowAndApplyLevel(0);
      UpdateControls();
    }
    return TRUE;
  }
  if (id == kGeneratorOn && code == BN_CLICKED) {
    OnGeneratorOn();
    return TRUE;
  }
  if (id == kBrowse && code == BN_CLICKED) {
    OnBrowse();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CGenOptions::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Every notification arrives here, but the up-down layout holds just for UDN_DELTAPOS, so iDelta
  // may be read only after the code is checked.
  const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
  if (change && change->hdr.code == UDN_DELTAPOS &&
      (change->hdr.idFrom == kLevel1Spin || change->hdr.idFrom == kLevel2Spin)) {
    StepLevel(change->hdr.idFrom == kLevel1Spin ? 1 : 2, change->iDelta < 0);
    *result = 1;  // the control itself does not move
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

void CGenOptions::OnHScroll(UINT, UINT, CScrollBar* bar) {
  // The sliders are told apart by window handle; a scroll bar belonging to neither is ignored.
  HWND control = bar ? reinterpret_cast<CWnd*>(bar)->m_hWnd : nullptr;
  const bool first = control == ::GetDlgItem(m_hWnd, kSlider1);
  if (!first && control != ::GetDlgItem(m_hWnd, kSlider2)) return;
  const int position = static_cast<int>(::SendMessageA(control, TBM_GETPOS, 0, 0));
  const double nyquist = m_host.Nyquist();
  double& frequency = !first ? *m_values.distortFrequency2
                             : (*m_values.type == 2 ? *m_values.distortFrequency1 : *m_values.toneFrequency);
  // The slider is coarser than the setting. Without this return, a scroll message that moves
  // nothing would turn 200 Hz at position 33 into 195 Hz (nyquist 20000).
  if (position == SliderPosition(frequency, nyquist)) return;
  frequency = FrequencyAt(position, nyquist);
  UpdateControls();
  ShowAndApplyLevel(0);
  // Paint messages wait behind other input, so the numbers are repainted at once to keep up with a
  // drag.
  for (int id : {kFreq1, kFreq2}) ::UpdateWindow(::GetDlgItem(m_hWnd, id));
}

void CGenOptions::OnOK() {
  if (!ReadAndStore()) return;
  // A modeless window is ended with DestroyWindow; EndDialog is for modal ones.
  DestroyWindow();
}

void CGenOptions::OnDestroy() {
  // The window still exists during WM_DESTROY, so its rectangle can be taken here.
  KeptWindowRect(m_hWnd, m_values.windowRect);
  CDialog::OnDestroy();
}

void CGenOptions::PostNcDestroy() {
  // The host is told first, since m_host is gone after the delete. The object must have been
  // created with new, and nothing may touch it afterwards.
  m_host.Closed();
  delete this;
}
