#include "WaveLoadDlg.h"

#include "wave_file.h"

CWaveLoadDlg::CWaveLoadDlg(int statusId, BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags,
                           LPCTSTR filter, CWnd* parent)
    : CFileDialog(openFileDialog, defaultExt, fileName, flags, filter, parent), m_statusId(statusId) {}

void CWaveLoadDlg::OnFileNameChange() {
  const CString path = GetPathName();
  char text[600];
  describeWaveFile(path, text, sizeof text, nullptr, nullptr, nullptr, nullptr);
  ::SetDlgItemTextA(m_hWnd, m_statusId, text);
}
