/*
 * Edits a register's banded magnitude trace in place through 24 sliders and value fields. A slider
 * move or a typed value goes through SetBand, which writes the bins around the band, and then
 * Apply, which redraws the controls from the register and hands it to the host. The dialog keeps
 * no copy of the trace, so the controls are compared with the register to find what changed. Open
 * fills in the members before the window exists, and the dialog deletes itself once its window is
 * gone.
 */
#include "RefTraceEditorDlg.h"

#include <win32/controls.h>
#include <readout_number.h>
#include <ref_register.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

BEGIN_MESSAGE_MAP(CRefTraceEditorDlg, CDialog)
  ON_WM_CLOSE()
  ON_WM_HSCROLL()
  ON_CONTROL_RANGE(BN_CLICKED, 2094, 2098, OnResolution)
  ON_CONTROL_RANGE(BN_CLICKED, 2000, 2009, OnPage)
  ON_CONTROL_RANGE(BN_CLICKED, 2034, 2038, OnPage)
  ON_CONTROL_RANGE(BN_CLICKED, 2064, 2068, OnPage)
  ON_CONTROL_RANGE(EN_KILLFOCUS, 2070, 2093, OnValueLeft)
  ON_BN_CLICKED(2099, OnFlat)
  ON_BN_CLICKED(2100, OnFlip)
END_MESSAGE_MAP()

CRefTraceEditorDlg* CRefTraceEditorDlg::s_open = nullptr;

namespace {
// Page buttons per resolution: first id, count, pages per button.
struct PageButtons {
  UINT first;
  int count;
  int step;
};
// A page is 24 bins wide, so at a coarser resolution one button covers several pages. The first
// entry has no buttons, because at 1/1 octave the ten bands that fit are all on page 0.
constexpr PageButtons kPageButtons[5] = {{0, 0, 1}, {2067, 2, 8}, {2064, 3, 4}, {2034, 5, 2}, {2000, 10, 1}};

// A band's magnitude as its field shows it.
std::string MagnitudeText(double db) { return readout::Format("%.2f", db); }
}  // namespace

bool CRefTraceEditorDlg::CanEdit(bool transferMode, const CRefRegister* reg) {
  // Only a 241-point banded trace has every bin the editor writes.
  return transferMode && reg && reg->HoldsTrace() && reg->trace.fftSize == 0xFFFF && reg->bins == kBins &&
         reg->magnitude.size() == kBins && reg->phase.size() == kBins && reg->coherence.size() == kBins;
}

CRefTraceEditorDlg* CRefTraceEditorDlg::Open(CWnd* parent, IRefEditorHost& host, CRefRegister* reg, int n) {
  if (s_open || !CanEdit(host.IsTransferMode(), reg) || n < 0 || n > 4) return nullptr;
  const double* freqs = host.BandFrequencies(reg->trace.sampleRate);
  if (!freqs) return nullptr;
  auto* editor = new CRefTraceEditorDlg(host);
  // These must be set before Create, because OnInitDialog runs inside it and Refresh reads the
  // register and the frequencies.
  editor->m_reg = reg;
  editor->m_refNumber = n;
  editor->m_freqs = freqs;
  s_open = editor;
  if (!editor->Create(IDD, parent)) {
    s_open = nullptr;
    delete editor;
    return nullptr;
  }
  editor->ShowWindow(SW_SHOW);
  return editor;
}

// Bands lie 24, 8, 4, 2 or 1 bins apart. At 1/6 octave on page 4, position 0 is 4 * (0 + 24) + 2 =
// bin 98. Positions before the first band or past the last give a bin outside 0 to 240, which
// Shown and SetBand test for.
int CRefTraceEditorDlg::BandBin(int resolution, int i, int p) {
  switch (resolution) {
    case kOctave: return 24 * (i + p) + 10;
    case kThird: return 8 * (i + 3 * p) + 2;
    case kSixth: return 4 * (i + 6 * p) + 2;
    case kTwelfth: return 2 * (i + 12 * p);
    default: return i + 24 * p;
  }
}

// The scale is finest from -10 to 0 dB, with steps of 0.25 dB, and coarsest below -40 dB, with
// steps of 10 dB. Slider 60 gives 0.25 * 20 - 10 = -5 dB.
double CRefTraceEditorDlg::SliderToDb(int s) {
  if (s <= 0) return -90.0;
  if (s <= 5) return 10.0 * s - 90.0;
  if (s <= 10) return 2.0 * (s - 5) - 40.0;
  if (s <= 20) return (s - 10) - 30.0;
  if (s <= 40) return 0.5 * (s - 20) - 20.0;
  if (s <= 80) return 0.25 * (s - 40) - 10.0;
  if (s <= 90) return 0.5 * (s - 80);
  if (s <= 95) return (s - 90) + 5.0;
  if (s <= 100) return 2.0 * (s - 95) + 10.0;
  return 20.0;
}

