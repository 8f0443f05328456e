/*
 * Lets the user pick a wave file and describes the highlighted one in the dialog itself.
 * ChooseWaveFile prepares the dialog, with WaveFolderOf giving its start folder, and each
 * selection change refreshes the status text.
 */
#include "WaveLoadDlg.h"

#include "wave_file.h"

#include <string>

CWaveLoadDlg::CWaveLoadDlg(int statusId, BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags,
                           LPCTSTR filter, CWnd* parent)
    : CFileDialog(openFileDialog, defaultExt, fileName, flags, filter, parent), m_statusId(statusId) {}

void CWaveLoadDlg::OnFileNameChange() {
  const CString path = GetPathName();
  char text[600];
  describeWaveFile(path, text, sizeof text, nullptr, nullptr, nullptr, nullptr);
  ::SetDlgItemTextA(m_hWnd, m_statusId, text);
}

CString WaveFolderOf(const char* path) {
  const std::string p = path ? path : "";
  // Cuts at the last separator of either kind: "C:\music\a.wav" gives "C:\music", "C:\a.wav" gives
  // "C:\", and "a.wav" gives "".
  const size_t cut = p.find_last_of("\\/");
  if (cut == std::string::npos) return CString();
  // "C:\" and "/" stay roots.
  const bool root = cut == 0 || (cut == 2 && p[1] == ':');
  return CString(p.substr(0, root ? cut + 1 : cut).c_str());
}

bool ChooseWaveFile(CWnd* parent, const char* title, const char* startPath, CString* path) {
  CWaveLoadDlg dialog(kWaveStatusControl, TRUE, "wav", "*.wav", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kWaveFileFilter,
                      parent);
  const CString folder = WaveFolderOf(startPath);
  // The structure holds only a pointer, so folder must stay alive until DoModal returns.
  dialog.m_ofn.lpstrInitialDir = folder.IsEmpty() ? nullptr : static_cast<LPCTSTR>(folder);
  dialog.m_ofn.lpstrTitle = title;
  dialog.m_ofn.Flags |= OFN_EXPLORER | OFN_ENABLETEMPLATE;
  dialog.m_ofn.hInstance = GetModuleHandle(nullptr);
  dialog.m_ofn.lpTemplateName = kWaveStatusTemplate;
  // On cancel *path keeps its old value.
  if (dialog.DoModal() != IDOK) return false;
  *path = dialog.GetPathName();
  return true;
}
