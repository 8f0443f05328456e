// The analysis program on the locator's output: it takes over the impulse
// file and the program state, and the analyzer closes for it.
#include "KaView.h"

#include <ProgramStart.h>
#include <KaAppServices.h>
#include <afx/afxres_ids.h>
#include <tqlog.h>

#include <string>
#include <vector>

namespace {
KaAppServices* App() { return KaApp(); }
}  // namespace

void CKaView::OnExternalAnalysis() {
  KaAppServices* app = App();
  app->SaveJumpState();
  const std::string path = std::string(app->ProgramFolder()) + kAnalysisProgram;
  const std::string impulse = app->m_locatorOutFile;
  _log(256, "CKaView::OnExternalAnalysis %s\n", path.c_str());
  if (!StartExternalProgram(path, {path, "/nosplash", "/jump", impulse})) {
    const std::string text = "Cannot execute \"" + path + " /nosplash /jump \"" + impulse + "\"\"";
    app->AppMessageBox(text.c_str());
    return;
  }
  if (CWnd* main = app->MainWnd()) main->PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
}
