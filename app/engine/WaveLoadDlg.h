// CWaveLoadDlg: the file dialog for wave files. A static control of the
// caller's template shows the one-line description of the selected file.
#pragma once

#include <afx/CFileDialog.h>

// The program's template with the description control, and the filter the callers pass.
constexpr const char kWaveStatusTemplate[] = "FILESTATUS";
constexpr int kWaveStatusControl = 1010;
constexpr const char kWaveFileFilter[] = "Wave Files (*.wav) |*.wav|| ";

class CWaveLoadDlg : public CFileDialog {
public:
  CWaveLoadDlg(int statusId, BOOL openFileDialog, LPCTSTR defaultExt = nullptr, LPCTSTR fileName = nullptr,
               DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr, CWnd* parent = nullptr);

protected:
  void OnFileNameChange() override;

private:
  int m_statusId;
};

// The folder of a path for a file dialog's start (a root keeps its separator),
// "" without one.
CString WaveFolderOf(const char* path);
// The wave-file open dialog with the file description, titled, starting in
// the folder of startPath; true with the chosen path (exactly as chosen).
bool ChooseWaveFile(CWnd* parent, const char* title, const char* startPath, CString* path);
