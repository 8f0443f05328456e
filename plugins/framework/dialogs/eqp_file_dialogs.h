// The save and open dialogs of EQ program files: the save dialog asks for a
// comment, the open dialog previews the selected file's device and comment.
// Both take their extra controls from the plug-in's own resources and start
// in the folder last used.
#pragma once

#include <afx/CFileDialog.h>
#include <afx/CString.h>

#include <string>

class CEqpSaveDlg : public CFileDialog {
public:
  CEqpSaveDlg(const char* initialFolder, CWnd* parent);
  CString m_comment;

private:
  void OnCommentChange();
  DECLARE_MESSAGE_MAP()
  CString m_folder;
};

class CEqpLoadDlg : public CFileDialog {
public:
  CEqpLoadDlg(const char* initialFolder, CWnd* parent);
  // The preview line of the file at path (empty when it is no EQ program file).
  static CString PreviewOf(const char* path);

protected:
  void OnFileNameChange() override;

private:
  CString m_folder;
};

// The save dialog (starting in folder): false when cancelled, else the path and comment.
bool AskEqpSavePath(const char* folder, HWND parent, std::string* path, std::string* comment);
// The open dialog (starting in folder): false when cancelled, else the path.
bool AskEqpLoadPath(const char* folder, HWND parent, std::string* path);
