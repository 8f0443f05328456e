// The device's side of its EQ panel: the host's dialog bar and the EQ
// window filled from the model, and the actions the panel's controls take on
// the model.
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
#include "white_convert.h"
#include "white_dialog_ids.h"
#include "white_graphic_dlg.h"

using namespace white;

namespace {

// What the type list holds.
enum TypeList { kNoTypes = 0, kShapes, kGraphicOnly, kFilterTypes };

// The order is bound to the crossover shape index, which counts from 1: FillPanel subtracts 1 to
// get the list position and PanelTypeChosen adds it back. Moving an entry would select and send
// the wrong shape.
const char* const kShapeNames[] = {"Butterworth 6",  "Bessel 6",  "Butterworth 12", "Bessel 12", "L-R 12",
                                   "Butterworth 18", "Bessel 18", "Butterworth 24", "Bessel 24", "L-R 24",
                                   "Butterworth 48", "Bessel 48", "L-R 48"};
// Positions here are the kKind values themselves: FillPanel selects entry number kind, and
// PanelTypeChosen switches on the list index as a kind. The two orders must change together.
const char* const kTypeNames[] = {"Parametric", "Low Pass", "High Pass", "Low Shelf", "High Shelf", "All Pass"};

}  // namespace

int CMyeq::SelectedHandle() const { return m_model.image.channels[m_currentChannel].selectedFilter; }

std::string CMyeq::PanelTitle() const {
  const std::string name = ChannelName(m_currentChannel);
  return name.empty() ? "White" : name;
}

