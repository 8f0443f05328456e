/*
 * Builds the four pages of the control window as rows that tie dialog controls to bytes of the
 * device's image. Each row carries small functions: the getters read the image, while the setters
 * and spin steps go through the device's methods, with sony_scales converting between indices and
 * what is shown. Controls that do not fit a row, the EQ mode radios and the output link grid, are
 * loaded in LoadExtras and handled in OnClicked. UpdateEnables greys controls according to the EQ
 * mode, the compressor link and the filter type. The window's AfterWrites asks the device for a
 * read-back.
 */
#include "sony_system_control.h"

#include <afx/MessageMap.h>
#include <afx/ModuleState.h>
#include <control_state.h>
#include <win32/controls.h>

#include <algorithm>

#include "CMyeq.h"
#include "sony_scales.h"

namespace sony {
namespace {

// The last number counts channels with the inputs first, 0..1, then the outputs, 2..7. The k +
// kInputs in the output rows follows the same numbering.
const std::vector<CSonyPage::Header> kInputHeaders = {{1100, '1', 0}, {1101, '1', 0}, {1102, '2', 1}, {1103, '2', 1}};
const std::vector<CSonyPage::Header> kOutputHeaders = {{1104, 'A', 2}, {1105, 'B', 3}, {1106, 'C', 4},
                                                       {1107, 'D', 5}, {1108, 'E', 6}, {1109, 'F', 7}};
const std::vector<const char*> kShapes = {
    "-12dB Butterworth", "-18dB Butterworth", "-24dB Butterworth", "-30dB Butterworth",
    "-36dB Butterworth", "-12dB Bessel",      "-18dB Bessel",      "-24dB Bessel",
    "-30dB Bessel",      "-36dB Bessel",      "-12dB Linkwitz-Riley", "-24dB Linkwitz-Riley"};
// The link grid has six buttons for each group, so a button's id is 1200 + 6 * group + output:
// 1214 is group 2, output C. The two EQ mode ids must stay consecutive, graphic first, because
// OnClicked subtracts to get the mode.
constexpr int kLinkFirst = 1200, kEqModeGeq = 1344, kEqModePeq = 1345;

// Only a control whose state differs is touched.
void Enable(HWND page, int id, bool on) { plugin::EnableIfChanged(::GetDlgItem(page, id), on); }
void SetReadOnly(HWND page, int id, bool on) { plugin::ReadOnlyIfChanged(::GetDlgItem(page, id), on); }

// An input's level of one EQ (graphic or parametric, whatever eqMode is) as text.
PageRow LevelRow(int firstId, int firstSpin, size_t field, int parameter, int mode) {
  PageRow row{PageRow::kText, firstId, kInputs, firstSpin};
  row.getText = [field](const CMyeq& d, int i) { return LevelIndexToText(d.Image()[field + i]); };
  row.setText = [field, parameter](CMyeq& d, int i, const std::string& text) {
    // A text that cannot be read gives no index, and the image keeps its value.
    if (const std::optional<int> index = TextToLevelIndex(text)) d.WriteByte(field + i, std::clamp(*index, 0, kLevelMax), parameter, i);
  };
  row.step = [mode](CMyeq& d, int i, bool up) {
    // The level step follows eqMode: each spin steps its own EQ's level.
    const uint8_t kept = d.Image()[kEqMode];
    // The mode byte is changed only for the length of the step and then put back, because
    // LoadExtras and UpdateEnables read the same byte to choose the radio and the enabled half of
    // the page.
    d.EditImage()[kEqMode] = static_cast<uint8_t>(mode);
    d.StepLevelIndex(i, up);
    d.EditImage()[kEqMode] = kept;
  };
  return row;
}

// A delay in ms of the channel base + column; compared by its step count.
PageRow DelayRow(int firstId, int columns, int firstSpin, int base) {
  PageRow row{PageRow::kFloat, firstId, columns, firstSpin};
  row.getFloat = [base](const CMyeq& d, int c) {
    // Starting from 0 makes the row show 0 ms should GetDelay set nothing.
    uint32_t steps = 0;
    d.GetDelay(base + c, &steps);
    return static_cast<float>(StepsToDelay(steps));
  };
  row.setFloat = [base](CMyeq& d, int c, float ms) { d.SetDelay(base + c, DelayToSteps(ms)); };
  // Different millisecond values can mean the same step: 0.010 and 0.0104 both give 1. Comparing
  // steps keeps such a difference from counting as a change.
  row.floatDiffers = [base](const CMyeq& d, int c, float ms) {
    uint32_t steps = 0;
    d.GetDelay(base + c, &steps);
    return DelayToSteps(ms) != steps;
  };
  row.step = [base](CMyeq& d, int c, bool up) { d.StepDelay(base + c, up); };
  return row;
}

// A compressor value of an input shown in its unit.
PageRow DynamicsRow(int firstId, int firstSpin, CMyeq::Dynamics which, double (*toValue)(int), int (*toIndex)(double)) {
  // toValue and toIndex must be a matching pair from sony_scales. Values pass through float, and
  // the rounding in toIndex brings the slightly changed number back to the same index.
  PageRow row{PageRow::kFloat, firstId, kInputs, firstSpin};
  row.getFloat = [which, toValue](const CMyeq& d, int i) {
    int index = 0;
    d.GetDynamicsIndex(which, i, &index);
    return static_cast<float>(toValue(index));
  };
  row.setFloat = [which, toIndex](CMyeq& d, int i, float value) { d.SetDynamicsIndex(which, i, toIndex(value)); };
  row.step = [which](CMyeq& d, int i, bool up) { d.StepDynamicsIndex(which, i, up); };
  return row;
}

// The side EQ's bandwidth or gain byte, shown in octaves or dB.
PageRow SideValueRow(int firstId, int firstSpin, size_t field, int parameter, double (*toValue)(int),
                     int (*toIndex)(double), bool bandwidth) {
  // The field is an offset within the input's side EQ record. The bandwidth flag only chooses the
  // step function, so it must agree with the field passed.
  PageRow row{PageRow::kFloat, firstId, kInputs, firstSpin};
  row.getFloat = [field, toValue](const CMyeq& d, int i) {
    return static_cast<float>(toValue(d.Image()[SideEqAt(i) + field]));
  };
  row.setFloat = [field, parameter, toIndex](CMyeq& d, int i, float value) {
    d.WriteByte(SideEqAt(i) + field, toIndex(value), parameter, i);
  };
  row.step = [bandwidth](CMyeq& d, int i, bool up) {
    if (bandwidth) d.StepBandwidthIndex(i, CMyeq::kSideEq, up);
    else d.StepGainIndex(i, CMyeq::kSideEq, up);
  };
  return row;
}

}  // namespace

// Input page.

CSonyInputPage::CSonyInputPage(CMyeq& device) : CSonyPage(373, device, kInputHeaders) {
  AddRow(ByteRow(PageRow::kCheck, 1320, kInputs, [](int i) { return kGeqOn + i; }, 14, true));
  // The last argument is the eqMode value that the spins step under: 0 for the graphic EQ here, 1
  // for the parametric one below.
  AddRow(LevelRow(1322, 1324, kGeqLevel, 13, 0));
  AddRow(ByteRow(PageRow::kCheck, 1330, kInputs, [](int i) { return kPeqOn + i; }, 26, true));
  AddRow(LevelRow(1332, 1334, kPeqLevel, 25, 1));
  AddRow(DelayRow(1340, kInputs, 1342, 0));
  AddRow(ByteRow(PageRow::kCheck, 1326, 1, [](int) { return kGeqLinked; }, 11));
  AddRow(ByteRow(PageRow::kCheck, 1336, 1, [](int) { return kPeqLinked; }, 20));
  AddRow(ByteRow(PageRow::kList, 1346, 1, [](int) { return kInputSelect; }, 7, false,
                 {"ANALOG 2CH", "DIGITAL 2CH", "ANALOG MONO MIX", "DIGITAL MONO MIX", "ANALOG+DIGITAL 2CH"}));
}

void CSonyInputPage::LoadExtras() {
  // The radios exist only once the page has a window. Any mode other than 0 shows as parametric.
  if (m_hWnd) CheckRadioButton(kEqModeGeq, kEqModePeq, m_device.Image()[kEqMode] ? kEqModePeq : kEqModeGeq);
}

void CSonyInputPage::OnClicked(int id) {
  if (id == kEqModeGeq || id == kEqModePeq) {
    // The subtraction gives 0 for graphic and 1 for parametric. The enables follow at once, since
    // the other EQ's controls must now go grey.
    m_device.SetEqMode(id - kEqModeGeq);
    UpdateEnables();
    return;
  }
  CSonyPage::OnClicked(id);
}

void CSonyInputPage::UpdateEnables() {
  const bool graphic = m_device.Image()[kEqMode] == 0;
  // Each range takes in one EQ's switches, levels, spins and link box. The delays, mode radios and
  // input list have ids outside both ranges and stay as they are; a new control numbered inside a
  // range would be switched with it.
  for (int id = 1320; id <= 1326; ++id) Enable(m_hWnd, id, graphic);
  for (int id = 1330; id <= 1336; ++id) Enable(m_hWnd, id, !graphic);
}

// Output page.

CSonyOutputPage::CSonyOutputPage(CMyeq& device) : CSonyPage(371, device, kOutputHeaders) {
  // Makes a function from output number to byte offset. The field is captured by value because the
  // rows keep that function after the constructor has returned.
  auto at = [](size_t field) { return [field](int k) { return OutputAt(k) + field; }; };
  AddRow(ByteRow(PageRow::kCheck, 1114, kOutputs, at(kOutputOn), 53, true));
  AddRow(ByteRow(PageRow::kCheck, 1124, kOutputs, at(kPolarity), 52));
  PageRow gain{PageRow::kText, 1134, kOutputs, 1144};
  gain.getText = [](const CMyeq& d, int k) { return LevelIndexToText(d.Image()[OutputAt(k) + kOutputGain]); };
  gain.setText = [](CMyeq& d, int k, const std::string& text) {
    // The device's level calls count the inputs first, so output A is channel 2.
    if (const std::optional<int> index = TextToLevelIndex(text)) d.SetLevelIndex(k + kInputs, *index);
  };
  gain.step = [](CMyeq& d, int k, bool up) { d.StepLevelIndex(k + kInputs, up); };
  AddRow(gain);
  AddRow(DelayRow(1154, kOutputs, 1164, kInputs));
  PageRow limiter{PageRow::kText, 1174, kOutputs, 1184};
  limiter.getText = [](const CMyeq& d, int k) { return LimiterIndexToText(d.Image()[OutputAt(k) + kLimiter]); };
  limiter.setText = [](CMyeq& d, int k, const std::string& text) {
    if (const std::optional<int> index = TextToLimiterIndex(text)) d.SetLimiterIndex(k + kInputs, *index);
  };
  limiter.step = [](CMyeq& d, int k, bool up) { d.StepLimiterIndex(k + kInputs, up); };
  AddRow(limiter);
  AddRow(ByteRow(PageRow::kList, 1194, kOutputs, at(kOutputSource), 40, false, {"MIX", "IN-1", "IN-2"}));
}

void CSonyOutputPage::RadiosToLinkMasks(const bool checked[kOutputs][kOutputs], int masks[kOutputs]) {
  // Output A is bit 32 and output F is bit 1. With A and C checked in one group the mask is 32 + 8
  // = 40, and both outputs get 40. An output checked in no group keeps the mask the caller passed
  // in, so masks must be filled beforehand.
  for (int g = 0; g < kOutputs; ++g) {
    int mask = 0;
    for (int k = 0; k < kOutputs; ++k)
      if (checked[g][k]) mask |= 32 >> k;
    for (int k = 0; k < kOutputs; ++k)
      if (checked[g][k]) masks[k] = mask;
  }
}

void CSonyOutputPage::LinkMasksToRadios(const int masks[kOutputs], bool checked[kOutputs][kOutputs]) {
  // Groups are numbered by their first output, and only that output's mask decides who joins.
  // Masks 40, 16, 40, 4, 2, 1 put A and C in group 0, B in 1, D in 2, E in 3 and F in 4. An output
  // that already has a group is not moved by a later mask.
  int groupOf[kOutputs] = {-1, -1, -1, -1, -1, -1};
  int next = 0;
  for (int k = 0; k < kOutputs - 1; ++k) {
    if (groupOf[k] >= 0) continue;
    groupOf[k] = next;
    for (int j = k + 1; j < kOutputs; ++j)
      if (groupOf[j] < 0 && (masks[k] & (32 >> j))) groupOf[j] = next;
    ++next;
  }
  // The last output has nobody after it to link, so it only needs a group of its own if none took
  // it. By then next is at most 5, which still fits the six rows.
  if (groupOf[kOutputs - 1] < 0) groupOf[kOutputs - 1] = next;
  for (int g = 0; g < kOutputs; ++g)
    for (int k = 0; k < kOutputs; ++k) checked[g][k] = groupOf[k] == g;
}

void CSonyOutputPage::LoadExtras() {
  if (!m_hWnd) return;
  int masks[kOutputs];
  for (int k = 0; k < kOutputs; ++k) masks[k] = m_device.Image()[OutputAt(k) + kLinkGroups];
  bool checked[kOutputs][kOutputs];
  LinkMasksToRadios(masks, checked);
  for (int g = 0; g < kOutputs; ++g)
    for (int k = 0; k < kOutputs; ++k)
      ::CheckDlgButton(m_hWnd, kLinkFirst + 6 * g + k, checked[g][k] ? BST_CHECKED : BST_UNCHECKED);
}

void CSonyOutputPage::OnClicked(int id) {
  if (id >= kLinkFirst && id < kLinkFirst + kOutputs * kOutputs) {
    // Each output is in one group: its other buttons go off.
    const int output = (id - kLinkFirst) % kOutputs;
    // Without this, an output could be checked in two groups, and RadiosToLinkMasks would let the
    // later group's mask win.
    for (int g = 0; g < kOutputs; ++g) {
      const int other = kLinkFirst + 6 * g + output;
      if (other != id) ::CheckDlgButton(m_hWnd, other, BST_UNCHECKED);
    }
    ::CheckDlgButton(m_hWnd, id, BST_CHECKED);
    bool checked[kOutputs][kOutputs];
    for (int g = 0; g < kOutputs; ++g)
      for (int k = 0; k < kOutputs; ++k) checked[g][k] = ::IsDlgButtonChecked(m_hWnd, kLinkFirst + 6 * g + k) == BST_CHECKED;
    int masks[kOutputs];
    // Starts from the stored masks so that an output with no checked button keeps its present
    // links.
    for (int k = 0; k < kOutputs; ++k) masks[k] = m_device.Image()[OutputAt(k) + kLinkGroups];
    RadiosToLinkMasks(checked, masks);
    m_device.SetLinkGroups(masks);
  }
  CSonyPage::OnClicked(id);
}

// Crossover page.

CSonyCrossoverPage::CSonyCrossoverPage(CMyeq& device) : CSonyPage(369, device, kOutputHeaders) {
  // Builds one cut's frequency row. The handle tells TextToFreqIndex which end of the scale "Off"
  // means, and tells the step which filter to move.
  auto cut = [](int firstId, int firstSpin, size_t field, int parameter, int handle) {
    PageRow row{PageRow::kText, firstId, kOutputs, firstSpin};
    row.getText = [field](const CMyeq& d, int k) { return FreqIndexToText(d.Image()[OutputAt(k) + field]); };
    row.setText = [field, parameter, handle](CMyeq& d, int k, const std::string& text) {
      // The limits include both "Off" indices, 0 and 122, as well as the table's 1..121.
      if (const std::optional<int> index = TextToFreqIndex(text, handle))
        d.WriteByte(OutputAt(k) + field, std::clamp(*index, kFreqLowOff, kFreqHighOff), parameter, k);
    };
    row.step = [handle](CMyeq& d, int k, bool up) { d.StepFreqIndex(k + kInputs, handle, up, true); };
    return row;
  };
  auto at = [](size_t field) { return [field](int k) { return OutputAt(k) + field; }; };
  AddRow(ByteRow(PageRow::kList, 1284, kOutputs, at(kLowCutShape), 41, false, kShapes));
  AddRow(cut(1264, 1274, kLowCutFreq, 42, CMyeq::kLowCut));
  AddRow(ByteRow(PageRow::kList, 1314, kOutputs, at(kHighCutShape), 43, false, kShapes));
  AddRow(cut(1294, 1304, kHighCutFreq, 44, CMyeq::kHighCut));
}

// Compressor page.

CSonyCompressorPage::CSonyCompressorPage(CMyeq& device) : CSonyPage(372, device, kInputHeaders) {
  AddRow(ByteRow(PageRow::kCheck, 1350, kInputs, [](int i) { return kCompOn + i; }, 27));
  // Each of these three rows pairs an index-to-value function with its inverse; mixing scales
  // would compile but store wrong indices.
  AddRow(DynamicsRow(1352, 1354, CMyeq::Dynamics::kAttack, &IndexToAttack, &AttackToIndex));
  AddRow(DynamicsRow(1360, 1362, CMyeq::Dynamics::kRelease, &IndexToRelease, &ReleaseToIndex));
  AddRow(DynamicsRow(1364, 1370, CMyeq::Dynamics::kThreshold, &IndexToThreshold, &ThresholdToIndex));
  PageRow ratio{PageRow::kText, 1372, kInputs, 1374};  // changed only with its spins
  ratio.getText = [](const CMyeq& d, int i) { return RatioIndexToText(d.Image()[kCompRatio + i]); };
  ratio.step = [](CMyeq& d, int i, bool up) { d.StepDynamicsIndex(CMyeq::Dynamics::kRatio, i, up); };
  AddRow(ratio);
  PageRow gain{PageRow::kText, 1376, kInputs, 1378};
  gain.getText = [](const CMyeq& d, int i) { return CompGainIndexToText(d.Image()[kCompGain + i]); };
  gain.setText = [](CMyeq& d, int i, const std::string& text) {
    if (const std::optional<int> index = TextToCompGainIndex(text)) d.SetDynamicsIndex(CMyeq::Dynamics::kCompGain, i, *index);
  };
  gain.step = [](CMyeq& d, int i, bool up) { d.StepDynamicsIndex(CMyeq::Dynamics::kCompGain, i, up); };
  AddRow(gain);
  PageRow freq{PageRow::kText, 1380, kInputs, 1382};
  freq.getText = [](const CMyeq& d, int i) { return FreqIndexToText(d.Image()[SideEqAt(i) + kFilterFreq]); };
  freq.setText = [](CMyeq& d, int i, const std::string& text) {
    if (const std::optional<int> index = TextToFreqIndex(text, CMyeq::kSideEq)) d.SetFreqIndex(i, CMyeq::kSideEq, *index);
  };
  freq.step = [](CMyeq& d, int i, bool up) { d.StepFreqIndex(i, CMyeq::kSideEq, up, false); };
  AddRow(freq);
  AddRow(SideValueRow(1384, 1390, kFilterBandwidth, 31, &IndexToBandwidth, &BandwidthToIndex, true));
  AddRow(SideValueRow(1392, 1394, kFilterGain, 30, &IndexToGain, &GainToIndex, false));
  PageRow type{PageRow::kList, 1396, kInputs};
  type.entries = {"Off", "Peaking", "Bandpass", "Hi-Shelf", "Lo-Shelf", "Notch"};
  type.getInt = [](const CMyeq& d, int i) { return static_cast<int>(d.Image()[SideEqAt(i) + kFilterType]); };
  type.setInt = [](CMyeq& d, int i, int value) {
    // NormalizeFilter works on a copy that already holds the new type, so the other bytes can be
    // fitted to it before the image changes.
    uint8_t record[4];
    std::copy_n(d.Image().bytes + SideEqAt(i), 4, record);
    record[kFilterType] = static_cast<uint8_t>(value);
    CMyeq::NormalizeFilter(record);
    // These bytes go into the image ahead of the type, so that the image already holds the fitted
    // values when WriteByte handles the type.
    for (size_t b = 1; b < 4; ++b) d.EditImage()[SideEqAt(i) + b] = record[b];
    d.WriteByte(SideEqAt(i) + kFilterType, value, 28, i);
  };
  AddRow(type);
  AddRow(ByteRow(PageRow::kList, 1398, 1, [](int) { return kCompLinkMode; }, 37, false,
                 {"INDIVIDUAL", "LINK(STEREO)", "LINK(IN-1)", "LINK(IN-2)"}));
}

void CSonyCompressorPage::UpdateEnables() {
  const bool parametric = m_device.Image()[kEqMode] == 1;
  const int link = m_device.Image()[kCompLinkMode];
  // The input that follows the other gets no controls of its own: the second for LINK(STEREO) and
  // LINK(IN-1), the first for LINK(IN-2), and neither (-1) for INDIVIDUAL.
  const int following = link == 1 || link == 2 ? 1 : link == 3 ? 0 : -1;
  Enable(m_hWnd, 1398, parametric);
  for (int i = 0; i < kInputs; ++i) {
    const bool on = parametric && i != following;
    // The listed ids belong to the first input; adding i reaches the second.
    for (int id : {1350, 1352, 1360, 1364, 1372, 1376, 1354, 1362, 1370, 1374, 1378}) Enable(m_hWnd, id + i, on);
    Enable(m_hWnd, 1396 + i, on);
    const LRESULT type = ::SendDlgItemMessageA(m_hWnd, 1396 + i, CB_GETCURSEL, 0, 0);
    // Entry 0 is "Off", and a list with no selection returns -1, so both leave the filter's values
    // disabled.
    const bool active = on && type >= 1;
    const int caps = m_device.GetFilterCaps(i, CMyeq::kSideEq);
    const struct {
      int edit, spin, fixedBit;
    } values[] = {{1380, 1382, 8}, {1384, 1390, 16}, {1392, 1394, 32}};
    for (const auto& v : values) {
      // A negative caps value has its high bits set and would make everything look fixed, so the
      // sign is tested first. A fixed value stays readable in its read-only edit box while its
      // spin is disabled.
      const bool fixed = caps >= 0 && (caps & v.fixedBit);
      Enable(m_hWnd, v.edit + i, active);
      SetReadOnly(m_hWnd, v.edit + i, fixed);
      Enable(m_hWnd, v.spin + i, active && !fixed);
    }
  }
}

// The window.

CSystemControlDlg::CSystemControlDlg(CMyeq& device)
    : CPagedControlDlg(device, {kTemplate, kTabs, kConfig, "Sony"}, {"Input", "Output", "Crossover", "Compressor"}) {}

void CSystemControlDlg::AfterWrites() { m_device.ReadBackSoon(); }

}  // namespace sony
