// CFileDialog: the standard Open or Save As dialog. The filter is given as
// "Name|pattern|Name|pattern||". With OFN_EXPLORER | OFN_ENABLETEMPLATE the
// template named in m_ofn.lpTemplateName (from m_ofn.hInstance) becomes a
// child dialog bound to this object: its controls send their commands here,
// and the dialog's notifications call OnInitDone, OnFileNameChange,
// OnFolderChange and OnFileNameOK.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

#include <vector>

class W32_API CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)
public:
  explicit CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt = nullptr, LPCTSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
                       CWnd* parent = nullptr);

  // IDOK, or IDCANCEL (also when the dialog could not be shown: CommDlgExtendedError).
  INT_PTR DoModal() override;
  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileTitle() const;
  CString GetFileExt() const;
  CString GetFolderPath() const;
  void SetControlText(int id, LPCSTR text);
  void HideControl(int id);

  OPENFILENAMEA m_ofn{};
  BOOL m_bOpenFileDialog;

protected:
  virtual void OnInitDone() {}
  virtual void OnFileNameChange() {}
  virtual void OnFolderChange() {}
  virtual void OnTypeChange() {}
  // TRUE refuses the chosen name and keeps the dialog open.
  virtual BOOL OnFileNameOK() { return FALSE; }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override {}
  void OnCancel() override {}
  friend UINT_PTR CALLBACK AfxFileDialogHook(HWND, UINT, WPARAM, LPARAM);

  std::vector<char> m_file;
  std::vector<char> m_fileTitle;
  std::vector<char> m_filterBytes;  // the filter with NUL separators
  CString m_strDefExt;
};

W32_API UINT_PTR CALLBACK AfxFileDialogHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
