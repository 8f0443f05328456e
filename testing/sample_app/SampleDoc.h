// The sample's document: takes the "Document command".
#pragma once

#include <afx/afxwin.h>

class CSampleDoc : public CDocument {
  DECLARE_DYNCREATE(CSampleDoc)
public:
  BOOL OnNewDocument() override;
  int m_newCount = 0;

protected:
  void OnDocCommand();
  DECLARE_MESSAGE_MAP()
};
