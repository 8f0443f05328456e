// CKaDoc: the program's document (always a new, empty one at start-up). It is
// an automation object with an empty dispatch interface; while it lives it
// keeps the program running.
#pragma once

#include <afx/CDocument.h>
#include <afx/DispatchMap.h>

struct RefHeader;
class CRefInput;
class WeightingCurve;

class CKaDoc : public CDocument {
  DECLARE_DYNCREATE(CKaDoc)
public:
  CKaDoc();
  ~CKaDoc() override;

  // References of the current mode (n = 0 to 4 for A to E).
  // The live result into reference n and its shown register; with
  // fromTimedAverage the timed measurement's average spectrum (spectrum mode).
  void captureReference(int n, int fromTimedAverage);
  // Reference E becomes the average of the inputs.
  void averageReferences(CRefInput* const* inputs, int count);
  // Reference n from stored data (a register); 1 when bound.
  int loadReference(int n, const RefHeader& header, const char* weightingName, WeightingCurve* curve,
                    int subtract, const double* magnitude, const double* phase, const double* coherence);
  // Binds the input to the display traces of reference n; with store the
  // trace goes into the group's shown register too. 1, or 0 with the input emptied.
  int bindReference(CRefInput* input, int n, int store);

protected:
  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()
};

// {41B86922-D01C-11CF-B2DA-95798CF68E4F}
DEFINE_GUID(IID_IKa, 0x41B86922, 0xD01C, 0x11CF, 0xB2, 0xDA, 0x95, 0x79, 0x8C, 0xF6, 0x8E, 0x4F);