// Brings each control in line with the model, writing through the IfChanged helpers. The controls
// checked at the top must all exist before anything is written; if one is missing the panel is
// left as it was.
void CMyeq::FillPanel(HWND panel) {
  using namespace plugin;
  if (!m_active || !panel) return;
  auto item = [panel](int id) { return ::GetDlgItem(panel, id); };
  if (!ControlsFound(panel, {IDC_WHITE_FREQ, IDC_WHITE_BANDWIDTH, IDC_WHITE_GAIN, IDC_WHITE_CHANNEL_GAIN, IDC_WHITE_MASTER_GAIN}, "edit boxes", "SetDialogValues")) return;
  if (!ControlsFound(panel, {IDC_WHITE_FREQ_SPIN, IDC_WHITE_GAIN_SPIN, IDC_WHITE_BANDWIDTH_SPIN}, "spinners", "SetDialogValues")) return;
  if (!ControlsFound(panel, {IDC_WHITE_SHOW_INVERTED}, "check boxes", "SetDialogValues")) return;
  if (!ControlsFound(panel, {IDC_WHITE_OUT, IDC_WHITE_FLAT, IDC_WHITE_DELETE}, "buttons", "SetDialogValues")) return;
  if (!ControlsFound(panel, {IDC_WHITE_TYPE}, "combo boxes", "SetDialogValues")) return;
  if (!ControlsFound(panel, {IDC_WHITE_BANDWIDTH_LABEL, IDC_WHITE_FILTER_NAME, IDC_WHITE_CHANNEL_NAME}, "text strings", "SetDialogValues")) return;

  const WhiteChannel& ch = m_model.image.channels[m_currentChannel];
  const int h = ch.selectedFilter;
  // A handle below filterCount is a position in the channel's filter list; kLowEdge and kHighEdge
  // stand for an output's crossover edges and count only when an object is attached. Anything else
  // means no selection.
  const bool listFilter = h >= 0 && h < ch.filterCount;
  const bool edge = (h == kLowEdge || h == kHighEdge) && HandleObject(m_model.image, m_currentChannel, h) >= 0;
  const bool selected = listFilter || edge;
  // Edges get kind -1, so they match none of the kind tests below. They show no bandwidth and no
  // gain, and their shape appears in the type list instead.
  const int kind = listFilter ? KindOf(m_currentChannel, h) : -1;
  const bool graphic = kind == kKindGraphic;
  const DspObject* object = selected ? ObjectOf(m_currentChannel, h) : nullptr;

  SetTextIfChanged(item(IDC_WHITE_FREQ), object ? plugin::FormatNumber("%.0f", object->params[0]) : "");
  ReadOnlyIfChanged(item(IDC_WHITE_FREQ), graphic);
  EnableIfChanged(item(IDC_WHITE_FREQ_SPIN), !graphic);

  std::string bandwidth, label = "Oct";
  float value = 0;
  if (listFilter && GetBandwidth(&value, h) == S_OK) {
    // Narrow bandwidths get more decimals so that they stay distinguishable: 0.03 shows as
    // 0.03000, 0.1 as 0.1000 and 1.66 as 1.660.
    bandwidth = plugin::FormatNumber(value < 0.04f ? "%.5f" : value < 0.12f ? "%.4f" : "%.3f", value);
  } else if (object && (kind == kKindLowPass || kind == kKindHighPass)) {
    // For these types params[1] is the filter order, and each order adds 6 dB per octave, so order
    // 4 is shown as 24.
    bandwidth = plugin::FormatNumber("%.0f", object->params[1] * 6.0);
    label = "dB/oct";
  } else if (object && kind == kKindAllPass) {
    bandwidth = plugin::FormatNumber("%.0f", object->params[1]);
    label = "Order";
  }
  SetTextIfChanged(item(IDC_WHITE_BANDWIDTH), bandwidth);
  SetTextIfChanged(item(IDC_WHITE_BANDWIDTH_LABEL), label);
  ReadOnlyIfChanged(item(IDC_WHITE_BANDWIDTH), graphic);
  EnableIfChanged(item(IDC_WHITE_BANDWIDTH_SPIN), !graphic);

  const bool hasGain = listFilter && kind != kKindLowPass && kind != kKindHighPass && kind != kKindAllPass &&
                       GetGain(&value, h) == S_OK;
  SetTextIfChanged(item(IDC_WHITE_GAIN), hasGain ? plugin::FormatNumber("%.1f", value) : "");

  // The type list is loaded again only when its kind changes.
  HWND types = item(IDC_WHITE_TYPE);
  const int list = edge ? kShapes : graphic ? kGraphicOnly : listFilter ? kFilterTypes : kNoTypes;
  // The count test covers a combo box that is still empty although m_loadedTypeList names a list,
  // as when the panel's window has been created anew.
  if (list != m_loadedTypeList || ::SendMessageA(types, CB_GETCOUNT, 0, 0) == 0) {
    ::SendMessageA(types, CB_RESETCONTENT, 0, 0);
    if (list == kShapes)
      for (const char* name : kShapeNames) ::SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    if (list == kGraphicOnly) ::SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Graphic"));
    if (list == kFilterTypes)
      for (const char* name : kTypeNames) ::SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    m_loadedTypeList = list;
  }
  // Stays -1, which selects nothing, when there is no filter or an edge has no object.
  int chosen = -1;
  if (list == kShapes && object)
    chosen = CrossoverShapeToIndex(static_cast<int>(object->params[1]), static_cast<int>(object->params[2])) - 1;
  if (list == kGraphicOnly) chosen = 0;
  if (list == kFilterTypes) chosen = kind;
  SelectIfChanged(types, chosen);
  EnableIfChanged(types, list != kNoTypes);

  SetTextIfChanged(item(IDC_WHITE_FILTER_NAME), selected ? GetFilterName(h) : "No Filter Selected");
  CheckIfChanged(item(IDC_WHITE_OUT), object && object->out);
  EnableIfChanged(item(IDC_WHITE_OUT), selected);
  EnableIfChanged(item(IDC_WHITE_FLAT), selected);
  EnableIfChanged(item(IDC_WHITE_DELETE), selected);
  // Stays 0 without a host, so the box is then shown unchecked.
  short curveMode = 0;
  if (m_host) m_host->GetEqCurveMode(&curveMode);
  CheckIfChanged(item(IDC_WHITE_SHOW_INVERTED), curveMode != 0);

  char name[16];
  // The number is made as a single character, so channel 0 reads "Input 1"; the first channel
  // after the inputs reads "Output A".
  if (m_currentChannel < kInputs) std::snprintf(name, sizeof name, "Input %c", '1' + m_currentChannel);
  else std::snprintf(name, sizeof name, "Output %c", 'A' + m_currentChannel - kInputs);
  SetTextIfChanged(item(IDC_WHITE_CHANNEL_NAME), name);
  SetTextIfChanged(item(IDC_WHITE_CHANNEL_GAIN), plugin::FormatNumber("%.1f", ChannelGainToDb(ch.gain, m_currentChannel)));
  SetTextIfChanged(item(IDC_WHITE_MASTER_GAIN), plugin::FormatNumber("%.1f", ChannelGainToDb(m_model.image.masterGain, kInputs)));

  // The mute boxes are found by adding the output number to IDC_WHITE_MUTE_A, so their ids must
  // stay consecutive and in output order.
  for (int i = 0; i < kOutputs; ++i) {
    HWND mute = item(IDC_WHITE_MUTE_A + i);
    if (!mute) return;
    const bool present = i < m_model.channelCount;
    // An output the unit does not have is not muted.
    if (!present) m_model.image.outputs[i].mute = 0;
    EnableIfChanged(mute, present);
    CheckIfChanged(mute, m_model.image.outputs[i].mute != 0);
  }
  HWND master = item(IDC_WHITE_MASTER_MUTE);
  if (!master) return;
  CheckIfChanged(master, m_model.image.masterMute != 0);
}

