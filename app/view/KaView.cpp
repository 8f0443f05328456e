// The analyzer view: known to the application object while it exists.
#include "KaView.h"

#include <KaApp.h>
#include <afx/CDC.h>
#include <tqlog.h>

IMPLEMENT_DYNCREATE(CKaView, CView)

BEGIN_MESSAGE_MAP(CKaView, CView)
  ON_MESSAGE(WM_KA_STARTUP, OnStartupMessage)
END_MESSAGE_MAP()

namespace {
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }
}  // namespace

CKaView::CKaView() {
  if (CKaApp* app = App()) app->m_pView = this;
}

CKaView::~CKaView() {
  if (CKaApp* app = App(); app && app->m_pView == this) app->m_pView = nullptr;
}

void CKaView::OnDraw(CDC* dc) {
  RECT area;
  GetClientRect(&area);
  dc->FillSolidRect(&area, ::GetSysColor(COLOR_WINDOW));
}

LRESULT CKaView::OnStartupMessage(WPARAM, LPARAM) {
  _log(128, "CKaView: start-up message\n");
  if (CKaApp* app = App()) app->MarkStarted();
  return 0;
}
