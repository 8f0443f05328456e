// The device object's life: construction, configuration string, opening and
// closing, settings, the modified state, and the filters the host sees.
#include "CMyeq.h"
#include <typed_number.h>

#include <afx/ModuleState.h>
#include <tqlog.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace tc;

// The image, the snapshot and the unit's image start out identical. A filter's handle is simply
// its band index, so the list made here serves every GetFilters call.
CMyeq::CMyeq() : ConnectedDevice(kIdentity, "<No Program>") {
  m_keptPlaces = KeptPlaces::kMain;  // no System Control window
  m_image.SetDefaults();
  m_snapshot = m_image;
  m_unitImage = m_image;
  m_minorDevice = kMinorDeviceWhole;
  for (int b = 0; b < kBands; ++b) m_filterList.push_back(static_cast<EqFilterHandle>(b));
}

CMyeq::~CMyeq() { CloseBeforeDestruction(); }

// Accepts "MIDI " followed by one to three digits and stores the number less one: "MIDI 12"
// selects device 11. On refusal, as for "MIDI 0" or a number past kMaxDevice, m_midiDevice keeps
// its value.
bool CMyeq::ParsePort(const char* text) {
  if (!text || std::strncmp(text, "MIDI ", 5) != 0) return false;
  const char* digits = text + 5;
  const size_t length = std::strlen(digits);
  if (length == 0 || length > 3) return false;
  // Checked digit by digit because atoi alone would also take signs, leading blanks and trailing
  // text.
  for (size_t i = 0; i < length; ++i)
    if (!std::isdigit(static_cast<unsigned char>(digits[i]))) return false;
  const int n = std::atoi(digits);
  if (n < 1 || n - 1 > kMaxDevice) return false;
  m_midiDevice = n - 1;
  return true;
}

std::string CMyeq::PortDescription() const {
  char text[24];
  std::snprintf(text, sizeof text, "MIDI %d", m_midiDevice + 1);
  return text;
}

// Stops at the first allocation that fails, leaving the earlier blocks allocated; the caller has
// to clean up.
bool CMyeq::AllocateBlocks() {
  return m_requestBlock.Allocate(kRequestSize) && m_commandBlock.Allocate(kCommandSize) &&
         m_programBlock.Allocate(kProgramSize) && m_spareBlock.Allocate(kRangeSize);
}

void CMyeq::FreeBlocks() {
  m_requestBlock.Free();
  m_commandBlock.Free();
  m_programBlock.Free();
  m_spareBlock.Free();
}

// The port is parsed first because the spare message built below carries the device number in its
// third byte.
HRESULT CMyeq::OpenDevice(const char* config, DWORD minorId) {
  ParsePort(config);
  FreeBlocks();
  if (!AllocateBlocks()) {
    Close();
    return -1;
  }
  // The spare block is kept ready as the unit's other command; nothing sends it.
  const uint8_t spare[kRangeSize] = {0xF0, kMaker, static_cast<uint8_t>(m_midiDevice), kSpare, 0, 0, 0xF7};
  std::memcpy(m_spareBlock.Message(), spare, sizeof spare);
  m_spareBlock.SetLength(sizeof spare);
  ResetModel();
  m_deviceName = "TC1128";
  WORD count = 0;
  MinorDevice* records = nullptr;
  // The default name stays unless the host lists a record with this id. strnlen bounds the copy,
  // since a name may fill its array without a terminating zero.
  if (m_host && m_host->GetMinorDevices(m_cookie, &count, &records) == S_OK && records)
    for (WORD i = 0; i < count; ++i)
      if (records[i].id == minorId) m_deviceName.assign(records[i].name, strnlen(records[i].name, sizeof records[i].name));
  RetitlePanels();
  m_snapshotNeeded = true;
  SendIdRequest();
  return S_OK;
}

// A refused string changes nothing here. Otherwise the spare message, if allocated, gets the new
// device number, and the model goes back to defaults before the unit is asked for its id.
HRESULT CMyeq::Connect(const char* config) {
  if (!ParsePort(config)) return -1;
  if (m_spareBlock.IsAllocated()) m_spareBlock.Message()[2] = static_cast<uint8_t>(m_midiDevice);
  ResetModel();
  SendIdRequest();
  return S_OK;
}

void CMyeq::StopRequests() {
  m_cycle.Cancel();
}

HRESULT CMyeq::RequestId() {
  CancelRequests();
  if (!Active()) return -1;
  SendIdRequest();
  return S_OK;
}

void CMyeq::ReadUnitProgram() {
  SendEqDump();
}

HRESULT CMyeq::GetMinorDevice(BYTE* id) {
  if (!id) return -1;
  *id = kMinorDeviceWhole;
  return S_OK;
}

