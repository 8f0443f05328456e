/*
 * Fills the General, Crossover and Limiter pages from the device's model and writes the user's
 * changes back to it. Each page's constructor describes its rows with getters; the setters are
 * empty because ApplyToModel handles the page as a whole, and on the General and Limiter pages it
 * queues a write just for values that differ from the model. Spin steps bypass this and go
 * straight to the device. UpdateEnables disables and blanks the controls of outputs the unit does
 * not have. Rows are reached by the order in which they were added, so the enums and the
 * constructors must agree.
 */
#include "white_system_control.h"

#include <afx/ModuleState.h>
#include <control_state.h>
#include <typed_number.h>
#include <win32/controls.h>

#include <algorithm>
#include <cstring>

#include "CMyeq.h"
#include "white_convert.h"

namespace white {
namespace {

// Rows of the General page, in the order they are added.
enum GeneralRow { kMuteRow, kPolarityRow, kGainRow, kDelayRow, kBypassRow, kFromInput1Row, kFromInput2Row };
// Rows of the Crossover page.
enum CrossoverRow { kLowShapeRow, kLowFreqRow, kHighShapeRow, kHighFreqRow };
// Rows of the Limiter page.
enum LimiterRow { kEnableRow, kThresholdRow, kKneeRow, kReleaseRow };

// An entry's position is its value in the shape row. Entry 0 must stay the one for no filter,
// since the getter returns 0 when the output has no edge object, and the rest must match
// CrossoverShapeToIndex.
const std::vector<const char*> kShapeEntries = {"<None>",         "Butterworth 6",     "Bessel 6",       "Butterworth 12",
                                                "Bessel 12",      "Linkwitz-Riley 12", "Butterworth 18", "Bessel 18",
                                                "Butterworth 24", "Bessel 24",         "Linkwitz-Riley 24", "Butterworth 48",
                                                "Bessel 48",      "Linkwitz-Riley 48"};

bool Present(const CMyeq& d, int output) { return output < d.ChannelCount(); }
const WhiteOutput& Out(const CMyeq& d, int i) { return d.Model().image.outputs[i]; }
// The constness of the device picks the overload: the getters take a const device and read through
// Model(), while the limiter's ApplyToModel gets a reference it can write to through EditModel().
WhiteOutput& Out(CMyeq& d, int i) { return d.EditModel().image.outputs[i]; }
bool AnyLimiterOn(const CMyeq& d) {
  return std::any_of(std::begin(d.Model().image.outputs), std::end(d.Model().image.outputs),
                     [](const WhiteOutput& o) { return o.limiterOn != 0; });
}
bool Always(const CMyeq&) { return true; }

// A missing control is skipped, and EnableWindow is called just when the state really changes, so
// repeated updates cause no needless messages or repainting.
void SetEnabled(HWND control, bool enable) {
  if (control && (::IsWindowEnabled(control) != FALSE) != enable) ::EnableWindow(control, enable);
}

// A typed edge frequency in whole Hz; nothing for a text that is no number.
std::optional<int> TypedHz(const char* text) {
  const std::optional<double> hz = plugin::ReadTypedNumber(text);
  if (!hz) return std::nullopt;
  // The clamp precedes the cast because converting a double outside the range of int is undefined.
  // The fraction is dropped: 440.7 gives 440, -5 gives 0.
  return static_cast<int>(std::clamp(*hz, 0.0, 1e6));
}

}  // namespace

CWhitePage::CWhitePage(UINT templateId, CMyeq& device)
    : CTablePage(templateId, device, [] {
        std::vector<Header> headers;
        // Inputs are labelled with digits from '1' and outputs with letters from 'A', so r =
        // kInputs gives 'A'.
        for (int r = 0; r < kChannels; ++r)
          headers.push_back({1100 + r, static_cast<char>(r < kInputs ? '1' + r : 'A' + r - kInputs), r});
        return headers;
      }()) {}

// The ids given are those of the first output's control, with the others following in sequence.
// Check boxes need just the output to be present; edits and lists also need extra to hold. Boxes
// of missing outputs are unchecked and disabled lists lose their selection, so they show no stale
// value.
void CWhitePage::EnableOutputControls(std::initializer_list<int> checks, std::initializer_list<int> edits,
                                      std::initializer_list<int> lists, bool (*extra)(const CMyeq&)) {
  if (!m_hWnd) return;
  for (int i = 0; i < kOutputs; ++i) {
    const bool present = Present(m_device, i);
    for (int first : checks) {
      HWND box = ::GetDlgItem(m_hWnd, first + i);
      if (!present && box && ::SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED) ::SendMessageA(box, BM_SETCHECK, BST_UNCHECKED, 0);
      SetEnabled(box, present);
    }
    const bool more = present && extra(m_device);
    for (int first : edits) SetEnabled(::GetDlgItem(m_hWnd, first + i), more);
    for (int first : lists) {
      HWND list = ::GetDlgItem(m_hWnd, first + i);
      if (!more && list) ::SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
      SetEnabled(list, more);
    }
  }
}

// General.

CWhiteGeneralPage::CWhiteGeneralPage(CMyeq& device) : CWhitePage(366, device) {
  auto outputCheck = [this](int firstId, auto get) {
    Row row{Row::kCheck, firstId, kOutputs};
    // A missing output reads as unchecked, whatever its entry in the model holds.
    row.getInt = [get](const CMyeq& d, int i) { return Present(d, i) && get(Out(d, i)) ? 1 : 0; };
    row.setInt = [](CMyeq&, int, int) {};  // applied by ApplyToModel
    AddRow(std::move(row));
  };
  // The calls from here on must keep the order of GeneralRow. A row added in between without its
  // enum entry would make ApplyToModel read another row's values.
  outputCheck(1112, [](const WhiteOutput& o) { return o.mute != 0; });
  outputCheck(1122, [](const WhiteOutput& o) { return o.polarity < 0; });
  Row gain{Row::kFloat, 1130, kChannels, 1140};
  gain.getFloat = [](const CMyeq& d, int c) { return static_cast<float>(ChannelGainToDb(d.Model().image.channels[c].gain, c)); };
  gain.setFloat = [](CMyeq&, int, float) {};
  // A step changes the device at once; it does not wait for ApplyToModel as typed text does.
  gain.step = [](CMyeq& d, int c, bool up) { d.StepChannelGain(c, up); };
  AddRow(std::move(gain));
  Row delay{Row::kFloat, 1150, kChannels, 1160};
  delay.getFloat = [](const CMyeq& d, int c) { return static_cast<float>(DelaySamplesToMs(d.Model().image.channels[c].delay)); };
  delay.setFloat = [](CMyeq&, int, float) {};
  delay.step = [](CMyeq& d, int c, bool up) { d.StepChannelDelay(c, up); };
  AddRow(std::move(delay));
  Row bypass{Row::kCheck, 1170, kChannels};
  bypass.getInt = [](const CMyeq& d, int c) { return d.Model().image.channels[c].delayBypass ? 1 : 0; };
  bypass.setInt = [](CMyeq&, int, int) {};
  AddRow(std::move(bypass));
  outputCheck(1178, [](const WhiteOutput& o) { return (o.routing & 1) != 0; });
  outputCheck(1184, [](const WhiteOutput& o) { return (o.routing & 2) != 0; });
}

void CWhiteGeneralPage::ApplyToModel() {
  double delays[kChannels];
  for (int c = 0; c < kChannels; ++c) delays[c] = m_floats[kDelayRow][static_cast<size_t>(c)];
  // Delays go to the device as one set for all channels, in the milliseconds the page shows, and
  // are not compared here.
  m_device.ApplyDelays(delays);
  WhiteImage& image = m_device.EditModel().image;
  for (int c = 0; c < kChannels; ++c) {
    const float gainDb = m_floats[kGainRow][static_cast<size_t>(c)];
    if (c >= kInputs && !Present(m_device, c - kInputs)) continue;
    // The model's gain is converted to dB and to float exactly as in the row's getter, so an
    // untouched value compares equal. Comparing linear gains instead could queue writes caused by
    // rounding alone.
    if (gainDb != static_cast<float>(ChannelGainToDb(image.channels[c].gain, c))) {
      // The model is changed before the message is queued, because the message names just the
      // channel and BuildRequest fetches the value from the model.
      image.channels[c].gain = ChannelGainToLinear(gainDb, c);
      m_device.QueueMessage(kChannelGain, kWrite, c);
    }
    const uint8_t bypass = m_ints[kBypassRow][static_cast<size_t>(c)] ? 1 : 0;
    if (bypass != image.channels[c].delayBypass) {
      image.channels[c].delayBypass = bypass;
      m_device.QueueMessage(kDelayBypass, kWrite, c);
    }
  }
  for (int i = 0; i < std::clamp(m_device.ChannelCount(), 0, kOutputs); ++i) {
    WhiteOutput& o = image.outputs[i];
    const size_t k = static_cast<size_t>(i);
    // Messages number outputs after the inputs, while the outputs array and the page's rows start
    // at 0.
    const int channel = i + kInputs;
    if ((m_ints[kMuteRow][k] != 0) != (o.mute != 0)) {
      o.mute = m_ints[kMuteRow][k] ? 1 : 0;
      m_device.QueueMessage(kOutputMute, kWrite, channel);
    }
    // Polarity is compared by sign alone, the same test the getter uses to tick the box.
    if ((m_ints[kPolarityRow][k] != 0) != (o.polarity < 0)) {
      o.polarity = m_ints[kPolarityRow][k] ? -1.0f : 1.0f;
      m_device.QueueMessage(kOutputPolarity, kWrite, channel);
    }
    // Each input is one bit of routing and one message of its own. With routing 1, ticking the
    // second input gives 1 | 2 = 3 and queues a single kRoute with subIndex 1.
    for (int input = 0; input < 2; ++input) {
      const bool wanted = m_ints[input == 0 ? kFromInput1Row : kFromInput2Row][k] != 0;
      if (wanted != ((o.routing >> input) & 1)) {
        o.routing = wanted ? o.routing | (1u << input) : o.routing & ~(1u << input);
        m_device.QueueMessage(kRoute, kWrite, channel, input);
      }
    }
  }
}

void CWhiteGeneralPage::UpdateEnables() {
  // The rows starting at 1130, 1150 and 1170 include the two inputs, so 1132, 1152 and 1172 are
  // their first output controls. The inputs' own controls are left as they are.
  EnableOutputControls({1112, 1122, 1172, 1178, 1184}, {1132, 1152}, {}, &Always);
  if (!m_hWnd) return;
  for (int i = 0; i < kOutputs; ++i) {
    if (Present(m_device, i)) continue;
    // The current text is compared first, because setting an edit's text sends a change
    // notification even when the text stays the same.
    for (int id : {1132 + i, 1152 + i})
      if (plugin::ControlText(::GetDlgItem(m_hWnd, id)) != "0") ::SetDlgItemTextA(m_hWnd, id, "0");
  }
}

// Crossover.

CWhiteCrossoverPage::CWhiteCrossoverPage(CMyeq& device) : CWhitePage(368, device) {
  // Low before high, and shape before frequency, gives the row order that CrossoverRow expects.
  for (bool high : {false, true}) {
    Row shape{Row::kList, high ? 1242 : 1212, kOutputs};
    shape.entries = kShapeEntries;
    shape.getInt = [high](const CMyeq& d, int i) {
      // There are three outcomes: -1 leaves the list empty for a missing output, 0 shows that
      // there is no edge, and otherwise the object's second and third parameters give the shape.
      if (!Present(d, i)) return -1;
      const int object = HandleObject(d.Model().image, i + kInputs, high ? kHighEdge : kLowEdge);
      if (object < 0) return 0;
      const DspObject& o = d.Model().image.objects[object];
      return CrossoverShapeToIndex(static_cast<int>(o.params[1]), static_cast<int>(o.params[2]));
    };
    shape.setInt = [](CMyeq&, int, int) {};
    Row freq{Row::kText, high ? 1222 : 1192, kOutputs, high ? 1232 : 1202};
    freq.getText = [high](const CMyeq& d, int i) {
      const int object = HandleObject(d.Model().image, i + kInputs, high ? kHighEdge : kLowEdge);
      if (!Present(d, i) || object < 0) return std::string(high ? "20000" : "20");
      // The parameter is a raw 32-bit word. Capping it at 100000 while still unsigned keeps a
      // large one from turning negative in the cast to int; ClampFreq then brings it into range.
      return std::to_string(ClampFreq(static_cast<int>(std::min<uint32_t>(d.Model().image.objects[object].params[0], 100000))));
    };
    freq.setText = [](CMyeq&, int, const std::string&) {};
    freq.step = [high](CMyeq& d, int i, bool up) { d.StepFilterFreq(i + kInputs, high ? kHighEdge : kLowEdge, up); };
    AddRow(std::move(shape));
    AddRow(std::move(freq));
  }
}

void CWhiteCrossoverPage::ApplyToModel() {
  for (int i = 0; i < std::clamp(m_device.ChannelCount(), 0, kOutputs); ++i) {
    const size_t k = static_cast<size_t>(i);
    // Shape and frequency are passed together for each edge, without comparing them with the model
    // here. A text that is no number arrives as an empty optional, not as 0 Hz.
    m_device.ApplyCrossoverEdge(i, false, m_ints[kLowShapeRow][k], TypedHz(m_texts[kLowFreqRow][k]));
    m_device.ApplyCrossoverEdge(i, true, m_ints[kHighShapeRow][k], TypedHz(m_texts[kHighFreqRow][k]));
  }
}

void CWhiteCrossoverPage::UpdateEnables() {
  if (!m_hWnd) return;
  for (int i = 0; i < kOutputs; ++i) {
    const bool present = Present(m_device, i);
    for (bool high : {false, true}) {
      const bool edge = present && HandleObject(m_device.Model().image, i + kInputs, high ? kHighEdge : kLowEdge) >= 0;
      HWND edit = ::GetDlgItem(m_hWnd, (high ? 1222 : 1192) + i);
      // The default text is written just while the edit is still enabled, that is, once, on the
      // way to being disabled. SetEnabled must therefore come after it.
      if (!edge && edit && ::IsWindowEnabled(edit)) ::SetWindowTextA(edit, high ? "20000" : "20");
      SetEnabled(edit, edge);
      SetEnabled(::GetDlgItem(m_hWnd, (high ? 1232 : 1202) + i), edge);
      HWND shape = ::GetDlgItem(m_hWnd, (high ? 1242 : 1212) + i);
      if (!present && shape) ::SendMessageA(shape, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
      // The shape list needs just the output, not an edge, because with no edge it must still let
      // the user pick a shape.
      SetEnabled(shape, present);
    }
  }
}

// Limiter.

CWhiteLimiterPage::CWhiteLimiterPage(CMyeq& device) : CWhitePage(369, device) {
  Row enable{Row::kCheck, 1252, kOutputs};
  enable.getInt = [](const CMyeq& d, int i) { return Present(d, i) && Out(d, i).limiterOn ? 1 : 0; };
  enable.setInt = [](CMyeq&, int, int) {};
  AddRow(std::move(enable));
  Row threshold{Row::kFloat, 1262, kOutputs, 1272};
  threshold.getFloat = [](const CMyeq& d, int i) { return static_cast<float>(ThresholdToDbu(Out(d, i).limiterThreshold)); };
  threshold.setFloat = [](CMyeq&, int, float) {};
  threshold.step = [](CMyeq& d, int i, bool up) { d.StepLimiterThreshold(i + kInputs, up); };
  AddRow(std::move(threshold));
  Row knee{Row::kList, 1282, kOutputs};
  // The position in the list is the stored value, Soft 0 and Hard 1. The release entries below
  // work alike, from 0 to 2, and ApplyReply caps the unit's values to match.
  knee.entries = {"Soft", "Hard"};
  knee.getInt = [](const CMyeq& d, int i) { return static_cast<int>(Out(d, i).limiterKnee); };
  knee.setInt = [](CMyeq&, int, int) {};
  AddRow(std::move(knee));
  Row release{Row::kList, 1292, kOutputs};
  release.entries = {"Slow", "Medium", "Fast"};
  release.getInt = [](const CMyeq& d, int i) { return static_cast<int>(Out(d, i).limiterRelease); };
  release.setInt = [](CMyeq&, int, int) {};
  AddRow(std::move(release));
}

// The copies must be taken before the base class refills the rows. The enable row is not among
// them and follows the model in either case.
void CWhiteLimiterPage::LoadFromModel() {
  // While no limiter is on, threshold, knee and release keep what the page held.
  const std::vector<float> thresholds = m_floats[kThresholdRow];
  const std::vector<int> knees = m_ints[kKneeRow], releases = m_ints[kReleaseRow];
  CWhitePage::LoadFromModel();
  if (AnyLimiterOn(m_device)) return;
  m_floats[kThresholdRow] = thresholds;
  m_ints[kKneeRow] = knees;
  m_ints[kReleaseRow] = releases;
}

void CWhiteLimiterPage::ApplyToModel() {
  bool anyOn = AnyLimiterOn(m_device);
  for (int i = 0; i < std::clamp(m_device.ChannelCount(), 0, kOutputs); ++i) {
    WhiteOutput& o = Out(m_device, i);
    const size_t k = static_cast<size_t>(i);
    const int channel = i + kInputs;
    const uint8_t on = m_ints[kEnableRow][k] ? 1 : 0;
    // The first limiter takes 34 units of the unit's capacity.
    if (on != o.limiterOn && (anyOn || m_device.CapacityAllows(34.0))) {
      o.limiterOn = on;
      anyOn = true;
      m_device.QueueMessage(kLimiterEnable, kWrite, channel);
    }
    const float dbu = m_floats[kThresholdRow][k];
    // As with the channel gain, both sides are compared as the displayed float, so an untouched
    // threshold queues nothing.
    if (dbu != static_cast<float>(ThresholdToDbu(o.limiterThreshold))) {
      o.limiterThreshold = ThresholdToLinear(dbu);
      m_device.QueueMessage(kLimiterThreshold, kWrite, channel);
    }
    const int knee = m_ints[kKneeRow][k], release = m_ints[kReleaseRow][k];
    // A list without a selection holds -1, which UpdateEnables sets while the lists are disabled;
    // it means that the model's value is kept.
    if (knee >= 0 && knee != o.limiterKnee) {
      o.limiterKnee = static_cast<uint8_t>(knee);
      m_device.QueueMessage(kLimiterKnee, kWrite, channel);
    }
    if (release >= 0 && release != o.limiterRelease) {
      o.limiterRelease = static_cast<uint8_t>(release);
      m_device.QueueMessage(kLimiterRelease, kWrite, channel);
    }
  }
}

void CWhiteLimiterPage::UpdateEnables() {
  // The enable boxes depend just on the output being present, since otherwise the first limiter
  // could not be switched on. The threshold edits are handled below because they also need their
  // text reset.
  EnableOutputControls({1252}, {}, {1282, 1292}, &AnyLimiterOn);
  if (!m_hWnd) return;
  const bool anyOn = AnyLimiterOn(m_device);
  for (int i = 0; i < kOutputs; ++i) {
    HWND edit = ::GetDlgItem(m_hWnd, 1262 + i);
    const bool enable = Present(m_device, i) && anyOn;
    // The text is reset just on the change from enabled to disabled, so it has to happen before
    // SetEnabled.
    if (!enable && edit && ::IsWindowEnabled(edit)) ::SetWindowTextA(edit, "0");
    SetEnabled(edit, enable);
  }
}

// The window.

CSystemControlDlg::CSystemControlDlg(CMyeq& device)
    : CPagedControlDlg(device, {kTemplate, kTabs, kConfig, "White"}, {"General", "Crossover", "Limiter"}) {}

// The unit is asked soon after the writes.
void CSystemControlDlg::AfterWrites() { m_device.SetIdentifyTimer(250); }

// The configuration is taken over even when the device has no host; just the ConfigureDevice call
// needs one.
void CSystemControlDlg::Configure() {
  m_device.SetConfigFromPanel();
  if (IEqHost* host = m_device.EqHost()) host->ConfigureDevice(m_device.HostCookie());
}

}  // namespace white
