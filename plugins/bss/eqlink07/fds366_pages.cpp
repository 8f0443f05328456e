/*
 * Implements the tab pages that show and edit the unit's input, output, limiter and crossover
 * settings. A read goes through FromModel into m_model, is compared with m_values and reaches the
 * fields by the data exchange; an apply runs the other way, from m_values into SendChanges, which
 * writes and sends what differs from the model. Typed text raises m_editing, which holds off
 * refreshes until LoadFromModel or ApplyToModel lowers it. SendChanges relies on m_values already
 * holding the field contents, so the exchange must come before ApplyToModel. In a linked pair the
 * lower output leads, and UpdateEnables greys what a lock or the link takes out of the user's
 * hands.
 */
#include "fds366_pages.h"

#include <CSystemControlDlg.h>
#include <afx/DDX.h>
#include <control_state.h>
#include <tqlog.h>
#include <win32/controls.h>

#include <algorithm>
#include <cstring>

#include "CMyeq.h"
#include "fds366_layout.h"

namespace fds366 {
namespace {

constexpr int kRate = 96000;
constexpr float kMaxDelayMs = CSystemControlDlg::kMaxDelayMs;
// At 96 samples per millisecond the 635 ms limit is 60960 samples. A follower that would pass it
// stops its leader's change too.
const uint32_t kMaxLinkedDelay = CSystemControlDlg::SamplesOfMs(CSystemControlDlg::kMaxLinkedDelayMs, kRate);
// The input rows by input record (A, B, SUM, C): delay and gain fields, channel codes.
constexpr int kInputDelayIds[4] = {1318, 1319, 1321, 1320};
// SUM has no gain field: its 0 is not a control id, and the loops below pass over that index
// before looking one up.
constexpr int kInputGainIds[4] = {1368, 1369, 0, 1370};
constexpr uint8_t kInputCodes[4] = {32, 33, 64, 35};
constexpr int kInA = 0, kInB = 1, kInSum = 2;

// The first label's id stands apart from the others: output 0 gives 1068, outputs 1 to 5 give 1081
// to 1085.
int LabelId(int output) { return output == 0 ? 1068 : 1080 + output; }

const dms::Layout& L() { return *dms::kBuild.layout; }

// Reads the low byte first whatever the machine's own order, so the bytes 2C 01 give 300. SetWord
// must keep the same order.
int Word(const uint8_t* field) { return field[0] | (field[1] << 8); }
void SetWord(uint8_t* field, int value) {
  field[0] = static_cast<uint8_t>(value);
  field[1] = static_cast<uint8_t>(value >> 8);
}

// The 0.1 dB scale of the input and output gains.
const dms::Scale& GainScale() { return L().outputGain; }
// Index 0 is -10 dB, 100 is 0 dB and 300 is +20 dB; ThresholdIndex is the way back.
float ThresholdDb(int index) { return static_cast<float>(index - 100) * 0.1f; }

// Gives the same entries to a run of combo boxes with consecutive ids. The data exchange works
// with list positions, and those positions are the stored values, so the order of the entries must
// not change.
void Fill(HWND page, int first, int count, const std::vector<const char*>& entries) {
  for (int k = 0; k < count; ++k) {
    ::SendDlgItemMessageA(page, first + k, CB_RESETCONTENT, 0, 0);
    for (const char* entry : entries)
      ::SendDlgItemMessageA(page, first + k, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  }
}

}  // namespace

// Tests the lock bit of one parameter. Output parameters below 96 use two big-endian words, each
// behind its own gate byte in the image; the others go through MaskHas with a bit in a host-order
// mask.
bool ParamLocked(const dms::Program& program, const uint8_t* record, bool output, int number) {
  if (output && number < 96) {
    // The words of these parameters are kept as the processor sends them.
    const int bit = (number & 15) - 8;
    for (int m = 0; m < 2; ++m) {
      const int gate = program.L().gate[m];
      // A negative gate means the layout has none for this word, and a zero image byte switches
      // the word off; either way its bits do not count.
      if (gate < 0 || program.image[gate] == 0) continue;
      const uint8_t* word = record + kLowLockWords[m];
      // Attack is 93: 93 & 15 is 13, less 8 is bit 5, so 0x20 in the word's second byte locks it.
      // A number whose low four bits are under 8 gives a negative bit, which has to be caught
      // before the shift.
      if (bit >= 0 && ((word[0] << 8 | word[1]) & (1 << bit))) return true;
    }
    return false;
  }
  // The low four bits of the number pick the bit: threshold, 107, gives bit 11, or 0x0800.
  const auto bit = static_cast<uint16_t>(1u << (number & 15));
  return program.MaskHas(record, output ? program.L().outputMask : program.L().inputMask, bit);
}

// The page.

void CFdsPage::LoadFromModel() {
  // Drops typed text by lowering the flag first, then takes the model's values without comparing.
  // The fields themselves are not written here; that is left to a later data exchange.
  m_editing = false;
  ReadModel();
  TakeShown();
}

// Rewrites the fields only when a value differs. After an apply m_values still holds what was
// typed, so this also shows the rounding: a phase typed as 7 is stored as step 1 and comes back as
// 5.
void CFdsPage::RefreshFromModel() {
  if (m_editing || !m_hWnd) return;
  ReadModel();
  if (!Differs()) return;
  TakeShown();
  SafeUpdateData(FALSE);
}

void CFdsPage::ApplyToModel() {
  // Lowered before sending, so a refresh from here on may write the fields again.
  m_editing = false;
  SendChanges();
}

// A nonzero lParam marks a message from a control rather than a menu or accelerator. Only edit
// text raises the flag; check boxes and lists do not.
BOOL CFdsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Text typed by the user (not the page's own filling of its fields) waits for Apply.
  if (lParam && HIWORD(wParam) == EN_CHANGE && !m_exchanging) m_editing = true;
  return CControlPage::OnCommand(wParam, lParam);
}

int CFdsPage::Partner(int output) const { return m_device.ScPartner(output); }

// Of outputs 0 and 1 linked, 0 has partner 1 and may be edited, while 1 has partner 0 and may not.
// An unlinked output has partner -1 and is free.
bool CFdsPage::Editable(int output) const {
  const int partner = Partner(output);
  return partner < 0 || partner > output;
}

void CFdsPage::Enable(int id, bool on) const { plugin::EnableIfChanged(::GetDlgItem(m_hWnd, id), on); }

CString CFdsPage::OutputLabel(int output) const {
  std::map<int, std::string> names = CSystemControlDlg::HostNames(m_device);
  // The map is a local copy, so looking up a channel the host has not named merely adds an empty
  // string: output 2 then reads "(3) ".
  CString label;
  label.Format("(%d) %s", output + 1, names[L().firstMinor + output].c_str());
  return label;
}

// Inputs.

InputValues CFdsInputsPage::FromModel() const {
  // SUM's gain keeps its initial 0 here and in the shown values, so it cannot make Differs report
  // a change.
  InputValues v;
  for (int i = 0; i < 4; ++i) {
    v.delay[i] = CSystemControlDlg::MsOfSamples(m_device.ScInputDelay(i), kRate);
    if (i != kInSum) v.gain[i] = GainScale().Value(Word(m_device.Model().Input(i) + kInputGain));
  }
  return v;
}

void CFdsInputsPage::DoDataExchange(CDataExchange* dx) {
  CControlPage::DoDataExchange(dx);
  for (int i = 0; i < 4; ++i) {
    DDX_Text(dx, kInputDelayIds[i], m_values.delay[i]);
    // Each range check directly follows the transfer of its own field, because MFC returns the
    // focus to the field exchanged last when a check fails.
    DDV_MinMaxFloat(dx, m_values.delay[i], 0.0f, kMaxDelayMs);
    if (i == kInSum) continue;
    DDX_Text(dx, kInputGainIds[i], m_values.gain[i]);
    DDV_MinMaxFloat(dx, m_values.gain[i], GainScale().Value(GainScale().lo), GainScale().Value(GainScale().hi));
  }
}

void CFdsInputsPage::SendChanges() {
  const bool pairs = m_device.ScConfiguration() != 0 && m_device.ScLinked();
  for (int i = 0; i < 4; ++i) {
    if (i == kInB && pairs) continue;  // Input B follows Input A
    // Delays are compared in samples, not milliseconds, so a typed value that lands on the stored
    // sample sends nothing; 10 ms is 960 samples.
    const uint32_t samples = CSystemControlDlg::SamplesOfMs(m_values.delay[i], kRate);
    const uint32_t stored = m_device.ScInputDelay(i);
    if (samples != stored) {
      // The new delay of B is worked out from both old values before either is written. With A at
      // 0 and B at 60480 samples, 5 ms on A takes B to exactly 60960 and both are sent; 5.2 ms
      // would pass the limit, so neither is.
      if (i == kInA && pairs) {
        // B keeps its offset to A, both or neither.
        if (const auto b = CSystemControlDlg::MovedAlong(m_device.ScInputDelay(kInB), stored, samples, kMaxLinkedDelay)) {
          m_device.ScSetInputDelay(kInA, samples);
          m_device.ScSetInputDelay(kInB, *b);
        }
      } else {
        m_device.ScSetInputDelay(i, samples);
      }
    }
    if (i == kInSum) continue;
    uint8_t* gain = m_device.EditModel().Input(i) + kInputGain;
    const int index = GainScale().Index(m_values.gain[i]);
    // The image and the message carry the index, not decibels: +3 dB is 180, thirty steps of 0.1
    // dB above 150.
    if (index != Word(gain)) {
      SetWord(gain, index);
      m_device.SendParam(kInputGainParameter, kInputCodes[i], static_cast<uint32_t>(index));
    }
  }
}

void CFdsInputsPage::UpdateEnables() {
  const dms::Program& p = m_device.Model();
  const bool pairs = m_device.ScConfiguration() != 0 && m_device.ScLinked();
  for (int i = 0; i < 4; ++i) {
    const uint8_t* record = p.Input(i);
    // A lock and the link disable the delay independently, so B stays grey while linked even if
    // its record has no lock.
    Enable(kInputDelayIds[i], !ParamLocked(p, record, false, kInputDelayParameter) && !(i == kInB && pairs));
    if (i != kInSum) Enable(kInputGainIds[i], !ParamLocked(p, record, false, kInputGainParameter));
  }
}

// Outputs.

BOOL CFdsOutputsPage::OnInitDialog() {
  // The lists are filled before the base runs, since its first data exchange selects entries by
  // position and an empty list has none to select.
  Fill(m_hWnd, 1322, kOutputs, m_device.ScForm().sources);
  Fill(m_hWnd, 1397, kOutputs, {"Norm", "Inv"});
  return CFdsPageOf::OnInitDialog();
}

OutputValues CFdsOutputsPage::FromModel() const {
  OutputValues v;
  for (int k = 0; k < kOutputs; ++k) {
    const plugin::SystemOutput out = m_device.ScOutput(k);
    v.mute[k] = out.mute ? 1 : 0;
    v.source[k] = out.source;
    v.polarity[k] = out.polarity;
    // The model counts phase in steps of 5 degrees and the field shows degrees; SendChanges
    // divides by 5 again.
    v.phase[k] = out.phase * 5;
    v.gain[k] = m_device.ScGainOfIndex(out.gain);
    v.delay[k] = CSystemControlDlg::MsOfSamples(out.delay, kRate);
    v.label[k] = OutputLabel(k);
  }
  return v;
}

// Ids repeat between windows: 1368 is also Input A's gain on the Inputs page and 1397 the sum type
// on the frame. A control must therefore be looked up in its own page.
void CFdsOutputsPage::DoDataExchange(CDataExchange* dx) {
  CControlPage::DoDataExchange(dx);
  OutputValues& v = m_values;
  for (int k = 0; k < kOutputs; ++k) {
    DDX_Text(dx, LabelId(k), v.label[k]);
    DDX_Check(dx, 1409 + k, v.mute[k]);
    DDX_Text(dx, 1368 + k, v.gain[k]);
    DDV_MinMaxFloat(dx, v.gain[k], GainScale().Value(GainScale().lo), GainScale().Value(GainScale().hi));
    DDX_CBIndex(dx, 1322 + k, v.source[k]);
    DDX_Text(dx, 1328 + k, v.delay[k]);
    DDV_MinMaxFloat(dx, v.delay[k], 0.0f, kMaxDelayMs);
    DDX_CBIndex(dx, 1397 + k, v.polarity[k]);
    DDX_Text(dx, 1374 + k, v.phase[k]);
    DDV_MinMaxInt(dx, v.phase[k], 0, 180);
  }
}

void CFdsOutputsPage::SendChanges() {
  const OutputValues& v = m_values;
  for (int k = 0; k < kOutputs; ++k) {
    // Taken before anything is written for this output, so the differences passed on to the
    // partner below are measured from the old values.
    const plugin::SystemOutput out = m_device.ScOutput(k);
    if ((v.mute[k] != 0) != out.mute) m_device.ScSetMute(k, v.mute[k] != 0);
    // A list without a selection gives -1, which is never sent.
    if (v.source[k] >= 0 && v.source[k] != out.source) m_device.ScSetSource(k, v.source[k]);
    // Mute and source are done by now, as a follower owns those. The rest must be skipped: the
    // follower's fields still hold its old values, and sending them would undo what its leader has
    // just moved.
    if (!Editable(k)) continue;
    const int partner = Partner(k);
    if (const uint32_t delay = CSystemControlDlg::SamplesOfMs(v.delay[k], kRate); delay != out.delay) {
      // The partner keeps its offset to this output, both or neither.
      const auto moved = partner < 0 ? std::optional<uint32_t>(0)
                                     : CSystemControlDlg::MovedAlong(m_device.ScOutput(partner).delay, out.delay, delay,
                                                                     kMaxLinkedDelay);
      // Without a partner, moved holds a filler 0 that lets the output's own change through and is
      // not sent.
      if (moved) {
        m_device.ScSetDelay(k, delay);
        if (partner >= 0) m_device.ScSetDelay(partner, *moved);
      }
    }
    if (v.polarity[k] >= 0 && v.polarity[k] != out.polarity) {
      m_device.ScSetPolarity(k, v.polarity[k]);
      if (partner >= 0) m_device.ScSetPolarity(partner, v.polarity[k]);
    }
    // Whole-number division drops the remainder, so 5 to 9 degrees are all step 1.
    if (const int phase = v.phase[k] / 5; phase != out.phase) {
      const int moved = partner < 0 ? 0 : m_device.ScOutput(partner).phase + phase - out.phase;
      // With the partner at step 20, moving this output from 4 to 8 takes the partner to 24 and
      // both are sent; moving it to 10 would need 26, so neither is.
      if (moved >= 0 && moved <= kLinkedPhaseMax) {
        m_device.ScSetPhase(k, phase);
        if (partner >= 0) m_device.ScSetPhase(partner, moved);
      }
    }
    // Compared by index, so a typed gain that falls on the stored step sends nothing.
    if (m_device.ScIndexOfGain(v.gain[k]) != out.gain) m_device.ScSetGain(k, v.gain[k]);
  }
}

void CFdsOutputsPage::UpdateEnables() {
  const dms::Program& p = m_device.Model();
  for (int k = 0; k < kOutputs; ++k) {
    const uint8_t* record = p.Output(k);
    const bool editable = Editable(k);
    auto free = [&](int number) { return !ParamLocked(p, record, true, number); };
    // The source depends on its lock alone because a follower chooses its own; the settings below
    // also need the output to be the leader.
    Enable(1322 + k, free(L().system.sourceParameter));
    Enable(1368 + k, editable && free(L().outputGainParameter));
    Enable(1374 + k, editable && free(L().system.phaseParameter));
    Enable(1328 + k, editable && free(L().system.delayParameter));
    Enable(1397 + k, editable && free(L().system.polarityParameter));
  }
}

// Limiter.

BOOL CFdsLimiterPage::OnInitDialog() {
  Fill(m_hWnd, 1300, kOutputs, {"Fast", "Med", "Slow"});
  Fill(m_hWnd, 1306, kOutputs, {"Fast", "Med", "Slow"});
  // Positions are the stored bytes: "1" is 0, "12" is 11 and "Off" is 12.
  Fill(m_hWnd, 1415, kOutputs, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "Off"});
  return CFdsPageOf::OnInitDialog();
}

// The added half turns the truncating cast into rounding to the nearest step: 5 dB gives 150.5 and
// so 150, and -3.3 dB gives about 67.5 and so 67. The clamp keeps the result a valid index for any
// input in int range.
int CFdsLimiterPage::ThresholdIndex(float db) {
  const double shifted = db * 10.0 + 100.5;
  _log(128, "sendChanges(): float limit=%f\n", shifted);
  return std::clamp(static_cast<int>(shifted), 0, 300);
}

LimiterValues CFdsLimiterPage::FromModel() const {
  LimiterValues v;
  for (int k = 0; k < kOutputs; ++k) {
    const uint8_t* record = m_device.Model().Output(k);
    v.on[k] = record[kLimiterOn] ? 1 : 0;
    v.attack[k] = record[kAttack];
    v.release[k] = record[kRelease];
    v.overshoot[k] = record[kOvershoot];
    v.threshold[k] = ThresholdDb(Word(record + kThreshold));
    v.label[k] = OutputLabel(k);
  }
  return v;
}

void CFdsLimiterPage::DoDataExchange(CDataExchange* dx) {
  CControlPage::DoDataExchange(dx);
  LimiterValues& v = m_values;
  for (int k = 0; k < kOutputs; ++k) {
    DDX_Text(dx, LabelId(k), v.label[k]);
    DDX_Check(dx, 1312 + k, v.on[k]);
    DDX_CBIndex(dx, 1300 + k, v.attack[k]);
    DDX_CBIndex(dx, 1306 + k, v.release[k]);
    DDX_CBIndex(dx, 1415 + k, v.overshoot[k]);
    DDX_Text(dx, 1403 + k, v.threshold[k]);
    // These limits are the two ends of the index range, 0 and 300.
    DDV_MinMaxFloat(dx, v.threshold[k], -10.0f, 20.0f);
  }
}

void CFdsLimiterPage::SendChanges() {
  const LimiterValues& v = m_values;
  // These settings are written straight into the records, so each change needs both the stored
  // value and its message, for the output and again for its partner.
  dms::Program& model = m_device.EditModel();
  for (int k = 0; k < kOutputs; ++k) {
    if (!Editable(k)) continue;
    const int partner = Partner(k);
    const uint8_t code = L().ChannelCode(L().firstMinor + k);
    const uint8_t partnerCode = partner < 0 ? 0 : L().ChannelCode(L().firstMinor + partner);
    uint8_t* record = model.Output(k);
    uint8_t* other = partner < 0 ? nullptr : model.Output(partner);
    const int threshold = ThresholdIndex(v.threshold[k]);
    if (const int old = Word(record + kThreshold); threshold != old) {
      // The partner moves by as much, both or neither.
      const int moved = other ? Word(other + kThreshold) + threshold - old : 0;
      // Raising this output from 100 to 150 takes a partner at 200 to 250, and both are sent. A
      // partner at 260 would need 310, so neither moves.
      if (moved >= 0 && moved <= 300) {
        SetWord(record + kThreshold, threshold);
        m_device.SendParam(kThresholdParameter, code, static_cast<uint32_t>(threshold));
        if (other) {
          SetWord(other + kThreshold, moved);
          m_device.SendParam(kThresholdParameter, partnerCode, static_cast<uint32_t>(moved));
        }
      }
    }
    const struct {
      int offset, value, parameter;
    } bytes[] = {{kLimiterOn, v.on[k] ? 1 : 0, kLimiterOnParameter},
                 {kAttack, v.attack[k], kAttackParameter},
                 {kRelease, v.release[k], kReleaseParameter},
                 {kOvershoot, v.overshoot[k], kOvershootParameter}};
    for (const auto& b : bytes) {
      // The partner gets the same value here, not an offset, and only when the leader's own byte
      // changes. A negative value is a list without a selection.
      if (b.value < 0 || b.value == record[b.offset]) continue;
      record[b.offset] = static_cast<uint8_t>(b.value);
      m_device.SendParam(b.parameter, code, static_cast<uint32_t>(b.value));
      if (other) {
        other[b.offset] = static_cast<uint8_t>(b.value);
        m_device.SendParam(b.parameter, partnerCode, static_cast<uint32_t>(b.value));
      }
    }
  }
}

void CFdsLimiterPage::UpdateEnables() {
  const dms::Program& p = m_device.Model();
  for (int k = 0; k < kOutputs; ++k) {
    const uint8_t* record = p.Output(k);
    const bool editable = Editable(k);
    // Every limiter setting belongs to the leader, so the follower test is part of the check
    // itself.
    auto free = [&](int number) { return editable && !ParamLocked(p, record, true, number); };
    Enable(1403 + k, free(kThresholdParameter));
    Enable(1312 + k, free(kLimiterOnParameter));
    Enable(1300 + k, free(kAttackParameter));
    Enable(1306 + k, free(kReleaseParameter));
    Enable(1415 + k, free(kOvershootParameter));
  }
}

// XOver.

BOOL CFdsXoverPage::OnInitDialog() {
  Fill(m_hWnd, 1351, kOutputs, m_device.ScShapeNames());
  Fill(m_hWnd, 1357, kOutputs, m_device.ScShapeNames());
  return CFdsPageOf::OnInitDialog();
}

XoverValues CFdsXoverPage::FromModel() const {
  XoverValues v;
  for (int k = 0; k < kOutputs; ++k) {
    const plugin::SystemOutput out = m_device.ScOutput(k);
    // The edges are kept as text because a field can show "Out" as well as a frequency.
    v.low[k] = CSystemControlDlg::EdgeText(m_device, out.lowFreq, false).c_str();
    v.high[k] = CSystemControlDlg::EdgeText(m_device, out.highFreq, true).c_str();
    v.lowShape[k] = out.lowShape;
    v.highShape[k] = out.highShape;
    v.label[k] = OutputLabel(k);
  }
  return v;
}

void CFdsXoverPage::DoDataExchange(CDataExchange* dx) {
  CControlPage::DoDataExchange(dx);
  XoverValues& v = m_values;
  for (int k = 0; k < kOutputs; ++k) {
    DDX_Text(dx, LabelId(k), v.label[k]);
    // The edge texts have no range check here; SendChanges parses them and passes over one that
    // yields no index.
    DDX_Text(dx, 1339 + k, v.low[k]);
    DDX_Text(dx, 1345 + k, v.high[k]);
    DDX_CBIndex(dx, 1351 + k, v.lowShape[k]);
    DDX_CBIndex(dx, 1357 + k, v.highShape[k]);
  }
}

void CFdsXoverPage::SendChanges() {
  const XoverValues& v = m_values;
  for (int k = 0; k < kOutputs; ++k) {
    if (!Editable(k)) continue;
    for (bool high : {false, true}) {
      // Read again for each edge, so the high edge is compared with the model as it stands after
      // the low edge's writes. The setters take care of a linked partner, which is why none is
      // handled here.
      const plugin::SystemOutput out = m_device.ScOutput(k);
      const std::optional<int> index = CSystemControlDlg::EdgeIndexOf(m_device, high ? v.high[k] : v.low[k], high);
      if (index && *index != (high ? out.highFreq : out.lowFreq)) m_device.ScSetEdgeFreq(k, high, *index);
      const int shape = high ? v.highShape[k] : v.lowShape[k];
      if (shape >= 0 && shape != (high ? out.highShape : out.lowShape)) m_device.ScSetEdgeShape(k, high, shape);
    }
  }
}

// The high spins follow the low ones directly: 1380 to 1385 are low and 1386 to 1391 high, so 1387
// is the high edge of output 1. Ids outside both runs return false. A step takes effect at once,
// without waiting for Apply.
bool CFdsXoverPage::Step(int spinId, bool up) {
  const bool high = spinId >= kHighSpin;
  const int output = spinId - (high ? kHighSpin : kLowSpin);
  if (spinId < kLowSpin || output >= kOutputs) return false;
  m_device.ScStepEdgeFreq(output, high, up);
  return true;
}

void CFdsXoverPage::UpdateEnables() {
  const dms::Program& p = m_device.Model();
  for (int k = 0; k < kOutputs; ++k) {
    const uint8_t* record = p.Output(k);
    const bool editable = Editable(k);
    auto free = [&](int number) { return editable && !ParamLocked(p, record, true, number); };
    // An edge's text field and its spin share one lock, so neither can get round the other.
    const bool low = free(L().lowerFreqParameter), high = free(L().upperFreqParameter);
    Enable(1339 + k, low);
    Enable(kLowSpin + k, low);
    Enable(1351 + k, free(L().lowerShapeParameter));
    Enable(1345 + k, high);
    Enable(kHighSpin + k, high);
    Enable(1357 + k, free(L().upperShapeParameter));
  }
}

}  // namespace fds366
