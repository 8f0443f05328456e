// A host for display traces under test: inputs, band table and mode are plain
// fields; the bars' refresh is counted.
#pragma once

#include <string>
#include <vector>

#include "band_table.h"
#include "kainput.h"
#include "trace_host.h"

// Holds bare pointers to inputs, band table and weightings without owning them, so whatever a test
// assigns must outlive its use by the trace.
class FakeTraceHost : public CTraceHost {
 public:
  AnalysisSettings& Settings() override { return settings; }
  uint32_t TickCount() override { return ms; }
  CKaInput* LiveInput() override { return live; }
  // Slots 0 to 4 exist; -1 or 5 gives null, and so does a slot the test has not filled.
  CKaInput* ReferenceInput(int index) override { return index >= 0 && index < 5 ? refs[index] : nullptr; }
  const BandTable* CurrentBandTable() override { return band; }
  bool IsTransferMode() override { return transfer; }
  bool IsFlipped() override { return flipped; }
  bool IsTimedSpectrumLogActive() override { return timedLog; }
  const CTraceWeighting* LiveWeighting() override { return liveWeighting; }
  const CTraceWeighting* ReferenceWeighting(CKaInput*) override { return refWeighting; }
  // Counts the calls and drops the argument, so disabledBars is a number of refreshes, not of
  // bars.
  void SetDisabledBars(int) override { ++disabledBars; }
  // An empty group is reported as null; otherwise the pointer holds only until the vector is
  // resized.
  const int* PowerGroupA() override { return groupA.empty() ? nullptr : groupA.data(); }
  const int* PowerGroupB() override { return groupB.empty() ? nullptr : groupB.data(); }
  void ShowMessage(const char* text) override { messages.push_back(text); }

  AnalysisSettings settings;
  // Stands still until a test changes it.
  uint32_t ms = 50000;
  CKaInput* live = nullptr;
  CKaInput* refs[5] = {};
  const BandTable* band = nullptr;
  bool transfer = false, flipped = false, timedLog = false;
  const CTraceWeighting* liveWeighting = nullptr;
  const CTraceWeighting* refWeighting = nullptr;
  int disabledBars = 0;
  std::vector<int> groupA, groupB;
  std::vector<std::string> messages;
};
