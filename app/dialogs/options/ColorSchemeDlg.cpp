/*
 * Edits the scheme passed in by reference. Colours, the background kind and the button style go
 * into it as the user clicks; line width, bitmap path and active type follow in OnOK. Cancel takes
 * nothing back, so the caller should pass a scratch copy. The name is left in m_name for the
 * caller and is not written to the scheme. One table ties the swatch controls to colour slots and
 * serves both clicks and painting.
 */
#include "ColorSchemeDlg.h"

#include "ColorSwatch.h"

#include <afx/CFileDialog.h>
#include <afx/DDX.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <win32/user.h>

#include <cstring>

namespace {
// Each swatch control and the colour slot it edits.
struct Swatch {
  int control, slot;
};
// The slots index m_colors and have gaps, so a position in this table is not a slot: control 1218
// stands at index 10 but edits slot 11.
constexpr Swatch kSwatches[] = {
    {1228, 0},  {1229, 1},  {1230, 2},  {1231, 3},  {1232, 4},  {1233, 5},  {1234, 6},  {1227, 7},
    {1215, 8},  {1216, 9},  {1218, 11}, {1236, 14}, {1221, 15}, {1222, 16}, {1217, 19}, {1226, 20},
    {1648, 21}, {1237, 22}, {1579, 23}, {1580, 24}, {1582, 25}, {1581, 26}, {1238, 27}, {1239, 28},
    {1240, 29}, {1241, 30}, {1242, 31}, {1243, 32}, {1763, 33}, {1223, 35}, {1235, 36}};
constexpr int kSolidSwatch = 1215;
// The gradient colours of the buttons with their labels.
constexpr int kGradientSwatches[] = {1238, 1239, 1240, 1241, 1242, 1243};
constexpr int kGradientLabels[] = {1642, 1643, 1644, 1645, 1646, 1647};
constexpr int kMaxLineWidth = 10;
}  // namespace

BEGIN_MESSAGE_MAP(CColorSchemeDlg, CDialog)
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

int CColorSchemeDlg::SlotOf(int control) {
  // The result -1 marks a control that is no swatch; OnCommand and OnDrawItem then go on to their
  // other handling.
  for (const Swatch& s : kSwatches)
    if (s.control == control) return s.slot;
  return -1;
}

BOOL CColorSchemeDlg::OnInitDialog() {
  // Finds the list entry being edited, so that OnOK does not take the scheme's own name for a
  // duplicate. A new scheme arrives with an empty name and matches nothing.
  for (const CColorScheme* s = m_list; s && !m_ownEntry; s = s->m_pNext)
    if (m_scheme.m_name[0] && std::strcmp(s->m_name, m_scheme.m_name) == 0) m_ownEntry = s;
  // Path and line width must be loaded before CDialog::OnInitDialog, which fills the controls from
  // these members through DoDataExchange.
  m_path = m_scheme.m_sBitmap;
  m_lineWidth = m_scheme.m_lineWidth < 1 ? 1 : m_scheme.m_lineWidth;
  const BOOL result = CDialog::OnInitDialog();
  CheckRadioButton(kBitmap, kSolid, m_scheme.m_bBgBitmap ? kBitmap : kSolid);
  CheckRadioButton(kGradientButtons, kStandardButtons, m_scheme.m_buttonType == 1 ? kGradientButtons : kStandardButtons);
  // Stored values other than 2 and 3 fall back to kActiveOnPlot, so one of the three buttons is
  // checked in any case.
  const int active = m_scheme.m_activeType == 3 ? kSameAsOthers : m_scheme.m_activeType == 2 ? kPlotOnActive : kActiveOnPlot;
  for (int id : {kActiveOnPlot, kPlotOnActive, kSameAsOthers}) CheckDlgButton(id, id == active ? BST_CHECKED : BST_UNCHECKED);
  UpdateEnables();
  const int end = m_path.GetLength();
  ::SendDlgItemMessageA(m_hWnd, kPath, EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(end));
  return result;
}

void CColorSchemeDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kName, m_name);
  DDV_MaxLetters(dx, m_name, kSchemeNameLetters);
  DDX_Text(dx, kPath, m_path);
  DDX_Text(dx, kLineWidth, m_lineWidth);
}

void CColorSchemeDlg::UpdateEnables() {
  const bool bitmap = IsDlgButtonChecked(kBitmap) == BST_CHECKED;
  ::EnableWindow(::GetDlgItem(m_hWnd, kPath), bitmap);
  ::EnableWindow(::GetDlgItem(m_hWnd, kSolidSwatch), !bitmap);
  const bool gradient = IsDlgButtonChecked(kGradientButtons) == BST_CHECKED;
  for (int id : kGradientSwatches) ::EnableWindow(::GetDlgItem(m_hWnd, id), gradient);
  for (int id : kGradientLabels) ::EnableWindow(::GetDlgItem(m_hWnd, id), gradient);
}

