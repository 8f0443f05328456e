/*
 * Moves one channel's settings between the device's image and the controls of its tab. The model
 * is turned into Fields in display form, and DoDataExchange carries these to and from the
 * controls. On an apply the fields are compared with the model, and each group that differs is
 * written to the image and queued as one command. Spin buttons and filter resets bypass the fields
 * and act on the device directly. The dialog decides which of the two pages are applied, and in
 * what order.
 */
#include "sabine_system_control.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <algorithm>
#include <win32/controls.h>

#include "CMyeq.h"
#include "sabine_dialog_ids.h"
#include "sabine_scales.h"

namespace sabine {

namespace {

// A float as the page compares it with the model: in the model's steps.
bool Same(float a, float b) { return static_cast<int>(a * 1000 + (a < 0 ? -0.5f : 0.5f)) == static_cast<int>(b * 1000 + (b < 0 ? -0.5f : 0.5f)); }

}  // namespace

// Texts must match exactly, while floats are compared in thousandths, so the small error of a trip
// through an edit control is no difference: 0.5 and 0.5004 both count as 500.
bool CSabineChannelPage::Fields::operator==(const Fields& o) const {
  return turbo == o.turbo && fixedLock == o.fixedLock && highCut == o.highCut && lowCut == o.lowCut &&
         Same(fbxWidth, o.fbxWidth) && Same(maxDepth, o.maxDepth) && Same(programEqWidth, o.programEqWidth) &&
         Same(delay, o.delay) && persistence == o.persistence && sensitivity == o.sensitivity && attack == o.attack &&
         release == o.release && knee == o.knee && limit == o.limit && ratio == o.ratio && threshold == o.threshold &&
         gain == o.gain;
}

CSabineChannelPage::CSabineChannelPage(CMyeq& device, int channel)
    : CControlPage(IDD_SABINE_CHANNEL_PAGE), m_device(device), m_channel(channel) {}

// The same list serves both directions: the controls are read into m_fields or filled from it,
// depending on dx. Ranges are not checked here; ApplyToModel limits the values.
void CSabineChannelPage::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  Fields& f = m_fields;
  DDX_Check(dx, IDC_SABINE_TURBO, f.turbo);
  DDX_Check(dx, IDC_SABINE_LOCK_FIXED, f.fixedLock);
  DDX_Text(dx, IDC_SABINE_HIGH_CUT, f.highCut);
  DDX_Text(dx, IDC_SABINE_LOW_CUT, f.lowCut);
  DDX_Text(dx, IDC_SABINE_FBX_WIDTH, f.fbxWidth);
  DDX_Text(dx, IDC_SABINE_MAX_DEPTH, f.maxDepth);
  DDX_Text(dx, IDC_SABINE_PERSISTENCE, f.persistence);
  DDX_Text(dx, IDC_SABINE_SENSITIVITY, f.sensitivity);
  DDX_Text(dx, IDC_SABINE_PROGRAM_WIDTH, f.programEqWidth);
  DDX_Text(dx, IDC_SABINE_DELAY, f.delay);
  DDX_Text(dx, IDC_SABINE_ATTACK, f.attack);
  DDX_Text(dx, IDC_SABINE_RELEASE, f.release);
  DDX_Text(dx, IDC_SABINE_KNEE, f.knee);
  DDX_Text(dx, IDC_SABINE_LIMIT, f.limit);
  DDX_Text(dx, IDC_SABINE_RATIO, f.ratio);
  DDX_Text(dx, IDC_SABINE_THRESHOLD, f.threshold);
  DDX_Text(dx, IDC_SABINE_GAIN, f.gain);
}

// Formats the model just as the controls show it, so that ApplyToModel and RefreshFromModel can
// compare like with like. A stored release of 3, for example, becomes 150 ms.
CSabineChannelPage::Fields CSabineChannelPage::FromModel() const {
  const SabineChannel& c = m_device.Image().channel[m_channel];
  Fields f;
  f.turbo = c.turboMode ? 1 : 0;
  f.fixedLock = c.fixedLocked ? 1 : 0;
  f.highCut = CutText(c.highCutFreq).c_str();
  f.lowCut = CutText(c.lowCutFreq).c_str();
  f.fbxWidth = static_cast<float>(HundredthsToOctaves(c.fbxWidth));
  f.maxDepth = static_cast<float>(MaxFbxDepthFromDevice(c.maxFbxDepth));
  f.persistence = c.fbxPersistence;
  f.sensitivity = c.fbxSensitivity;
  f.programEqWidth = static_cast<float>(HundredthsToOctaves(c.programEqWidth));
  f.delay = static_cast<float>(DelayFromDevice(c.delay));
  f.attack = c.attack;
  f.release = ReleaseFromDevice(c.release);
  f.knee = c.knee;
  f.limit = ThresholdText(c.limit).c_str();
  f.ratio = RatioText(c.ratio).c_str();
  f.threshold = ThresholdText(c.threshold).c_str();
  f.gain = LevelText(c.outputLevel).c_str();
  return f;
}

