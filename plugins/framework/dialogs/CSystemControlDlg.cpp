/*
 * Shows a device's settings as dialog fields and sends the user's edits back to it. FromModel
 * builds a Values from the device, DoDataExchange carries it to and from the controls, and
 * SendChanges compares it with the device and sends the differences. Two flags steer this:
 * m_pending marks typed text not yet applied and holds refreshes back, and m_writing keeps the
 * dialog's own writes from counting as typing. m_shown remembers the fields as last shown, so it
 * has to be taken again after the fields are rewritten; Apply relies on it to tell the user's
 * changes from old text.
 */
#include "CSystemControlDlg.h"
#include "field_notices.h"
#include <typed_number.h>

#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <afx/ModuleState.h>
#include <dialog_module_state.h>
#include <module_data.h>
#include <plugins/minor_device.h>
#include <win32/controls.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "dialog_ids.h"

namespace {
// The first label has an id of its own and the others run on from IDC_SC_LABEL_FIRST: output 1
// gets that id itself, output 2 the one after it.
int LabelId(int output) { return output == 0 ? IDC_SC_LABEL_1 : IDC_SC_LABEL_FIRST + output - 1; }

// A control the template lacks is passed over, and EnableWindow is called only when the state
// really changes, so this can run on every refresh.
void Enable(HWND dialog, int id, bool on) {
  HWND control = ::GetDlgItem(dialog, id);
  if (control && (::IsWindowEnabled(control) != 0) != on) ::EnableWindow(control, on);
}

}  // namespace

// Floats are compared exactly. That works for two results of FromModel, since equal settings go
// through the same conversions. Rows and inputs the form does not have keep their defaults on both
// sides and so compare equal.
bool CSystemControlDlg::Values::operator==(const Values& o) const {
  for (int i = 0; i < 4; ++i)
    if (inDelay[i] != o.inDelay[i]) return false;
  for (int r = 0; r < kOutputs; ++r) {
    if (delay[r] != o.delay[r] || limiterMode[r] != o.limiterMode[r] || phase[r] != o.phase[r] || lowFreq[r] != o.lowFreq[r] || highFreq[r] != o.highFreq[r] ||
        lowShape[r] != o.lowShape[r] || highShape[r] != o.highShape[r] || limit[r] != o.limit[r] ||
        polarity[r] != o.polarity[r] || source[r] != o.source[r] || mute[r] != o.mute[r] || gain[r] != o.gain[r] ||
        label[r] != o.label[r])
      return false;
  }
  return caption == o.caption && configText == o.configText && pairText == o.pairText && link == o.link;
}

// Edits and combo boxes share one id range and are told apart by their notification code. The spin
// range runs from the first low spin to the last high one, so OnEdgeSpin has to work out the edge
// and the output from the id.
BEGIN_MESSAGE_MAP(CSystemControlDlg, CScrollingDlg)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_SC_IN_A, IDC_SC_LINK, OnEditChange)
  ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_SC_IN_A, IDC_SC_LINK, OnChoice)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_SC_MUTE_FIRST, IDC_SC_MUTE_FIRST + kOutputs - 1, OnChoice)
  ON_BN_CLICKED(IDC_SC_LINK, OnStereoLink)
  ON_BN_CLICKED(IDC_SC_APPLY, OnApply)
  ON_BN_CLICKED(IDC_SC_CONFIG, OnConfig)
  ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_SC_LOW_SPIN_FIRST, IDC_SC_HIGH_SPIN_FIRST + kOutputs - 1, OnEdgeSpin)
  ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CSystemControlDlg::CSystemControlDlg(plugin::SystemControlDevice& device)
    : CScrollingDlg(device.ScForm().templateId, device.ScPlace()),
      m_device(device),
      m_form(device.ScForm()),
      m_rows(m_form.rows < 0 ? 0 : m_form.rows > kOutputs ? kOutputs : m_form.rows),
      m_inputs(m_form.inputC ? 4 : 3),
      m_maxDelay(SamplesOfMs(kMaxDelayMs, m_form.sampleRate)),
      m_maxLinkedDelay(SamplesOfMs(kMaxLinkedDelayMs, m_form.sampleRate)) {}

