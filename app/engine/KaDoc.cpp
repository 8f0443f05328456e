// The document: known to the application object while it exists.
#include "KaDoc.h"

#include <KaAppServices.h>
#include <afx/AfxOleAppControl.h>

IMPLEMENT_DYNCREATE(CKaDoc, CDocument)

BEGIN_DISPATCH_MAP(CKaDoc, CDocument)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(CKaDoc, CDocument)
  INTERFACE_PART(CKaDoc, IID_IKa, Dispatch)
END_INTERFACE_MAP()

namespace {
KaAppServices* App() { return KaApp(); }
}  // namespace

CKaDoc::CKaDoc() {
  EnableAutomation();
  // Keeps the program running while the document exists; the unlock in the destructor must stay
  // paired with it.
  AfxOleLockApp();
  if (KaAppServices* app = App()) app->m_pDoc = this;
}

CKaDoc::~CKaDoc() {
  // The pointer is cleared only if it still refers to this document, so that another document's
  // entry survives.
  if (KaAppServices* app = App(); app && app->m_pDoc == this) app->m_pDoc = nullptr;
  AfxOleUnlockApp();
}

BOOL CKaDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  if (KaAppServices* app = App()) SetTitle(app->GetConfigName());
  return TRUE;
}
