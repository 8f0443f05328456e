// CKaDoc: the program's document (always a new, empty one at start-up). It is
// an automation object with an empty dispatch interface; while it lives it
// keeps the program running.
#pragma once

#include <afx/CDocument.h>
#include <afx/DispatchMap.h>

#include <vector>

#include "impulse_response.h"
#include "wave_in.h"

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
  // A new document is titled with the current configuration's name.
  BOOL OnNewDocument() override;

  // The delay locator (KaDocLocator.cpp): the recorder monitors the inputs,
  // captures both channels to the temporary recording, and the impulse
  // response of channel 1 over channel 2 is computed from it.
  int InitDelayLocator();
  int recordDelay();
  int OnWimDone(HWAVEIN handle, WAVEHDR* header);
  void stopMonitor();
  void stopRecording();
  int startMonitor();
  void closeRecorder();
  void closeDelayLocator();
  void freeImpulse();
  int ProcessDelayFile();
  int ReadDelayOutput();
  int saveResponse(const char* path, const double* samples, long count);
  void setImpulseDisplay(int type);
  const double* getImpulseTime() const { return m_impulse.time.empty() ? nullptr : m_impulse.time.data(); }
  const double* getImpulseDisplay() const { return m_display.empty() ? nullptr : m_display.data(); }
  const double* getImpulseRaw() const { return m_impulse.raw.empty() ? nullptr : m_impulse.raw.data(); }
  long getImpulseSize() const { return long(m_impulse.raw.size()); }
  // raw × 100 / M, M the magnitude of the most negative code; empty without an impulse.
  std::vector<double> getImpulsePercent() const;
  double impulseValueAt(double timeMs) const;
  int findImpulsePeak(double* timeMs, double* value) const;
  void updateView();
  const CWaveIn& Recorder() const { return m_recorder; }
  long RecordLength() const { return m_recordLength; }

  // Set by the view while a locator capture runs, and by the impulse command "Flip Inputs".
  BOOL m_bCapturing = FALSE;
  BOOL m_bFlipImpulse = FALSE;

protected:
  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

private:
  CWaveIn m_recorder;
  long m_recordLength = 0;
  ImpulseArrays m_impulse;
  std::vector<double> m_display;
  std::vector<double> m_filter;
};

// {41B86922-D01C-11CF-B2DA-95798CF68E4F}
DEFINE_GUID(IID_IKa, 0x41B86922, 0xD01C, 0x11CF, 0xB2, 0xDA, 0x95, 0x79, 0x8C, 0xF6, 0x8E, 0x4F);