bool CSystemControlDlg::CreateWindowFor() {
  return Create(m_form.templateId, CWnd::FromHandle(m_device.ScMainWindow())) && m_hWnd;
}

// The sum is made in a signed 64-bit type so that it can go below zero without wrapping. A partner
// at 100 whose leader goes from 300 to 350 ends at 150; if the leader goes to 150 instead, the
// result is -50 and there is none.
std::optional<uint32_t> CSystemControlDlg::MovedAlong(uint32_t partner, uint32_t was, uint32_t now, uint32_t max) {
  const long long moved = static_cast<long long>(partner) + now - was;
  if (moved < 0 || moved > max) return std::nullopt;
  return static_cast<uint32_t>(moved);
}

// Below 100 Hz one decimal is kept, so 31.5 shows as "31.5" while 1250 shows as "1250". The off
// index is asked for per edge, so the same index may be "Out" on one edge and a frequency on the
// other.
std::string CSystemControlDlg::EdgeText(const plugin::SystemControlDevice& device, int index, bool high) {
  if (index == (high ? device.ScEdgeOffHigh() : device.ScEdgeOffLow())) return "Out";
  const float hz = device.ScFreqOfIndex(index);
  char text[32];
  std::snprintf(text, sizeof text, hz >= 100.0f ? "%.0f" : "%.1f", hz);
  return text;
}

// Null reads as empty text and leading spaces are skipped. Only the first three letters are
// compared with "out", in either case, so "OUT" and "out" both give the off index of the edge
// asked for.
std::optional<int> CSystemControlDlg::EdgeIndexOf(const plugin::SystemControlDevice& device, const char* text,
                                                  bool high) {
  const char* p = text ? text : "";
  while (*p == ' ') ++p;
  if (strncasecmp(p, "out", 3) == 0) return high ? device.ScEdgeOffHigh() : device.ScEdgeOffLow();
  const std::optional<double> hz = plugin::ReadTypedNumber(p);
  if (!hz) return std::nullopt;
  return device.ScIndexOfFreq(static_cast<float>(*hz));
}

// The map is empty when there is no host, the call fails or it yields no list. emplace ignores an
// id already present, which is what keeps the first name, and strnlen stops at the end of the name
// array should it have no terminator.
std::map<int, std::string> CSystemControlDlg::HostNames(const plugin::SystemControlDevice& device) {
  std::map<int, std::string> names;
  WORD count = 0;
  MinorDevice* entries = nullptr;
  IEqHost* host = device.ScHost();
  if (!host || host->GetMinorDevices(device.ScCookie(), &count, &entries) != S_OK || !entries) return names;
  for (WORD i = 0; i < count; ++i)
    names.emplace(entries[i].id, std::string(entries[i].name, strnlen(entries[i].name, sizeof entries[i].name)));
  return names;
}

// Builds a complete Values without touching a control, so the result can be compared with m_values
// before anything is written. Looking up an id the host did not list gives an empty name, so the
// caption and labels are still formed. Inputs from m_inputs up and rows from m_rows up stay at
// their defaults.
CSystemControlDlg::Values CSystemControlDlg::FromModel() const {
  Values v;
  // The caption names the device entry of the configured device.
  std::map<int, std::string> names = HostNames(m_device);
  v.caption.Format("%s System Control Options - %s", m_device.ScShortName(), names[kMinorDeviceWhole].c_str());
  std::string configText, pairText;
  if (m_device.ScConfigurationTexts(m_device.ScConfiguration(), &configText, &pairText)) {
    v.configText = configText.c_str();
    v.pairText = pairText.c_str();
  } else {
    StandardTexts(m_device.ScConfiguration(), &v);
  }
  v.link = m_device.ScLinked() ? 1 : 0;
  for (int i = 0; i < m_inputs; ++i) v.inDelay[i] = MsOfSamples(m_device.ScInputDelay(i), m_form.sampleRate);
  for (int r = 0; r < m_rows; ++r) {
    const plugin::SystemOutput out = m_device.ScOutput(r);
    v.delay[r] = MsOfSamples(out.delay, m_form.sampleRate);
    v.limiterMode[r] = out.limiterMode;
    // The model counts phase in steps of five degrees: 9 shows as 45. SendChanges divides by five
    // on the way back.
    v.phase[r] = out.phase * 5;
    v.lowFreq[r] = EdgeText(m_device, out.lowFreq, false).c_str();
    v.highFreq[r] = EdgeText(m_device, out.highFreq, true).c_str();
    v.lowShape[r] = out.lowShape;
    v.highShape[r] = out.highShape;
    v.limit[r] = DbuOfLimiter(out.limiter, m_form.limiterFloorDbu);
    v.polarity[r] = out.polarity;
    v.source[r] = out.source;
    v.mute[r] = out.mute ? 1 : 0;
    v.gain[r] = m_device.ScGainOfIndex(out.gain);
    v.label[r].Format("(%d) %s", r + 1, names[m_form.firstMinor + r].c_str());
  }
  return v;
}