// Fills only m_fields; the controls stay as they are until a data exchange.
void CSabineChannelPage::LoadFromModel() { m_fields = FromModel(); }

void CSabineChannelPage::RefreshFromModel() {
  const Fields model = FromModel();
  // The comparison is with the fields as last exchanged. Leaving the controls alone when the model
  // has not moved keeps text that is being typed from being overwritten.
  if (model == m_fields) return;
  m_fields = model;
  SafeUpdateData(FALSE);
}

// Expects m_fields to hold what the controls show. The image is written before the matching
// command is queued, because a command's data is built from the model when it is sent. The ratio
// is not taken from the fields; it changes through Step.
void CSabineChannelPage::ApplyToModel() {
  SabineChannel& c = m_device.EditImage().channel[m_channel];
  const Fields& f = m_fields;
  // Taken before the first write, so later comparisons in this method still see the state before
  // the apply.
  const Fields model = FromModel();
  auto queue = [&](int code) { m_device.QueueMessage(code, m_channel); };
  if (f.fixedLock != model.fixedLock) {
    c.fixedLocked = static_cast<uint8_t>(f.fixedLock ? 1 : 0);
    queue(kSetFixedLocked);
  }
  if (f.turbo != model.turbo) {
    c.turboMode = static_cast<uint8_t>(f.turbo ? 1 : 0);
    queue(kSetTurbo);
  }
  // A text that is no number leaves its value as it is.
  const std::optional<int> lowCut = ReadCutText(static_cast<const char*>(f.lowCut), kLowCut);
  // The second test asks whether the text could be read, not whether the value is nonzero, so Off
  // (0) passes and is written.
  if (f.lowCut != model.lowCut && lowCut) {
    c.lowCutFreq = static_cast<int16_t>(*lowCut);
    // A low cut is a high-pass filter, and the high cut below is a low-pass one, hence the crossed
    // names.
    queue(kSetHighPass);
  }
  const std::optional<int> highCut = ReadCutText(static_cast<const char*>(f.highCut), kHighCut);
  if (f.highCut != model.highCut && highCut) {
    c.highCutFreq = static_cast<int16_t>(*highCut);
    queue(kSetLowPass);
  }
  // Limiting comes before the comparison, so an entry that ends at the present value sends
  // nothing: persistence 9 becomes 5 and matches a stored 5.
  const int persistence = std::clamp(f.persistence, 1, 5), sensitivity = std::clamp(f.sensitivity, 0, 10);
  const int programWidth = ProgramEqWidthToDevice(f.programEqWidth), maxDepth = MaxFbxDepthToDevice(f.maxDepth);
  const int fbxWidth = FbxWidthToDevice(f.fbxWidth);
  // These five values travel in one command, so a change to one of them writes the whole group and
  // queues it once.
  if (persistence != c.fbxPersistence || sensitivity != c.fbxSensitivity || programWidth != c.programEqWidth ||
      maxDepth != c.maxFbxDepth || fbxWidth != c.fbxWidth) {
    c.fbxPersistence = static_cast<uint8_t>(persistence);
    c.fbxSensitivity = static_cast<uint8_t>(sensitivity);
    c.programEqWidth = static_cast<uint8_t>(programWidth);
    c.maxFbxDepth = static_cast<uint8_t>(maxDepth);
    c.fbxWidth = static_cast<uint8_t>(fbxWidth);
    queue(kSetGlobal);
  }
  const std::optional<int> limit = ReadThresholdText(static_cast<const char*>(f.limit));
  const std::optional<int> threshold = ReadThresholdText(static_cast<const char*>(f.threshold));
  // Limit and threshold are compared as texts, and an unreadable one does not count as a change.
  // The other values of the group can still cause the command.
  if (f.attack != c.attack || f.knee != c.knee || f.release / 50 != c.release || (f.limit != model.limit && limit) ||
      (f.threshold != model.threshold && threshold)) {
    c.attack = static_cast<uint8_t>(std::clamp(f.attack, 1, 99));
    c.knee = static_cast<uint8_t>(std::clamp(f.knee, 1, 40));
    // Writing an unchanged limit does no harm, as its text converts back to the same step: 35
    // shows as -12.5, and -12.5 x 2 + 60 is 35.
    if (limit) c.limit = static_cast<uint8_t>(*limit);
    c.release = static_cast<uint8_t>(ReleaseToDevice(f.release));
    if (threshold) c.threshold = static_cast<uint8_t>(*threshold);
    queue(kSetLimiter);
  }
  const std::optional<int> level = ReadLevelText(static_cast<const char*>(f.gain));
  if (f.gain != model.gain && level) {
    c.outputLevel = static_cast<int16_t>(*level);
    // The output level is sent with the limiter command; it has no code of its own.
    queue(kSetLimiter);
  }
  // Compared in device steps, so float error in the field queues nothing. A stored 431 shows as 10
  // ms and reads back as 431.
  const int delay = DelayToDevice(f.delay);
  if (delay != c.delay) {
    c.delay = delay;
    queue(kSetDelay);
  }
}

