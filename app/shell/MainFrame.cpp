// The main frame: known to the application object from construction to destruction.
#include "MainFrame.h"

#include "KaApp.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

namespace {
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }
}  // namespace

CMainFrame::CMainFrame() {
  if (CKaApp* app = App()) app->m_pMainFrame = this;
}

CMainFrame::~CMainFrame() {
  if (CKaApp* app = App(); app && app->m_pMainFrame == this) app->m_pMainFrame = nullptr;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // The class the start-up registered, so that a second start finds this window.
  cs.lpszClass = kMainWindowClass;
  return CFrameWnd::PreCreateWindow(cs);
}
