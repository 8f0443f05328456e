// The logo button's popup of external programs and their start.
#include "MainFrame.h"

#include "ExternalPrograms.h"
#include "KaApp.h"

#include <afx/CCmdUI.h>
#include <afx/CMenu.h>
#include <afx/afxres_ids.h>
#include <tqlog.h>
#include <win32/crt.h>

#include <cstdio>

namespace {
// Offers the application's jump list as a popup menu and starts the entry picked. A command id is
// the first id plus the entry's position in the list, and the handler counts along the list by the
// same rule to find the entry again. The list must therefore keep its order while the menu is
// open.
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }
constexpr UINT kFirstProgramCommand = 36251, kLastProgramCommand = 36300;
constexpr int kRefAverage = 1;

bool ProgramExists(const JumpEntry& entry) {
  struct stat info;
  return w32_stat(entry.path, &info) == 0;
}
}  // namespace

int CMainFrame::FillExternalProgramsMenu(CMenu* menu) {
  CKaApp* app = App();
  if (!app || !menu) return 0;
  UINT id = kFirstProgramCommand;
  // The id advances even past a missing program: if the second of three is absent, the menu holds
  // 36251 and 36253.
  for (JumpEntry* entry = app->m_jumpList; entry && id <= kLastProgramCommand; entry = entry->next, ++id)
    if (ProgramExists(*entry)) menu->AppendMenu(MF_STRING, id, entry->name);
  return static_cast<int>(menu->GetMenuItemCount());
}

void CMainFrame::OnLogoButton() {
  TrackAtCursor([this](CMenu* menu) { FillExternalProgramsMenu(menu); });
}

void CMainFrame::OnUpdateLogoButton(CCmdUI* ui) {
  CKaApp* app = App();
  ui->Enable(app && !app->IsTimedRunning(kRefAverage));
}

void CMainFrame::OnExternalProgram(UINT id) {
  CKaApp* app = App();
  if (!app || app->IsTimedRunning(kRefAverage)) return;
  JumpEntry* entry = app->m_jumpList;
  // Id 36253 takes two steps and lands on the third entry.
  for (UINT k = kFirstProgramCommand; entry && k < id; ++k) entry = entry->next;
  if (!entry) return;
  app->SaveJumpState();
  const std::string path = static_cast<const char*>(entry->path);
  _log(256, "CMainFrame::OnExternalProgram %s\n", path.c_str());
  if (!StartExternalProgram(path, ExternalProgramArguments(*entry, app->m_lastWaveFile, app->m_lastTextFile))) {
    char text[600];
    std::snprintf(text, sizeof text, "Error executing \"%s\".", path.c_str());
    app->AppMessageBox(text);
    return;
  }
  // Posted, so this handler returns before the application begins to close; a failed start never
  // gets here.
  if (entry->exit) PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
}
