// Other view commands: the system's volume control and note identification
// (the piano keyboard under the upper graph).
#include "KaView.h"

#include "Graphs.h"

#include <ProgramStart.h>
#include <KaAppServices.h>
#include <KaAppPeers.h>
#include <afx/CCmdUI.h>
#include <tqlog.h>
#include <win32/crt.h>
#include <win32/kernel.h>

#include <string>

namespace {

KaAppServices* App() { return KaApp(); }

// The volume program in a system folder, "" when it is not there.
std::string VolumeProgramIn(UINT (*folderOf)(LPSTR, UINT)) {
  char folder[MAX_PATH] = "";
  // A return of 0 means the folder could not be read; the caller then gets the same empty string
  // as for a missing program.
  if (folderOf(folder, sizeof folder) == 0) return {};
  const std::string path = std::string(folder) + "\\sndvol32.exe";
  // Mode 0 asks only whether the file exists, not whether it can be run; a start that fails is
  // reported by OnVolumeControl.
  return w32_access(path.c_str(), 0) == 0 ? path : std::string();
}

}  // namespace

void CKaView::OnVolumeControl() {
  KaAppServices* app = App();
  std::string path = VolumeProgramIn(GetWindowsDirectory);
  // The system folder is tried only when the first look finds nothing, so a copy in the Windows
  // folder wins.
  if (path.empty()) path = VolumeProgramIn(GetSystemDirectory);
  if (path.empty()) {
    app->AppMessageBox("Cannot find volume application.");
    return;
  }
  const std::vector<std::string> arguments{path, "/r"};
  if (!StartExternalProgram(path, arguments)) {
    const std::string text = "Cannot execute \"" + path + " /r\"";
    app->AppMessageBox(text.c_str());
  }
}

void CKaView::OnNoteId() {
  KaAppServices* app = App();
  Graphs* upper = GetGraph1();
  if (upper) upper->RedrawAxisLabels(1, 1);
  // The switch flips even where no keyboard can be drawn, as on a spectrograph: m_bPiano keeps the
  // choice, and the chart gets it combined with the display conditions.
  app->m_bPiano = !app->m_bPiano;
  if (upper && upper->Desc())
    WGSetPiano(upper->Desc(), upper->XAxis(),
               app->m_bPiano && app->m_bShowPiano && !upper->IsSpectrograph() && !upper->IsSplHistory() &&
                   !app->m_bImpulse);
  if (upper) upper->RedrawAxisLabels(1, 1);
  app->m_pPeers->RefreshBarControls();
  _log(256, "CKaView::OnNoteId piano=%d\n", app->m_bPiano);
}

void CKaView::OnUpdateNoteId(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(!app->m_bImpulse);
  ui->SetCheck(app->m_bPiano ? 1 : 0);
}
