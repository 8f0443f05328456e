#include "SampleDoc.h"

#include "SampleLog.h"
#include "sample_ids.h"

IMPLEMENT_DYNCREATE(CSampleDoc, CDocument)

BEGIN_MESSAGE_MAP(CSampleDoc, CDocument)
  ON_COMMAND(ID_SAMPLE_DOCCMD, OnDocCommand)
END_MESSAGE_MAP()

BOOL CSampleDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  ++m_newCount;
  SetTitle("Measurement");
  return TRUE;
}

void CSampleDoc::OnDocCommand() { SampleLog().push_back("doc"); }
