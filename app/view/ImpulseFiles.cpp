// Opening a stored impulse response and saving the shown one (as a wave
// file, or in the room-acoustics BIR format).
#include <afx/CFileDialog.h>
#include <path_field.h>
#include <tqlog.h>
#include <win32/kernel.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "KaView.h"
#include "ViewDialogHosts.h"
#include "ViewState.h"

#include <KaAppServices.h>
#include <SaveBirFile.h>
#include <WaveLoadDlg.h>
#include <ref_pages_host.h>
#include <ref_saving.h>

namespace {
KaAppServices* App() { return KaApp(); }

bool ImpulseIdle() {
  const ViewRunState& s = ViewState();
  return App()->m_bImpulse && !s.locatorRecording && !s.continuousActive;
}

bool EndsWithBir(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".bir";
}

// The full path with one kind of separator (both name the same folder here).
std::string FullPath(const std::string& path) {
  char full[1024] = "";
  const DWORD n = GetFullPathName(path.c_str(), sizeof full, full, nullptr);
  std::string result = n > 0 && n < sizeof full ? std::string(full) : path;
  for (char& c : result)
    if (c == '\\') c = '/';
  return result;
}

// Copies source to target through a temporary file beside the target, so that
// a failed copy leaves the target as it was; the source itself is never
// written. True when the target holds the copy (or is the source).
bool CopyImpulse(const std::string& source, const std::string& target) {
  if (FullPath(source) == FullPath(target)) return true;
  const std::string temporary = target + ".saving";
  DeleteFile(temporary.c_str());
  if (!CopyFile(source.c_str(), temporary.c_str(), TRUE)) return false;
  if (GetFileAttributes(target.c_str()) != INVALID_FILE_ATTRIBUTES && !DeleteFile(target.c_str())) {
    DeleteFile(temporary.c_str());
    return false;
  }
  if (!MoveFile(temporary.c_str(), target.c_str())) {
    DeleteFile(temporary.c_str());
    return false;
  }
  return true;
}
}  // namespace

void CKaView::OnOpenImpulse() {
  KaAppServices* app = App();
  if (!ImpulseIdle()) return;
  ViewRunState& state = ViewState();
  CString path;
  app->m_bBusy = 1;
  const bool chosen = ChooseWaveFile(this, "Open Impulse Response", app->m_lastSave, &path);
  app->m_bBusy = 0;
  if (!chosen) return;
  // Recordings go on writing the locator's own file, not the one opened.
  if (state.recordedImpulse.empty()) state.recordedImpulse = app->m_locatorOutFile;
  const std::string previous = app->m_locatorOutFile;
  if (!TakePath(this, app->m_locatorOutFile, path)) return;
  if (!processImpulse(1)) {
    std::snprintf(app->m_locatorOutFile, sizeof app->m_locatorOutFile, "%s", previous.c_str());
    app->AppMessageBox("Unable to open the specified file.");
  }
}

void CKaView::OnSaveImpulse() {
  KaAppServices* app = App();
  if (!ImpulseIdle()) return;
  ViewRunState& state = ViewState();
  CFileDialog dialog(FALSE, "wav", app->m_lastSave[0] ? app->m_lastSave : nullptr,
                     OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Wave Files (*.wav) |*.wav|EASE BIR Files (*.bir) |*.bir|| ", this);
  const CString folder = WaveFolderOf(app->m_lastSave);
  dialog.m_ofn.lpstrInitialDir = folder.IsEmpty() ? nullptr : static_cast<LPCTSTR>(folder);
  dialog.m_ofn.lpstrTitle = "Save Impulse Response";
  app->m_bBusy = 1;
  const bool chosen = dialog.DoModal() == IDOK;
  app->m_bBusy = 0;
  if (!chosen) return;
  const std::string path = static_cast<LPCTSTR>(dialog.GetPathName());
  TakePath(nullptr, app->m_lastSave, path.c_str());  // remembered for the next choice only when it fits
  const std::string source = app->m_locatorOutFile;
  if (EndsWithBir(path)) {
    saveBirFile(source.c_str(), path.c_str());  // reports its own failure
    return;
  }
  if (!CopyImpulse(source, path)) {
    _log(1, "View::OnSaveImpulse, can't copy %s to %s\n", source.c_str(), path.c_str());
    ReportFailedSave(ViewRefPagesHost(), path.c_str());
    return;
  }
  state.displayedImpulse = path;
}
