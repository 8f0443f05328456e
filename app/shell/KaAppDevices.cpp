// The configured audio and MIDI devices, the format probes and the start-up
// probe of the sample rates and widths.
#include "KaApp.h"

#include <cfft.h>
#include <pcm_format.h>
#include <safe_log.h>
#include <tqlog.h>

#include <cstdio>
#include <cstring>

namespace {
// Picks the configured wave and MIDI devices and finds out which sample rates and bit widths the
// wave devices accept. checkSr and checkOutSr resolve their device first and then put the format
// question to it. SetSupportedSrs runs checkSr over the rate table, settles the working rate, and
// only then probes the input and output widths at that rate. Settings the probe did not confirm
// are replaced along the way, before full scale is worked out from the resulting width.
constexpr UINT kInputDeviceChanged = 62175;
constexpr UINT kNoInputDevice = 62119;
constexpr UINT kOutputDeviceChanged = 62176;
constexpr UINT kNoOutputDevice = 62152;
// Stored in m_fftTransfer in place of an FFT length to select the fixed point per octave transfer
// function.
constexpr int kFppo = 0xFFFF;

// Resolves a wave device by the configured name held in the settings; the
// chosen device's name goes back there, so that it is what is saved.
template <class Device>
int ResolveByName(Device& device, char* configured, size_t size, CString& wanted) {
  // Taken before the name below can be overwritten, so that the caller's message can still say
  // which device was asked for.
  wanted = configured;
  device.SetName(configured);
  int result = device.setId();
  // With no device at all the configured name is left alone, so the next call looks for the same
  // one again.
  if (result != kNoDevice) {
    std::snprintf(configured, size, "%s", device.Name());
  }
  return result;
}
}  // namespace

int CKaApp::ResolveWaveInDevice() {
  CString wanted;
  int result = ResolveByName(m_waveInDevice, m_waveInName, sizeof m_waveInName, wanted);
  // The substitute's name is already in m_waveInName here, so the next call asks for that device
  // instead of the missing one.
  if (result == kFallbackDevice) AppMessageBoxFmt2(kInputDeviceChanged, wanted, m_waveInDevice.Name());
  if (result != kNoDevice) {
    m_bNoWaveInReported = 0;
    return 1;
  }
  // SetSupportedSrs can get here up to 16 times in one run, 11 rates and 5 widths. The flag keeps
  // that to one message until a device is found again.
  if (!m_bNoWaveInReported) AppMessageBoxId(kNoInputDevice);
  m_bNoWaveInReported = 1;
  return 0;
}

int CKaApp::ResolveWaveOutDevice() {
  CString wanted;
  int result = ResolveByName(m_waveOutDevice, m_waveOutName, sizeof m_waveOutName, wanted);
  if (result == kFallbackDevice) AppMessageBoxFmt2(kOutputDeviceChanged, wanted, m_waveOutDevice.Name());
  if (result != kNoDevice) return 1;
  AppMessageBoxId(kNoOutputDevice);
  return 0;
}

// Reports failure by its result alone, without a message. A fallback device counts as success, and
// the output is not looked up when there is no input.
int CKaApp::ResolveMidiDevices() {
  CString wanted;
  if (ResolveByName(m_midiInDevice, m_midiInName, sizeof m_midiInName, wanted) == kNoDevice) return 0;
  return ResolveByName(m_midiOutDevice, m_midiOutName, sizeof m_midiOutName, wanted) != kNoDevice;
}

namespace {
// Asks the device whether it takes the format (nothing is opened): first in
// the extensible form unless only the plain form is to be asked, then plain.
template <class Open>
int QueryFormat(Open open, LONG rate, int bits, BOOL plainOnly, const char* logFormat) {
  AudioFormat format;
  makeWaveFormat(static_cast<uint32_t>(rate), 2, static_cast<uint16_t>(bits), &format);
  if (!plainOnly) {
    MMRESULT rc = open(reinterpret_cast<const WAVEFORMATEX*>(format.bytes));
    _log(128, logFormat, static_cast<int>(rc), static_cast<long>(rate), bits);
    // One acceptance is enough; a refusal of the extensible form falls through to the plain one.
    if (rc == MMSYSERR_NOERROR) return 1;
  }
  AudioFormat plain = format;
  toPlainPcmFormat(&plain);
  MMRESULT rc = open(reinterpret_cast<const WAVEFORMATEX*>(plain.bytes));
  _log(128, logFormat, static_cast<int>(rc), static_cast<long>(rate), bits);
  return rc == MMSYSERR_NOERROR;
}
}  // namespace

