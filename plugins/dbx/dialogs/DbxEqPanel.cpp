#include "DbxEqPanel.h"
#include <typed_number.h>

#include <CEqPanelDlg.h>
#include <afx/MessageMap.h>
#include <afx/ModuleState.h>
#include <control_state.h>
#include <win32/controls.h>

#include <cstdio>
#include <cstdlib>

#include "CMyeq.h"
#include "dbx_dialog_ids.h"

namespace dbx {

float ReadPanelBandwidth(const std::string& text) {
  char rounded[64];
  std::snprintf(rounded, sizeof rounded, "%.2f", plugin::TypedNumber(text.c_str()));
  float value = 0;
  return std::sscanf(rounded, "%f", &value) == 1 ? value : 0.0f;
}

float ReadPanelGain(const std::string& text, float current) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos || !plugin::ReadTypedNumber(text)) return current;
  return plugin::ReadPanelNumber(text.c_str() + first);
}

BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_DBX_EQ_FREQ_SPIN, IDC_DBX_EQ_GAIN_SPIN, OnSpin)
  ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_DBX_EQ_CHANNEL_GAIN_SPIN, IDC_DBX_EQ_CHANNEL_GAIN_SPIN, OnSpin)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_DBX_LOGO, CMyeq::kLogoName), m_device(device) {
  OnNumberField(IDC_DBX_EQ_FREQ, 1, [this] {
    m_device.EditModel().SetFreq(m_device.SelectedHandle(), Text(IDC_DBX_EQ_FREQ));
    m_device.NotifyChanged();
  }, {"off", "out"});
  OnField(IDC_DBX_EQ_CHANNEL_GAIN, 0, [this] {
    m_device.SetChannelGainText(Text(IDC_DBX_EQ_CHANNEL_GAIN));
    m_device.NotifyChanged();
    m_device.ModelMoved();
  });
  OnNumberField(IDC_DBX_EQ_BANDWIDTH, 1, [this] {
    const int h = m_device.SelectedHandle();
    if (h < 0) return;
    m_device.SetBandwidth(h, ReadPanelBandwidth(Text(IDC_DBX_EQ_BANDWIDTH)));
    m_device.NotifyChanged();
    if (h == kLowerEdge || h == kUpperEdge) m_device.ModelMoved();
  });
  OnField(IDC_DBX_EQ_GAIN, 0, [this] {
    const int h = m_device.SelectedHandle();
    if (h < 0) return;
    float current = 0;
    m_device.GetGain(&current, h);
    m_device.SetGain(h, ReadPanelGain(Text(IDC_DBX_EQ_GAIN), current));
    m_device.NotifyChanged();
  });
  OnChoice(IDC_DBX_EQ_TYPE, [this](int index) {
    const int channel = m_device.Model().CurrentChannel();
    if (channel < 0 || channel > m_device.Model().LastChannel()) return;
    m_device.EditModel().SetFilterType(m_device.SelectedHandle(), index);
    m_device.NotifyChanged();
    m_device.ModelMoved();
  });
  OnChoice(IDC_DBX_EQ_SECTION, [this](int index) {
    const std::vector<int> codes = m_device.Model().SectionCodes();
    if (index >= static_cast<int>(codes.size())) return;
    m_device.EditModel().ChooseSection(codes[static_cast<size_t>(index)]);
    m_device.NotifyChanged();
  });
  OnDeviceList(IDC_DBX_EQ_DEVICE);
  OnClick(IDC_DBX_EQ_BYPASS, [this] {
    m_device.EditModel().ToggleSectionBypass();
    m_device.UpdatePanel();
    m_device.ModelMoved();
  });
  OnClickRange(IDC_DBX_EQ_MUTE_FIRST, 8, [this](int output) {
    int muted = 0;
    if (!m_device.Model().GetMuted(output, &muted)) return;
    m_device.EditModel().SetMuted(output, !muted);
    m_device.NotifyTitleChanged();
    m_device.ModelMoved();
  });
  OnClick(IDC_DBX_EQ_FLAT, [this] {
    m_device.FlattenFilter(m_device.SelectedHandle());
    m_device.NotifyChanged();
  });
  EnableWhen(IDC_DBX_EQ_FLAT, [this] { return m_device.IsActive() == S_OK && m_device.SelectedHandle() >= 0; });
  OnClick(IDC_DBX_EQ_ALL_FLAT, [this] {
    m_device.FlattenAll();
    m_device.SelectFilter(-1);
    if (IEqHost* host = m_device.DialogHost()) host->SetSelectedFilter(static_cast<DWORD>(-1));
    m_device.NotifyChanged();
  });
  OnClick(IDC_DBX_EQ_SHOW_INVERTED, [this] {
    if (IEqHost* host = m_device.DialogHost()) {
      short mode = 0;
      host->GetEqCurveMode(&mode);
      host->SetEqCurveMode(mode == 0 ? 1 : 0);
    }
    RefillPanel();
  });
  OnClick(IDC_DBX_EQ_RECALL, [this] { m_device.RunRecallSequence(); });
  OnClick(IDC_DBX_EQ_STORE, [this] { m_device.RunStoreDialog(); });
  OnClick(IDC_DBX_EQ_CONFIG, [this] {
    m_device.SetConfigureFromPanel(true);
    m_device.AskHostToConfigure();
  });
  OnClick(IDC_DBX_EQ_SYS_CONTROL, [this] { OpenSystemControlWindow(); });
}

void CEqPanelDlg::OnSpin(UINT id, NMHDR* header, LRESULT* result) {
  *result = 0;
  const bool up = reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0;
  const int h = m_device.SelectedHandle();
  const bool edge = h == kLowerEdge || h == kUpperEdge;
  bool refreshControl = false;
  switch (id) {
    case IDC_DBX_EQ_FREQ_SPIN:
      if (h < 0) return;
      // The 240's edges step on to their off position.
      if (m_device.Model().Traits().is480) m_device.StepFreq(h, up);
      else m_device.EditModel().StepFreq(h, up, true);
      break;
    case IDC_DBX_EQ_BANDWIDTH_SPIN:
      if (h < 0) return;
      m_device.StepBandwidth(h, up);
      refreshControl = edge;
      break;
    case IDC_DBX_EQ_GAIN_SPIN:
      if (h < 0) return;
      m_device.StepGain(h, up);
      break;
    case IDC_DBX_EQ_CHANNEL_GAIN_SPIN:
      m_device.StepChannelGain(up);
      refreshControl = true;
      break;
    default: return;
  }
  // The stepped value shows even in the field being typed.
  RefreshOverEdit([&] { m_device.NotifyChanged(); });
  if (refreshControl) m_device.ModelMoved();
}

}  // namespace dbx