bool CSabineChannelPage::Step(int spinId, bool up) {
  using S = CMyeq::Setting;
  // The cut filters use StepFilterFreq with a last argument of true, which lets a step beyond the
  // end of the range turn the cut off. An id that belongs to no spin button here returns false.
  switch (spinId) {
    case IDC_SABINE_HIGH_CUT_SPIN: m_device.StepFilterFreq(m_channel, kHighCut, up, true); return true;
    case IDC_SABINE_LOW_CUT_SPIN: m_device.StepFilterFreq(m_channel, kLowCut, up, true); return true;
    case IDC_SABINE_FBX_WIDTH_SPIN: m_device.StepSetting(m_channel, S::kFbxWidth, up); return true;
    case IDC_SABINE_MAX_DEPTH_SPIN: m_device.StepSetting(m_channel, S::kMaxFbxDepth, up); return true;
    case IDC_SABINE_PERSISTENCE_SPIN: m_device.StepSetting(m_channel, S::kFbxPersistence, up); return true;
    case IDC_SABINE_SENSITIVITY_SPIN: m_device.StepSetting(m_channel, S::kFbxSensitivity, up); return true;
    case IDC_SABINE_PROGRAM_WIDTH_SPIN: m_device.StepSetting(m_channel, S::kProgramEqWidth, up); return true;
    case IDC_SABINE_ATTACK_SPIN: m_device.StepSetting(m_channel, S::kAttack, up); return true;
    case IDC_SABINE_RELEASE_SPIN: m_device.StepSetting(m_channel, S::kRelease, up); return true;
    case IDC_SABINE_KNEE_SPIN: m_device.StepSetting(m_channel, S::kKnee, up); return true;
    case IDC_SABINE_LIMIT_SPIN: m_device.StepSetting(m_channel, S::kLimit, up); return true;
    case IDC_SABINE_RATIO_SPIN: m_device.StepSetting(m_channel, S::kRatio, up); return true;
    case IDC_SABINE_THRESHOLD_SPIN: m_device.StepSetting(m_channel, S::kThreshold, up); return true;
    case IDC_SABINE_DELAY_SPIN: m_device.StepSetting(m_channel, S::kDelay, up); return true;
    case IDC_SABINE_GAIN_SPIN: m_device.StepSetting(m_channel, S::kOutputLevel, up); return true;
    default: return false;
  }
}

void CSabineChannelPage::OnClicked(int id) {
  if (id == IDC_SABINE_RESET_DYNAMIC || id == IDC_SABINE_RESET_ALL) {
    ResetFilters(id == IDC_SABINE_RESET_DYNAMIC);
    return;
  }
  CControlPage::OnClicked(id);
}

// A frequency of 0 marks a filter as free. Parametric filters ('P') keep theirs in both kinds of
// reset. The second argument of the queued command is the selector, not the channel: 1 and 2 reset
// all FBX filters of channel A and B, 3 and 4 only the dynamic ones.
void CSabineChannelPage::ResetFilters(bool dynamicOnly) {
  for (SabineFilter& f : m_device.EditImage().channel[m_channel].fbx)
    if (dynamicOnly ? f.type == 'D' : f.type != 'P') f.frequency = 0;
  // Selector 1 + 2 x kind + channel: kind 1 the dynamic filters, kind 0 all FBX filters.
  m_device.QueueMessage(kResetFilters, (dynamicOnly ? 3 : 1) + m_channel);
  m_device.NotifyHostIfEnabled(0);
}

CSystemControlDlg::CSystemControlDlg(CMyeq& device)
    : CDeviceControlDlg(device,
                        {IDD_SABINE_SYSTEM_CONTROL, IDC_SABINE_TABS, IDC_SABINE_SC_CONFIG, kIdentity.shortName}),
      m_channelA(device, 0),
      m_channelB(device, 1) {
  // The tab order must equal the channel order with exactly two pages, because ApplyPages finds
  // the other page as 1 - shown.
  AddPage("Channel A", &m_channelA);
  AddPage("Channel B", &m_channelB);
}

// With no page shown nothing is applied. For a one-channel unit the hidden page must be left out:
// its fields date from before the copy and would write the old values back.
void CSystemControlDlg::ApplyPages() {
  const int shown = ShownPage();
  if (shown < 0) return;
  Page(shown)->ApplyToModel();
  // A unit run as one channel has copied the shown page to the other
  // channel already: that page shows the model again in the refresh after
  // the apply.
  if (m_device.ChannelCount() != 1) Page(1 - shown)->ApplyToModel();
}

void CSystemControlDlg::AfterWrites() { m_device.ReadBackSoon(); }

}  // namespace sabine
