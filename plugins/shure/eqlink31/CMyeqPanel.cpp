// The device's side of its EQ panel: the host's bar and the EQ window filled
// from the model, and what the panel's switches, type list and scene do.
#include <afx/ModuleState.h>
#include <control_state.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <number_text.h>

#include <cstdio>

#include "CMyeq.h"

using namespace dfr;

// Shows the model in the panel's controls and carries out what its switches, type list and scene
// field ask for. FillPanel rewrites controls from the model, the port state and the selection, and
// does nothing without a window. The actions change the model or m_scene first and send
// afterwards; a new mode or scene then has the program requested again, because the unit's values
// are no longer those held here.
void CMyeq::FillPanel(HWND panel) {
  using namespace plugin;
  if (!panel) return;
  auto item = [panel](int id) { return ::GetDlgItem(panel, id); };
  const bool open = PortOpen();
  const bool graphic = m_model.Graphic();

  if (HWND list = item(IDC_DFR_DEVICE_LIST)) {
    // A differing count alone refills the list; with equal counts the change flag decides, which
    // also covers a renamed channel. The flag is not asked for when the count already differs.
    if (::SendMessageA(list, CB_GETCOUNT, 0, 0) != static_cast<LRESULT>(ChannelNames().size()) ||
        TakeChannelListChanged())
      FillNameCombo(list, ChannelNames(), CurrentChannelName());
  }

  // The selection is checked at each fill, so a handle the model no longer has shows as no
  // selection and does not index filter[].
  const int h = m_model.Valid(m_selected) ? m_selected : -1;
  if (h < 0) {
    for (int id : {IDC_DFR_FREQ, IDC_DFR_BANDWIDTH, IDC_DFR_GAIN}) SetTextIfChanged(item(id), " ");
    for (int id : {IDC_DFR_FREQ, IDC_DFR_FREQ_SPIN, IDC_DFR_BANDWIDTH, IDC_DFR_BANDWIDTH_SPIN, IDC_DFR_GAIN,
                   IDC_DFR_GAIN_SPIN})
      EnableIfChanged(item(id), false);
    SetTextIfChanged(item(IDC_DFR_FILTER_LABEL), "No Filter Selected");
  } else {
    const FilterRecord& r = m_model.filter[h];
    SetTextIfChanged(item(IDC_DFR_FREQ), plugin::FormatNumber("%.2f", r.frequency));
    // kNotch, kShelf and kRollOff are marks stored in the ordinary value fields and must be tested
    // before formatting, or they would appear as numbers.
    SetTextIfChanged(item(IDC_DFR_GAIN), r.gain == kNotch ? "Notch" : plugin::FormatNumber("%.2f", r.gain));
    SetTextIfChanged(item(IDC_DFR_BANDWIDTH), r.bandwidth == kShelf     ? std::string("Shelf")
                                              : r.bandwidth == kRollOff ? std::string("Rolloff")
                                                                        : plugin::FormatNumber("%.2f", r.bandwidth));
    // In graphic mode a band has a fixed frequency and an edge a fixed shape, so each offers only
    // its other fields. In parametric mode all fields are open.
    const bool freqEditable = !(graphic && m_model.IsFilter(h));
    const bool shapeEditable = !(graphic && m_model.IsEdge(h));
    EnableIfChanged(item(IDC_DFR_FREQ), freqEditable);
    EnableIfChanged(item(IDC_DFR_FREQ_SPIN), freqEditable);
    for (int id : {IDC_DFR_BANDWIDTH, IDC_DFR_BANDWIDTH_SPIN, IDC_DFR_GAIN, IDC_DFR_GAIN_SPIN})
      EnableIfChanged(item(id), shapeEditable);
    SetTextIfChanged(item(IDC_DFR_FILTER_LABEL), GetFilterLabel(h));
  }

  // Stays 0 without a host, which leaves the box unticked.
  short curveMode = 0;
  if (m_host) m_host->GetEqCurveMode(&curveMode);
  CheckIfChanged(item(IDC_DFR_SHOW_INVERTED), curveMode != 0);

  SetTextIfChanged(item(IDC_DFR_OUTPUT_GAIN), m_model.mute ? std::string("Mute") : plugin::FormatNumber("%.1f", m_model.outputGain));
  EnableIfChanged(item(IDC_DFR_OUTPUT_GAIN), open);
  EnableIfChanged(item(IDC_DFR_OUTPUT_GAIN_SPIN), open);
  CheckIfChanged(item(IDC_DFR_EQ_BYPASS), m_model.eqBypass != 0);
  EnableIfChanged(item(IDC_DFR_EQ_BYPASS), open);
  // The edge switches work in graphic mode only; otherwise both boxes are ticked and disabled.
  CheckIfChanged(item(IDC_DFR_LOW), !graphic || m_model.lowOn);
  CheckIfChanged(item(IDC_DFR_HIGH), !graphic || m_model.highOn);
  EnableIfChanged(item(IDC_DFR_LOW), open && graphic);
  EnableIfChanged(item(IDC_DFR_HIGH), open && graphic);
  CheckIfChanged(item(IDC_DFR_CONNECT), open);

  if (HWND type = item(IDC_DFR_TYPE)) {
    const bool typed = open && m_model7;
    // 0 and 1 follow the order in which the two strings are added below. -1 is what CB_GETCURSEL
    // answers for no selection and also what clears it in CB_SETCURSEL, so a closed port needs no
    // case of its own.
    const LRESULT wanted = typed ? (graphic ? 0 : 1) : -1;
    if (::SendMessageA(type, CB_GETCURSEL, 0, 0) != wanted) {
      ::SendMessageA(type, CB_RESETCONTENT, 0, 0);
      ::SendMessageA(type, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Graphic"));
      ::SendMessageA(type, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Parametric"));
      ::SendMessageA(type, CB_SETCURSEL, static_cast<WPARAM>(wanted), 0);
    }
    EnableIfChanged(type, typed);
  }
  // m_scene counts from 0 and the panel from 1: scene 0 is shown as 1, scene 9 as 10.
  SetTextIfChanged(item(IDC_DFR_SCENE), plugin::FormatNumber("%.0f", m_scene + 1.0));
  EnableIfChanged(item(IDC_DFR_SCENE), open && m_model7);
  EnableIfChanged(item(IDC_DFR_SCENE_SPIN), open && m_model7);
}

void CMyeq::ToggleEqBypass() {
  m_model.eqBypass = m_model.eqBypass ? 0 : 1;
  SendOutput();
  UpdateModified();
  NotifyHost(1);
}

void CMyeq::ToggleEdge(int h) {
  // Every handle but kLowEdge switches the high edge, so only the two edge handles may be passed.
  uint8_t& on = h == kLowEdge ? m_model.lowOn : m_model.highOn;
  on = on ? 0 : 1;
  SendFilter(h);
  NotifyHost(1);
}

void CMyeq::ToggleConnection() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (PortOpen()) {
    Close();
    NotifyHost(0);
  } else {
    // Uses the port and ID already held; the model is reset and read from the unit again.
    OpenPort();
  }
}

void CMyeq::ChangeMode(const std::string& text) {
  if (!m_model7) return;
  const int32_t graphic = text == "Graphic" ? 1 : 0;
  // Choosing the mode already set must end here, because the steps below clear all filters.
  if (graphic == m_model.graphic) return;
  m_model.graphic = graphic;
  m_model.ResetFilters();
  SendMode();
  RequestProgram();
}

void CMyeq::StepScene(bool up) {
  // Scenes run from 0 to 9, and a step past either end is ignored without wrapping round.
  if (up ? m_scene >= 9 : m_scene <= 0) return;
  m_scene += up ? 1 : -1;
  UpdatePanel();
  SendScene();
  RequestProgram();
}

void CMyeq::TypeScene(const char* text) {
  m_scene = SceneFromText(text);
  UpdatePanel();
  SendScene();
  RequestProgram();
}

void CMyeq::ConfigureFromPanel() {
  if (m_host) m_host->ConfigureDevice(m_cookie);
}