// Marks the program as pending, since the image now holds defaults rather than settings read from
// the unit.
void CMyeq::ResetModel() {
  m_programPending = true;
  m_image.SetDefaults();
  UpdateModified();
}

// The filters: 28 fixed bands of 1/3 octave.

HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  if (!handles || !count) return -1;
  *handles = m_filterList.data();
  *count = static_cast<DWORD>(m_filterList.size());
  return S_OK;
}

HRESULT CMyeq::GetFreq(float* frequency, LONG handle) {
  if (!frequency || !IsBand(handle)) return -1;
  *frequency = BandFrequency(handle);
  return S_OK;
}

// The stored index has no dB value by itself: the image's range setting decides what it converts
// to.
HRESULT CMyeq::GetGain(float* gain, LONG handle) {
  if (!gain || !IsBand(handle)) return -1;
  *gain = IndexToGain(m_image[handle], m_image[kRange]);
  return S_OK;
}

HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG handle) {
  if (!bandwidth || !IsBand(handle)) return -1;
  *bandwidth = kBandwidthOctaves;
  return S_OK;
}

// There is no message for a single band: the handle is only checked, and the whole program goes
// out.
HRESULT CMyeq::SendFilter(LONG handle) {
  // A unit not detected is sent nothing: the edit stays in the program until the unit is read again.
  if (!m_detected || m_local || !IsBand(handle)) return -1;
  UpdateModified();
  return SendProgram() ? S_OK : -1;
}

// Returns S_OK for any valid band, even when SendFilter refuses to send, because the edit is
// already in the image.
HRESULT CMyeq::SetGain(LONG handle, float gain) {
  if (!IsBand(handle)) return -1;
  m_image[handle] = static_cast<uint8_t>(GainToIndex(gain, m_image[kRange]));
  SendFilter(handle);
  return S_OK;
}

// Any nonzero up raises the gain by one index. At either limit the index stays put, but the
// program is still sent.
HRESULT CMyeq::StepGain(LONG handle, LONG up) {
  if (!IsBand(handle)) return -1;
  uint8_t& index = m_image.bytes[handle];
  if (up && index < kHighestGain) ++index;
  else if (!up && index > kLowestGain) --index;
  SendFilter(handle);
  return S_OK;
}

int CMyeq::FlattenBand(int band, bool send) {
  if (!IsBand(band)) return -1;
  m_image[band] = kZeroGain;
  UpdateModified();
  return send ? SendFilter(band) : S_OK;
}

HRESULT CMyeq::FlattenFilter(LONG handle) { return IsBand(handle) ? FlattenBand(handle, true) : -1; }

// Resetting the model also returns the settings outside the bands to their defaults. The bands are
// then flattened silently except the last, so one program message covers them all instead of one
// per band.
HRESULT CMyeq::FlattenAll() {
  ResetModel();
  for (int b = 0; b < kBands - 1; ++b) FlattenBand(b, false);
  FlattenBand(kBands - 1, true);
  return S_OK;
}

int CMyeq::SetOutputGain(float db) {
  m_image[kGain] = static_cast<uint8_t>(OutputGainToIndex(db));
  return SendProgram();
}

int CMyeq::StepOutputGain(bool up) {
  uint8_t& index = m_image.bytes[kGain];
  if (up && index < kHighestGain) ++index;
  else if (!up && index > kLowestGain) --index;
  return SendProgram();
}

// Leading spaces are dropped, then a number is tried before the letter: "-3" is converted to an
// index, while text starting with m or M selects the lowest gain. Empty or other text keeps the
// current value. The program is sent in every case.
void CMyeq::SetOutGainText(const std::string& typed) {
  const size_t start = typed.find_first_not_of(' ');
  const std::string text = start == std::string::npos ? std::string() : typed.substr(start);
  if (!text.empty()) {
    const char c = text[0];
    if (const std::optional<double> number = plugin::ReadTypedNumber(text))
      m_image[kOutGain] = static_cast<uint8_t>(OutputGainToIndex(static_cast<float>(*number)));
    else if (c == 'm' || c == 'M')
      m_image[kOutGain] = kLowestGain;
  }
  SendProgram();
}

void CMyeq::StepOutGain(bool up) {
  uint8_t& index = m_image.bytes[kOutGain];
  if (up && index < kHighestGain) ++index;
  else if (!up && index > kLowestGain) --index;
  SendProgram();
}

// Band indexes are not rewritten here, yet GetGain converts them with the new range, so the host
// is notified that its gains may read differently.
void CMyeq::SetRange(int range) {
  m_image[kRange] = static_cast<uint8_t>(range);
  SendRangeChange();
  NotifyHost(1);
}

void CMyeq::ToggleEqIn() {
  // Any stored value other than 1 becomes 1, so the result is always 0 or 1.
  m_image[kEqIn] = m_image[kEqIn] == 1 ? 0 : 1;
  SendProgram();
  NotifyHost(1);
}
