/*
 * Asks for the path of an EQ program file through the common file dialogs, each extended by a
 * template from the plug-in's resources. AskEqpSavePath and AskEqpOpenPath build a dialog, run it
 * modally and copy the results out on OK. The save dialog collects a comment while it is open, and
 * the open dialog renews its preview line when the selection changes.
 */
#include "eqp_file_dialogs.h"

#include <afx/ModuleState.h>
#include <eqp_header.h>
#include <win32/kernel.h>

namespace {
// OFN_ENABLETEMPLATE makes the dialog use the hInstance and lpTemplateName that UseTemplate fills
// in.
constexpr DWORD kFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_ENABLETEMPLATE;

// The structure keeps a bare pointer to the folder's text, so folder must be a string that lives
// as long as the dialog; both callers pass their m_folder member. The resource handle is the one
// current at construction, so the plug-in's module state must be set by then.
void UseTemplate(OPENFILENAMEA& ofn, const char* name, const CString& folder) {
  ofn.hInstance = AfxGetResourceHandle();
  ofn.lpTemplateName = name;
  if (!folder.IsEmpty()) ofn.lpstrInitialDir = folder;
}
}  // namespace

CEqpSaveDlg::CEqpSaveDlg(const char* initialFolder, CWnd* parent, const plugin::EqpDialogStyle& style)
    : CFileDialog(FALSE, "eqp", "*.eqp", kFlags, style.filter, parent),
      m_folder(initialFolder ? initialFolder : ""),
      m_style(style) {
  UseTemplate(m_ofn, "SAVEWITHCOMMENT", m_folder);
}

BOOL CEqpSaveDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == m_style.commentId && HIWORD(wParam) == EN_CHANGE) {
    // Every change of the comment is kept: the dialog is gone when the caller reads it.
    char text[256] = "";
    ::GetWindowTextA(::GetDlgItem(m_hWnd, m_style.commentId), text, sizeof text);
    // The buffer holds 255 characters and the terminator, so a longer comment is cut there.
    m_comment = text;
    return TRUE;
  }
  return CFileDialog::OnCommand(wParam, lParam);
}

CEqpLoadDlg::CEqpLoadDlg(const char* initialFolder, CWnd* parent, const plugin::EqpDialogStyle& style)
    : CFileDialog(TRUE, "eqp", "*.eqp", kFlags, style.filter, parent),
      m_folder(initialFolder ? initialFolder : ""),
      m_style(style) {
  UseTemplate(m_ofn, "EQFILESTATUS", m_folder);
}

// A file that cannot be opened or read gives an empty string. A short file is no failure here:
// EqpPreview is told how many bytes were read, and the rest of the header stays zero.
CString CEqpLoadDlg::PreviewOf(const char* path, const char* separator) {
  uint8_t header[plugin::kEqpHeaderSize] = {};
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return CString();
  DWORD read = 0;
  const BOOL ok = ReadFile(file, header, sizeof header, &read, nullptr);
  CloseHandle(file);
  if (!ok) return CString();
  // The preview takes the tag and comment within their fields only.
  return CString(plugin::EqpPreview(header, read, separator).c_str());
}

void CEqpLoadDlg::OnFileNameChange() {
  const CString preview =
      m_style.preview ? CString(m_style.preview(GetPathName()).c_str()) : PreviewOf(GetPathName(), m_style.previewSeparator);
  ::SetDlgItemTextA(m_hWnd, m_style.previewId, preview);
}

namespace plugin {

bool AskEqpSavePath(const std::string& folder, HWND parent, std::string* path, std::string* comment,
                    const EqpDialogStyle& style) {
  CEqpSaveDlg dialog(folder.c_str(), CWnd::FromHandle(parent), style);
  // On cancel the output strings keep their earlier values.
  if (dialog.DoModal() != IDOK) return false;
  *path = static_cast<const char*>(dialog.GetPathName());
  *comment = static_cast<const char*>(dialog.m_comment);
  return true;
}

bool AskEqpOpenPath(const std::string& folder, HWND parent, std::string* path, const EqpDialogStyle& style) {
  CEqpLoadDlg dialog(folder.c_str(), CWnd::FromHandle(parent), style);
  if (dialog.DoModal() != IDOK) return false;
  *path = static_cast<const char*>(dialog.GetPathName());
  return true;
}

}  // namespace plugin
