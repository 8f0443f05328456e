/*
 * Shows the 32 channels on four pages of eight rows and carries changes back to the device. Each
 * page keeps m_rows and m_labels as its copy of what the controls show: LoadFromModel fills it
 * from the model, DoDataExchange moves it to or from the controls, and ApplyToModel sends the rows
 * that differ. A moved level slider skips that last step and reaches the device at once.
 */
#include "richmond_system_control.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <win32/controls.h>

#include <cstdio>

#include "CMyeq.h"
#include "richmond_dialog_ids.h"

namespace richmond {

BEGIN_MESSAGE_MAP(CRichmondChannelPage, CControlPage)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CRichmondChannelPage::CRichmondChannelPage(CMyeq& device, int first)
    : CControlPage(kTemplate), m_device(device), m_first(first) {}

ChannelControls CRichmondChannelPage::Shown(int row) const {
  // Flags are reduced to 0 or 1 to match what a check box yields; otherwise a stored 2 would make
  // an untouched row look changed.
  const RichmondChannel& c = m_device.Model().channels[m_first + row];
  return {c.mute ? 1 : 0, c.level, TimeCodeToMs(c.delay), c.solo ? 1 : 0, c.delayEnabled ? 1 : 0};
}

CString CRichmondChannelPage::Label(int row) const {
  const int channel = m_first + row;
  char text[64];
  // Inputs are lettered and outputs numbered: channel 2 is labelled (C) and channel 17 is (2).
  if (channel < kSideChannels) std::snprintf(text, sizeof text, "(%c) ", 'A' + channel);
  else std::snprintf(text, sizeof text, "(%d) ", channel - kSideChannels + 1);
  return CString(text) + m_device.ChannelName(channel).c_str();
}

BOOL CRichmondChannelPage::OnInitDialog() {
  // The dialog's first filling of its edits is no edit of the user's.
  m_exchanging = true;
  CControlPage::OnInitDialog();
  m_exchanging = false;
  // The range has to be set before the levels are shown, because a slider cuts its position to its
  // range and starts out with 0 to 100.
  for (int r = 0; r < kRows; ++r)
    ::SendDlgItemMessageA(m_hWnd, IDC_RSD_LEVEL_FIRST + r, TBM_SETRANGE, TRUE, MAKELONG(0, 127));
  LoadFromModel();
  SafeUpdateData(FALSE);
  return TRUE;
}

void CRichmondChannelPage::LoadFromModel() {
  for (int r = 0; r < kRows; ++r) {
    m_rows[r] = Shown(r);
    m_labels[r] = Label(r);
  }
}

void CRichmondChannelPage::RefreshFromModel() {
  bool differs = false;
  // Comparing first leaves the controls alone when nothing has changed.
  for (int r = 0; r < kRows; ++r) differs = differs || !(m_rows[r] == Shown(r)) || m_labels[r] != Label(r);
  if (!differs) return;
  LoadFromModel();
  if (m_hWnd) SafeUpdateData(FALSE);
}

void CRichmondChannelPage::DoDataExchange(CDataExchange* dx) {
  CControlPage::DoDataExchange(dx);
  for (int r = 0; r < kRows; ++r) {
    DDX_Text(dx, IDC_RSD_LABEL_FIRST + r, m_labels[r]);
    DDX_Check(dx, IDC_RSD_SC_MUTE_FIRST + r, m_rows[r].mute);
    DDX_Slider(dx, IDC_RSD_LEVEL_FIRST + r, m_rows[r].level);
    DDX_Text(dx, IDC_RSD_DELAY_FIRST + r, m_rows[r].delayMs);
    DDX_Check(dx, IDC_RSD_SOLO_FIRST + r, m_rows[r].solo);
    DDX_Check(dx, IDC_RSD_DELAY_ON_FIRST + r, m_rows[r].delayEnabled);
  }
}

void CRichmondChannelPage::ApplyToModel() {
  // Relies on m_rows having been read from the controls beforehand; rows equal to the model cause
  // no call to the device.
  for (int r = 0; r < kRows; ++r)
    if (!(m_rows[r] == Shown(r))) m_device.ApplyChannelControls(m_first + r, m_rows[r]);
}

void CRichmondChannelPage::OnHScroll(UINT, UINT, CScrollBar* bar) {
  if (!bar || !bar->m_hWnd) return;
  // The row comes from the control ID, so scroll messages from other controls fall outside 0 to 7
  // and are ignored.
  const int row = ::GetDlgCtrlID(bar->m_hWnd) - IDC_RSD_LEVEL_FIRST;
  if (row < 0 || row >= kRows) return;
  const int level = static_cast<int>(::SendMessageA(bar->m_hWnd, TBM_GETPOS, 0, 0));
  m_rows[row].level = level;
  m_device.SetChannelLevel(m_first + row, level);
}

CSystemControlDlg::CSystemControlDlg(CMyeq& device)
    : CDeviceControlDlg(device, {kTemplate, IDC_RSD_TABS, IDC_RSD_SC_CONFIG, kIdentity.shortName}),
      m_pages{{device, 0}, {device, 8}, {device, 16}, {device, 24}} {
  const char* const tabs[] = {"Inputs 1-8", "Inputs 9-16", "Outputs 1-8", "Outputs 9-16"};
  // The dialog is given pointers to its own members, and the page index doubles as the tab order
  // that ApplyPages relies on.
  for (int p = 0; p < 4; ++p) AddPage(tabs[p], &m_pages[p]);
}

void CSystemControlDlg::ApplyPages() {
  // Pages 2 and 3 hold the outputs, so channels 16 to 31 are applied before the inputs 0 to 15.
  for (int p : {2, 3, 0, 1}) m_pages[p].ApplyToModel();
  m_device.SetRefreshTimer(CMyeq::kAfterCommandMs);
}

}  // namespace richmond
