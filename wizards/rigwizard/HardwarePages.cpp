/*
 * Implements the hardware pages: they list the wave input devices, set the sample rates and end by
 * checking the analyzer's state. Pages that change settings write them through the host's pointers
 * and then call ApplySettings. The rate page passes itself over when the rates already match, and
 * the finish page uses a flag to tell its first showing from the pass after Next.
 */
#include "HardwarePages.h"

#include "wave_probe.h"

#include <CWizardApp.h>
#include <afx/CClientDC.h>
#include <afx/CListCtrl.h>
#include <win32/controls.h>
#include <win32/gdi.h>
#include <win32/mm.h>

#include <algorithm>

BOOL CHardwareWelcomePage::OnInitDialog() {
  ShowCartoon(IDC_HW_CARTOON);
  return CWizardPage::OnInitDialog();
}

BOOL CHardwareSlowSetPage::OnInitDialog() {
  CWizardPage::OnInitDialog();
  *App().m_bSlowComputer = 1;
  // Comes after the flag is written, so that the rebuild works with the new value.
  ApplySettings();
  return TRUE;
}

// ---------------------------------------------------------------------------
// The drivers
// ---------------------------------------------------------------------------
BOOL CHardwareDriversPage::OnInitDialog() {
  CWizardPage::OnInitDialog();
  // The base OnInitDialog has to run first, because it creates m_subtitleFont.
  if (CWnd* settings = GetDlgItem(IDC_HW_SETTINGS)) settings->SetFont(&m_subtitleFont);
  FillDriverList();
  m_settings = SettingsText();
  SetItemText(IDC_HW_SETTINGS, m_settings);
  return TRUE;
}

CString CHardwareDriversPage::SettingsText() const {
  CString text;
  const WAVEINCAPSA* caps = App().m_waveInCaps;
  text.Format("%s,  %d Bits/Sample", caps ? caps->szPname : "", *App().m_bits);
  return text;
}

void CHardwareDriversPage::OnHostEvent(short) {
  CString text = SettingsText();
  // Runs on each host tick, so the control is written only when the text has changed.
  if (text == m_settings) return;
  m_settings = text;
  SetItemText(IDC_HW_SETTINGS, m_settings);
}

void CHardwareDriversPage::FillDriverList() {
  HWND listWindow = ::GetDlgItem(m_hWnd, IDC_HW_DRIVERLIST);
  if (!listWindow) return;
  CListCtrl control;
  control.Attach(listWindow);
  CListCtrl* list = &control;
  list->ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
  list->SetBkColor(0xC0C0C0);
  list->SetTextBkColor(0xC0C0C0);

  CClientDC dc(this);
  // Widths are measured in the dialog's own font; the old font goes back into the device context
  // before dc is destroyed.
  CFont* oldFont = dc.SelectObject(GetFont());
  auto width = [&dc](const char* text) {
    SIZE size{};
    GetTextExtentPoint32(dc.GetSafeHdc(), text, static_cast<int>(std::char_traits<char>::length(text)), &size);
    return static_cast<int>(size.cx);
  };
  list->InsertColumn(0, "Driver Name", LVCFMT_LEFT, width("A very very long device name?") + width("Driver Name"));
  list->InsertColumn(1, "Max SR", LVCFMT_CENTER, width("Max SR"));
  list->InsertColumn(2, "Max Bps", LVCFMT_CENTER, width("Max Bps"));
  list->DeleteAllItems();
  int nameWidth = width("  Driver Name  ");
  UINT devices = waveInGetNumDevs();
  if (devices == 0) {
    list->InsertItem(0, "< No Devices Available >");
    list->SetItemText(0, 1, "0");
    list->SetItemText(0, 2, "0");
  }
  // Counts rows apart from device ids, because a device whose capabilities cannot be read is
  // skipped: if id 1 of 0 to 2 fails, ids 0 and 2 fill rows 0 and 1.
  int row = 0;
  for (UINT id = 0; id < devices; ++id) {
    WAVEINCAPSA caps{};
    if (waveInGetDevCaps(id, &caps, sizeof caps) != MMSYSERR_NOERROR) continue;
    // The rate is looked up for 16 bits, and the sample size is then looked up at that rate, so
    // the two columns belong together.
    int rate = MaxSampleRate(id, 16);
    int bits = MaxBitsPerSample(id, rate);
    CString number;
    list->InsertItem(row, caps.szPname);
    number.Format("%d", rate);
    list->SetItemText(row, 1, number);
    number.Format("%d", bits);
    list->SetItemText(row, 2, number);
    nameWidth = std::max(nameWidth, width(caps.szPname));
    ++row;
  }
  list->SetColumnWidth(0, nameWidth + 20);
  list->SetColumnWidth(1, width("Max SR") + 20);
  list->SetColumnWidth(2, width("Max Bps") + 20);
  dc.SelectObject(oldFont);
  // The list window belongs to the dialog; detaching it keeps the local wrapper's destructor from
  // destroying it.
  control.Detach();
}

