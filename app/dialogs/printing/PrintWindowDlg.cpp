/*
 * Collects destination, area and colour scheme for a picture and returns them in m_toFile,
 * m_fileName, m_scheme and the settings. Each change of destination runs through ShowDestination,
 * which selects that destination's default scheme and switches the enabled controls. The printer
 * set-up and orientation take effect as soon as the set-up dialog is accepted, while area and
 * scheme are stored by OnOK.
 */
#include "PrintWindowDlg.h"

#include <afx/CFileDialog.h>
#include <afx/DDX.h>
#include <win32/controls.h>
#include <win32/kernel.h>
#include <win32/user.h>

#include <cstring>

namespace {
constexpr int kPrinterControls[] = {CPrintWindowDlg::kPrinterGroup, CPrintWindowDlg::kPrinterLabel,
                                    CPrintWindowDlg::kOrientationLabel, CPrintWindowDlg::kPrinterName,
                                    CPrintWindowDlg::kOrientation, CPrintWindowDlg::kSetup};
constexpr int kFileControls[] = {CPrintWindowDlg::kFileGroup, CPrintWindowDlg::kFileName, CPrintWindowDlg::kBrowse};

// The item of the combo box whose text is exactly name (case-sensitive), or -1.
int ExactItem(HWND dialog, int id, const char* name) {
  // Compared item by item because the combo box's own exact search ignores case.
  const int count = static_cast<int>(::SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // CB_GETLBTEXT is told no buffer size, so the buffer must hold the longest item and its
    // terminator.
    char text[kSchemeNameSize * 2] = "";
    ::SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    if (std::strcmp(text, name) == 0) return i;
  }
  return -1;
}
}  // namespace

BEGIN_MESSAGE_MAP(CPrintWindowDlg, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, kToPrinter, kToFile, OnDestination)
  ON_BN_CLICKED(kSetup, OnSetup)
  ON_BN_CLICKED(kBrowse, OnBrowse)
END_MESSAGE_MAP()

BOOL CPrintWindowDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  CenterWindow();
  m_toFile = 0;
  CheckRadioButton(kGraphOnly, kWholeWindow, m_settings.m_bEntireWindow ? kWholeWindow : kGraphOnly);
  // The list must be filled before ShowDestination, which looks for the default scheme among its
  // items.
  for (const CColorScheme* s = m_schemes; s; s = s->m_pNext)
    ::SendDlgItemMessageA(m_hWnd, kScheme, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s->m_name));
  ShowPrinter();
  ShowDestination();
  return result;
}

void CPrintWindowDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kFileName, m_fileName);
}

// m_toFile is 0 or 1, so exactly one of the two groups is enabled.
void CPrintWindowDlg::UpdateEnables() {
  for (int id : kPrinterControls) ::EnableWindow(::GetDlgItem(m_hWnd, id), !m_toFile);
  for (int id : kFileControls) ::EnableWindow(::GetDlgItem(m_hWnd, id), m_toFile);
}

// The destination's radio and its default scheme: the display colours for a
// file, the printing colours for the printer.
void CPrintWindowDlg::ShowDestination() {
  // Replaces a scheme the user had picked. A default name missing from the list gives -1, which
  // clears the selection.
  CheckRadioButton(kToPrinter, kToFile, m_toFile ? kToFile : kToPrinter);
  ::SendDlgItemMessageA(m_hWnd, kScheme, CB_SETCURSEL,
                        static_cast<WPARAM>(ExactItem(m_hWnd, kScheme, m_toFile ? m_displayName : m_printName)), 0);
  UpdateEnables();
}

// Without a DEVMODE the printer name is shown empty; the orientation comes from the settings, not
// from the DEVMODE.
void CPrintWindowDlg::ShowPrinter() {
  CString printer;
  if (m_devMode)
    if (auto* mode = static_cast<DEVMODEA*>(::GlobalLock(m_devMode))) {
      printer = reinterpret_cast<const char*>(mode->dmDeviceName);
      ::GlobalUnlock(m_devMode);
    }
  ::SetDlgItemTextA(m_hWnd, kPrinterName, printer);
  ::SetDlgItemTextA(m_hWnd, kOrientation, m_settings.m_bLandscape ? "Landscape" : "Portrait");
}

void CPrintWindowDlg::OnDestination(UINT id) {
  // Clicking 1872 gives 1: the display scheme is selected and the file controls are enabled.
  m_toFile = id == kToFile ? 1 : 0;
  ShowDestination();
}

void CPrintWindowDlg::OnSetup() {
  // Keeps a file name typed so far in m_fileName.
  if (!UpdateData(TRUE)) return;
  // The print-window printer settings are its own, apart from the program's print set-up.
  PRINTDLGA setup{};
  setup.lStructSize = sizeof setup;
  setup.hwndOwner = m_hWnd;
  setup.Flags = PD_PRINTSETUP | PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE;
  setup.hDevMode = m_devMode;
  setup.hDevNames = m_devNames;
  // Zero means cancelled or failed; handles and orientation then stay as they are.
  if (!::PrintDlgA(&setup)) return;
  // The set-up dialog may replace the handles passed in, so the returned ones are taken over. Both
  // members are references: the caller sees the new handles even if this dialog is cancelled
  // later.
  m_devMode = setup.hDevMode;
  m_devNames = setup.hDevNames;
  // Portrait stands unless a DEVMODE says landscape.
  m_settings.m_bLandscape = 0;
  if (m_devMode)
    if (auto* mode = static_cast<DEVMODEA*>(::GlobalLock(m_devMode))) {
      m_settings.m_bLandscape = mode->dmOrientation == DMORIENT_LANDSCAPE;
      ::GlobalUnlock(m_devMode);
    }
  ShowPrinter();
}

void CPrintWindowDlg::OnBrowse() {
  // Fetches the typed name first, so that the file dialog starts from it and UpdateData(FALSE)
  // does not overwrite it with an older one after a cancel.
  if (!UpdateData(TRUE)) return;
  CFileDialog dialog(FALSE, "bmp", m_fileName, OFN_HIDEREADONLY, "device independent bitmap files (*.bmp) |*.bmp|| ", this);
  if (dialog.DoModal() == IDOK) m_fileName = dialog.GetPathName();
  UpdateData(FALSE);
}

void CPrintWindowDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  m_settings.m_bEntireWindow = IsDlgButtonChecked(kWholeWindow) == BST_CHECKED;
  char name[kSchemeNameSize * 2] = "";
  ::GetDlgItemTextA(m_hWnd, kScheme, name, sizeof name);
  // Stays the result when no scheme has the combo box's text, as with a cleared selection.
  m_scheme = m_inUse;
  for (const CColorScheme* s = m_schemes; s; s = s->m_pNext)
    if (std::strcmp(s->m_name, name) == 0) {
      m_scheme = const_cast<CColorScheme*>(s);
      break;
    }
  CDialog::OnOK();
}
