/*
 * Runs the system control window, whose three pages show and edit the channels' delays, gains,
 * mutes, routing, crossovers and limiters. LoadFromModel copies the model into a page's members,
 * and DoDataExchange moves them to and from the controls. ApplyToModel then compares the members
 * with the model and writes only what differs. Bypass, polarity, sources and limiter link go
 * straight into the model and are sent as one kSwitchWrite, while the other values go through the
 * device's setters. Spins bypass the members: Step hands them to the device.
 */
#include "eaw_system_control.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <win32/controls.h>

#include "CMyeq.h"

namespace eaw {
namespace {

// General page: inputs and outputs by channel (0, 1 inputs; 2 to 9 outputs), the output-only
// columns by output (ids of output 1; the others follow).
constexpr int kMuteFirst = 1112, kBypassFirst = 1120, kPolarityFirst = 1132, kDelayFirst = 1140,
              kDelaySpinFirst = 1150, kGainFirst = 1160, kGainSpinFirst = 1170, kSourceAFirst = 1182,
              kSourceBFirst = 1192;
// Crossover page (ids of output 1; the others follow).
constexpr int kHighFreqFirst = 1202, kHighSpinFirst = 1212, kHighShapeFirst = 1222, kLowFreqFirst = 1232,
              kLowSpinFirst = 1242, kLowShapeFirst = 1252;
// Limiter page (ids of output 1; the others follow).
constexpr int kLimiterLink = 1300, kLimiterBypassFirst = 1302, kThresholdFirst = 1312, kThresholdSpinFirst = 1322,
              kRatioFirst = 1332, kRatioSpinFirst = 1342, kAttackFirst = 1352, kAttackSpinFirst = 1362,
              kReleaseFirst = 1372, kReleaseSpinFirst = 1382;

// The spin of a row: the row's index (0 from first), -1 when id is not one of count.
int RowOf(int id, int first, int count) { return id >= first && id < first + count ? id - first : -1; }

// Counted in samples. Outputs start at channel kInputs, so channel 5 is outputs[3].
int DelayOf(const EawModel& m, int c) {
  return static_cast<int>(IsInput(c) ? m.inputs[c].delay : m.outputs[c - kInputs].delay);
}
int GainOf(const EawModel& m, int c) { return IsInput(c) ? m.inputs[c].gain : m.outputs[c - kInputs].gain; }
// Returns a reference so that ApplyToModel can both compare the flag and assign it.
uint32_t& EqActiveOf(EawModel& m, int c) {
  return IsInput(c) ? m.inputs[c].eqActive : m.outputs[c - kInputs].eqActive;
}

}  // namespace

// The comparison uses the page's members, not the text in its controls, so typing that has not
// been exchanged yet does not count as a difference. Loading must come before the exchange, which
// with FALSE copies members into controls.
void CEawPage::RefreshFromModel() {
  if (!m_hWnd || !DiffersFromModel()) return;
  LoadFromModel();
  SafeUpdateData(FALSE);
}

// General.

void CEawGeneralPage::DoDataExchange(CDataExchange* dx) {
  // Ids rise with the index: channel 3 has its delay field at 1143, and output index 3 has its
  // mute box at 1115. The first loop counts inputs and outputs, the second outputs only, so one
  // output has two different indexes here.
  CControlPage::DoDataExchange(dx);
  for (int c = 0; c < kChannels; ++c) {
    DDX_Check(dx, kBypassFirst + c, m_bypass[c]);
    DDX_Text(dx, kDelayFirst + c, m_delay[c]);
    DDX_Text(dx, kGainFirst + c, m_gain[c]);
  }
  for (int k = 0; k < kOutputs; ++k) {
    DDX_Check(dx, kMuteFirst + k, m_mute[k]);
    DDX_Check(dx, kPolarityFirst + k, m_polarity[k]);
    DDX_Check(dx, kSourceAFirst + k, m_sourceA[k]);
    DDX_Check(dx, kSourceBFirst + k, m_sourceB[k]);
  }
}

void CEawGeneralPage::LoadFromModel() {
  const EawModel& m = m_device.Model();
  for (int c = 0; c < kChannels; ++c) {
    // The box shows bypass, the reverse of the model's active flag.
    m_bypass[c] = (IsInput(c) ? m.inputs[c].eqActive : m.outputs[c - kInputs].eqActive) ? 0 : 1;
    m_delay[c] = static_cast<float>(DelaySamplesToMs(DelayOf(m, c), c));
    m_gain[c] = static_cast<float>(IndexToChannelGain(GainOf(m, c)));
  }
  for (int k = 0; k < kOutputs; ++k) {
    const EawOutputChannel& out = m.outputs[k];
    m_mute[k] = out.mute ? 1 : 0;
    m_polarity[k] = out.polarity ? 1 : 0;
    // Bit 0 is source A and bit 1 is source B; ApplyToModel puts them together the same way.
    m_sourceA[k] = out.sources & 1;
    m_sourceB[k] = (out.sources >> 1) & 1;
  }
}

// Loads a second page object, used only for its members, and compares the two sets. Unchanged
// values have gone through the same conversions on both sides, so the floats can be compared
// exactly.
bool CEawGeneralPage::DiffersFromModel() {
  CEawGeneralPage shown(m_device);
  shown.LoadFromModel();
  for (int c = 0; c < kChannels; ++c)
    if (shown.m_bypass[c] != m_bypass[c] || shown.m_delay[c] != m_delay[c] || shown.m_gain[c] != m_gain[c]) return true;
  for (int k = 0; k < kOutputs; ++k)
    if (shown.m_mute[k] != m_mute[k] || shown.m_polarity[k] != m_polarity[k] || shown.m_sourceA[k] != m_sourceA[k] ||
        shown.m_sourceB[k] != m_sourceB[k])
      return true;
  return false;
}

void CEawGeneralPage::ApplyToModel() {
  EawModel& m = m_device.EditModel();
  // Notes a change to any flag that the switch message carries. That message holds the flags of
  // every channel, so a single one after both loops is enough however many have changed.
  bool switches = false;
  for (int c = 0; c < kChannels; ++c) {
    const uint32_t active = m_bypass[c] ? 0 : 1;
    if (EqActiveOf(m, c) != active) {
      EqActiveOf(m, c) = active;
      switches = true;
    }
    // Compared in samples, not milliseconds, so a typed delay that converts to the stored count
    // causes no setter call. The gain below is compared by index in the same way.
    const int samples = DelayMsToSamples(m_delay[c], c);
    if (samples != DelayOf(m, c)) m_device.SetChannelDelay(c, samples);
    const int gain = ChannelGainToIndex(m_gain[c]);
    if (gain != GainOf(m, c)) m_device.SetChannelGain(c, gain);
  }
  for (int k = 0; k < kOutputs; ++k) {
    EawOutputChannel& out = m.outputs[k];
    // Mute is not part of the switch message and has its own setter. Both sides are reduced to on
    // or off, so a stored nonzero value other than 1 is not taken for a change.
    if ((out.mute != 0) != (m_mute[k] != 0)) m_device.SetMute(kInputs + k, m_mute[k] != 0);
    if ((out.polarity != 0) != (m_polarity[k] != 0)) {
      out.polarity = m_polarity[k] ? 1 : 0;
      switches = true;
    }
    const uint8_t sources = static_cast<uint8_t>((m_sourceA[k] ? 1 : 0) | (m_sourceB[k] ? 2 : 0));
    if ((out.sources & 3) != sources) {
      out.sources = sources;
      switches = true;
    }
  }
  if (switches) m_device.QueueMessage(kSwitchWrite);
}

// The id's range tells the column and its offset the channel: 1153 is the delay spin of channel 3,
// and 1171 the gain spin of channel 1. True means that the device's step returned 0; an id outside
// both ranges gives false.
bool CEawGeneralPage::Step(int spinId, bool up) {
  if (const int c = RowOf(spinId, kDelaySpinFirst, kChannels); c >= 0) return m_device.StepChannelDelay(c, up) == 0;
  if (const int c = RowOf(spinId, kGainSpinFirst, kChannels); c >= 0) return m_device.StepChannelGain(c, up) == 0;
  return false;
}

// Crossover.

BOOL CEawCrossoverPage::OnInitDialog() {
  // The members hold list positions, which PositionToShape turns into shapes, so the order of
  // kShapeTexts must agree with that function.
  CControlPage::OnInitDialog();
  for (int k = 0; k < kOutputs; ++k)
    for (int id : {kHighShapeFirst + k, kLowShapeFirst + k})
      for (const char* text : kShapeTexts)
        ::SendDlgItemMessageA(m_hWnd, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  return TRUE;
}

void CEawCrossoverPage::DoDataExchange(CDataExchange* dx) {
  CControlPage::DoDataExchange(dx);
  for (int k = 0; k < kOutputs; ++k) {
    DDX_Text(dx, kHighFreqFirst + k, m_highFreq[k]);
    DDX_CBIndex(dx, kHighShapeFirst + k, m_highShape[k]);
    DDX_Text(dx, kLowFreqFirst + k, m_lowFreq[k]);
    DDX_CBIndex(dx, kLowShapeFirst + k, m_lowShape[k]);
  }
}

void CEawCrossoverPage::LoadFromModel() {
  for (int k = 0; k < kOutputs; ++k) {
    const EawOutputChannel& out = m_device.Model().outputs[k];
    m_highFreq[k] = static_cast<float>(IndexToFreq(out.hpFreq));
    m_highShape[k] = ShapeToPosition(out.hpShape);
    m_lowFreq[k] = static_cast<float>(IndexToFreq(out.lpFreq));
    m_lowShape[k] = ShapeToPosition(out.lpShape);
  }
}

// Frequencies are compared as shown and shapes as list positions, again through a second page
// loaded from the model.
bool CEawCrossoverPage::DiffersFromModel() {
  CEawCrossoverPage shown(m_device);
  shown.LoadFromModel();
  for (int k = 0; k < kOutputs; ++k)
    if (shown.m_highFreq[k] != m_highFreq[k] || shown.m_highShape[k] != m_highShape[k] ||
        shown.m_lowFreq[k] != m_lowFreq[k] || shown.m_lowShape[k] != m_lowShape[k])
      return true;
  return false;
}

void CEawCrossoverPage::ApplyToModel() {
  for (int k = 0; k < kOutputs; ++k) {
    const int channel = kInputs + k;
    const EawOutputChannel& out = m_device.Model().outputs[k];
    // kHighPass and kLowPass stand where a band number would in the setters. The typed frequency
    // is turned into an index first, so a value that gives the stored index changes nothing.
    const int high = FreqToIndex(m_highFreq[k], kHighPass, 0);
    if (high != out.hpFreq) m_device.SetFilterFreqIndex(channel, kHighPass, high);
    // A combo box without a selection gives -1, and the stored shape is then kept.
    if (m_highShape[k] >= 0 && PositionToShape(m_highShape[k]) != out.hpShape)
      m_device.SetFilterType(channel, kHighPass, PositionToShape(m_highShape[k]));
    const int low = FreqToIndex(m_lowFreq[k], kLowPass, 0);
    if (low != out.lpFreq) m_device.SetFilterFreqIndex(channel, kLowPass, low);
    if (m_lowShape[k] >= 0 && PositionToShape(m_lowShape[k]) != out.lpShape)
      m_device.SetFilterType(channel, kLowPass, PositionToShape(m_lowShape[k]));
  }
}

bool CEawCrossoverPage::Step(int spinId, bool up) {
  // Spin 1215 is row 3 of the high-pass column, which is channel 5.
  if (const int k = RowOf(spinId, kHighSpinFirst, kOutputs); k >= 0)
    return m_device.StepFilterFreq(kInputs + k, kHighPass, up) == 0;
  if (const int k = RowOf(spinId, kLowSpinFirst, kOutputs); k >= 0)
    return m_device.StepFilterFreq(kInputs + k, kLowPass, up) == 0;
  return false;
}

// Limiter.

void CEawLimiterPage::DoDataExchange(CDataExchange* dx) {
  CControlPage::DoDataExchange(dx);
  DDX_Check(dx, kLimiterLink, m_link);
  for (int k = 0; k < kOutputs; ++k) {
    DDX_Check(dx, kLimiterBypassFirst + k, m_bypass[k]);
    DDX_Text(dx, kThresholdFirst + k, m_threshold[k]);
    // Ratio, attack and release change only through their spins: shown, never read back.
    if (!dx->m_bSaveAndValidate) {
      DDX_Text(dx, kRatioFirst + k, m_ratio[k]);
      DDX_Text(dx, kAttackFirst + k, m_attack[k]);
      DDX_Text(dx, kReleaseFirst + k, m_release[k]);
    }
  }
}

// Ratio, attack and release are held as display text, made here from the model's values; threshold
// stays a number because it can be typed.
void CEawLimiterPage::LoadFromModel() {
  const EawModel& m = m_device.Model();
  m_link = m.limiterLink ? 1 : 0;
  for (int k = 0; k < kOutputs; ++k) {
    const EawOutputChannel& out = m.outputs[k];
    m_bypass[k] = out.limiterActive ? 0 : 1;
    m_threshold[k] = static_cast<float>(IndexToThreshold(out.threshold));
    m_ratio[k] = RatioText(out.ratio).c_str();
    m_attack[k] = TimeText(out.attack).c_str();
    m_release[k] = TimeText(out.release).c_str();
  }
}

// The three text columns are compared by their text, so a new value that reads the same as the old
// one is no difference.
bool CEawLimiterPage::DiffersFromModel() {
  CEawLimiterPage shown(m_device);
  shown.LoadFromModel();
  if (shown.m_link != m_link) return true;
  for (int k = 0; k < kOutputs; ++k)
    if (shown.m_bypass[k] != m_bypass[k] || shown.m_threshold[k] != m_threshold[k] || shown.m_ratio[k] != m_ratio[k] ||
        shown.m_attack[k] != m_attack[k] || shown.m_release[k] != m_release[k])
      return true;
  return false;
}

void CEawLimiterPage::ApplyToModel() {
  EawModel& m = m_device.EditModel();
  bool switches = false;
  // Any nonzero link counts as on, so a stored value other than 1 is left alone while the box
  // stays checked.
  if ((m.limiterLink != 0) != (m_link != 0)) {
    m.limiterLink = m_link ? 1 : 0;
    switches = true;
  }
  for (int k = 0; k < kOutputs; ++k) {
    EawOutputChannel& out = m.outputs[k];
    const uint32_t active = m_bypass[k] ? 0 : 1;
    if (out.limiterActive != active) {
      out.limiterActive = active;
      switches = true;
    }
    // Threshold is the one limiter value applied from a field; it is not in the switch message, so
    // it goes through its own setter.
    const int threshold = ThresholdToIndex(m_threshold[k]);
    if (threshold != out.threshold) m_device.SetLimiter(CMyeq::Limiter::kThreshold, kInputs + k, threshold);
  }
  if (switches) m_device.QueueMessage(kSwitchWrite);
}

bool CEawLimiterPage::Step(int spinId, bool up) {
  struct Column {
    int firstSpin;
    CMyeq::Limiter which;
  };
  // Pairs each spin column with the limiter value it steps. Spin 1365 falls in the attack column,
  // 1365 - 1362 = 3, and so steps the attack of channel 5.
  static const Column kColumns[] = {{kThresholdSpinFirst, CMyeq::Limiter::kThreshold},
                                    {kRatioSpinFirst, CMyeq::Limiter::kRatio},
                                    {kAttackSpinFirst, CMyeq::Limiter::kAttack},
                                    {kReleaseSpinFirst, CMyeq::Limiter::kRelease}};
  for (const Column& column : kColumns)
    if (const int k = RowOf(spinId, column.firstSpin, kOutputs); k >= 0)
      return m_device.StepLimiter(column.which, kInputs + k, up) == 0;
  return false;
}

// The window.

CSystemControlDlg::CSystemControlDlg(CMyeq& device)
    : CPagedControlDlg(device, {kTemplate, kTabs, kConfig, kIdentity.shortName}, {"General", "Crossover", "Limiter"}) {}

// ApplyToModel works from members, so the controls must have been exchanged into them before this
// runs. The read-back is asked for last, after each page has made its changes.
void CSystemControlDlg::ApplyPages() {
  for (int i = 0; i < PageCount(); ++i) Page(i)->ApplyToModel();
  // The processor's program is read back shortly after, unless another message goes first.
  m_device.ReadBackSoon();
}

}  // namespace eaw