// ---------------------------------------------------------------------------
// The sample rates
// ---------------------------------------------------------------------------
int CHardwareRatePage::ConfiguredMaxRate() const {
  return MaxSampleRate(static_cast<UINT>(*App().m_waveInId), 16);
}

BOOL CHardwareRatePage::OnInitDialog() {
  CWizardPage::OnInitDialog();
  if (CWnd* rate = GetDlgItem(IDC_HW_RATE)) rate->SetFont(&m_subtitleFont);
  int r = ConfiguredMaxRate();
  m_rate.Format("%d", r);
  m_question.Format("Would you like to set your Sample Rates to %d?", r);
  SetItemText(IDC_HW_RATE, m_rate);
  SetItemText(IDC_HW_QUESTION, m_question);
  return TRUE;
}

BOOL CHardwareRatePage::IsDone() {
  int r = ConfiguredMaxRate();
  CKaAppMembers& app = App();
  if (r != *app.m_sr || r != *app.m_largeSR || r != *app.m_smallSR) return FALSE;
  // This query has a side effect: it moves the sequence on to the mixer page at 9, past the save
  // configuration page at 8, since no rate was changed.
  Wizard().m_next = 9;
  return TRUE;
}

void CHardwareRatePage::OnButton(UINT id) {
  if (id != IDC_HW_YES) {
    CLinkPage::OnButton(id);
    return;
  }
  LONG r = ConfiguredMaxRate();
  CKaAppMembers& app = App();
  // All six rates are written, while IsDone compares only the first three.
  for (LONG* rate : {app.m_sr, app.m_largeSR, app.m_smallSR, app.m_srRta, app.m_srTransfer, app.m_srImpulse})
    *rate = r;
  ApplySettings();
  GoTo(8);
}

// ---------------------------------------------------------------------------
// The end
// ---------------------------------------------------------------------------
BOOL CHardwareFinishPage::OnInitDialog() {
  // Each opening starts with the flag clear, so the RTA and running checks wait until Next is
  // pressed.
  m_bNextPressed = 0;
  return CWizardPage::OnInitDialog();
}

BOOL CHardwareFinishPage::CanShow(int* redirect) {
  if (!m_bNextPressed) return TRUE;
  // After Next, the first unmet condition gives the redirect: 11 for RTA mode, otherwise 12 for
  // running.
  return m_rta.IsConditionMet(redirect) && m_on.IsConditionMet(redirect);
}

BOOL CHardwareFinishPage::IsDone() {
  BOOL done = m_bNextPressed;
  // Reading the flag also clears it, so one press of Next makes the page count as done for one
  // query only.
  m_bNextPressed = 0;
  return done;
}

void CHardwareFinishPage::OnButton(UINT id) {
  if (id != IDC_HW_NEXT) {
    CLinkPage::OnButton(id);
    return;
  }
  m_bNextPressed = 1;
  // Asks for this same page again: with the flag set, CanShow now checks both conditions and
  // IsDone lets the page be passed over.
  GoTo(m_index);
}
