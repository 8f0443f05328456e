// The save and open dialogs of EQ program files: the save dialog asks for a
// comment, the open dialog previews the selected file's device and comment.
// Both take their extra controls from the plug-in's own resources and start
// in the folder last used.
#pragma once

#include <afx/CFileDialog.h>
#include <afx/CString.h>

#include <string>

namespace plugin {

// What differs between plug-ins: the filter text, the ids of the comment edit
// ("SAVEWITHCOMMENT") and of the preview text ("EQFILESTATUS"), and what
// stands between tag and comment in the preview.
struct EqpDialogStyle {
  const char* filter = "Tessra EQ Programs (*.eqp) |*.eqp|| ";
  int commentId = 1260;
  int previewId = 1010;
  const char* previewSeparator = ", ";
  // A plug-in's own preview line of the file at path; null: the common line.
  std::string (*preview)(const char* path) = nullptr;
};

}  // namespace plugin

class CEqpSaveDlg : public CFileDialog {
public:
  CEqpSaveDlg(const char* initialFolder, CWnd* parent, const plugin::EqpDialogStyle& style = {});
  CString m_comment;

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  CString m_folder;
  plugin::EqpDialogStyle m_style;
};

class CEqpLoadDlg : public CFileDialog {
public:
  CEqpLoadDlg(const char* initialFolder, CWnd* parent, const plugin::EqpDialogStyle& style = {});
  // The preview line of the file at path (empty when it is no EQ program file).
  static CString PreviewOf(const char* path, const char* separator = ", ");

protected:
  void OnFileNameChange() override;

private:
  CString m_folder;
  plugin::EqpDialogStyle m_style;
};

namespace plugin {
// Runs the save dialog from folder: false when cancelled, else the path and comment chosen.
bool AskEqpSavePath(const std::string& folder, HWND parent, std::string* path, std::string* comment,
                    const EqpDialogStyle& style = {});
// Runs the open dialog from folder: false when cancelled, else the path chosen.
bool AskEqpOpenPath(const std::string& folder, HWND parent, std::string* path, const EqpDialogStyle& style = {});
}  // namespace plugin
