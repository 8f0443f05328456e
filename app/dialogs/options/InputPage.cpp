/*
 * Runs the page for averaging, peak hold, data window, FFT size and sample rate; the mode decides
 * which controls are seen and which settings they stand for. In transfer mode the controls of
 * channel 0 serve the transfer function, otherwise each channel has its own. The FFT size decides
 * which rates are listed, and both give the resolution text, so the handlers update m_fft or
 * m_rate first, then the rate list, then the text. Typed fields pass through m_fields, while list
 * choices are read from the controls. Apart from the last tab, settings are written only in
 * OnApply.
 */
#include "InputPage.h"

#include "ColorSwatch.h"
#include "OptionsSheet.h"

#include <afx/DDX.h>
#include <win32/controls.h>
#include <win32/user.h>
#include <win32/window_text.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {
const char* const kAverageTexts[] = {"1", "2", "4", "8", "16", "32", "64", "128", "256", "Inf", "Fast", "Slow", "Exp"};
constexpr int kInfinite = 256, kFast = 512, kSlow = 1024, kExp = 2048;

// The data windows in list order with their codes.
struct Window {
  const char* name;
  short code;
};
// List order is not code order: Max Flat Top, 7, stands before Parzen, 5. The code is therefore
// attached to each entry as item data, and the list position is not used as a code.
constexpr Window kWindows[] = {{"无", 0},        {"Hamming", 1},      {"Hanning", 2}, {"Blackman", 3},
                               {"Blackman-Harris", 4}, {"Max Flat Top", 7}, {"Parzen", 5},  {"Welch", 6}};
constexpr short kHanning = 2;
constexpr char kFppoText[] = "FPPO";
constexpr long kFppoRates[] = {44100, 48000, 96000};
constexpr int kAverageTypeRms = 1, kAverageTypeVector = 3;

// The labels that go with a control: shown and enabled with it.
struct Companions {
  int control, first, second;
};
// A 0 means that there is no second label; Show and Enable skip it.
constexpr Companions kCompanions[] = {{CTabInputLt::kHalfLife0, 1751, 1868}, {CTabInputLt::kHalfLife1, 1100, 1869},
                                      {CTabInputLt::kHold0, 1752, 1866},     {CTabInputLt::kHold1, 1753, 1867},
                                      {CTabInputLt::kWindow, CTabInputLt::kWindowLabel, 0}};

// With nothing selected the result is empty, and each caller has its own default: 44100 for the
// rate, 4096 for the FFT size and 1 for the average. The 32 bytes suffice for the short texts of
// those lists, the only ones read here.
CString ComboText(HWND page, int id) {
  const LRESULT item = ::SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0);
  if (item < 0) return CString();
  char text[32] = "";
  ::SendDlgItemMessageA(page, id, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
  return text;
}