// Inverse of SliderToDb, so the two must be changed together. Each range adds half a step before
// the cast cuts off the fraction, which picks the nearest position: -5 dB gives 40 + 5.125 * 4 =
// 60.5, so 60. Values beyond the scale rest at 0 or 100.
int CRefTraceEditorDlg::DbToSlider(double x) {
  if (x < -90.0) return 0;
  if (x < -40.0) return static_cast<int>((x + 95.0) * 0.1);
  if (x < -30.0) return static_cast<int>(5.0 - ((x + 41.0) * -0.5));
  if (x < -20.0) return static_cast<int>((x + 30.5) + 10.0);
  if (x < -10.0) return static_cast<int>(20.0 - ((x + 20.25) * -2.0));
  if (x < 0.0) return static_cast<int>(40.0 - ((x + 10.125) * -4.0));
  if (x < 5.0) return static_cast<int>(80.0 - ((x + 0.25) * -2.0));
  if (x < 10.0) return static_cast<int>((x - 5.0 + 0.5) + 90.0);
  if (x < 20.0) return static_cast<int>(95.0 - ((x - 10.0 + 1.0) * -0.5));
  return 100;
}

bool CRefTraceEditorDlg::Shown(int i) const {
  const int bin = BandBin(m_resolution, i, m_page);
  return bin >= 0 && bin < kBins;
}

// Draws one line from the previous band to x and another from x to the next band, leaving the
// neighbours' own bins unchanged. At 1/3 octave, position 1 on page 0 is bin 10, between bins 2
// and 18; with 0 dB at bin 2 and x = 8, bin 6 becomes 0 + 8 * 4 / 8 = 4 dB. Where there is no
// neighbour, x runs flat to the end of the trace.
void CRefTraceEditorDlg::SetBand(int i, double x) {
  double* m = m_reg->magnitude.data();
  const int p = BandBin(m_resolution, i - 1, m_page);
  const int c = BandBin(m_resolution, i, m_page);
  const int n = BandBin(m_resolution, i + 1, m_page);
  if (c < 0 || c >= kBins) return;
  if (p < 0) {
    for (int j = 0; j < c; ++j) m[j] = x;
  } else {
    const double mp = m[p];
    for (int j = p; j < c; ++j) m[j] = mp + (x - mp) * (j - p) / (c - p);
  }
  if (n < kBins) {
    const double mn = m[n];
    for (int j = c; j < n; ++j) m[j] = x + (mn - x) * (j - c) / (n - c);
  } else {
    for (int j = c; j < kBins; ++j) m[j] = x;
  }
}

void CRefTraceEditorDlg::Refresh() {
  for (int r = 0; r < 5; ++r) {
    const PageButtons& b = kPageButtons[r];
    for (int k = 0; k < b.count; ++k) {
      CWnd* button = GetDlgItem(static_cast<int>(b.first) + k);
      if (!button) continue;
      button->ShowWindow(r == m_resolution ? SW_SHOW : SW_HIDE);
      CheckDlgButton(static_cast<int>(b.first) + k, r == m_resolution && k == m_page / b.step ? BST_CHECKED : BST_UNCHECKED);
    }
    CheckDlgButton(static_cast<int>(kFirstResolution) + r, r == m_resolution ? BST_CHECKED : BST_UNCHECKED);
  }
  for (int i = 0; i < kPositions; ++i) {
    const bool shown = Shown(i);
    for (UINT first : {kFirstLabel, kFirstSlider, kFirstValue})
      if (CWnd* control = GetDlgItem(static_cast<int>(first) + i)) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    if (!shown) {
      SetDlgItemText(static_cast<int>(kFirstLabel) + i, " ");
      continue;
    }
    const int bin = BandBin(m_resolution, i, m_page);
    char text[32];
    const double f = m_freqs ? m_freqs[bin] : 0.0;
    std::snprintf(text, sizeof text, f >= 1000.0 ? "%.0f" : "%.1f", f);
    SetDlgItemText(static_cast<int>(kFirstLabel) + i, text);
    SetDlgItemText(static_cast<int>(kFirstValue) + i, MagnitudeText(m_reg->magnitude[bin]).c_str());
    ::SendDlgItemMessageA(m_hWnd, static_cast<int>(kFirstSlider) + i, TBM_SETPOS, TRUE, DbToSlider(m_reg->magnitude[bin]));
  }
}

void CRefTraceEditorDlg::Apply() {
  Refresh();
  m_host.ShowEditedRef(m_refNumber, m_reg);
}

