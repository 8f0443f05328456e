// The device's side of its dialogs: configuration, the delay and limiter
// options, and About.
#include <afx/CString.h>
#include <afx/ModuleState.h>

#include "CMyeq.h"
#include "dfr_coefficients.h"
#include "dfr_dialogs.h"

using namespace dfr;

// Runs the About, configuration and options dialogs. Configure lends the port and ID members to
// the dialog and restores them before it returns. RunOptionsDialog copies model values into its
// dialog and, after OK, writes back and sends only the groups that differ. Each method switches to
// this module's state first, because the dialog templates are found through it.
HRESULT CMyeq::About() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CString product;
  product.LoadString(3);
  const plugin::AboutContents contents{IDD_DFR_ABOUT, IDC_DFR_LOGO, "LOGO", "SHURE DFR 11 EQ",
                                       plugin::ModuleVersionText(), product, IDC_DFR_VERSION, IDC_DFR_PRODUCT};
  CDfrAboutDlg dialog(contents, m_detected, m_versions, CWnd::FromHandle(m_mainWindow));
  dialog.DoModal();
  return S_OK;
}

HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // ParsePort and the dialog's answer both write these members, while the open port still belongs
  // to the old values; they are kept here to be put back on every path.
  const int port = m_portNumber, unit = m_unitId;
  HRESULT result = -1;
  if (ParsePort(config)) {
    CConfigDlg dialog(m_host2, [this](const std::string& text) { ShowMessage(text, 48); }, CWnd::FromHandle(parent));
    dialog.m_port = m_portNumber;
    // Clamped before narrowing: an ID of 20 starts the dialog at 15, and 257 does too instead of
    // wrapping to 1.
    dialog.m_unitId = static_cast<BYTE>(std::clamp(m_unitId, 0, 15));
    dialog.m_nameNumber = static_cast<int>(sameTypeCount);
    dialog.m_device = device;
    // A name is preset only when exactly one entry is handed in.
    if (count && entries && *entries && *count == 1)
      dialog.m_name = std::string((*entries)[0].name, strnlen((*entries)[0].name, sizeof(*entries)[0].name)).c_str();
    if (dialog.DoModal() == IDOK) {
      m_portNumber = dialog.m_port;
      m_unitId = dialog.m_unitId;
      result = HandOverConfiguration(config, length, count, entries,
                                     {MakeMinorDevice(kMinorDeviceWhole, kMinorDeviceActive, dialog.m_name)});
    }
  }
  // The host opens the device again with the new text.
  m_portNumber = port;
  m_unitId = unit;
  return result;
}

void CMyeq::RunOptionsDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  BusyScope busy(m_host, 1);
  CMoreOptionsDlg dialog(m_model7, [this](const std::string& text) { ShowMessage(text, 48); },
                         CWnd::FromHandle(m_mainWindow));
  // Kept as a float so that the test after OK compares like with like: a delay left alone is equal
  // to this value.
  const float delayMs = static_cast<float>(DelaySamplesToMs(m_model.delaySamples));
  dialog.m_delayMs = delayMs;
  dialog.m_delayBypass = m_model.delayBypass;
  dialog.m_threshold = static_cast<float>(m_model.threshold);
  dialog.m_attack = static_cast<float>(m_model.attack);
  dialog.m_decay = static_cast<float>(m_model.decay);
  dialog.m_limiterBypass = m_model.limiterBypass;
  if (dialog.DoModal() != IDOK) return;
  // Delay and both bypasses travel in the one output message, so a change to any of them writes
  // all three.
  if (dialog.m_delayMs != delayMs || dialog.m_delayBypass != m_model.delayBypass ||
      dialog.m_limiterBypass != m_model.limiterBypass) {
    m_model.delaySamples = DelayMsToSamples(dialog.m_delayMs);
    m_model.delayBypass = dialog.m_delayBypass ? 1 : 0;
    m_model.limiterBypass = dialog.m_limiterBypass ? 1 : 0;
    SendOutput();
  }
  // The model's double is narrowed for the comparison; 0.1 and 0.1f differ, and would count as an
  // edit at every OK.
  if (dialog.m_threshold != static_cast<float>(m_model.threshold)) {
    m_model.threshold = dialog.m_threshold;
    SendThreshold();
  }
  // Attack and decay share a message too, so they are compared and sent as a pair.
  if (dialog.m_attack != static_cast<float>(m_model.attack) || dialog.m_decay != static_cast<float>(m_model.decay)) {
    m_model.attack = dialog.m_attack;
    m_model.decay = dialog.m_decay;
    SendTimes();
  }
  UpdateModified();
}