int CKaApp::checkSr(LONG rate, int bits) {
  // The device is resolved on each call, so the id belongs to the name now in the settings. No
  // device gives the same answer as a refused format.
  if (!ResolveWaveInDevice()) return 0;
  UINT id = static_cast<UINT>(m_waveInDevice.id);
  return QueryFormat(
      [id](const WAVEFORMATEX* f) {
        HWAVEIN h = nullptr;
        return waveInOpen(&h, id, f, 0, 0, WAVE_FORMAT_QUERY);
      },
      rate, bits, m_bWaveOldFormat, "checkSr, rc=%d for sr=%ld bits=%d\n");
}

int CKaApp::checkOutSr(LONG rate, int bits) {
  if (!ResolveWaveOutDevice()) return 0;
  UINT id = static_cast<UINT>(m_waveOutDevice.id);
  return QueryFormat(
      [id](const WAVEFORMATEX* f) {
        HWAVEOUT h = nullptr;
        return waveOutOpen(&h, id, f, 0, 0, WAVE_FORMAT_QUERY);
      },
      rate, bits, m_bWaveOldFormat, "checkOutSr, rc=%d for sr=%ld bits=%d\n");
}

int CKaApp::IsSrUsable(LONG rate) const {
  // Entry 10 holds the freely chosen rate. When it repeats a supported entry among the first ten
  // it is left out, and the answer comes from that earlier entry.
  const int entries = IsOtherSrDuplicate() ? 10 : 11;
  for (int i = 0; i < entries; ++i)
    if (m_srTable[i].rate == rate && m_srTable[i].supported) return 1;
  return 0;
}

int CKaApp::IsOtherSrDuplicate() const {
  if (!m_srTable[10].supported) return 0;
  for (int i = 0; i < 10; ++i)
    if (m_srTable[i].supported && m_srTable[i].rate == m_srTable[10].rate) return 1;
  return 0;
}

namespace {
// A configured rate or width and what the probe found for it (-1: no entry matched).
template <class T>
struct Probed {
  T* value;
  // 1 is the only value that lets the setting stand; 0 and -1 both lead to its replacement.
  int found = -1;
};
}  // namespace