void SelectExact(HWND page, int id, const char* text) {
  // A prefix search could stop at "16" or "128" when "1" is wanted. A text that is not in the list
  // gives -1, which clears the selection.
  const LRESULT item = ::SendDlgItemMessageA(page, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  ::SendDlgItemMessageA(page, id, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
}

// The text that labels a control: the static text just before it in the template ("Avg &Type:" before its
// list), also where the template gives it no id.
HWND LabelOf(HWND control) {
  // Dialog controls are created in template order and keep it as their window order, so the
  // previous sibling is the control written just before this one.
  HWND previous = control ? ::GetWindow(control, GW_HWNDPREV) : nullptr;
  char name[16] = "";
  if (previous) ::GetClassNameA(previous, name, sizeof name);
  return previous && !strcasecmp(name, "Static") ? previous : nullptr;
}

bool IsFppoRate(long rate) { return std::find(std::begin(kFppoRates), std::end(kFppoRates), rate) != std::end(kFppoRates); }
}  // namespace

BEGIN_MESSAGE_MAP(CTabInputLt, CPropertyPage)
  ON_CBN_SELCHANGE(kRate, OnRateChanged)
  ON_CBN_SELCHANGE(kFft, OnFftChanged)
  ON_CBN_SELCHANGE(kAverage0, OnAverageChanged)
  ON_CBN_SELCHANGE(kAverage1, OnAverageChanged)
  ON_CONTROL_RANGE(BN_CLICKED, kPeakHold0, kInfinite1, OnPeakHoldClicked)
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

int CTabInputLt::AverageCode(const char* text) {
  // The words are tested before the number, since atoi would turn each of them into 0.
  if (!std::strcmp(text, "Inf")) return kInfinite;
  if (!std::strcmp(text, "Fast")) return kFast;
  if (!std::strcmp(text, "Slow")) return kSlow;
  if (!std::strcmp(text, "Exp")) return kExp;
  return std::atoi(text);
}

CString CTabInputLt::AverageText(int code) {
  switch (code) {
    case kInfinite: return "Inf";
    case kFast: return "Fast";
    case kSlow: return "Slow";
    case kExp: return "Exp";
    default: {
      CString text;
      text.Format("%d", code);
      return text;
    }
  }
}

// Asks the host afresh on each call. If it reports no rates, the searched range is empty and the
// answer is false.
bool CTabInputLt::RateSupported(long rate) {
  long rates[16];
  int count = 0;
  m_host.SupportedRates(rates, &count, 16);
  return std::find(rates, rates + count, rate) != rates + count;
}

// Shows or hides a control together with its labels: the static text just before it and those
// listed in kCompanions. Enable, by contrast, leaves the preceding text alone unless the table
// names it.
void CTabInputLt::Show(int id, bool shown) {
  HWND control = ::GetDlgItem(m_hWnd, id);
  // An id the dialog lacks gives two null parts, and both are skipped.
  for (HWND part : {control, LabelOf(control)})
    if (part) ::ShowWindow(part, shown ? SW_SHOW : SW_HIDE);
  for (const Companions& c : kCompanions)
    if (c.control == id)
      for (int label : {c.first, c.second})
        if (HWND companion = label ? ::GetDlgItem(m_hWnd, label) : nullptr) ::ShowWindow(companion, shown ? SW_SHOW : SW_HIDE);
}

void CTabInputLt::Enable(int id, bool enabled) {
  ::EnableWindow(::GetDlgItem(m_hWnd, id), enabled);
  for (const Companions& c : kCompanions)
    if (c.control == id)
      for (int label : {c.first, c.second})
        if (label) ::EnableWindow(::GetDlgItem(m_hWnd, label), enabled);
}

BOOL CTabInputLt::OnInitDialog() {
  KaSettings& s = S();
  // Read once here and used again by OnApply, so the fields are stored to the same set of settings
  // they were loaded from.
  m_transfer = m_host.IsTransferMode();
  m_label[0] = s.m_tr0Label;
  m_label[1] = s.m_tr1Label;
  m_offset[0] = m_host.LiveOffset(0);
  m_offset[1] = m_host.LiveOffset(1);
  // In transfer mode the first half-life and the first average list show the transfer function's
  // values; the second ones are hidden further down.
  m_halfLife[0] = m_transfer ? s.m_expFactorT : s.m_expFactor0;
  m_halfLife[1] = s.m_expFactor1;
  m_hold[0] = s.m_peakDuration0;
  m_hold[1] = s.m_peakDuration1;
  m_peakHold[0] = s.m_bPeakHold0 ? 1 : 0;
  m_peakHold[1] = s.m_bPeakHold1 ? 1 : 0;
  m_infinite[0] = s.m_bInfinitePeak0 ? 1 : 0;
  m_infinite[1] = s.m_bInfinitePeak1 ? 1 : 0;
  for (int id : {kAverage0, kAverage1})
    for (const char* text : kAverageTexts) ::SendDlgItemMessageA(m_hWnd, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SelectExact(m_hWnd, kAverage0, AverageText(m_transfer ? s.m_averageT : s.m_average0rta));
  SelectExact(m_hWnd, kAverage1, AverageText(s.m_average1rta));
  // The list positions 0 and 1 stand for the stored types 1 and 3, so the type is translated here
  // and back again in OnApply. A stored value other than 3 selects position 0.
  for (const char* text : {"有效值", "Vector"})
    ::SendDlgItemMessageA(m_hWnd, kAverageType, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  ::SendDlgItemMessageA(m_hWnd, kAverageType, CB_SETCURSEL, s.m_averageTypeT == kAverageTypeVector ? 1 : 0, 0);

  const bool rta = m_host.ShowsRta();
  const bool spectrum = !m_transfer;
  Show(kLabel0, spectrum);
  Show(kLabel1, spectrum);
  Show(kSwatch0, spectrum);
  Show(kSwatch1, spectrum);
  Show(kAverage1, spectrum);
  Show(kHalfLife1, spectrum);
  // The second offset belongs to the RTA alone. The first also serves the transfer function, whose
  // single offset OnApply gives to both live channels.
  Show(kOffset1, rta);
  Show(kOffset0, rta || m_transfer);
  for (int id : {kPeakHold0, kPeakHold1, kInfinite0, kInfinite1, kHold0, kHold1}) Show(id, rta);
  Show(kAverageType, m_transfer);

  // Banded spectra are analysed with the Hanning window only.
  const bool banded = spectrum && !m_host.IsImpulseMode() && s.m_xScale > 1;
  for (const Window& w : kWindows) {
    if (banded && w.code != kHanning) continue;
    const LRESULT item = ::SendDlgItemMessageA(m_hWnd, kWindow, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.name));
    ::SendDlgItemMessageA(m_hWnd, kWindow, CB_SETITEMDATA, static_cast<WPARAM>(item), w.code);
    // A stored window that is not listed, such as code 3 with a banded spectrum, leaves nothing
    // selected; OnApply then keeps the stored code.
    if (w.code == ModeWindow()) ::SendDlgItemMessageA(m_hWnd, kWindow, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  }

  // m_openedRate remembers the mode's rate as last seen, by which OnSetActive notices that it was
  // changed elsewhere.
  m_rate = m_openedRate = m_host.ModeRate();
  m_fft = ModeFft();
  const BOOL result = CPropertyPage::OnInitDialog();  // fills the controls
  FillFftList();
  // May replace m_rate, so the resolution is shown after it. UpdateEnables reads the lists and
  // boxes and needs them filled.
  FillRateList();
  ShowResolution();
  UpdateEnables();
  return result;
}

void CTabInputLt::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Text(dx, kLabel0, m_label[0]);
  DDV_MaxLetters(dx, m_label[0], kChannelLabelLetters);
  DDX_Text(dx, kLabel1, m_label[1]);
  DDV_MaxLetters(dx, m_label[1], kChannelLabelLetters);
  DDX_Text(dx, kOffset0, m_offset[0]);
  DDX_Text(dx, kOffset1, m_offset[1]);
  // Half-lives and hold times have no limits here; OnApply brings them into range without a
  // message.
  DDX_Text(dx, kHalfLife0, m_halfLife[0]);
  DDX_Text(dx, kHalfLife1, m_halfLife[1]);
  DDX_Text(dx, kHold0, m_hold[0]);
  DDX_Text(dx, kHold1, m_hold[1]);
  DDX_Check(dx, kPeakHold0, m_peakHold[0]);
  DDX_Check(dx, kPeakHold1, m_peakHold[1]);
  DDX_Check(dx, kInfinite0, m_infinite[0]);
  DDX_Check(dx, kInfinite1, m_infinite[1]);
}

BOOL CTabInputLt::OnSetActive() {
  S().m_lastTab = kOptionsInput;
  // The mode's rate may have changed since this page last looked. The lists are rebuilt only then,
  // so a rate chosen here but not yet applied survives a visit to another tab.
  if (m_hWnd && m_host.ModeRate() != m_openedRate) {
    m_rate = m_openedRate = m_host.ModeRate();
    FillFftList();
    FillRateList();
    ShowResolution();
  }
  const BOOL active = CPropertyPage::OnSetActive();
  m_fields.Remember(m_hWnd);
  return active;
}

BOOL CTabInputLt::OnKillActive() { return m_fields.Take(*this); }

void CTabInputLt::FillFftList() {
  ::SendDlgItemMessageA(m_hWnd, kFft, CB_RESETCONTENT, 0, 0);
  // Sizes double from 128 to 32768, and those from 1024 are shown in K, so 16384 reads "16K".
  // ReadFft reverses this.
  for (int size = 128; size <= 32768; size *= 2) {
    char text[16];
    if (size < 1024)
      std::snprintf(text, sizeof text, "%d", size);
    else
      std::snprintf(text, sizeof text, "%dK", size / 1024);
    ::SendDlgItemMessageA(m_hWnd, kFft, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // Takes the entry just added to be the last one. That holds only in an unsorted list, so the
    // control must not sort.
    if (size == m_fft) ::SendDlgItemMessageA(m_hWnd, kFft, CB_SETCURSEL, ::SendDlgItemMessageA(m_hWnd, kFft, CB_GETCOUNT, 0, 0) - 1, 0);
  }
  // FPPO is offered only in transfer mode, and only if the host supports at least one of its three
  // rates.
  if (m_transfer && std::any_of(std::begin(kFppoRates), std::end(kFppoRates), [&](long r) { return RateSupported(r); })) {
    const LRESULT item = ::SendDlgItemMessageA(m_hWnd, kFft, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kFppoText));
    if (m_fft == kFppo) ::SendDlgItemMessageA(m_hWnd, kFft, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  }
}

void CTabInputLt::FillRateList() {
  const bool fppo = m_fft == kFppo;
  // FPPO accepts only the rates in kFppoRates, so another rate gives way to the highest of them
  // that is supported. From 32000, with 44100 and 48000 supported, m_rate becomes 48000.
  if (fppo && !IsFppoRate(m_rate)) m_rate = RateSupported(96000) ? 96000 : RateSupported(48000) ? 48000 : 44100;
  ::SendDlgItemMessageA(m_hWnd, kRate, CB_RESETCONTENT, 0, 0);
  long rates[16];
  int count = 0;
  m_host.SupportedRates(rates, &count, 16);
  for (int i = 0; i < count; ++i) {
    if (fppo && !IsFppoRate(rates[i])) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(rates[i]));
    const LRESULT item = ::SendDlgItemMessageA(m_hWnd, kRate, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (rates[i] == m_rate) ::SendDlgItemMessageA(m_hWnd, kRate, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  }
}

long CTabInputLt::ReadRate() const {
  const CString text = ComboText(m_hWnd, kRate);
  return text.IsEmpty() ? 44100 : std::atol(text);
}

int CTabInputLt::ReadFft() const {
  const CString text = ComboText(m_hWnd, kFft);
  if (text.IsEmpty()) return 4096;
  // Tested before atoi, which would read this text as 0.
  if (text == kFppoText) return kFppo;
  const int n = std::atoi(text);
  // "16K" gives 16 * 1024 = 16384, while "512" has no K and stays 512.
  return std::strchr(text, 'K') ? n * 1024 : n;
}

void CTabInputLt::ShowResolution() {
  // The resolution is the width of one FFT bin: 48000 / 4096 shows as 11.7 Hz. A size of 0 shows
  // 0.0 instead of dividing by it.
  char text[32];
  if (m_fft == kFppo)
    std::snprintf(text, sizeof text, "FR: 24 PPO");
  else
    std::snprintf(text, sizeof text, "FR: %.1f Hz", m_fft ? static_cast<double>(m_rate) / m_fft : 0.0);
  ::SetDlgItemTextA(m_hWnd, kResolution, text);
}

int CTabInputLt::SelectedAverage(int id) const {
  const CString text = ComboText(m_hWnd, id);
  return text.IsEmpty() ? 1 : AverageCode(text);
}

// Works from the lists and boxes on screen, not from the members, so it gives the right state even
// after Take has refused a field.
void CTabInputLt::UpdateEnables() {
  KaSettings& s = S();
  Show(kWindow, s.m_bNarrowbandRta != 0);
  Enable(kWindow, !(m_generatorRunning && s.m_genType >= 4 && s.m_genType <= 7));
  Enable(kFft, !m_host.TimedAverageRunning());
  for (int channel = 0; channel < 2; ++channel) {
    const int code = SelectedAverage(channel ? kAverage1 : kAverage0);
    const int halfLife = channel ? kHalfLife1 : kHalfLife0;
    // Only Fast, Slow and Exp have codes above 256, so only they use the half-life. Of these, only
    // Exp lets it be typed; OnAverageChanged sets fixed values for the other two.
    Enable(halfLife, code > kInfinite);
    ::SendDlgItemMessageA(m_hWnd, halfLife, EM_SETREADONLY, code != kExp, 0);
    // In transfer mode the first list sets the transfer average, so a busy spectrum log does not
    // lock it.
    Enable(channel ? kAverage1 : kAverage0, (m_transfer && channel == 0) || !m_host.SpectrumLogBusy(channel));
    const bool hold = ::IsDlgButtonChecked(m_hWnd, channel ? kPeakHold1 : kPeakHold0) == BST_CHECKED;
    const bool infinite = ::IsDlgButtonChecked(m_hWnd, channel ? kInfinite1 : kInfinite0) == BST_CHECKED;
    // A hold time has a meaning only if peaks are held and not held forever, and the infinite box
    // in turn needs peak hold.
    Enable(channel ? kHold1 : kHold0, hold && !infinite);
    Enable(channel ? kInfinite1 : kInfinite0, hold);
  }
}

void CTabInputLt::OnRateChanged() {
  m_rate = ReadRate();
  ShowResolution();
}

void CTabInputLt::OnFftChanged() {
  m_fft = ReadFft();
  // Moving to or from FPPO changes the rates on offer and may change m_rate, so the list is
  // refilled before the resolution is worked out.
  FillRateList();
  ShowResolution();
  UpdateEnables();
}

void CTabInputLt::OnAverageChanged() {
  // Takes the typed values before Show writes the members back, or edits in the other fields would
  // be lost.
  const bool taken = m_fields.Take(*this);
  for (int channel = 0; channel < 2; ++channel) {
    const int code = SelectedAverage(channel ? kAverage1 : kAverage0);
    // Fast and Slow bring their own half-lives, 0.125 and 1. Other choices, Exp included, leave
    // the value as it was.
    if (code == kFast) m_halfLife[channel] = 0.125f;
    if (code == kSlow) m_halfLife[channel] = 1.0f;
  }
  UpdateEnables();
  // After a refused slip the fields stay as they are (its own put back).
  if (taken) m_fields.Show(*this);
}

void CTabInputLt::OnPeakHoldClicked(UINT) {
  m_fields.Take(*this);
  UpdateEnables();
}

void CTabInputLt::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
  if (id != kSwatch0 && id != kSwatch1) {
    CPropertyPage::OnDrawItem(id, item);
    return;
  }
  DrawColorSwatch(item, m_host.SchemeColor(id == kSwatch0 ? 0 : 1));
}

BOOL CTabInputLt::OnApply() {
  if (!m_fields.Take(*this)) return FALSE;
  KaSettings& s = S();
  for (int channel = 0; channel < 2; ++channel) {
    // Limited before the comparisons, so that the values compared are those that would be stored:
    // a half-life of 0 becomes 0.01, and a hold time of 300 becomes 120.
    m_halfLife[channel] = std::max(m_halfLife[channel], 0.01f);
    m_hold[channel] = std::clamp(m_hold[channel], 1, 120);
  }
  const int code0 = SelectedAverage(kAverage0), code1 = SelectedAverage(kAverage1);
  bool changed = false;
  if (m_transfer) {
    const int type = ::SendDlgItemMessageA(m_hWnd, kAverageType, CB_GETCURSEL, 0, 0) == 1 ? kAverageTypeVector : kAverageTypeRms;
    // While the transfer inputs are swapped, the offset is stored with its sign reversed: 3 in the
    // field is -3 in the settings. The sign is turned here for the comparison and again below for
    // the store.
    const float stored = m_host.TransferInputsSwapped() ? -s.m_shiftT : s.m_shiftT;
    // The one transfer offset must agree with both live channels as well as with the setting; a
    // difference in any of the three counts as a change.
    changed = code0 != s.m_averageT || type != s.m_averageTypeT || m_offset[0] != stored ||
              m_offset[0] != m_host.LiveOffset(0) || m_offset[0] != m_host.LiveOffset(1) || m_halfLife[0] != s.m_expFactorT;
    if (changed) {
      s.m_averageTypeT = type;
      // SetAverage is called with 2 for the transfer average and with 0 or 1 for a spectrum
      // channel.
      m_host.SetAverage(2, code0);
      m_host.SetLiveOffset(0, m_offset[0]);
      m_host.SetLiveOffset(1, m_offset[0]);
      s.m_shiftT = m_host.TransferInputsSwapped() ? -m_offset[0] : m_offset[0];
      s.m_expFactorT = m_halfLife[0];
    }
  } else {
    changed = m_offset[0] != m_host.LiveOffset(0) || m_offset[1] != m_host.LiveOffset(1) || m_offset[0] != s.m_shift0 ||
              m_offset[1] != s.m_shift1 || code0 != s.m_average0rta || code1 != s.m_average1rta ||
              m_label[0] != s.m_tr0Label || m_label[1] != s.m_tr1Label || m_halfLife[0] != s.m_expFactor0 ||
              m_halfLife[1] != s.m_expFactor1 || m_hold[0] != s.m_peakDuration0 || m_hold[1] != s.m_peakDuration1;
    if (changed) {
      m_host.SetLiveOffset(0, m_offset[0]);
      m_host.SetLiveOffset(1, m_offset[1]);
      s.m_shift0 = m_offset[0];
      s.m_shift1 = m_offset[1];
      m_host.SetAverage(1, code1);
      m_host.SetAverage(0, code0);
      W32CopyText(s.m_tr0Label, sizeof s.m_tr0Label, m_label[0]);
      W32CopyText(s.m_tr1Label, sizeof s.m_tr1Label, m_label[1]);
      s.m_expFactor0 = m_halfLife[0];
      s.m_expFactor1 = m_halfLife[1];
      // The limit of 120 set above keeps the hold times within a short.
      s.m_peakDuration0 = static_cast<short>(m_hold[0]);
      s.m_peakDuration1 = static_cast<short>(m_hold[1]);
    }
  }
  // The peak flags are stored in either mode, as transfer mode only hides their boxes. They are
  // compared as truth values, so a stored nonzero value other than 1 is not taken for a change.
  BOOL* flags[4] = {&s.m_bPeakHold0, &s.m_bPeakHold1, &s.m_bInfinitePeak0, &s.m_bInfinitePeak1};
  const int values[4] = {m_peakHold[0], m_peakHold[1], m_infinite[0], m_infinite[1]};
  for (int i = 0; i < 4; ++i)
    if ((*flags[i] != 0) != (values[i] != 0)) {
      *flags[i] = values[i];
      changed = true;
    }
  const LRESULT windowItem = ::SendDlgItemMessageA(m_hWnd, kWindow, CB_GETCURSEL, 0, 0);
  const short window = windowItem >= 0
                           ? static_cast<short>(::SendDlgItemMessageA(m_hWnd, kWindow, CB_GETITEMDATA, static_cast<WPARAM>(windowItem), 0))
                           : ModeWindow();
  // Read from the lists once more, so that what is stored is what the page shows.
  m_rate = ReadRate();
  m_fft = ReadFft();
  // ModeWindow(), ModeRate() and ModeFft() return references to the stored values. All three are
  // written before the single SetAnalysis call, which a change of window alone also brings about.
  if (window != ModeWindow() || m_rate != m_host.ModeRate() || m_fft != ModeFft()) {
    ModeWindow() = window;
    m_host.ModeRate() = m_rate;
    ModeFft() = m_fft;
    m_host.SetAnalysis(m_rate, m_fft);
    changed = true;
  }
  // Only ever set here, so a later apply without changes does not hide an earlier one that had
  // some.
  if (changed) m_changed = 1;
  return CPropertyPage::OnApply();
}
