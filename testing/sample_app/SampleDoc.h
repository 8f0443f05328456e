// The sample's document: takes the "Document command".
#pragma once

#include <afx/DispatchMap.h>
#include <afx/afxwin.h>

class CSampleDoc : public CDocument {
  DECLARE_DYNCREATE(CSampleDoc)
public:
  // The document is an automation object; it keeps the application running
  // while it lives.
  CSampleDoc();
  ~CSampleDoc() override;
  BOOL OnNewDocument() override;
  int m_newCount = 0;

protected:
  void OnDocCommand();
  DECLARE_MESSAGE_MAP()
  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()
};

// {6C1F2B81-3D4E-4A5B-9C6D-7E8F90A1B2C3}
DEFINE_GUID(DIID_SampleDocument, 0x6C1F2B81, 0x3D4E, 0x4A5B, 0x9C, 0x6D, 0x7E, 0x8F, 0x90, 0xA1, 0xB2, 0xC3);
