#include "AnalysisParameters.h"

#include "KaApp.h"

namespace analysis_params {

std::vector<LONG> OfferedRates(const CKaApp& app, int lowest, bool fppoOnly) {
  std::vector<LONG> rates;
  for (int i = app.IsOtherSrDuplicate() ? 9 : 10; i >= lowest; --i) {
    const CKaApp::RateEntry& entry = app.m_srTable[i];
    if (!entry.supported) continue;
    if (fppoOnly && entry.rate != 44100 && entry.rate != 48000 && entry.rate != 96000) continue;
    rates.push_back(entry.rate);
  }
  return rates;
}

bool TransferOffersFppo(const CKaApp& app) {
  if (!app.IsTransferMode()) return false;
  const LONG rate = app.m_srTransfer;
  return rate == 48000 || rate == 96000 || (rate == 44100 && app.m_bSupports44100);
}

std::vector<LONG> FftSizes(bool locator) {
  std::vector<LONG> sizes;
  for (LONG size = locator ? 524288 : 32768; size >= 128; size /= 2) sizes.push_back(size);
  return sizes;
}

CString TimeConstantText(LONG size, LONG rate) {
  CString text;
  text.Format("%.0f ms", rate > 0 ? static_cast<double>(size) / rate * 1000.0 : 0.0);
  return text;
}

CString ResolutionText(LONG size, LONG rate) {
  CString text;
  text.Format("%.1f Hz", size > 0 ? static_cast<double>(rate) / size : 0.0);
  return text;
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
