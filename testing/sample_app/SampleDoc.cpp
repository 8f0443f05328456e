/*
 * A document that can be automated and that counts and titles each new start of itself. Its
 * command handler writes to the shared log.
 */
#include "SampleDoc.h"

#include <afx/AfxOleAppControl.h>
#include <afx/DispatchMap.h>

#include "SampleLog.h"
#include "sample_ids.h"

IMPLEMENT_DYNCREATE(CSampleDoc, CDocument)

BEGIN_MESSAGE_MAP(CSampleDoc, CDocument)
  ON_COMMAND(ID_SAMPLE_DOCCMD, OnDocCommand)
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(CSampleDoc, CDocument)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(CSampleDoc, CDocument)
  INTERFACE_PART(CSampleDoc, DIID_SampleDocument, Dispatch)
END_INTERFACE_MAP()

CSampleDoc::CSampleDoc() {
  EnableAutomation();
  // Paired with the unlock in the destructor; without that the application's lock count would
  // never fall back.
  AfxOleLockApp();
}

CSampleDoc::~CSampleDoc() { AfxOleUnlockApp(); }

BOOL CSampleDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  ++m_newCount;
  SetTitle("Measurement");
  return TRUE;
}

void CSampleDoc::OnDocCommand() { SampleLog().push_back("doc"); }
