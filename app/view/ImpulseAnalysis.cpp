// The analysis program on the locator's output: it takes over the impulse
// file and the program state, and the analyzer closes for it.
#include "KaView.h"

#include <ExternalPrograms.h>
#include <KaApp.h>
#include <afx/afxres_ids.h>
#include <tqlog.h>

#include <string>
#include <vector>

namespace {
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }
}  // namespace

void CKaView::OnExternalAnalysis() {
  CKaApp* app = App();
  app->SaveJumpState();
  const std::string path = std::string(app->ProgramFolder()) + kAnalysisProgram;
  const std::string impulse = app->m_locatorOutFile;
  _log(256, "CKaView::OnExternalAnalysis %s\n", path.c_str());
  if (!StartExternalProgram(path, {path, "/nosplash", "/jump", impulse})) {
    const std::string text = "Cannot execute \"" + path + " /nosplash /jump \"" + impulse + "\"\"";
    app->AppMessageBox(text.c_str());
    return;
  }
  if (CWnd* main = app->m_pMainWnd) main->PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
}
