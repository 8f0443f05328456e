#include "eqp_file_dialogs.h"

#include <afx/MessageMap.h>
#include <afx/ModuleState.h>
#include <eqp_header.h>
#include <win32/kernel.h>

#include "dialog_ids.h"

namespace {
constexpr char kFilter[] = "Tessra EQ Programs (*.eqp) |*.eqp|| ";
constexpr DWORD kFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_ENABLETEMPLATE;

void UseTemplate(OPENFILENAMEA& ofn, const char* name, const CString& folder) {
  ofn.hInstance = AfxGetResourceHandle();
  ofn.lpTemplateName = name;
  if (!folder.IsEmpty()) ofn.lpstrInitialDir = folder;
}
}  // namespace

BEGIN_MESSAGE_MAP(CEqpSaveDlg, CFileDialog)
  ON_EN_CHANGE(IDC_EQP_COMMENT, OnCommentChange)
END_MESSAGE_MAP()

CEqpSaveDlg::CEqpSaveDlg(const char* initialFolder, CWnd* parent)
    : CFileDialog(FALSE, "eqp", "*.eqp", kFlags, kFilter, parent), m_folder(initialFolder ? initialFolder : "") {
  UseTemplate(m_ofn, "SAVEWITHCOMMENT", m_folder);
}

void CEqpSaveDlg::OnCommentChange() {
  char text[256] = "";
  HWND edit = ::GetDlgItem(m_hWnd, IDC_EQP_COMMENT);
  ::GetWindowTextA(edit, text, sizeof text);
  m_comment = text;
}

CEqpLoadDlg::CEqpLoadDlg(const char* initialFolder, CWnd* parent)
    : CFileDialog(TRUE, "eqp", "*.eqp", kFlags, kFilter, parent), m_folder(initialFolder ? initialFolder : "") {
  UseTemplate(m_ofn, "EQFILESTATUS", m_folder);
}

CString CEqpLoadDlg::PreviewOf(const char* path) {
  uint8_t header[plugin::kEqpHeaderSize] = {};
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return CString();
  DWORD read = 0;
  const BOOL ok = ReadFile(file, header, sizeof header, &read, nullptr);
  CloseHandle(file);
  if (!ok) return CString();
  // The preview takes the tag and comment within their fields only.
  return CString(plugin::EqpPreview(header, read).c_str());
}

void CEqpLoadDlg::OnFileNameChange() {
  const CString preview = PreviewOf(GetPathName());
  ::SetDlgItemTextA(m_hWnd, IDC_EQP_PREVIEW, preview);
}

bool AskEqpSavePath(const char* folder, HWND parent, std::string* path, std::string* comment) {
  CEqpSaveDlg dialog(folder, CWnd::FromHandle(parent));
  if (dialog.DoModal() != IDOK) return false;
  *path = static_cast<const char*>(dialog.GetPathName());
  *comment = static_cast<const char*>(dialog.m_comment);
  return true;
}

bool AskEqpLoadPath(const char* folder, HWND parent, std::string* path) {
  CEqpLoadDlg dialog(folder, CWnd::FromHandle(parent));
  if (dialog.DoModal() != IDOK) return false;
  *path = static_cast<const char*>(dialog.GetPathName());
  return true;
}
