/*
 * Edits the settings in place, with the settings as the one source of what is shown: a click
 * changes a setting and Refresh redraws the controls from it. Refresh also rebuilds m_rowBands,
 * which translates the rows of the selected octave into band indexes for the toggles. The interval
 * and path are stored quietly when their fields are left, and checked again with a message on
 * closing. The window lives on the heap and clears the caller's pointer when it goes.
 */
#include "PowerComparatorDlg.h"

#include "browse_text_file.h"
#include "octave_band_rows.h"

#include <afx/DDX.h>
#include <path_field.h>
#include <tqlog.h>
#include <win32/controls.h>

#include <cstdio>
#include <cstdlib>

BEGIN_MESSAGE_MAP(CPowerComparatorDlg, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, kFirstOctave, kLastOctave, OnOctave)
  ON_CONTROL_RANGE(BN_CLICKED, kFirstA, kFirstA + kRows - 1, OnBandA)
  ON_CONTROL_RANGE(BN_CLICKED, kFirstB, kFirstB + kRows - 1, OnBandB)
  ON_CONTROL_RANGE(BN_CLICKED, kPercentage, kDecibels, OnDisplayType)
  ON_EN_KILLFOCUS(kInterval, OnIntervalLeft)
  ON_EN_KILLFOCUS(kFile, OnFileLeft)
  ON_BN_CLICKED(kBrowse, OnBrowse)
END_MESSAGE_MAP()

void CPowerComparatorDlg::Open(CWnd* parent, KaSettings& settings, std::vector<double> bandCentres,
                               CPowerComparatorDlg*& open) {
  // One window at a time: a second request focuses the first and ignores the new arguments.
  if (open && open->m_hWnd) {
    open->SetFocus();
    return;
  }
  auto* dialog = new CPowerComparatorDlg(settings, std::move(bandCentres), open);
  if (!dialog->Create(IDD, parent)) {
    _log(1, "CPowerComparatorDlg: the window could not be created\n");
    delete dialog;
    return;
  }
  // Set once the window exists, so the caller does not hold a pointer to a dialog that failed to
  // open.
  open = dialog;
  dialog->ShowWindow(SW_SHOW);
}

void CPowerComparatorDlg::PostNcDestroy() {
  // Cleared just when it still names this dialog, so a pointer to another one survives.
  if (m_open == this) m_open = nullptr;
  delete this;
}

BOOL CPowerComparatorDlg::OnInitDialog() {
  // Milliseconds to seconds. It must precede the base call, which copies m_seconds into the field
  // through DoDataExchange.
  m_seconds = m_settings.m_powerFileInterval / 1000;
  CDialog::OnInitDialog();
  LimitPathEdit(this, kFile, sizeof m_settings.m_powerFilePath);
  Refresh();
  return TRUE;
}

int CPowerComparatorDlg::BandOfRow(int row) const {
  return row >= 0 && row < static_cast<int>(m_rowBands.size()) ? m_rowBands[static_cast<size_t>(row)] : -1;
}

void CPowerComparatorDlg::Refresh() {
  CheckRadioButton(kFirstOctave, kLastOctave, kFirstOctave + m_octave);
  // Rebuilt before the loop, since BandOfRow looks rows up in it.
  m_rowBands = octave_rows::BandsOfOctave(m_centres, m_octave);
  for (int row = 0; row < kRows; ++row) {
    const int band = BandOfRow(row);
    // An octave with fewer bands than rows still visits every row: the spare ones are blanked,
    // unchecked and disabled, so nothing of the previous octave remains.
    const bool present = band >= 0;
    char label[48] = " ";
    if (present) std::snprintf(label, sizeof label, "(%d)  %.1f", row + 1, m_centres[static_cast<size_t>(band)]);
    SetDlgItemText(kFirstA + row, label);
    CheckDlgButton(kFirstA + row, present && m_settings.m_powerGroupA[band]);
    CheckDlgButton(kFirstB + row, present && m_settings.m_powerGroupB[band]);
    ::EnableWindow(::GetDlgItem(m_hWnd, kFirstA + row), present);
    ::EnableWindow(::GetDlgItem(m_hWnd, kFirstB + row), present);
  }
  CheckRadioButton(kPercentage, kDecibels, m_settings.m_powerDisplayType ? kDecibels : kPercentage);
  // Text in the two edit fields that was not accepted is replaced here by the stored values.
  SetDlgItemText(kFile, m_settings.m_powerFilePath);
  char seconds[16];
  std::snprintf(seconds, sizeof seconds, "%d", m_settings.m_powerFileInterval / 1000);
  SetDlgItemText(kInterval, seconds);
}

void CPowerComparatorDlg::OnOctave(UINT id) {
  m_octave = static_cast<int>(id - kFirstOctave);
  Refresh();
}

void CPowerComparatorDlg::Toggle(BYTE* group, UINT id, UINT first) {
  const int band = BandOfRow(static_cast<int>(id - first));
  if (band < 0) return;
  // The stored flag is flipped instead of reading the button; Refresh then sets the button to
  // match.
  group[band] = group[band] ? 0 : 1;
  Refresh();
}

void CPowerComparatorDlg::OnBandA(UINT id) { Toggle(m_settings.m_powerGroupA, id, kFirstA); }

void CPowerComparatorDlg::OnBandB(UINT id) { Toggle(m_settings.m_powerGroupB, id, kFirstB); }

void CPowerComparatorDlg::OnDisplayType(UINT id) {
  m_settings.m_powerDisplayType = id == kDecibels ? 1 : 0;
  Refresh();
}

bool CPowerComparatorDlg::StoreInterval() {
  char text[32] = "";
  GetDlgItemText(kInterval, text, sizeof text);
  char* end = nullptr;
  const long seconds = std::strtol(text, &end, 10);
  // Refuses empty text, trailing characters and values outside 1..300 without a message: "15"
  // stores 15000, while "15s" keeps the old interval. An overflowing number is returned as
  // LONG_MAX or LONG_MIN and fails the range.
  if (end == text || *end || seconds < 1 || seconds > 300) return false;
  m_settings.m_powerFileInterval = static_cast<int>(seconds) * 1000;
  return true;
}

void CPowerComparatorDlg::OnIntervalLeft() { StoreInterval(); }

void CPowerComparatorDlg::OnFileLeft() {
  CString path;
  GetDlgItemText(kFile, path);
  TakePath(nullptr, m_settings.m_powerFilePath, path);  // the field takes no longer one as typed; closing tells
}

void CPowerComparatorDlg::OnBrowse() {
  // Takes the typed path first, so that browsing starts from it if it fits.
  OnFileLeft();
  CString path = m_settings.m_powerFilePath;
  if (BrowseTextFile(this, path)) TakePath(this, m_settings.m_powerFilePath, path);
  Refresh();
}

void CPowerComparatorDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kInterval, m_seconds);
  DDV_MinMaxInt(dx, m_seconds, 1, 300);
}

// OK and Cancel both end here, so neither closes the window over a bad path or interval.
void CPowerComparatorDlg::CloseWhenValid() {
  CString path;
  GetDlgItemText(kFile, path);
  if (!TakePath(this, m_settings.m_powerFilePath, path)) return;  // told; the window stays
  if (!UpdateData(TRUE)) return;  // the class library's message; the window stays
  // Enter can close the window without the field losing focus, in which case OnIntervalLeft has
  // not stored the interval.
  m_settings.m_powerFileInterval = m_seconds * 1000;
  DestroyWindow();
}