// The master gain is converted as if it belonged to the first output channel, the same way
// FillPanel turns it back to dB. The model is set before queueing because the message carries no
// value: BuildRequest takes it from the model when the frame is sent.
void CMyeq::SetMasterGain(double db) {
  m_model.image.masterGain = ChannelGainToLinear(db, kInputs);
  QueueMessage(kMasterGain, kWrite, 0);
}

// Applies a choice from whichever list FillPanel loaded last, so m_loadedTypeList must still match
// the list on screen. The object is edited in place and restored from a copy if the DSP cannot
// take the result.
void CMyeq::PanelTypeChosen(int index) {
  const int h = SelectedHandle();
  DspObject* o = ObjectOf(m_currentChannel, h);
  if (o && (h == kLowEdge || h == kHighEdge) && m_loadedTypeList == kShapes) {
    int order = 0, family = 0;
    CrossoverShapeFromIndex(index + 1, &order, &family);
    // Picking the shape already in use sends nothing.
    if (order > 0 && (o->params[1] != static_cast<uint32_t>(order) || o->params[2] != static_cast<uint32_t>(family))) {
      const DspObject before = *o;
      const int usageBefore = GetDspUsage(0.0);
      o->params[1] = static_cast<uint32_t>(order);
      o->params[2] = static_cast<uint32_t>(family);
      // The change is undone only if it raises usage and the capacity check fails. A change that
      // lowers usage or leaves it equal goes through even when the unit is already over its limit,
      // which lets the user work back down.
      if (GetDspUsage(0.0) > usageBefore && !CapacityAllows(0.0)) *o = before;
      else SendObject(m_currentChannel, h, true);
    }
  } else if (o && m_loadedTypeList == kFilterTypes && h < m_model.image.channels[m_currentChannel].filterCount &&
             index >= 0 && index <= 5) {
    const int kind = KindOf(m_currentChannel, h);
    if (index != kind) {
      const DspObject before = *o;
      const int usageBefore = GetDspUsage(0.0);
      // What carries over from the old type.
      double gainDb = 0.0;
      // Order 2, or 12 dB per octave, is the starting slope when the old type had none. Going
      // between low pass and high pass keeps the slope, held to orders 1 to 8.
      uint32_t order = 2;
      // Gain sits in parameter 2 of a parametric filter but in parameter 1 of a shelf. It has to
      // be read before the switch, which reuses those slots: a +3 dB shelf turned parametric gets
      // a Q index in slot 1 and its 3 dB in slot 2.
      if (kind == kKindParametric) gainDb = GainFromDevice(o->ParamFloat(2), kind);
      if (kind == kKindLowPass || kind == kKindHighPass) order = std::clamp<uint32_t>(o->params[1], 1, 8);
      if (kind == kKindLowShelf || kind == kKindHighShelf) gainDb = GainFromDevice(o->ParamFloat(1), kind);
      switch (index) {
        case kKindParametric:
          o->type = kParametric;
          // A filter turned parametric starts from a bandwidth of 1.66 octaves, stored as a Q
          // index rather than as octaves.
          o->params[1] = static_cast<uint32_t>(BandwidthToQIndex(1.66));
          o->SetParamFloat(2, GainToDevice(gainDb, kKindParametric));
          break;
        case kKindLowPass:
        case kKindHighPass:
          o->type = index == kKindLowPass ? kLowPass : kHighPass;
          o->params[1] = order;
          break;
        case kKindLowShelf:
        case kKindHighShelf:
          o->type = index == kKindLowShelf ? kLowShelf : kHighShelf;
          o->SetParamFloat(1, GainToDevice(gainDb, index));
          break;
        // With the index already held to 0 through 5 and five kinds handled above, only all pass
        // arrives here.
        default:
          o->type = kAllPass;
          o->params[1] = 1;
          break;
      }
      if (GetDspUsage(0.0) > usageBefore && !CapacityAllows(0.0)) *o = before;
      else SendObject(m_currentChannel, h, true);
    }
  }
  NotifyHostChanged();
}

