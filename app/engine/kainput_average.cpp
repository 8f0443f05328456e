/*
 * Sizes and clears the averaging records that the per-frame processing feeds. NewAverage runs
 * after setFFT, as the records take their width from numBins, and it ends by clearing all
 * averages, not just those it resized.
 */
#include <algorithm>
#include <vector>

#include "engine_log.h"
#include "kainput.h"
#include "spl_meter.h"


// Channels 0 and 1 own two raw-spectrum histories and a level record each; another channel number
// selects the real and imaginary records of the transfer function.
int CKaInput::NewAverage(int* countSetting, int channel, float tc, int avgType) {
  const int code = *countSetting;
  const int requested = code > 128 ? 1 : code;
  const bool timeWindowing = m_host->IsTimeWindowing();
  std::vector<AverageState*> histories, records;
  if (channel == 0 || channel == 1) {
    histories = {&avg[channel], &avg[2 + channel]};
    records = {&avg[4 + channel]};
    if (timeWindowing) records.push_back(&avgTW[channel]);
  } else {
    records = {&avg[6], &avg[7]};
    if (timeWindowing) records.push_back(&avgTW[2]), records.push_back(&avgTW[3]);
  }
  std::vector<AverageState*> all = histories;
  all.insert(all.end(), records.begin(), records.end());
  for (AverageState* r : all) r->Free();

  int depth = 0;
  if (requested > 0) {
    depth = requested;
    // All records must share one depth, so a single failure frees them all and halves it: 16, 8,
    // 4, down to 0. Codes above 128 are modes, not counts, and are not overwritten.
    while (depth > 0) {
      bool ok = true;
      for (AverageState* r : all) ok = ok && r->Allocate(numBins, depth);
      if (ok) break;
      KA_LOG(kLogError, "CKaInput::NewAverage,  insufficient memory for level %d size %ld\n", depth,
             long(numBins) * depth * long(sizeof(double)));
      for (AverageState* r : all) r->Free();
      depth /= 2;
    }
    if (depth != requested) {
      m_host->ShowMessage("Insufficient Memory");
      if (code >= 1 && code <= 128) *countSetting = depth;
    }
  }
  for (AverageState* r : all) {
    r->depth = uint16_t(depth);
    r->tc = tc;
    r->type = avgType;
    r->resetFlag = 1;
  }
  for (AverageState* r : histories) r->type = 1;

  // The nested call also does the final reset, and it starts from a count already lowered by a
  // shortage here.
  if (channel == 0 && (mode == kModeTransfer || mode == kModeTransferInverted))
    return NewAverage(countSetting, 2, tc, avgType);

  if (CSplMeter* meter = m_host->SplMeter()) meter->NewAverage();
  ClearNewData();
  ResetAverages();
  return 0;
}

void CKaInput::ResetAverages() {
  for (auto& a : avg)
    if (a.HasArrays()) ClearAverage(&a);
  for (auto& a : avgTW)
    if (a.HasArrays()) ClearAverage(&a);
  if (CSplMeter* meter = m_host->SplMeter()) meter->ResetAverage();
  for (auto* v : {&lpCohAvgA2, &lpCohAvgB2, &lpCohAvgD0, &lpCohAvgD1}) std::fill(v->begin(), v->end(), 0.0);
  std::fill(lpCohCount.begin(), lpCohCount.end(), 0u);
  cohTime = 0;
}