BOOL CRefTraceEditorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* parent = GetParent()) {
    RECT p, own;
    parent->GetWindowRect(&p);
    GetWindowRect(&own);
    ::SetWindowPos(m_hWnd, nullptr, p.right - (own.right - own.left), p.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  for (int i = 0; i < kPositions; ++i)
    ::SendDlgItemMessageA(m_hWnd, static_cast<int>(kFirstSlider) + i, TBM_SETRANGE, FALSE, MAKELONG(0, 100));
  Refresh();
  // Types 1 to 4 map to the command ids just after kSmoothingNone, so type 2 is kept as 33061 for
  // Finish to send back.
  const int smoothing = m_host.SmoothingType();
  if (smoothing >= 1 && smoothing <= 4) {
    m_smoothingBack = kSmoothingNone + static_cast<UINT>(smoothing);
    m_host.ViewCommand(kSmoothingNone);
  }
  return TRUE;
}

// The page is rounded down to one that the new resolution has a button for, which keeps the view
// near the same frequencies: page 7 becomes 4 at 1/6 octave and 6 at 1/12.
void CRefTraceEditorDlg::OnResolution(UINT id) {
  m_resolution = static_cast<int>(id - kFirstResolution);
  switch (m_resolution) {
    case kOctave: m_page = 0; break;
    case kThird: m_page -= m_page % 8; break;
    case kSixth: m_page -= m_page % 4; break;
    case kTwelfth: m_page -= m_page % 2; break;
    default: break;
  }
  Refresh();
}

void CRefTraceEditorDlg::OnPage(UINT id) {
  const PageButtons& b = kPageButtons[m_resolution];
  if (!b.count || id < b.first || id >= b.first + static_cast<UINT>(b.count)) return;
  m_page = b.step * static_cast<int>(id - b.first);
  Refresh();
}

void CRefTraceEditorDlg::OnHScroll(UINT, UINT, CScrollBar*) {
  bool changed = false;
  for (int i = 0; i < kPositions; ++i) {
    if (!Shown(i)) continue;
    const int position = static_cast<int>(::SendDlgItemMessageA(m_hWnd, static_cast<int>(kFirstSlider) + i, TBM_GETPOS, 0, 0));
    // An unmoved slider is skipped, since writing back its rounded position would replace a finer
    // stored value: -5.1 dB sits at position 60 and would turn into -5.
    if (position == DbToSlider(m_reg->magnitude[BandBin(m_resolution, i, m_page)])) continue;
    SetBand(i, SliderToDb(position));
    changed = true;
  }
  if (changed) Apply();
}

void CRefTraceEditorDlg::OnValueLeft(UINT id) {
  const int i = static_cast<int>(id - kFirstValue);
  if (i < 0 || i >= kPositions || !Shown(i)) return;
  char text[64] = "";
  GetDlgItemText(static_cast<int>(id), text, sizeof text);
  // Leaving an untouched field must not replace the stored value with its two-decimal text.
  if (MagnitudeText(m_reg->magnitude[BandBin(m_resolution, i, m_page)]) == text) return;
  // Text without a number counts as 0 dB. A typed value is not held to the slider's range: 30 is
  // stored as it is, and the slider rests at 100.
  SetBand(i, std::atof(text));
  Apply();
}

// The name has to be exactly "None", because the details page offers its list of curves only for a
// register that has a curve or carries that name.
void CRefTraceEditorDlg::DropWeighting() {
  m_reg->curve = nullptr;
  std::strcpy(m_reg->name, "None");
  m_reg->subtractMark = 0;
}

void CRefTraceEditorDlg::OnFlat() {
  std::fill(m_reg->magnitude.begin(), m_reg->magnitude.end(), 0.0);
  std::fill(m_reg->phase.begin(), m_reg->phase.end(), 0.0);
  std::fill(m_reg->coherence.begin(), m_reg->coherence.end(), 0.0);
  DropWeighting();
  Apply();
}

void CRefTraceEditorDlg::OnFlip() {
  for (double& value : m_reg->magnitude) value = -value;
  std::fill(m_reg->phase.begin(), m_reg->phase.end(), 0.0);
  std::fill(m_reg->coherence.begin(), m_reg->coherence.end(), 0.0);
  DropWeighting();
  Apply();
}

// Enter takes a value being typed (its box loses the focus); the editor stays.
void CRefTraceEditorDlg::OnOK() { SetFocus(); }

// Puts back the smoothing that OnInitDialog switched off. Resetting m_smoothingBack makes a second
// call send nothing.
void CRefTraceEditorDlg::Finish() {
  if (s_open == this) s_open = nullptr;
  if (m_smoothingBack != kSmoothingNone) {
    m_host.ViewCommand(m_smoothingBack);
    m_smoothingBack = kSmoothingNone;
  }
}

// Finish comes first because DestroyWindow leads to PostNcDestroy, which deletes this object; no
// member may be used after that.
void CRefTraceEditorDlg::OnCancel() {
  Finish();
  DestroyWindow();
}

void CRefTraceEditorDlg::OnClose() {
  Finish();
  DestroyWindow();
}

// Clearing s_open here too covers a window destroyed without OnCancel or OnClose, which would
// otherwise leave it pointing at a deleted object.
void CRefTraceEditorDlg::PostNcDestroy() {
  if (s_open == this) s_open = nullptr;
  delete this;
}