void CMyeq::ToggleSelectedOut() {
  const int h = SelectedHandle();
  const WhiteChannel& ch = m_model.image.channels[m_currentChannel];
  if (h >= 0 && h < ch.filterCount) {
    const int object = HandleObject(m_model.image, m_currentChannel, h);
    if (object >= 0) {
      m_model.image.objects[object].out = m_model.image.objects[object].out ? 0 : 1;
      // The object is selected before its out state is written, the same order the full read uses.
      QueueMessage(kSelectObject, kWrite, object);
      QueueMessage(kObjectOut, kWrite, object);
    }
  }
  NotifyHostChanged();
}

// Takes the selected filter or crossover edge out of the channel and frees its object. The object
// number must be looked up first, since the lookup depends on the entry that is about to be
// removed.
void CMyeq::DeleteSelected() {
  const int h = SelectedHandle();
  const int object = HandleObject(m_model.image, m_currentChannel, h);
  if (object < 0) return;
  WhiteChannel& ch = m_model.image.channels[m_currentChannel];
  if (h < ch.filterCount) {
    // Later filters move down one place, so deleting position 1 of objects 4, 7, 9 leaves 4, 9.
    // The selected handle is not adjusted here: it now means the filter that moved in, or no
    // filter if the last one was deleted.
    std::copy(ch.filters + h + 1, ch.filters + ch.filterCount, ch.filters + h);
    --ch.filterCount;
  } else if (WhiteOutput* o = OutputOf(m_model.image, m_currentChannel)) {
    if (h == kLowEdge) o->hasLowEdge = o->lowEdgeObject = 0;
    else o->hasHighEdge = o->highEdgeObject = 0;
  }
  // Objects keep their slots in the pool; the slot is only marked free, so the numbers held by
  // other channels remain valid.
  m_model.image.objects[object].inUse = 0;
  QueueMessage(kSelectObject, kWrite, object);
  QueueMessage(kDeleteObject, kWrite, object);
  NotifyHostChanged();
}

void CMyeq::NewGraphicEqs() {
  // MFC needs this module's state in force to find the dialog's resources in the plug-in rather
  // than in the host program.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  {
    // The inner block ends the busy state before the host is told of the change.
    BusyScope busy(m_host, 1);
    CNewGraphicEqDlg dialog(CWnd::FromHandle(m_mainWindow));
    if (dialog.DoModal() == IDOK) AddGraphicEqs(dialog.m_lowHz, dialog.m_highHz, dialog.m_spacing, dialog.m_widthOct);
  }
  NotifyHostChanged();
}

void CMyeq::ToggleShowInverted(bool fromBar) {
  if (!m_host) return;
  // The curve mode belongs to the host, not to the model, so nothing is queued for the unit;
  // UpdatePanel then refreshes the panel.
  plugin::ToggleHostCurveMode(m_host);
  (void)fromBar;
  UpdatePanel();
}

void CMyeq::ToggleOutputMute(int output) {
  if (output < 0 || output >= kOutputs) return;
  m_model.image.outputs[output].mute = m_model.image.outputs[output].mute ? 0 : 1;
  // The model counts outputs from 0, while the message wants a channel number, hence the added
  // kInputs.
  QueueMessage(kOutputMute, kWrite, output + kInputs);
  NotifyHostChanged();
  RefreshSystemControl();
}

void CMyeq::ToggleMasterMute() {
  m_model.image.masterMute = m_model.image.masterMute ? 0 : 1;
  QueueMessage(kMasterMute, kWrite, 0);
  NotifyHostChanged();
}

void CMyeq::RequestConfiguration() {
  // Set before the host is called, so that code reached through ConfigureDevice can already see
  // where the request came from.
  m_configFromPanel = true;
  if (m_host) m_host->ConfigureDevice(m_cookie);
  // Asked for after the call, so the output reads are built for the channel count as it stands
  // once ConfigureDevice has returned.
  RequestAllParameters();
  RequestMemoryNames();
}

