/*
 * Shows two neighbouring inputs side by side and edits them through the device model. m_values
 * holds what the controls show: LoadFromModel fills it, the data exchange moves it to and from the
 * controls, and ApplyToModel writes back what differs. Phase 1 of ApplyToModel must run before
 * phase 2, which writes just what phase 1 marked. UpdateControlStates shows or hides by the
 * availability that LoadFromModel stored last.
 */
#include "DbxInputPage.h"

#include <afx/DDX.h>

#include "CMyeq.h"
#include "DbxSystemControlDlg.h"
#include "dbx_build.h"
#include "dbx_dialog_ids.h"

namespace dbx {

namespace {

using V = DeviceModel::InputValue;
// The range ends at the right input's spin of mixer level 4, 1605 + 1.
constexpr int kFirstId = 1501, kLastId = 1606;
// The left input's controls; the right input's are one above.
constexpr int kSwitchIds[CDbxInputPage::kSwitches] = {1511, 1513, 1515, 1517, 1519, 1567};
// Runs parallel to kSwitchIds: entry i of both, and on[i] of the values, mean the same switch.
constexpr Slot kSwitchSlots[CDbxInputPage::kSwitches] = {Slot::kNotch,      Slot::kShow,      Slot::kHouse,
                                                         Slot::kGraphic,    Slot::kParametric, Slot::kDelay};
// Texts in InputValue order: level, mixer levels 1 to 4, high-pass, Boom, Zizz, delay.
constexpr int kEditIds[CDbxInputPage::kTexts] = {1553, 1575, 1583, 1593, 1603, 1543, 1523, 1533, 1563};
// Runs parallel to kEditIds, as do the labels: a spin is its edit's id + 2 and a label its edit's
// id - 2.
constexpr int kSpinIds[CDbxInputPage::kTexts] = {1555, 1577, 1585, 1595, 1605, 1545, 1525, 1535, 1565};
constexpr int kLabelIds[CDbxInputPage::kTexts] = {1551, 1573, 1581, 1591, 1601, 1541, 1521, 1531, 1561};
constexpr int kGroupId = 1501, kMixerGroupId = 1571;
// Values (switches first, then texts) in the order they are written.
constexpr int S = CDbxInputPage::kSwitches;
// Holds each of the 15 indices once; a value left out here would be compared but never written.
// The delay's text (S + 8 = 14) goes out before its switch (5).
constexpr int kWriteOrder[] = {0, 1, 2, 3, 4, S + 6, S + 7, S + 5, S + 0, S + 8, 5, S + 1, S + 2, S + 3, S + 4};

}  // namespace

CDbxInputPage::CDbxInputPage(CSystemControlDlg& owner, int firstInput)
    : CDbxPage(owner, kBuild.traits.is480 ? IDD_DBX_INPUT_PAGE : IDD_DBX_INPUT_PAGE_240), m_first(firstInput) {}

// Starts from what the page holds, so a text the model lacks keeps its shown value and does not
// count as a difference.
CDbxInputPage::Values CDbxInputPage::Read(int k, bool available[kSwitches + kTexts]) const {
  Values v = m_values[k];
  const DeviceModel& model = m_owner.Device().Model();
  const int n = m_first + k;
  for (int i = 0; i < kSwitches; ++i) available[i] = model.GetSectionOn(n, kSwitchSlots[i], &v.on[i]);
  for (int i = 0; i < kTexts; ++i) {
    std::string text;
    available[kSwitches + i] = model.GetInputText(n, static_cast<V>(i), &text);
    if (available[kSwitches + i]) v.text[i] = text.c_str();
  }
  return v;
}

CString CDbxInputPage::Caption(int k) const {
  return m_owner.Device().ChannelCaption(m_first + k, m_first + k + 1).c_str();
}

void CDbxInputPage::LoadFromModel() {
  for (int k = 0; k < 2; ++k) {
    m_caption[k] = Caption(k);
    m_values[k] = Read(k, m_available[k]);
  }
}

// The comparison has to come before LoadFromModel, which replaces m_values and the captions. The
// load runs even without a difference, because the availability may have changed; the controls are
// rewritten just for a difference.
void CDbxInputPage::UpdateFromModel() {
  bool differs = false;
  for (int k = 0; k < 2; ++k) {
    bool available[kSwitches + kTexts];
    const Values v = Read(k, available);
    for (int i = 0; i < kSwitches; ++i) differs = differs || v.on[i] != m_values[k].on[i];
    for (int i = 0; i < kTexts; ++i) differs = differs || v.text[i] != m_values[k].text[i];
    differs = differs || Caption(k) != m_caption[k];
  }
  LoadFromModel();
  if (differs) SafeUpdateData(FALSE);
}

// All values are compared before the first write, since a write can move other values and those
// would then look like the user's edits.
void CDbxInputPage::ApplyToModel(int phase) {
  if (phase == 1) {
    for (int k = 0; k < 2; ++k) {
      bool available[kSwitches + kTexts];
      const Values model = Read(k, available);
      for (int i = 0; i < kSwitches; ++i) m_changed[k][i] = available[i] && model.on[i] != m_values[k].on[i];
      for (int i = 0; i < kTexts; ++i)
        m_changed[k][kSwitches + i] = available[kSwitches + i] && model.text[i] != m_values[k].text[i];
    }
  } else if (phase == 2) {
    DeviceModel& model = m_owner.Device().EditModel();
    for (int k = 0; k < 2; ++k)
      for (int i : kWriteOrder) {
        // Indices below kSwitches are switches, the rest texts: 12 is text 12 - 6 = 6, the Boom
        // value.
        if (!m_changed[k][i]) continue;
        if (i < kSwitches)
          model.SetSectionOn(m_first + k, kSwitchSlots[i], m_values[k].on[i]);
        else
          model.SetInputText(m_first + k, static_cast<V>(i - kSwitches),
                             static_cast<const char*>(m_values[k].text[i - kSwitches]));
        m_changed[k][i] = false;
      }
  }
}

void CDbxInputPage::UpdateControlStates() {
  for (int k = 0; k < 2; ++k) {
    auto show = [&](int id, bool on) {
      if (HWND control = ::GetDlgItem(m_hWnd, id + k)) ::ShowWindow(control, on ? SW_SHOW : SW_HIDE);
    };
    for (int i = 0; i < kSwitches; ++i) show(kSwitchIds[i], m_available[k][i]);
    // The frame around the mixer levels stays as long as one of the four levels is available.
    bool anyMixer = false;
    for (int i = 0; i < kTexts; ++i) {
      const bool on = m_available[k][kSwitches + i];
      show(kLabelIds[i], on);
      show(kEditIds[i], on);
      show(kSpinIds[i], on);
      if (i >= static_cast<int>(V::kMixer1) && i <= static_cast<int>(V::kMixer4)) anyMixer = anyMixer || on;
    }
    show(kMixerGroupId, anyMixer);
    // Hides the group of an input beyond the processor's count: with one input, the right one
    // fails 0 + 1 < 1.
    show(kGroupId, m_first + k < m_owner.Device().Model().Traits().inputs);
  }
}

void CDbxInputPage::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (int k = 0; k < 2; ++k) {
    // Captions go to the controls and are not read back.
    if (!dx->m_bSaveAndValidate) ::SetDlgItemTextA(m_hWnd, kGroupId + k, m_caption[k]);
    // The 240's template has no controls for the stages it lacks.
    for (int i = 0; i < kSwitches; ++i)
      if (::GetDlgItem(m_hWnd, kSwitchIds[i] + k)) DDX_Check(dx, kSwitchIds[i] + k, m_values[k].on[i]);
    for (int i = 0; i < kTexts; ++i)
      if (::GetDlgItem(m_hWnd, kEditIds[i] + k)) DDX_Text(dx, kEditIds[i] + k, m_values[k].text[i]);
  }
}

bool CDbxInputPage::Owns(int id) const { return id >= kFirstId && id <= kLastId; }

// At most one pair matches, as the left spins have odd ids and the right ones even: 1606 is
// kSpinIds[4] + 1, mixer level 4 of the right input.
void CDbxInputPage::Step(int spinId, bool up) {
  for (int i = 0; i < kTexts; ++i)
    for (int k = 0; k < 2; ++k)
      if (spinId == kSpinIds[i] + k) m_owner.Device().EditModel().StepInput(m_first + k, static_cast<V>(i), up);
}

}  // namespace dbx