BOOL CColorSchemeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (const int slot = SlotOf(id); slot >= 0) {
      // The picker works on a local colour, so the slot and the swatch change only when a choice
      // is accepted.
      COLORREF colour = m_scheme.m_colors[slot];
      if (m_host.PickColor(colour)) {
        m_scheme.m_colors[slot] = colour;
        ::InvalidateRect(::GetDlgItem(m_hWnd, id), nullptr, TRUE);
      }
      return TRUE;
    }
    switch (id) {
      case kBitmap: m_scheme.m_bBgBitmap = 1; UpdateEnables(); return TRUE;
      case kSolid: m_scheme.m_bBgBitmap = 0; UpdateEnables(); return TRUE;
      case kGradientButtons: m_scheme.m_buttonType = 1; UpdateEnables(); return TRUE;
      case kStandardButtons:
        // Standard buttons overwrite the six gradient slots, 27 to 32, with fixed colours. Going
        // back to gradient buttons does not restore the earlier ones.
        m_scheme.m_buttonType = 2;
        m_scheme.m_colors[30] = 0x808080;  // shadow
        m_scheme.m_colors[29] = 0xFFFFFF;  // highlight
        m_scheme.m_colors[28] = 0xC0C0C0;  // last
        m_scheme.m_colors[27] = 0xC0C0C0;  // first
        m_scheme.m_colors[32] = 0x808080;  // disabled text
        m_scheme.m_colors[31] = 0x000000;  // text
        UpdateEnables();
        Invalidate();
        return TRUE;
      case kBrowse: OnBrowse(); return TRUE;
      default: break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CColorSchemeDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
  const int slot = SlotOf(id);
  if (slot < 0) {
    CDialog::OnDrawItem(id, item);
    return;
  }
  DrawColorSwatch(item, m_scheme.m_colors[slot]);
}

void CColorSchemeDlg::OnBrowse() {
  CFileDialog dialog(TRUE, "bmp", "*.bmp", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Bitmap Files (*.bmp) |*.bmp|| ", this);
  // lpstrInitialDir only points into this string, so it must live until DoModal returns.
  CString folder = m_host.ProgramFolder();
  folder += "Backgrounds";
  dialog.m_ofn.lpstrInitialDir = folder;
  dialog.m_ofn.lpstrTitle = "Select Background Bitmap File";
  if (dialog.DoModal() != IDOK) {
    _log(128, "? OnloopBrowse: couldn't get filename\n");
    return;
  }
  // The path keeps its case: file names are case-sensitive here.
  m_path = dialog.GetPathName();
  ::SetDlgItemTextA(m_hWnd, kPath, m_path);
  const int end = m_path.GetLength();
  ::SendDlgItemMessageA(m_hWnd, kPath, EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(end));
}

void CColorSchemeDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_name.IsEmpty()) {
    m_host.Message("Please enter a name for this color scheme.", MB_OK);
    GetDlgItem(kName)->SetFocus();
    return;
  }
  // The comparison is case-sensitive, like the lookups by name on the colour page, so names that
  // differ only in case may coexist.
  for (const CColorScheme* s = m_list; s; s = s->m_pNext)
    if (s != m_ownEntry && std::strcmp(s->m_name, m_name) == 0) {
      m_host.Message("Another color scheme is using that name.  Please select a different name.", MB_OK);
      GetDlgItem(kName)->SetFocus();
      return;
    }
  // Widths up to 1 are stored as 0 and large ones are capped: 1 gives 0, 4 stays 4, 15 gives 10.
  // OnInitDialog shows a stored 0 as 1 again.
  m_scheme.m_lineWidth = m_lineWidth > kMaxLineWidth ? kMaxLineWidth : m_lineWidth <= 1 ? 0 : m_lineWidth;
  m_scheme.m_bBgBitmap = IsDlgButtonChecked(kBitmap) == BST_CHECKED;
  // A solid background drops the path, so the scheme names a bitmap only while it uses one.
  m_scheme.m_sBitmap = m_scheme.m_bBgBitmap ? m_path : CString();
  m_scheme.m_buttonType = IsDlgButtonChecked(kGradientButtons) == BST_CHECKED ? 1 : 2;
  m_scheme.m_activeType = IsDlgButtonChecked(kSameAsOthers) == BST_CHECKED ? 3
                          : IsDlgButtonChecked(kPlotOnActive) == BST_CHECKED ? 2
                                                                             : 1;
  CDialog::OnOK();
}
