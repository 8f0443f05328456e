// The device's side of the System Control dialog: delays, sources, edges,
// limiter, polarity, gain and mutes in the program image, each edit sent as
// its parameter message. Lock bits of the System Control's fields: output
// record byte 4 bit 0 low edge, bit 1 low shape, bit 2 high edge, bit 3
// high shape, bit 4 delay, bit 5 source, bit 6 polarity; byte 5 bit 0
// limiter, bit 2 gain; input record byte 4 bit 0 delay.
#include <CSystemControlDlg.h>
#include <afx/ModuleState.h>

#include <algorithm>

#include "CMyeq.h"
#include "value_tables.h"

using namespace dms;

namespace {
constexpr uint8_t kInputCodes[3] = {32, 33, 64};
constexpr int kInputParameters[3] = {32, 32, 64};

uint32_t ReadCount(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
void WriteCount(uint8_t* p, uint32_t count) {
  p[0] = static_cast<uint8_t>(count >> 24);
  p[1] = static_cast<uint8_t>(count >> 16);
  p[2] = static_cast<uint8_t>(count >> 8);
  p[3] = static_cast<uint8_t>(count);
}
// The window edits the DMS 1 image; the other processors' layouts have no window yet.
bool ValidOutput(const Program& model, int output) {
  return model.layout == &kDmsLayout && output >= 0 && output < kDmsLayout.outputs;
}
}  // namespace

HRESULT CMyeq::OpenSystemControl() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (m_model.layout != &kDmsLayout) return S_OK;  // no window for the other processors yet
  return m_systemControl.Open([this] { return new CSystemControlDlg(*this); },
                              [](CSystemControlDlg& dialog) { return dialog.CreateWindowFor(); });
}

HRESULT CMyeq::CloseSystemControl() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return m_systemControl.Close();
}

HRESULT CMyeq::IsSystemControlOpen() { return m_systemControl.IsOpen(); }

HRESULT CMyeq::PreTranslateMessage(MSG* message) {
  if (m_panel.PreTranslateMessage(message) == S_OK) return S_OK;
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return m_systemControl.PreTranslate(message);
}

void CMyeq::ScSetLinked(bool on) {
  m_model.image[kLink] = on ? 1 : 0;
  SelectChannel();
  SendParam(2, 1, m_model.image[kLink]);
}

uint32_t CMyeq::ScInputDelay(int input) const {
  if (input < 0 || input > 2) return 0;
  return ReadCount(m_model.Input(input));
}

bool CMyeq::ScInputDelayLocked(int input) const {
  if (input < 0 || input > 2 || m_model.image[kLockFlag] == 0) return false;
  return (m_model.Input(input)[4] & 0x01) != 0;
}

void CMyeq::ScSetInputDelay(int input, uint32_t samples) {
  if (input < 0 || input > 2) return;
  WriteCount(m_model.Input(input), samples);
  SendParam(kInputParameters[input], kInputCodes[input], samples);
}

plugin::SystemOutput CMyeq::ScOutput(int output) const {
  plugin::SystemOutput out;
  if (!ValidOutput(m_model, output)) return out;
  const uint8_t* rec = m_model.Output(output);
  out.delay = ReadCount(rec);
  out.source = rec[kOutSource];
  out.limiter = rec[kOutLimiter];
  out.polarity = rec[kOutPolarity];
  out.mute = rec[kOutMute] != 0;
  out.lowFreq = rec[kOutLowerFreq];
  out.highFreq = rec[kOutUpperFreq];
  out.lowShape = rec[kOutLowerShape];
  out.highShape = rec[kOutUpperShape];
  out.gain = rec[kOutGain];
  return out;
}

plugin::SystemOutputLocks CMyeq::ScOutputLocks(int output) const {
  plugin::SystemOutputLocks locks;
  if (!ValidOutput(m_model, output) || m_model.image[kLockFlag] == 0) return locks;
  const uint8_t edges = m_model.Output(output)[kOutLockEdges];
  const uint8_t more = m_model.Output(output)[kOutLockGain];
  locks.lowFreq = edges & 0x01;
  locks.lowShape = edges & 0x02;
  locks.highFreq = edges & 0x04;
  locks.highShape = edges & 0x08;
  locks.delay = edges & 0x10;
  locks.source = edges & 0x20;
  locks.polarity = edges & 0x40;
  locks.limiter = more & 0x01;
  locks.gain = more & 0x04;
  return locks;
}

int CMyeq::ScPartner(int output) const {
  const int partner = m_model.PartnerOf(output);
  return ValidOutput(m_model, partner) ? partner : -1;
}

