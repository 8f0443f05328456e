/*
 * Shows the Windows print dialog through one PRINTDLGA record and keeps the chosen printer with
 * the application object. DoModal takes the application's two printer handles before the dialog
 * opens and stores them back afterwards, so the next dialog starts from the same printer.
 * CreatePrinterDC and GetDeviceName read those handles from the record. The dialog object owns the
 * device context in m_pd.hDC and deletes it when it is replaced there or when the object is
 * destroyed.
 */
#include <afx/CPrintDialog.h>
#include <afx/CWinApp.h>

namespace {

// The printer settings live with the application object across dialogs.
void TakeSettings(PRINTDLGA& pd) {
  if (CWinApp* app = AfxGetApp()) {
    pd.hDevMode = app->m_hDevMode;
    pd.hDevNames = app->m_hDevNames;
  }
}

void KeepSettings(const PRINTDLGA& pd) {
  if (CWinApp* app = AfxGetApp()) {
    app->m_hDevMode = pd.hDevMode;
    app->m_hDevNames = pd.hDevNames;
  }
}

}  // namespace

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGA* pd) {
  if (m_hDevMode == nullptr || m_hDevNames == nullptr) {
    PRINTDLGA defaults{};
    defaults.lStructSize = sizeof defaults;
    defaults.Flags = PD_RETURNDEFAULT;
    if (!::PrintDlgA(&defaults)) return FALSE;
    // A handle the application already holds wins, and the fresh duplicate is freed.
    if (m_hDevMode == nullptr) m_hDevMode = defaults.hDevMode;
    else ::GlobalFree(defaults.hDevMode);
    if (m_hDevNames == nullptr) m_hDevNames = defaults.hDevNames;
    else ::GlobalFree(defaults.hDevNames);
  }
  pd->hDevMode = m_hDevMode;
  pd->hDevNames = m_hDevNames;
  return TRUE;
}

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) : m_pParentWnd(parent) {
  m_pd.lStructSize = sizeof m_pd;
  m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
  m_pd.nFromPage = m_pd.nToPage = 1;
  m_pd.nMinPage = 1;
  m_pd.nMaxPage = 0xFFFF;
  m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog() {
  if (m_pd.hDC != nullptr) ::DeleteDC(m_pd.hDC);
}

INT_PTR CPrintDialog::DoModal() {
  if (m_pd.hDC != nullptr) {
    ::DeleteDC(m_pd.hDC);
    m_pd.hDC = nullptr;
  }
  TakeSettings(m_pd);
  HWND owner = AfxSafeHwnd(m_pParentWnd);
  if (owner == nullptr && AfxGetApp() != nullptr) owner = AfxSafeHwnd(AfxGetApp()->m_pMainWnd);
  m_pd.hwndOwner = owner;
  BOOL ok = ::PrintDlgA(&m_pd);
  // Runs after a cancel too, so the application holds the handles as the dialog left them.
  KeepSettings(m_pd);
  return ok ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults() {
  DWORD saved = m_pd.Flags;
  m_pd.Flags |= PD_RETURNDEFAULT | PD_RETURNDC;
  // PrintDlg refuses PD_RETURNDEFAULT unless both handles are null on entry.
  m_pd.hDevMode = m_pd.hDevNames = nullptr;
  BOOL ok = ::PrintDlgA(&m_pd);
  m_pd.Flags = saved;
  return ok;
}

HDC CPrintDialog::CreatePrinterDC() {
  if (m_pd.hDC != nullptr) ::DeleteDC(m_pd.hDC);
  CString device = GetDeviceName();
  const auto* mode = m_pd.hDevMode != nullptr ? static_cast<const DEVMODEA*>(::GlobalLock(m_pd.hDevMode)) : nullptr;
  m_pd.hDC = ::CreateDC(nullptr, device.IsEmpty() ? nullptr : static_cast<LPCSTR>(device), nullptr, mode);
  if (mode != nullptr) ::GlobalUnlock(m_pd.hDevMode);
  return m_pd.hDC;
}

CString CPrintDialog::GetDeviceName() const {
  if (m_pd.hDevNames == nullptr) return CString();
  const auto* names = static_cast<const DEVNAMES*>(::GlobalLock(m_pd.hDevNames));
  // wDeviceOffset counts characters from the start of the block, and an ANSI character is one
  // byte.
  CString device = names ? CString(reinterpret_cast<const char*>(names) + names->wDeviceOffset) : CString();
  ::GlobalUnlock(m_pd.hDevNames);
  return device;
}
