/*
 * Runs the system's open and save dialogs through an OPENFILENAME structure that the constructor
 * fills and DoModal passes on. While the dialog is up, AfxFileDialogHook binds its child window to
 * the CFileDialog object, and OnNotify turns the dialog's notifications into overridable calls.
 * The path queries depend on that binding: with a window they ask the live dialog, and without one
 * they read the buffer it left behind.
 */
#include <afx/CFileDialog.h>
#include <afx/CWinApp.h>
#include <afx/ModuleState.h>

#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd* parent)
    : m_bOpenFileDialog(openFileDialog), m_file(4096, '\0'), m_fileTitle(260, '\0') {
  m_pParentWnd = parent;
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.Flags = flags | OFN_ENABLEHOOK | OFN_EXPLORER;
  m_ofn.lpfnHook = AfxFileDialogHook;
  // Carries the object through the system call, so that the hook, a plain function, can find it
  // again.
  m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
  m_ofn.hInstance = AfxGetResourceHandle();
  // The buffer starts zero-filled and its last byte is not written, so the name stays terminated
  // even when it is cut.
  if (fileName != nullptr) std::strncpy(m_file.data(), fileName, m_file.size() - 1);
  // m_ofn points into buffers owned by this object, so they must not be resized or reassigned
  // while it is in use.
  m_ofn.lpstrFile = m_file.data();
  m_ofn.nMaxFile = static_cast<DWORD>(m_file.size());
  m_ofn.lpstrFileTitle = m_fileTitle.data();
  m_ofn.nMaxFileTitle = static_cast<DWORD>(m_fileTitle.size());
  if (defaultExt != nullptr) {
    m_strDefExt = defaultExt;
    m_ofn.lpstrDefExt = m_strDefExt;
  }
  if (filter != nullptr) {
    // "A|*.a|B|*.b||" becomes the NUL-separated list the dialog takes.
    std::string packed(filter);
    for (char& c : packed)
      if (c == '|') c = '\0';
    m_filterBytes.assign(packed.begin(), packed.end());
    // The list ends at an empty string, that is, at two NULs in a row. Adding both here ends a
    // filter without trailing bars correctly: "A|*.a" becomes A, NUL, *.a, NUL, NUL.
    m_filterBytes.push_back('\0');
    m_filterBytes.push_back('\0');
    m_ofn.lpstrFilter = m_filterBytes.data();
  }
}

INT_PTR CFileDialog::DoModal() {
  auto call = m_bOpenFileDialog ? &GetOpenFileNameA : &GetSaveFileNameA;
  // An owner set by the caller is kept; otherwise the parent is tried, then the application's main
  // window.
  if (m_ofn.hwndOwner == nullptr) {
    HWND owner = AfxSafeHwnd(m_pParentWnd);
    if (owner == nullptr && AfxGetApp() != nullptr) owner = AfxSafeHwnd(AfxGetApp()->m_pMainWnd);
    m_ofn.hwndOwner = owner;
  }
  BOOL ok = call(&m_ofn);
  // The dialog window is gone by now. Dropping the handle makes the path queries read m_ofn
  // instead of sending messages to a dead window.
  if (m_hWnd != nullptr) Detach();
  return ok ? IDOK : IDCANCEL;
}

UINT_PTR CALLBACK AfxFileDialogHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* ofn = reinterpret_cast<OPENFILENAMEA*>(lParam);
    auto* dialog = ofn ? reinterpret_cast<CFileDialog*>(ofn->lCustData) : nullptr;
    // The permanent-map check keeps a window that already has an object from being subclassed
    // again.
    if (dialog != nullptr && CWnd::FromHandlePermanent(hwnd) == nullptr) dialog->SubclassWindow(hwnd);
    return dialog ? dialog->OnInitDialog() : TRUE;
  }
  (void)wParam;
  return 0;
}

BOOL CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header == nullptr) return FALSE;
  switch (header->code) {
    case CDN_INITDONE: OnInitDone(); return TRUE;
    case CDN_SELCHANGE: OnFileNameChange(); return TRUE;
    case CDN_FOLDERCHANGE: OnFolderChange(); return TRUE;
    case CDN_TYPECHANGE: OnTypeChange(); return TRUE;
    // Nonzero from OnFileNameOK keeps the dialog open. A dialog procedure hands its result back
    // through DWLP_MSGRESULT, so the answer is stored there as well as in result.
    case CDN_FILEOK: {
      BOOL refuse = OnFileNameOK();
      ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, refuse);
      if (result) *result = refuse;
      return TRUE;
    }
    default: return CDialog::OnNotify(wParam, lParam, result);
  }
}

namespace {
CString AskDialog(HWND child, UINT message) {
  // The hook receives a child of the Explorer-style dialog, and the CDM_ messages must go to the
  // parent.
  HWND explorer = ::GetParent(child);
  char buffer[4096] = {};
  // A negative reply means failure and becomes an empty string.
  if (::SendMessageA(explorer, message, sizeof buffer, reinterpret_cast<LPARAM>(buffer)) < 0) return CString();
  return CString(buffer);
}
}  // namespace

CString CFileDialog::GetPathName() const {
  if (m_hWnd != nullptr) return AskDialog(m_hWnd, CDM_GETFILEPATH);
  return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const {
  CString path = GetPathName();
  int slash = path.ReverseFind('/');
  int back = path.ReverseFind('\\');
  if (back > slash) slash = back;
  return slash >= 0 ? path.Mid(slash + 1) : path;
}

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  return dot >= 0 ? name.Left(dot) : name;
}

CString CFileDialog::GetFileExt() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  // "a.tar.gz" gives "gz", without the dot; a name without a dot gives an empty string.
  return dot >= 0 ? name.Mid(dot + 1) : CString();
}

CString CFileDialog::GetFolderPath() const {
  if (m_hWnd != nullptr) return AskDialog(m_hWnd, CDM_GETFOLDERPATH);
  CString path(m_ofn.lpstrFile);
  int slash = path.ReverseFind('/');
  int back = path.ReverseFind('\\');
  if (back > slash) slash = back;
  // The separator is left off: "/docs/a.txt" gives "/docs", and a bare file name gives an empty
  // string.
  return slash >= 0 ? path.Left(slash) : CString();
}

void CFileDialog::SetControlText(int id, LPCSTR text) {
  if (m_hWnd) ::SendMessageA(::GetParent(m_hWnd), CDM_SETCONTROLTEXT, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(text));
}

void CFileDialog::HideControl(int id) {
  if (m_hWnd) ::SendMessageA(::GetParent(m_hWnd), CDM_HIDECONTROL, static_cast<WPARAM>(id), 0);
}
