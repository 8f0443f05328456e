// What the System Control dialog reads of one side of the program image and
// the parameter writes its changes become: delays, phase (which takes EQ #2
// of its output), limiter, polarity, crossover edges and slopes, mutes,
// output gains and Mono Lo, each carried over to the stereo partner while
// linked within the partner's range.
#include <tqlog.h>
#include <typed_number.h>
#include <win32/controls.h>
#include <number_text.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CMyeq.h"
#include "value_tables.h"

using namespace jbl;

namespace {

// Decodes one side of m_current into dialog values and turns edited values back into writes,
// sending only what differs from the image. For linked delays, phases and limiters the partner's
// new value is clamped first and the side's own value is derived from it, so the offset between
// the sides is kept. While a batch or an edge step runs, host notices are held back and
// m_minorDevice is borrowed to name the output being changed; both must be restored before the
// closing notice.
constexpr int kPhaseFlagNumber[3] = {52, 56, 57};
constexpr double kLimitOffAbove = 16.1;
constexpr double kMaxLinkedDelayMs = 650;

// Edges are numbered from 16, eight per side and two per output: side 1, output 2 has its low edge
// at 28 and its high edge at 29.
int LowEdge(int side, int k) { return 16 + 8 * side + 2 * k; }
int SecondFilter(int side, int k) { return 8 * side + 2 * k + 1; }

double Rounded3(double value) { return std::round(value * 1000) / 1000; }
double Rounded1(double value) { return std::round(value * 10) / 10; }

std::string EdgeText(int index) {
  // Both ends of the index range mean that the edge is out, so the text alone does not tell which
  // end; SendEdgeChanges picks it again from the current index.
  if (index == 0 || index == kEdgeOut) return "Out";
  const float hz = IndexToFreq(index);
  char text[32];
  std::snprintf(text, sizeof text, hz >= 100 ? "%.0f" : "%.1f", hz);
  return text;
}

// The limiter index of a threshold typed in dBu (above 16.1 the limiter is off).
int LimitIndex(double dbu) {
  if (dbu > kLimitOffAbove) return kLimiterOff;
  // Steps are 0.2 dB from -10: -10 gives 0 and 4.2 gives 71. The tiny addend keeps a product just
  // below a whole number from being cut to the step beneath.
  return static_cast<int>((dbu + 10) * 5 + 1e-9);
}

}  // namespace

// A delay takes two bytes, which is why output offsets advance by 2 * k. Three decimals let it
// pass through a text field, and sendChanges compares it with != against this same rounding.
double CMyeq::DelayOf(int side, int offset) const {
  const int b = SideByte(side, offset);
  return Rounded3(ImageToDelayMs(m_current[b], m_current[b + 1]));
}

SideControls CMyeq::ReadSide(int side) const {
  SideControls controls;
  controls.linked = m_linked;
  controls.monoLo = m_current[kMonoLo] != 0;
  controls.mainDelayMs = DelayOf(side, kMainDelay);
  for (int k = 0; k < kOutputs; ++k) {
    OutputControls& out = controls.outputs[k];
    out.delayMs = DelayOf(side, kOutputDelay + 2 * k);
    // Stored in steps of 5 degrees, so 36 reads as 180. The fourth output has no phase.
    out.phaseDegrees = k < 3 ? m_current[SideByte(side, kPhase + k)] * 5 : 0;
    out.loFreq = EdgeText(m_current[FreqByte(LowEdge(side, k))]);
    out.hiFreq = EdgeText(m_current[FreqByte(LowEdge(side, k) + 1)]);
    out.loSlope = m_current[EdgeSlopeByte(LowEdge(side, k))];
    out.hiSlope = m_current[EdgeSlopeByte(LowEdge(side, k) + 1)];
    out.polarity = m_current[SideByte(side, kPolarity + k)];
    const int limit = m_current[SideByte(side, kLimiter + k)];
    // Off is shown as 20, which lies above the 16.1 limit, so LimitIndex turns it back into off.
    out.limitDbu = limit == kLimiterOff ? 20 : Rounded1(IndexToLimiter(limit));
    // Rounding can leave a negative zero, which would print with a sign.
    if (std::fabs(out.limitDbu) < 0.1) out.limitDbu = 0;
    out.gainDb = Rounded1(IndexToFineGain(m_current[SideByte(side, kOutputGain + k)]));
    out.mute = m_current[SideByte(side, kMute + k)] != 0;
  }
  return controls;
}

