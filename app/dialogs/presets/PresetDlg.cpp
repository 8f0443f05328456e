/*
 * Keeps one preset number in step across an edit field, a spinner and a list of labels. A handler
 * that takes a new value sets m_number, then updates the other controls. Setting the field's text
 * sends EN_CHANGE back at once, so these writes are wrapped in m_filling, which makes
 * OnNumberChange return.
 */
#include "PresetDlg.h"

#include <KaAppServices.h>
#include <Presets.h>
#include <afx/DDX.h>
#include <win32/controls.h>
#include <win32/user.h>

#include <cstdlib>

BEGIN_MESSAGE_MAP(CPresetDlg, CDialog)
  ON_EN_CHANGE(kNumberId, OnNumberChange)
  ON_CBN_SELCHANGE(kLabelId, OnLabelChange)
  ON_NOTIFY(UDN_DELTAPOS, kSpinId, OnSpin)
END_MESSAGE_MAP()

BOOL CPresetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  ::SetDlgItemTextA(m_hWnd, IDOK, m_load ? "&Load" : "&Save");
  SetWindowText(m_load ? "Load Preset Into Current Settings" : "Save Current Settings Into Preset");
  KaAppServices* app = KaApp();
  HWND combo = ::GetDlgItem(m_hWnd, kLabelId);
  // Added in preset order, since OnLabelChange takes the list index + 1 as the number; a sorting
  // list would break that.
  for (int i = 0; i < kPresetCount; ++i)
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(app->Presets()[i].label));
  ++m_filling;
  ::SetDlgItemInt(m_hWnd, kNumberId, static_cast<UINT>(m_number), TRUE);
  --m_filling;
  SelectLabel();
  return TRUE;
}

void CPresetDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kNumberId, m_number);
  DDV_MinMaxInt(dx, m_number, 1, kPresetCount);
}

void CPresetDlg::SelectLabel() {
  // Preset 1 is entry 0; a number out of range gives -1, which clears the selection.
  const int index = m_number >= 1 && m_number <= kPresetCount ? m_number - 1 : -1;
  ::SendDlgItemMessageA(m_hWnd, kLabelId, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void CPresetDlg::OnNumberChange() {
  if (m_filling) return;
  char text[32] = "";
  ::GetDlgItemTextA(m_hWnd, kNumberId, text, sizeof text);
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // An empty field, "12a" or 0 leaves m_number and the label as they were while the user is still
  // typing.
  if (end == text || *end || value < 1 || value > kPresetCount) return;  // other text changes nothing
  m_number = static_cast<int>(value);
  SelectLabel();
}

void CPresetDlg::OnLabelChange() {
  const auto item = ::SendDlgItemMessageA(m_hWnd, kLabelId, CB_GETCURSEL, 0, 0);
  if (item < 0) return;
  m_number = static_cast<int>(item) + 1;
  ++m_filling;
  ::SetDlgItemInt(m_hWnd, kNumberId, static_cast<UINT>(m_number), TRUE);
  --m_filling;
}

void CPresetDlg::OnSpin(NMHDR* header, LRESULT* result) {
  const auto* updown = reinterpret_cast<const NMUPDOWN*>(header);
  // A negative delta counts up. The ends hold, and a number outside them is brought back in: 0
  // goes to 1 either way.
  if (updown->iDelta < 0)
    m_number = m_number < kPresetCount ? (m_number < 1 ? 1 : m_number + 1) : kPresetCount;
  else
    m_number = m_number > 1 ? (m_number > kPresetCount ? kPresetCount : m_number - 1) : 1;
  ++m_filling;
  ::SetDlgItemInt(m_hWnd, kNumberId, static_cast<UINT>(m_number), TRUE);
  --m_filling;
  SelectLabel();
  *result = 0;
}