void CMyeq::ScSetSource(int output, int source) {
  if (!ValidOutput(m_model, output) || source < 0 || source > 2) return;
  m_model.Output(output)[kOutSource] = static_cast<uint8_t>(source);
  SendParam(97, m_model.L().ChannelCode(output), static_cast<uint32_t>(source));
}

void CMyeq::ScSetMute(int output, bool mute) {
  if (!ValidOutput(m_model, output)) return;
  m_model.Output(output)[kOutMute] = mute ? 1 : 0;
  SendParam(111, m_model.L().ChannelCode(output), mute ? 1 : 0);
}

void CMyeq::ScSetDelay(int output, uint32_t samples) {
  if (!ValidOutput(m_model, output)) return;
  WriteCount(m_model.Output(output), samples);
  SendParam(100, m_model.L().ChannelCode(output), samples);
}

void CMyeq::ScSetLimiter(int output, int limiter) {
  if (!ValidOutput(m_model, output) || limiter < 0 || limiter > 150) return;
  m_model.Output(output)[kOutLimiter] = static_cast<uint8_t>(limiter);
  SendParam(99, m_model.L().ChannelCode(output), static_cast<uint32_t>(limiter));
}

void CMyeq::ScSetPolarity(int output, int polarity) {
  if (!ValidOutput(m_model, output) || polarity < 0 || polarity > 1) return;
  m_model.Output(output)[kOutPolarity] = static_cast<uint8_t>(polarity);
  SendParam(102, m_model.L().ChannelCode(output), static_cast<uint32_t>(polarity));
}

void CMyeq::ScSetEdgeFreq(int output, bool high, int index) {
  if (!ValidOutput(m_model, output)) return;
  const int offset = high ? kOutUpperFreq : kOutLowerFreq;
  const int lo = high ? kFreqLo : kEdgeLowerOff, hi = high ? kEdgeUpperOff : kFreqHi;
  index = std::clamp(index, lo, hi);
  uint8_t* edge = m_model.Output(output) + offset;
  const int partner = ScPartner(output);
  if (partner >= 0) {
    uint8_t* other = m_model.Output(partner) + offset;
    const int moved = *other + (index - *edge);
    if (moved < lo || moved > hi) return;  // both or neither
    *other = static_cast<uint8_t>(moved);
  }
  *edge = static_cast<uint8_t>(index);
  const int number = high ? 106 : 104;
  SendParam(number, m_model.L().ChannelCode(output), *edge);
  if (partner >= 0) SendParam(number, m_model.L().ChannelCode(partner), m_model.Output(partner)[offset]);
}

void CMyeq::ScStepEdgeFreq(int output, bool high, bool up) {
  if (!ValidOutput(m_model, output)) return;
  const int index = m_model.Output(output)[high ? kOutUpperFreq : kOutLowerFreq];
  ScSetEdgeFreq(output, high, index + (up ? 1 : -1));
}

void CMyeq::ScSetEdgeShape(int output, bool high, int shape) {
  if (!ValidOutput(m_model, output) || shape < 0 || shape >= static_cast<int>(EdgeShapeNames().size())) return;
  const int offset = high ? kOutUpperShape : kOutLowerShape;
  const int number = high ? 105 : 103;
  m_model.Output(output)[offset] = static_cast<uint8_t>(shape);
  SendParam(number, m_model.L().ChannelCode(output), static_cast<uint32_t>(shape));
  if (const int partner = ScPartner(output); partner >= 0) {
    m_model.Output(partner)[offset] = static_cast<uint8_t>(shape);
    SendParam(number, m_model.L().ChannelCode(partner), static_cast<uint32_t>(shape));
  }
}

void CMyeq::ScSetGain(int output, float db) {
  if (!ValidOutput(m_model, output)) return;
  // The output is the current channel for the moment, as the gain setter works on it.
  const BYTE current = m_minorDevice;
  m_minorDevice = static_cast<BYTE>(output);
  SelectChannel();
  SetOutputGain(db);
  m_minorDevice = current;
  SelectChannel();
}

float CMyeq::ScFreqOfIndex(int index) const { return IndexToFreq(index); }
int CMyeq::ScIndexOfFreq(float hz) const { return FreqToIndex(hz); }
int CMyeq::ScEdgeOffLow() const { return kEdgeLowerOff; }
int CMyeq::ScEdgeOffHigh() const { return kEdgeUpperOff; }
float CMyeq::ScGainOfIndex(int index) const { return IndexToOutputGain(index); }
int CMyeq::ScIndexOfGain(float db) const { return OutputGainToIndex(db); }