// Sends the delay without changing m_current; the stored bytes follow with a later program dump.
void CMyeq::SendDelayChange(int side, int k, double ms) {
  const int own = 26 + k + 256 * side, partner = 26 + k + 256 * (1 - side);
  if (!m_linked) {
    SendCCMessage(own, DelayToWire(ms), false);
    return;
  }
  // d is the offset to keep. With 10 ms here and 4 ms on the partner, typing 3 would put the
  // partner at -3, so it stops at 0 and this side at 6.
  const double d = DelayOf(side, kOutputDelay + 2 * k) - DelayOf(1 - side, kOutputDelay + 2 * k);
  double partnerMs = ms - d;
  if (partnerMs < 0) {
    partnerMs = 0;
    ms = d;
  } else if (partnerMs > kMaxLinkedDelayMs) {
    partnerMs = kMaxLinkedDelayMs;
    // With 0 ms here and 20 ms on the partner, typing 635 would put the partner at 655, so it
    // stops at 650 and this side at 630.
    ms = d + kMaxLinkedDelayMs;
  }
  SendCCMessage(own, DelayToWire(ms), false);
  SendCCMessage(partner, DelayToWire(partnerMs), false);
}

void CMyeq::ResetSecondFilter(int side, int k) {
  m_current[FilterByte(SecondFilter(side, k), 2)] = kGainZero;
  // 129 + 2 * k is the gain number of filter 2 * k + 1, counted from 128 as in SendGain: output 2
  // gives 133.
  SendCCMessage(129 + 2 * k + 256 * side, kGainZero, true);
}

