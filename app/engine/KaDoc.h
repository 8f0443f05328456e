// CKaDoc: the program's document (always a new, empty one at start-up). It is
// an automation object with an empty dispatch interface; while it lives it
// keeps the program running.
#pragma once

#include <afx/CDocument.h>
#include <afx/DispatchMap.h>

class CKaDoc : public CDocument {
  DECLARE_DYNCREATE(CKaDoc)
public:
  CKaDoc();
  ~CKaDoc() override;

protected:
  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()
};

// {41B86922-D01C-11CF-B2DA-95798CF68E4F}
DEFINE_GUID(IID_IKa, 0x41B86922, 0xD01C, 0x11CF, 0xB2, 0xDA, 0x95, 0x79, 0x8C, 0xF6, 0x8E, 0x4F);