// Used when the device supplies no texts of its own. The default case leaves pairText as it was,
// which is empty for the fresh Values that FromModel passes. A doubled ampersand is displayed as a
// single one by a static control.
void CSystemControlDlg::StandardTexts(int configuration, Values* v) {
  switch (configuration) {
    case 1:
      v->configText = "CONFIGURATION = 3 WAY";
      v->pairText = "1 && 2,  3 && 4,  5 && 6";
      break;
    case 2:
      v->configText = "CONFIGURATION = 2 WAY";
      v->pairText = "1 && 3,  4 && 6";
      break;
    default:
      v->configText = "CONFIGURATION = MONO";
      break;
  }
}

// The combo boxes are filled before WriteFields because DDX_CBIndex selects by position and needs
// the entries to be there. m_shown is taken last, once the fields hold the model's values; taken
// earlier, it would make the dialog's own filling look like the user's changes.
BOOL CSystemControlDlg::OnInitDialog() {
  CScrollingDlg::OnInitDialog();
  InitScrolling();
  auto fill = [&](int first, const std::vector<const char*>& names) {
    for (int r = 0; r < m_rows; ++r) {
      ::SendDlgItemMessageA(m_hWnd, first + r, CB_RESETCONTENT, 0, 0);
      for (const char* name : names)
        ::SendDlgItemMessageA(m_hWnd, first + r, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
  };
  fill(IDC_SC_SOURCE_FIRST, m_form.sources);
  if (m_form.limiterMode) fill(IDC_SC_LIMITER_MODE_FIRST, {"Off", "Norm", "Fast"});
  fill(IDC_SC_LOW_SHAPE_FIRST, m_device.ScShapeNames());
  fill(IDC_SC_HIGH_SHAPE_FIRST, m_device.ScShapeNames());
  fill(IDC_SC_POLARITY_FIRST, {"Norm", "Inv"});
  m_values = FromModel();
  SetWindowText(m_values.caption);
  WriteFields();
  UpdateControlStates();
  Enable(m_hWnd, IDC_SC_APPLY, false);
  m_shown.Take(m_hWnd);
  return TRUE;
}

// Runs in both directions. When saving, the first field that cannot be read or is out of range
// ends the exchange, and UpdateData returns FALSE with the fields before it already copied into
// m_values. Each range check directly follows the transfer of its field, so that a refusal points
// at the right control.
void CSystemControlDlg::DoDataExchange(CDataExchange* dx) {
  CScrollingDlg::DoDataExchange(dx);
  Values& v = m_values;
  DDX_Text(dx, IDC_SC_CONFIGURATION, v.configText);
  DDX_Text(dx, IDC_SC_PAIRS, v.pairText);
  DDX_Check(dx, IDC_SC_LINK, v.link);
  // The order has to match that of Values::inDelay. In C is last, so a form with three inputs
  // simply stops before it.
  const int inputs[4] = {IDC_SC_IN_A, IDC_SC_IN_B, IDC_SC_IN_SUM, IDC_SC_IN_C};
  for (int i = 0; i < m_inputs; ++i) {
    DDX_Text(dx, inputs[i], v.inDelay[i]);
    DDV_MinMaxFloat(dx, v.inDelay[i], 0.0f, kMaxDelayMs);
  }
  // The highest limit lies 30 above the form's floor: a floor of -10 accepts -10 to 20.
  const float limitHi = m_form.limiterFloorDbu + 30.0f;  // index 150
  for (int r = 0; r < m_rows; ++r) {
    DDX_Text(dx, LabelId(r), v.label[r]);
    DDX_CBIndex(dx, IDC_SC_SOURCE_FIRST + r, v.source[r]);
    DDX_Text(dx, IDC_SC_DELAY_FIRST + r, v.delay[r]);
    DDV_MinMaxFloat(dx, v.delay[r], 0.0f, kMaxDelayMs);
    DDX_Text(dx, IDC_SC_LOW_FREQ_FIRST + r, v.lowFreq[r]);
    DDX_Text(dx, IDC_SC_HIGH_FREQ_FIRST + r, v.highFreq[r]);
    DDX_CBIndex(dx, IDC_SC_LOW_SHAPE_FIRST + r, v.lowShape[r]);
    DDX_CBIndex(dx, IDC_SC_HIGH_SHAPE_FIRST + r, v.highShape[r]);
    DDX_CBIndex(dx, IDC_SC_POLARITY_FIRST + r, v.polarity[r]);
    DDX_Text(dx, IDC_SC_LIMIT_FIRST + r, v.limit[r]);
    DDV_MinMaxFloat(dx, v.limit[r], m_form.limiterFloorDbu, limitHi);
    if (m_form.limiterMode) DDX_CBIndex(dx, IDC_SC_LIMITER_MODE_FIRST + r, v.limiterMode[r]);
    if (m_form.phase) {
      DDX_Text(dx, IDC_SC_PHASE_FIRST + r, v.phase[r]);
      DDV_MinMaxInt(dx, v.phase[r], 0, 180);
    }
    DDX_Text(dx, IDC_SC_GAIN_FIRST + r, v.gain[r]);
    DDV_MinMaxFloat(dx, v.gain[r], m_form.gainLo, m_form.gainHi);
    DDX_Check(dx, IDC_SC_MUTE_FIRST + r, v.mute[r]);
  }
}

// A refused nested exchange and an invalid field both give false, and Apply sends nothing in
// either case.
bool CSystemControlDlg::SafeUpdateData(BOOL save) {
  // One data exchange at a time in the library: a nested one is refused.
  bool& exchanging = plugin::DataOfModule(plugin::WindowModuleState(*this)).exchanging;
  if (exchanging) return false;
  exchanging = true;
  const BOOL done = UpdateData(save);
  exchanging = false;
  return done != 0;
}

// Setting an edit's text raises EN_CHANGE before the call returns, so the flag needs to cover just
// the exchange. Without it OnEditChange would mark every write as pending and turn Apply on.
void CSystemControlDlg::WriteFields() {
  m_writing = true;
  SafeUpdateData(FALSE);
  m_writing = false;
}

// The second output of a linked pair follows the first.
bool CSystemControlDlg::Follower(int output) const {
  if (!m_device.ScLinked()) return false;
  const int partner = m_device.ScPartner(output);
  // The lower-numbered output leads: with 0 and 2 paired, 2 is the follower and 0 is not. A
  // negative partner means there is none.
  return partner >= 0 && partner < output;
}

// A follower's fields are disabled because its values come from its leader. Source and mute are
// the exceptions: SendChanges sends them for each output, so being a follower does not disable
// them here.
void CSystemControlDlg::UpdateControlStates() {
  using plugin::SystemControlDevice;
  // Configuration 0 counts as having no linked pairs even when the link is on; SendChanges makes
  // the same test before it moves In B along with In A.
  const bool linkedPairs = m_device.ScConfiguration() != 0 && m_device.ScLinked();
  Enable(m_hWnd, IDC_SC_IN_A, !m_device.ScInputDelayLocked(SystemControlDevice::kInA));
  Enable(m_hWnd, IDC_SC_IN_B, !m_device.ScInputDelayLocked(SystemControlDevice::kInB) && !linkedPairs);
  Enable(m_hWnd, IDC_SC_IN_SUM, !m_device.ScInputDelayLocked(SystemControlDevice::kInSum));
  if (m_form.inputC) Enable(m_hWnd, IDC_SC_IN_C, !m_device.ScInputDelayLocked(SystemControlDevice::kInC));
  Enable(m_hWnd, IDC_SC_LINK, m_device.ScConfiguration() != 0);
  for (int r = 0; r < m_rows; ++r) {
    const plugin::SystemOutputLocks locks = m_device.ScOutputLocks(r);
    const bool editable = !Follower(r);
    Enable(m_hWnd, IDC_SC_LOW_FREQ_FIRST + r, editable && !locks.lowFreq);
    Enable(m_hWnd, IDC_SC_LOW_SPIN_FIRST + r, editable && !locks.lowFreq);
    Enable(m_hWnd, IDC_SC_HIGH_FREQ_FIRST + r, editable && !locks.highFreq);
    Enable(m_hWnd, IDC_SC_HIGH_SPIN_FIRST + r, editable && !locks.highFreq);
    Enable(m_hWnd, IDC_SC_LOW_SHAPE_FIRST + r, editable && !locks.lowShape);
    Enable(m_hWnd, IDC_SC_HIGH_SHAPE_FIRST + r, editable && !locks.highShape);
    Enable(m_hWnd, IDC_SC_LIMIT_FIRST + r, editable && !locks.limiter);
    Enable(m_hWnd, IDC_SC_POLARITY_FIRST + r, editable && !locks.polarity);
    Enable(m_hWnd, IDC_SC_DELAY_FIRST + r, editable && !locks.delay);
    Enable(m_hWnd, IDC_SC_GAIN_FIRST + r, editable && !locks.gain);
    if (m_form.limiterMode) Enable(m_hWnd, IDC_SC_LIMITER_MODE_FIRST + r, editable && !locks.limiterMode);
    if (m_form.phase) Enable(m_hWnd, IDC_SC_PHASE_FIRST + r, editable && !locks.phase);
    Enable(m_hWnd, IDC_SC_SOURCE_FIRST + r, !locks.source);
    Enable(m_hWnd, IDC_SC_MUTE_FIRST + r, true);
  }
}

// Does nothing without a window. The fields are rewritten only when the model differs from
// m_values, so a refresh that brings nothing new does not disturb them. The control states are
// updated even while typed text waits, since they come from the device's locks and not from the
// fields.
void CSystemControlDlg::RefreshFromModel() {
  if (!m_hWnd) return;
  if (m_pending && m_shown.ChangedSince(m_hWnd).empty()) {  // typed back to what was shown
    m_pending = false;
    Enable(m_hWnd, IDC_SC_APPLY, false);
  }
  if (!m_pending && !m_choices.Dropped()) {  // a list the user holds stays as the user moved it
    const Values now = FromModel();
    if (!(now == m_values)) {
      m_values = now;
      SetWindowText(m_values.caption);
      WriteFields();
      Enable(m_hWnd, IDC_SC_APPLY, false);
    }
    m_shown.Take(m_hWnd);
  }
  UpdateControlStates();
}

void CSystemControlDlg::Apply() {
  // Only the fields the user changed keep their values; the others show the model again (they may
  // have been shown before the unit was read) and so send nothing.
  m_shown.KeepOnlyUserChanges(m_hWnd, [this] {
    m_values = FromModel();
    WriteFields();
  });
  // On a refusal the method ends before SendChanges, so the device keeps its settings and the
  // typed text stays in the fields.
  if (!SafeUpdateData(TRUE)) return;
  SendChanges();
}

// Expects m_values freshly read from the fields. Comparisons are made in the device's own units,
// not on the displayed numbers, so the rounding of a shown value is less likely to pass for an
// edit. A linked partner either moves with its leader or both stay where they are.
void CSystemControlDlg::SendChanges() {
  using plugin::SystemControlDevice;
  Values& v = m_values;
  m_pending = false;
  // The link goes first, because the steps below ask the device whether outputs are linked and who
  // their partners are.
  if ((v.link != 0) != m_device.ScLinked()) m_device.ScSetLinked(v.link != 0);

  // In A; with linked pairs In B follows it by the same difference, both or neither.
  const int rate = m_form.sampleRate;
  const uint32_t inA = SamplesOfMs(v.inDelay[0], rate);
  const uint32_t deviceA = m_device.ScInputDelay(SystemControlDevice::kInA);
  if (inA != deviceA) {
    if (m_device.ScConfiguration() != 0 && m_device.ScLinked()) {
      // At 48 kHz, In A going from 480 to 960 samples takes In B from 240 to 720. If In B would
      // leave its range, In A is not sent either.
      if (const auto inB = MovedAlong(SamplesOfMs(v.inDelay[1], rate), deviceA, inA, m_maxDelay)) {
        m_device.ScSetInputDelay(SystemControlDevice::kInA, inA);
        // Only the field value is changed here; the loop below sees that it differs from the
        // device and sends In B.
        v.inDelay[1] = MsOfSamples(*inB, rate);
      }
    } else {
      m_device.ScSetInputDelay(SystemControlDevice::kInA, inA);
    }
  }
  for (int input : {SystemControlDevice::kInB, SystemControlDevice::kInSum, SystemControlDevice::kInC}) {
    if (input >= m_inputs) continue;
    const uint32_t samples = SamplesOfMs(v.inDelay[input], rate);
    if (samples != m_device.ScInputDelay(input)) m_device.ScSetInputDelay(input, samples);
  }

  // Notices are held while the rows are sent, and the host is then notified once for the whole
  // apply.
  m_device.ScHoldNotices(true);
  for (int r = 0; r < m_rows; ++r) {
    const plugin::SystemOutput out = m_device.ScOutput(r);
    const int partner = m_device.ScPartner(r);
    // A combo box with no selection reads as -1, which leaves the device's setting alone; the
    // other choices below are tested in the same way.
    if (v.source[r] >= 0 && v.source[r] != out.source) m_device.ScSetSource(r, v.source[r]);
    if ((v.mute[r] != 0) != out.mute) m_device.ScSetMute(r, v.mute[r] != 0);
    // A follower's remaining fields still hold the values from before its leader moved. Sending
    // them would undo the change the leader's row has just made to it.
    if (Follower(r)) continue;
    const uint32_t delay = SamplesOfMs(v.delay[r], rate);
    if (delay != out.delay) {
      if (partner >= 0) {
        // The partner is read from the device at this moment and shifted by the leader's
        // difference: a leader going from 100 to 200 takes a partner from 50 to 150.
        if (const auto moved = MovedAlong(m_device.ScOutput(partner).delay, out.delay, delay, m_maxLinkedDelay)) {
          m_device.ScSetDelay(r, delay);
          m_device.ScSetDelay(partner, *moved);
        }
      } else {
        m_device.ScSetDelay(r, delay);
      }
    }
    const int limiter = LimiterOfDbu(v.limit[r], m_form.limiterFloorDbu);
    if (limiter != out.limiter) {
      if (partner >= 0) {
        // The offset in limiter steps is kept: a leader going from 50 to 40 would take a partner
        // at 5 to -5, so neither is sent.
        const int moved = m_device.ScOutput(partner).limiter + (limiter - out.limiter);
        if (moved >= 0 && moved <= m_form.linkedLimiterMax) {
          m_device.ScSetLimiter(r, limiter);
          m_device.ScSetLimiter(partner, moved);
        }
      } else {
        m_device.ScSetLimiter(r, limiter);
      }
    }
    if (m_form.limiterMode && v.limiterMode[r] >= 0 && v.limiterMode[r] != out.limiterMode) {
      m_device.ScSetLimiterMode(r, v.limiterMode[r]);
      // Unlike the delay and the limiter, a mode has no offset to keep: the partner gets the same
      // value. Polarity works the same way.
      if (partner >= 0) m_device.ScSetLimiterMode(partner, v.limiterMode[r]);
    }
    if (v.polarity[r] >= 0 && v.polarity[r] != out.polarity) {
      m_device.ScSetPolarity(r, v.polarity[r]);
      if (partner >= 0) m_device.ScSetPolarity(partner, v.polarity[r]);
    }
    // Text that gives no index leaves the edge unchanged, and the final rewrite of the fields
    // replaces it with the device's frequency.
    const std::optional<int> low = EdgeIndexOf(m_device, v.lowFreq[r], false);
    if (low && *low != out.lowFreq) m_device.ScSetEdgeFreq(r, false, *low);
    if (v.lowShape[r] >= 0 && v.lowShape[r] != out.lowShape) m_device.ScSetEdgeShape(r, false, v.lowShape[r]);
    const std::optional<int> high = EdgeIndexOf(m_device, v.highFreq[r], true);
    if (high && *high != out.highFreq) m_device.ScSetEdgeFreq(r, true, *high);
    if (v.highShape[r] >= 0 && v.highShape[r] != out.highShape) m_device.ScSetEdgeShape(r, true, v.highShape[r]);
    // Whole steps only: a typed 47 divides to 9, and the field then shows 45.
    if (const int phase = v.phase[r] / 5; m_form.phase && phase != out.phase) {
      // A partner keeps its offset, both or neither.
      const int moved = partner >= 0 ? m_device.ScOutput(partner).phase + (phase - out.phase) : 0;
      if (moved >= 0 && moved <= 24) {
        m_device.ScSetPhase(r, phase);
        if (partner >= 0) m_device.ScSetPhase(partner, moved);
      }
    }
    // Compared by index but sent as a value, so a typed gain that falls on the current index sends
    // nothing.
    if (m_device.ScIndexOfGain(v.gain[r]) != out.gain) m_device.ScSetGain(r, v.gain[r]);
  }
  m_device.ScHoldNotices(false);
  m_device.ScNotifyHost();
  Enable(m_hWnd, IDC_SC_APPLY, false);
  // The fields show the model again, also where a refused change left the typed text.
  m_values = FromModel();
  SetWindowText(m_values.caption);
  WriteFields();
  UpdateControlStates();
  m_shown.Take(m_hWnd);
}

void CSystemControlDlg::OnEditChange(UINT) {
  if (m_writing) return;
  m_pending = true;
  Enable(m_hWnd, IDC_SC_APPLY, true);
}

// Apply reads all the fields, so a click or a selection also sends typed text that was still
// waiting.
void CSystemControlDlg::OnChoice(UINT) {
  m_pending = false;
  Apply();
}

// Changes the link directly, without going through Apply, so typed values stay waiting. The state
// is read back from the device, and the box shows what the device holds rather than what was
// clicked.
void CSystemControlDlg::OnStereoLink() {
  m_device.ScSetLinked(!m_device.ScLinked());
  m_device.ScNotifyHost();
  m_values.link = m_device.ScLinked() ? 1 : 0;
  ::CheckDlgButton(m_hWnd, IDC_SC_LINK, m_values.link ? BST_CHECKED : BST_UNCHECKED);
  UpdateControlStates();
}

void CSystemControlDlg::OnConfig() { m_device.ScConfigure(); }

void CSystemControlDlg::OnEdgeSpin(UINT id, NMHDR* header, LRESULT* result) {
  *result = 0;
  // Typed values go out first, so that the step starts from them and m_pending does not hold back
  // the refresh at the end.
  if (m_pending) Apply();
  const bool high = id >= IDC_SC_HIGH_SPIN_FIRST;
  const int output = static_cast<int>(id) - (high ? IDC_SC_HIGH_SPIN_FIRST : IDC_SC_LOW_SPIN_FIRST);
  // Ids between the low and the high spins also fall in the mapped range; they give a row number
  // that is too large and end here.
  if (output < 0 || output >= m_rows) return;
  // A negative iDelta is taken as a step up.
  const bool up = reinterpret_cast<NMUPDOWN*>(header)->iDelta < 0;
  m_device.ScHoldNotices(true);
  m_device.ScStepEdgeFreq(output, high, up);
  m_device.ScHoldNotices(false);
  m_device.ScNotifyHost();
  RefreshFromModel();
}

void CSystemControlDlg::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CScrollingDlg::OnActivate(state, other, minimized);
  plugin::FollowActivation(m_device.ScHost(), state);
}

// A result of -1 leaves the message to the caller. IsDialogMessage gives the keys their dialog
// meaning in a modeless window: Enter reaches OnOK and applies, Escape reaches OnCancel and closes
// the window.
HRESULT CSystemControlDlg::PreTranslate(MSG* message) {
  if (!m_hWnd || !message) return -1;
  if (message->hwnd != m_hWnd && !::IsChild(m_hWnd, message->hwnd)) return -1;
  return ::IsDialogMessageA(m_hWnd, message) ? S_OK : -1;
}

// The dialog deletes itself, so it has to be made with new and not touched once its window is
// gone. The device is told first, while the object still exists.
void CSystemControlDlg::PostNcDestroy() {
  m_device.ScClosed();
  delete this;
}