void CKaApp::SetSupportedSrs() {
  Probed<LONG> longRates[] = {{&m_srRta}, {&m_srTransfer}, {&m_srImpulse}, {&m_largeSR}, {&m_smallSR}};
  Probed<int> fileRate{&m_fileModeRecordSampleRate};

  m_bSupports44100 = m_bSupports48000 = m_bSupports96000 = 0;
  int highest = 0;
  for (int i = 0; i < 11; ++i) {
    RateEntry& entry = m_srTable[i];
    if (i == 10) entry.rate = m_otherSampleRate;
    // The mask is tested first, so an unselected rate costs no device query. A mask of 0x401
    // probes entries 0 and 10 only. Rates are asked for at 16 bits.
    entry.supported = (m_sampleRatesToTest & (1 << i)) && checkSr(entry.rate, 16) ? 1 : 0;
    for (auto& r : longRates)
      if (*r.value == entry.rate) r.found = entry.supported;
    if (*fileRate.value == entry.rate) fileRate.found = entry.supported;
    // OR keeps the 1 of an earlier entry when a later one repeats the rate but was not selected or
    // was refused.
    if (entry.rate == 44100) m_bSupports44100 |= entry.supported;
    if (entry.rate == 48000) m_bSupports48000 |= entry.supported;
    if (entry.rate == 96000) m_bSupports96000 |= entry.supported;
    if (entry.supported && entry.rate > highest) highest = entry.rate;
  }
  // With nothing supported the settings still need a usable, nonzero rate.
  if (highest == 0) highest = 44100;
  // If 48000 is the highest supported rate, an m_srRta of 96000 that was refused becomes 48000.
  for (auto& r : longRates)
    if (r.found != 1) *r.value = highest;
  if (fileRate.found != 1) *fileRate.value = highest;

  if (!m_bSupports44100 && !m_bSupports48000 && !m_bSupports96000) {
    AppMessageBox(
        "The wave in device does not support a 44100, 48000, or 96000 sample rate.  Fixed point per octave "
        "transfer function will not be available.",
        MB_OK);
    // The special mode needs one of the three rates, so an ordinary length takes its place.
    // m_fftsize0 is what SetUpLiveInput hands to setFFT, so it has to follow when transfer mode is
    // current.
    if (m_fftTransfer == kFppo) {
      m_fftTransfer = 32768;
      if (IsTransferMode()) m_fftsize0 = 32768;
    }
  } else if (m_fftTransfer == kFppo) {
    bool usable = (m_srTransfer == 44100 && m_bSupports44100) || (m_srTransfer == 48000 && m_bSupports48000) ||
                  (m_srTransfer == 96000 && m_bSupports96000);
    // The highest of the three wins: with 48000 and 44100 supported, 88200 becomes 48000. The last
    // choice needs no test, because the branch above has ruled out that all three are unsupported.
    if (!usable) m_srTransfer = m_bSupports96000 ? 96000 : m_bSupports48000 ? 48000 : 44100;
  }

  // Read only after the corrections above, since the width probes below use this rate.
  m_samplerate0 = IsTransferMode() ? m_srTransfer : *GetRtaSrPtr();

  bool inputMatched = false, fileMatched = false, outputMatched = false;
  for (int j = 0; j < 5; ++j) {
    RateEntry& in = m_inBitsTable[j];
    RateEntry& out = m_outBitsTable[j];
    // In the two width tables the rate field holds a number of bits, which is why it goes in as
    // the second argument.
    in.supported = (m_inputBitSize & (1 << j)) && checkSr(m_samplerate0, in.rate) ? 1 : 0;
    out.supported = (m_outputBitSize & (1 << j)) && checkOutSr(m_samplerate0, out.rate) ? 1 : 0;
    if (in.supported && m_bits == in.rate) inputMatched = true;
    if (in.supported && m_fileModeRecordPcmBits == in.rate) fileMatched = true;
    if (out.supported && m_outBits == out.rate) outputMatched = true;
  }
  if (!inputMatched) m_bits = 16;
  if (!fileMatched) m_fileModeRecordPcmBits = 16;
  if (!outputMatched) m_outBits = 16;

  float maxFftDb = m_pFft->figureMaxFftDb(*GetInputBitsPtr());
  m_maxAmplitude = fullScaleCode(*GetInputBitsPtr());
  // Full scale in decibels: an amplitude of 32768 would give about 90.3.
  m_fullScaleDb = static_cast<float>(20.0 * safeLog10(m_maxAmplitude));
  RecalcCalibration();
  m_pPeers->RefreshBarControls();
  _log(128, "SetSupportedSrs: maxFFTdb=%f, maxAmpl=%f, maxDB=%f\n", maxFftDb, m_maxAmplitude, m_fullScaleDb);
}

// Describes the devices as they were last resolved; nothing is looked up here.
void CKaApp::MediaDevicesInUse(MediaDeviceInUse devices[kMediaDeviceSlots]) {
  devices[kWaveInSlot] = {m_waveInDevice.id, m_waveInDevice.Name(), m_waveInDevice.caps.vDriverVersion};
  devices[kMidiInSlot] = {m_midiInDevice.id, m_midiInDevice.Name(), m_midiInDevice.caps.vDriverVersion};
  devices[kMidiOutSlot] = {m_midiOutDevice.id, m_midiOutDevice.Name(), m_midiOutDevice.caps.vDriverVersion};
  devices[kWaveOutSlot] = {m_waveOutDevice.id, m_waveOutDevice.Name(), m_waveOutDevice.caps.vDriverVersion};
}
