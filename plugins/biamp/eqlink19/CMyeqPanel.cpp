// The device's side of its EQ panel: the host's dialog bar and the EQ
// window filled from the model, the filter label, and the actions the
// panel's controls take on the model.
#include <afx/ModuleState.h>
#include <control_state.h>
#include <panel_controls.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <number_text.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CMyeq.h"
#include "biamp_tables.h"
#include "biamp_wire.h"

using namespace biamp;

namespace {

// These texts double as list items: FillPanel looks up the chosen entry by them and
// ChooseFilterType compares against the same words, so a change here must be made there too.
// Graphic bands and type 0 give an empty text.
const char* TypeNameOf(int type) {
  switch (type) {
    case kParametric: return "Parametric";
    case kHighPassFilter: return "HPF";
    case kLowPassFilter: return "LPF";
    case kCrossoverHigh: return "Crossover HPF";
    case kCrossoverLow: return "Crossover LPF";
    case kLowShelf: return "Low Shelf";
    case kHighShelf: return "High Shelf";
    case kCdHornFilter: return "CD Horn";
    default: return "";
  }
}

// Depends on the numeric order of the type constants: a new type placed between the high pass and
// the low crossover would count as an edge.
bool IsEdgeType(int type) { return type >= kHighPassFilter && type <= kCrossoverLow; }

// The items of the type list: the EQ types (a shelf a channel already has elsewhere left out) or the crossover shapes.
std::vector<std::string> TypeItems(const ChannelRecord& r, int selected, int type) {
  if (type == kCrossoverHigh || type == kCrossoverLow) return {"Linkwitz-Riley", "Butterworth"};
  if (type != kParametric && type != kLowShelf && type != kHighShelf) return {};
  bool lowTaken = false, highTaken = false;
  const int count = static_cast<int>(std::min<uint32_t>(r.filterCount, kRecords));
  for (int i = 0; i < count; ++i) {
    // The selected record is skipped so that its own type stays on offer. With a low shelf
    // selected and a high shelf in another record, the list is Parametric and Low Shelf.
    if (i == selected) continue;
    lowTaken |= r.filters[i].type == kLowShelf;
    highTaken |= r.filters[i].type == kHighShelf;
  }
  std::vector<std::string> items = {"Parametric"};
  if (!lowTaken) items.push_back("Low Shelf");
  if (!highTaken) items.push_back("High Shelf");
  return items;
}

// The list is rebuilt only when its texts differ from the wanted ones, which keeps repeated panel
// refreshes from disturbing a combo box in use.
void FillTypeList(HWND combo, const std::vector<std::string>& items, const std::string& chosen) {
  const int count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
  bool same = count == static_cast<int>(items.size());
  for (int i = 0; same && i < count; ++i) {
    // The buffer starts empty for each item, so an entry too long for it is not read, compares as
    // different and causes a rebuild.
    char text[64] = "";
    if (::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < static_cast<LRESULT>(sizeof text))
      ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    same = items[static_cast<size_t>(i)] == text;
  }
  if (!same) {
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  // A text missing from the list yields index -1. That is the case for the CD horn, whose type has
  // no items to choose from.
  const auto at = std::find(items.begin(), items.end(), chosen);
  plugin::SelectIfChanged(combo, at == items.end() ? -1 : static_cast<int>(at - items.begin()));
}

}  // namespace

std::string CMyeq::FilterLabel(int h) const {
  std::string label;
  // The range test comes first and the graphic test second, so Record(h) cannot be null in the
  // branches that dereference it. Bands count from 0 but are shown from 1: band 2 reads Graphic EQ
  // 3.
  if (h < 0 || h >= kRecords) label = "No Filter Selected";
  else if (IsGraphicHandle(h)) label = "Graphic EQ " + std::to_string(h + 1);
  else if (Record(h)->type == kGraphicBand) label = "Graphic EQ " + std::to_string(Record(h)->freq + 1);
  else label = TypeNameOf(Record(h)->type);
  // Capping the count at the capacity keeps the number of free filters from going below zero.
  const int free = Capacity() - static_cast<int>(std::min<uint32_t>(Current().filterCount, Capacity()));
  return label + "\n" + std::to_string(free) + " Free";
}

// Refreshes the panel from the model and writes nothing back to it. Nothing is touched unless the
// device is active and the required controls exist, because the later code uses them without
// checking each one. The helpers act on differences, so the method can be called often.
void CMyeq::FillPanel(HWND panel) {
  using namespace plugin;
  if (IsActive() != S_OK || !panel) return;
  auto item = [panel](int id) { return ::GetDlgItem(panel, id); };
  if (!ControlsFound(panel, {IDC_BIAMP_PARAMETRIC, IDC_BIAMP_GRAPHIC}, "radio buttons")) return;
  if (!ControlsFound(panel, {IDC_BIAMP_FREQ, IDC_BIAMP_GAIN, IDC_BIAMP_BANDWIDTH, IDC_BIAMP_OUTPUT_GAIN}, "edit boxes")) return;
  if (!ControlsFound(panel, {IDC_BIAMP_FREQ_SPIN, IDC_BIAMP_GAIN_SPIN, IDC_BIAMP_BANDWIDTH_SPIN, IDC_BIAMP_OUTPUT_GAIN_SPIN}, "spinners")) return;
  if (!ControlsFound(panel, {IDC_BIAMP_TYPE}, "combo boxes")) return;
  if (!ControlsFound(panel, {IDC_BIAMP_SHOW_INVERTED, IDC_BIAMP_OUT, IDC_BIAMP_EQ_BYPASS}, "check boxes")) return;
  if (!ControlsFound(panel, {IDC_BIAMP_BANDWIDTH_LABEL, IDC_BIAMP_FILTER_LABEL, IDC_BIAMP_OUTPUT_NAME}, "text strings")) return;
  if (!ControlsFound(panel, {IDC_BIAMP_NEW, IDC_BIAMP_DELETE, IDC_BIAMP_FLAT}, "buttons")) return;

  const ChannelRecord& r = Current();
  CheckIfChanged(item(IDC_BIAMP_PARAMETRIC), !m_graphicMode);
  CheckIfChanged(item(IDC_BIAMP_GRAPHIC), m_graphicMode);

  const int h = m_selected;
  const int type = (h >= 0 && h < kRecords) ? TypeOfHandle(h) : 0;
  const bool selected = type != 0;
  // Null for graphic bands and for no selection. The slope and crossover branches may dereference
  // it because their types can only come from an existing record.
  const FilterRecord* record = Record(h);
  float value = 0;

  HWND freq = item(IDC_BIAMP_FREQ);
  const bool freqFixed = type == kGraphicBand || type == kCdHornFilter;
  // Values above 100 are shown without decimals, others with one: 1000 reads 1000 and 31.5 reads
  // 31.5. A single space stands for no value.
  SetTextIfChanged(freq, selected && GetFreq(&value, h) == S_OK ? plugin::FormatNumber(value > 100 ? "%.0f" : "%.1f", value) : " ");
  EnableIfChanged(freq, selected);
  ReadOnlyIfChanged(freq, freqFixed);
  EnableIfChanged(item(IDC_BIAMP_FREQ_SPIN), selected && !freqFixed);

  std::string bandwidthText = " ", label = "Oct";
  if (type == kParametric || type == kGraphicBand) {
    if (GetBandwidth(&value, h) == S_OK) bandwidthText = plugin::FormatNumber("%.2f", value);
  } else if (IsEdgeType(type)) {
    label = "Slope";
    // Each order adds 6 dB of slope, so order 4 reads 24 dB, and order 0 means the edge is
    // bypassed.
    bandwidthText = record->order == 0 ? "Bypass" : std::to_string(6 * record->order) + " dB";
  } else if (selected) {
    label = "Slope";
    bandwidthText = "6 dB";
  }
  SetTextIfChanged(item(IDC_BIAMP_BANDWIDTH_LABEL), label);
  SetTextIfChanged(item(IDC_BIAMP_BANDWIDTH), bandwidthText);
  EnableIfChanged(item(IDC_BIAMP_BANDWIDTH), selected);
  ReadOnlyIfChanged(item(IDC_BIAMP_BANDWIDTH), type != kParametric);
  // Edge slopes can be changed with the spinner although the box itself is read-only for them,
  // since only whole orders exist.
  EnableIfChanged(item(IDC_BIAMP_BANDWIDTH_SPIN), type == kParametric || IsEdgeType(type));

  const bool hasGain = selected && !IsEdgeType(type);
  SetTextIfChanged(item(IDC_BIAMP_GAIN), hasGain && GetGain(&value, h) == S_OK ? plugin::FormatNumber("%.2f", value) : " ");
  EnableIfChanged(item(IDC_BIAMP_GAIN), hasGain);
  EnableIfChanged(item(IDC_BIAMP_GAIN_SPIN), hasGain);

  HWND typeList = item(IDC_BIAMP_TYPE);
  EnableIfChanged(typeList, type == kParametric || type == kCrossoverHigh || type == kCrossoverLow ||
                                type == kLowShelf || type == kHighShelf);
  std::string chosen = TypeNameOf(type);
  if (type == kCrossoverHigh || type == kCrossoverLow)
    chosen = record->shape == kButterworth ? "Butterworth" : "Linkwitz-Riley";
  FillTypeList(typeList, TypeItems(r, h, type == kGraphicBand ? 0 : type), chosen);

  EnableIfChanged(item(IDC_BIAMP_OUT), type == kCrossoverHigh || type == kCrossoverLow);
  // Only the lowest bit of bypass counts, and the last comparison leaves out the plain high and
  // low pass filters, which IsEdgeType also accepts.
  CheckIfChanged(item(IDC_BIAMP_OUT), record && IsEdgeType(type) && (record->bypass & 1) && type >= kCrossoverHigh);
  CheckIfChanged(item(IDC_BIAMP_EQ_BYPASS), r.eqBypass != 0);
  // Without a host the mode stays 0, so the box is shown unchecked.
  short curveMode = 0;
  if (m_host) m_host->GetEqCurveMode(&curveMode);
  CheckIfChanged(item(IDC_BIAMP_SHOW_INVERTED), curveMode != 0);
  EnableIfChanged(item(IDC_BIAMP_FLAT), selected);

  SetTextIfChanged(item(IDC_BIAMP_FILTER_LABEL), FilterLabel(h));
  SetTextIfChanged(item(IDC_BIAMP_OUTPUT_NAME), "Output " + std::to_string(m_minorDevice + 1));
  SetTextIfChanged(item(IDC_BIAMP_OUTPUT_GAIN), plugin::FormatNumber("%.1f", OutputGainOfCode(r.outputGain)));
  for (int c = 0; c < kChannels; ++c) {
    // The mute boxes need consecutive control ids starting at IDC_BIAMP_MUTE1. Unlike the controls
    // checked at the top they are optional, and a box for an output the unit lacks is disabled and
    // unchecked.
    HWND mute = item(IDC_BIAMP_MUTE1 + c);
    if (!mute) continue;
    const bool present = c < Outputs();
    EnableIfChanged(mute, present);
    CheckIfChanged(mute, present && m_model.channel[c].mute != 0);
  }
}

std::string CMyeq::PanelTitle() const { return PanelTitleFor(m_minorDevice); }

// The panel's actions on the model.

void CMyeq::SetGraphicMode(bool on) {
  m_graphicMode = on;
  // The same handle number means a band in one mode and a record in the other, so the selection
  // cannot be carried across and is cleared here and in the host.
  m_selected = -1;
  if (m_host) m_host->SetSelectedFilter(static_cast<DWORD>(-1));
}

void CMyeq::PanelFlat() {
  const int type = TypeOfHandle(m_selected);
  // Edge filters are passed over, as they have no gain to flatten.
  if (type == kParametric || type == kGraphicBand || type == kLowShelf || type == kHighShelf || type == kCdHornFilter)
    FlattenFilter(m_selected);
}

void CMyeq::PanelNewFilter() {
  // A new filter starts flat at 1000 Hz with a bandwidth of 1, so it changes nothing audible until
  // its gain is moved.
  if (!m_graphicMode && Current().filterCount < static_cast<uint32_t>(Capacity())) AddFilter(1000.0f, 0.0f, 1.0f);
}

void CMyeq::PanelDeleteFilter() {
  // Bands are not deleted from the panel; they lose their record when their gain returns to 0 dB.
  if (IsGraphicHandle(m_selected)) return;
  const int type = TypeOfHandle(m_selected);
  if (type == kParametric || type == kLowShelf || type == kHighShelf) RemoveFilter(m_selected);
}

void CMyeq::ChooseFilterType(const std::string& item) {
  FilterRecord* f = Record(m_selected);
  if (!f) return;
  if (item == "Parametric" || item == "Low Shelf" || item == "High Shelf") {
    // Only EQ filters can swap types among themselves. An edge or CD horn record keeps its type
    // even if one of these texts arrives.
    if (f->type != kParametric && f->type != kLowShelf && f->type != kHighShelf) return;
    f->type = item == "Parametric" ? kParametric : item == "Low Shelf" ? kLowShelf : kHighShelf;
    // The gain range depends on the type, so a gain valid for the old type is brought inside the
    // limits of the new one before it is sent.
    f->gain = static_cast<int16_t>(std::clamp<int>(f->gain, GainBottom(f->type), GainTop(f->type)));
    QueueMessage(kWriteFilter, m_minorDevice, m_selected);
  } else if ((item == "Linkwitz-Riley" || item == "Butterworth") && m_selected == kCrossover) {
    // Both channels hold a crossover record, and the shape is written to each so that the two
    // sides stay alike.
    for (int c = 0; c < kChannels; ++c) {
      FilterRecord& x = m_model.channel[c].filters[kCrossover];
      x.shape = item == "Linkwitz-Riley" ? kLinkwitzRiley : kButterworth;
      // A Linkwitz-Riley crossover takes even orders only, so 1 becomes 2 and 3 becomes 4.
      // StepEdgeOrder keeps to this by stepping in twos.
      if (x.shape == kLinkwitzRiley && (x.order & 1)) ++x.order;
      QueueMessage(kWriteFilter, c, kCrossover);
    }
  }
}

// High and low pass orders run from 0 to 4 and a Butterworth crossover from 1 to 4, both by one. A
// Linkwitz-Riley crossover has just 2 and 4, so it cannot be stepped down to a bypass.
int CMyeq::StepEdgeOrder(int handle, bool up) {
  FilterRecord* f = Record(handle);
  if (!f || (handle != kLowPass && handle != kHighPass && handle != kCrossover)) return -1;
  const bool linkwitz = handle == kCrossover && f->shape == kLinkwitzRiley;
  const int step = linkwitz ? 2 : 1;
  const int lowest = handle != kCrossover ? 0 : linkwitz ? 2 : 1;
  int order = f->order;
  if (up && order < 4) order = std::min(order + step, 4);
  else if (!up && order > lowest) order = std::max(order - step, lowest);
  // At a limit nothing changed, so -1 is returned and nothing is queued; a Linkwitz-Riley
  // crossover at order 2 stepped down ends here.
  if (order == f->order) return -1;
  f->order = static_cast<uint8_t>(order);
  return SendFilterParams(handle);
}

void CMyeq::SetOutputGainFromText(float db) {
  Current().outputGain = static_cast<uint8_t>(OutputGainToCode(db));
  QueueMessage(kSetOutputGain, m_minorDevice);
}

void CMyeq::ToggleEqBypass() {
  ChannelRecord& r = Current();
  // The same message id is queued for switching on and off and carries no state in the call, so
  // the model is changed first.
  r.eqBypass = r.eqBypass ? 0 : 1;
  QueueMessage(kEqBypassOn, m_minorDevice);
}

void CMyeq::ToggleCrossoverBypass() {
  // The bypass belongs to the crossover record, so the toggle works only while that record is
  // selected on a two-channel unit.
  if (m_selected != kCrossover || !TwoChannels()) return;
  FilterRecord& f = Current().filters[kCrossover];
  f.bypass = (f.bypass & 1) ? 0 : 1;
  QueueMessage(kCrossoverBypassOn, m_minorDevice);
}

void CMyeq::ToggleMute(int channel) {
  // A channel outside the unit's outputs is ignored, whereas the step methods fold the number into
  // 0 or 1.
  if (channel < 0 || channel >= Outputs()) return;
  uint32_t& mute = m_model.channel[channel].mute;
  mute = mute ? 0 : 1;
  QueueMessage(kMuteOn, channel);
}

void CMyeq::RequestConfiguration() {
  // Set before the host is called, because Configure passes the flag to its dialog and clears it
  // when done.
  m_configRequested = true;
  if (m_host) m_host->ConfigureDevice(m_cookie);
}

