/*
 * Reads the device's rate table and writes a chosen rate or size twice: into the current mode's
 * own setting and into the shared current value.
 */
#include "AnalysisParameters.h"

#include "KaApp.h"

namespace analysis_params {

std::vector<LONG> OfferedRates(const CKaApp& app, int lowest, bool fppoOnly) {
  std::vector<LONG> rates;
  // Entry 10 is the custom rate; a duplicate starts the walk at 9, so no rate is listed twice.
  for (int i = app.IsOtherSrDuplicate() ? 9 : 10; i >= lowest; --i) {
    const RateEntry& entry = app.m_srTable[i];
    if (!entry.supported) continue;
    if (fppoOnly && entry.rate != 44100 && entry.rate != 48000 && entry.rate != 96000) continue;
    rates.push_back(entry.rate);
  }
  return rates;
}

bool TransferOffersFppo(const CKaApp& app) {
  if (!app.IsTransferMode()) return false;
  const LONG rate = app.m_srTransfer;
  // 44100 alone depends on the device flag here; 48000 and 96000 pass unchecked.
  return rate == 48000 || rate == 96000 || (rate == 44100 && app.m_bSupports44100);
}

void StoreModeRate(CKaApp& app, LONG rate) {
  if (app.IsTransferMode())
    app.m_srTransfer = rate;
  else
    *app.GetRtaSrPtr() = rate;
  app.m_samplerate0 = rate;
}

void StoreModeFft(CKaApp& app, LONG size) {
  if (app.IsTransferMode())
    app.m_fftTransfer = static_cast<int>(size);
  else
    app.m_fftRta = static_cast<int>(size);
  app.m_fftsize0 = static_cast<int>(size);
}

}  // namespace analysis_params
