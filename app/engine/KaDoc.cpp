// The document: known to the application object while it exists.
#include "KaDoc.h"

#include <KaApp.h>

IMPLEMENT_DYNCREATE(CKaDoc, CDocument)

namespace {
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }
}  // namespace

CKaDoc::CKaDoc() {
  if (CKaApp* app = App()) app->m_pDoc = this;
}

CKaDoc::~CKaDoc() {
  if (CKaApp* app = App(); app && app->m_pDoc == this) app->m_pDoc = nullptr;
}