void CMyeq::SendPhaseChange(int side, int k, int degrees) {
  const int other = 1 - side;
  const int ownByte = SideByte(side, kPhase + k), partnerByte = SideByte(other, kPhase + k);
  const int ownFlag = SideByte(side, kPhaseInUse + k), partnerFlag = SideByte(other, kPhaseInUse + k);
  // Integer division drops the remainder, so 47 degrees becomes step 9, which is 45 degrees.
  int step = degrees / 5;
  const int stored = m_current[ownByte];
  if (step == stored) return;
  // Asked only when the phase leaves 0, as that is when the filter is taken. Declining returns
  // before anything is changed or sent.
  if (stored == 0) {
    const char letter[2] = {static_cast<char>('A' + k), 0};
    char question[160];
    std::snprintf(question, sizeof question,
                  "Warning: Changing Band %s phase to a value other than 0 will remove EQ filter %s2.  Do you wish to "
                  "continue?",
                  letter, letter);
    if (ShowMessage(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  }
  if (m_linked) {
    if (step != 0) {
      m_current[ownFlag] = m_current[partnerFlag] = 64;
      // The partner moves by the same number of steps until it meets a limit. From 10 here and 2
      // there, a request for 5 puts the partner at 0 and this side at 10 + 0 - 2 = 8. The own step
      // must be worked out before the partner's byte is overwritten.
      const int partner = std::clamp(m_current[partnerByte] + step - stored, 0, kPhaseHi);
      step = stored + partner - m_current[partnerByte];
      m_current[partnerByte] = static_cast<uint8_t>(partner);
    } else {
      // Going to 0 ignores the offset: both sides drop to 0, their second filters restart at zero
      // gain and both flags are cleared.
      ResetSecondFilter(side, k);
      ResetSecondFilter(other, k);
      m_current[ownFlag] = m_current[partnerFlag] = 0;
      m_current[partnerByte] = 0;
    }
    m_current[ownByte] = static_cast<uint8_t>(step);
    SendCCMessage(30 + k + 256 * side, step, true);
    SendCCMessage(30 + k + 256 * other, m_current[partnerByte], true);
    SendCCMessage(kPhaseFlagNumber[k] + 256 * side, m_current[ownFlag], true);
    SendCCMessage(kPhaseFlagNumber[k] + 256 * other, m_current[partnerFlag], true);
    return;
  }
  if (step == 0) {
    ResetSecondFilter(side, k);
    m_current[ownFlag] = 0;
  } else {
    m_current[ownFlag] = 64;
  }
  m_current[ownByte] = static_cast<uint8_t>(step);
  SendCCMessage(kPhaseFlagNumber[k] + 256 * side, m_current[ownFlag], true);
  SendCCMessage(30 + k + 256 * side, step, true);
}

void CMyeq::SendLimitChange(int side, int k, int index) {
  const int ownByte = SideByte(side, kLimiter + k), partnerByte = SideByte(1 - side, kLimiter + k);
  if (index == m_current[ownByte]) return;
  if (m_linked) {
    const int partner = std::clamp(m_current[partnerByte] + index - m_current[ownByte], 0, kLimiterOff);
    // Uses the partner's old byte, so it must precede the store below. From 60 here and 10 there,
    // a request for 40 stops the partner at 0 and this side at 50.
    index = m_current[ownByte] + partner - m_current[partnerByte];
    m_current[partnerByte] = static_cast<uint8_t>(partner);
  }
  m_current[ownByte] = static_cast<uint8_t>(index);
  SendCCMessage(76 + k + 256 * side, index, false);
  if (m_linked) SendCCMessage(76 + k + 256 * (1 - side), m_current[partnerByte], false);
}

void CMyeq::SendEdgeChanges(int edge, const std::string& text, int slope) {
  std::string lower = plugin::LowerCase(text);
  const int current = m_current[FreqByte(edge)];
  // A text that is no number leaves the edge where it is.
  const std::optional<double> hz = plugin::ReadTypedNumber(lower);
  // "out" goes to the end nearer the current index: 40 becomes 0, 150 becomes kEdgeOut.
  const int index = lower == "out" ? (current < 100 ? 0 : kEdgeOut)
                    : hz           ? FreqToIndex(static_cast<float>(*hz))
                                   : current;
  if (index != current) SetFreqIndex(edge, index, true);
  if (slope != m_current[EdgeSlopeByte(edge)]) {
    m_current[EdgeSlopeByte(edge)] = static_cast<uint8_t>(slope);
    // Slopes are copied to the partner rather than offset. Both bytes must be stored before
    // SendSlope, which reads them from m_current.
    if (m_linked) m_current[EdgeSlopeByte(Partner(edge))] = static_cast<uint8_t>(slope);
    SendSlope(edge);
  }
}

void CMyeq::sendChanges(int side, const SideControls& edited) {
  if (edited.monoLo != (m_current[kMonoLo] != 0)) {
    m_current[kMonoLo] = edited.monoLo ? 64 : 0;
    SendCCMessage(69, edited.monoLo ? 64 : 0, true);
  }
  if (edited.mainDelayMs != DelayOf(side, kMainDelay)) {
    const int word = DelayToWire(edited.mainDelayMs);
    SendCCMessage(25 + 256 * side, word, false);
    _log(128, "CMyeq::sendChanges, delay %.2x %.2x\n", (word >> 8) & 0xFF, word & 0xFF);
  }
  // The setters called below would otherwise notify the host one by one; the batch ends in a
  // single notice.
  m_notifyEnabled = false;
  const BYTE minor = m_minorDevice;
  for (int k = 0; k < kOutputs; ++k) {
    // SetOutputGain is given no side or output, so the target is passed through this member: side
    // 1, output 2 is 6.
    m_minorDevice = static_cast<BYTE>(4 * side + k);
    const OutputControls& out = edited.outputs[k];
    if (out.delayMs != DelayOf(side, kOutputDelay + 2 * k)) SendDelayChange(side, k, out.delayMs);
    if (k < 3) SendPhaseChange(side, k, out.phaseDegrees);
    SendLimitChange(side, k, LimitIndex(out.limitDbu));
    const int polarityByte = SideByte(side, kPolarity + k);
    if (out.polarity != m_current[polarityByte]) {
      m_current[polarityByte] = static_cast<uint8_t>(out.polarity);
      // The image holds polarity as the list index 0 or 1, while the parameter is sent as 0 or 64.
      SendCCMessage(33 + k + 256 * side, out.polarity == 1 ? 64 : 0, true);
      if (m_linked) {
        m_current[SideByte(1 - side, kPolarity + k)] = static_cast<uint8_t>(out.polarity);
        SendCCMessage(33 + k + 256 * (1 - side), out.polarity == 1 ? 64 : 0, true);
      }
    }
    SendEdgeChanges(LowEdge(side, k), out.loFreq, out.loSlope);
    SendEdgeChanges(LowEdge(side, k) + 1, out.hiFreq, out.hiSlope);
    const int muteByte = SideByte(side, kMute + k);
    if (out.mute != (m_current[muteByte] != 0)) {
      m_current[muteByte] = out.mute ? 64 : 0;
      SendCCMessage(244 + k + 256 * side, out.mute ? 64 : 0, true);
    }
    // Compared as indexes, so a difference in the text that maps to the same gain step sends
    // nothing.
    if (FineGainToIndex(static_cast<float>(out.gainDb)) != m_current[SideByte(side, kOutputGain + k)])
      SetOutputGain(static_cast<float>(out.gainDb));
  }
  m_minorDevice = minor;
  m_notifyEnabled = true;
  UpdateModified();
  NotifyHostIfEnabled(0);
}

int CMyeq::StepEdge(int side, int edge, bool up) {
  m_notifyEnabled = false;
  const BYTE minor = m_minorDevice;
  // The output is taken from the edge number, so side and edge must belong together.
  m_minorDevice = static_cast<BYTE>(4 * side + EdgeOutput(edge));
  const int result = StepFreqIndex(edge, up, true);
  m_minorDevice = minor;
  m_notifyEnabled = true;
  NotifyHostIfEnabled(0);
  return result;
}
