// The sample rates and FFT sizes the analysis offers, as the frame's popups
// and the FFT parameters dialog list them, and the change of rate or size in
// spectrum and transfer mode.
#pragma once

#include <analysis_sizes.h>

#include <vector>

class CKaApp;

namespace analysis_params {

// The supported rates of the device table from the custom rate (left out when
// it repeats a standard one) down to entry `lowest`; with fppoOnly only 44100,
// 48000 and 96000.
std::vector<LONG> OfferedRates(const CKaApp& app, int lowest, bool fppoOnly);
// Transfer mode at 48000 or 96000 Hz, or at 44100 Hz when the device supports it.
bool TransferOffersFppo(const CKaApp& app);

// A new rate or FFT size for the current mode (spectrum or transfer): stored
// in the mode's setting and made the current one; the caller rebuilds.
void StoreModeRate(CKaApp& app, LONG rate);
void StoreModeFft(CKaApp& app, LONG size);

}  // namespace analysis_params
