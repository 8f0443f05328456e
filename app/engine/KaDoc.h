// CKaDoc: the program's document (always a new, empty one at start-up).
#pragma once

#include <afx/CDocument.h>

class CKaDoc : public CDocument {
  DECLARE_DYNCREATE(CKaDoc)
public:
  CKaDoc();
  ~CKaDoc() override;
};
