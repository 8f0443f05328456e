/*
 * Runs the configuration, options and About dialogs. The caller sets the public members before
 * opening a dialog, OnInitDialog shows them, and OnOK reads them back through DoDataExchange.
 * Input is checked after that transfer, so the members may already hold refused values while the
 * dialog stays open. Only after an IDOK result have they passed the checks.
 */
#include "dfr_dialogs.h"

#include <afx/DDX.h>
#include <win32/controls.h>

#include <cstdio>

#include "dfr_dialog_ids.h"

namespace dfr {

namespace {
// The round limit ends the search for a free name even if the host reports each one as taken.
constexpr int kMaxName = 19;
constexpr int kNameRounds = 1000;
}  // namespace

CConfigDlg::CConfigDlg(IEqHost2* host2, std::function<void(const std::string&)> refuse, CWnd* parent)
    : CDialog(IDD_DFR_CONFIG, parent), m_host2(host2), m_refuse(std::move(refuse)) {}

// Serves both directions: UpdateData(FALSE) fills the controls and UpdateData(TRUE) reads them. A
// failed DDV check makes UpdateData(TRUE) return false, which stops OnOK.
void CConfigDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_DFR_DEVICE_NAME, m_name);
  DDV_MaxChars(dx, m_name, kMaxName);
  DDX_Text(dx, IDC_DFR_UNIT_ID, m_unitId);
  DDV_MinMaxByte(dx, m_unitId, 0, 15);
}

// Without a host no name counts as taken.
bool CConfigDlg::NameInUse(const CString& name) const {
  return m_host2 && m_host2->IsDeviceNameInUse(name, m_device) != 0;
}

BOOL CConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Relies on the four radio button IDs being consecutive. A port outside 1 to 4 selects no button
  // here.
  if (m_port >= 1 && m_port <= 4) CheckRadioButton(IDC_DFR_COM1, IDC_DFR_COM4, IDC_DFR_COM1 + m_port - 1);
  if (m_name.IsEmpty()) {
    // With m_nameNumber 1 and "dfr1" in use, "dfr2" is tried next. If no round finds a free name
    // the last one tried stays, and OnOK checks it again.
    for (int n = m_nameNumber, round = 0; round < kNameRounds; ++n, ++round) {
      char name[32];
      std::snprintf(name, sizeof name, "dfr%d", n);
      m_name = name;
      if (!NameInUse(m_name)) break;
    }
  }
  // The base class filled the controls before the name was chosen, so they are filled once more.
  UpdateData(FALSE);
  return TRUE;
}

void CConfigDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_name.IsEmpty()) {
    if (m_refuse) m_refuse("Please enter a device name.");
    return;
  }
  if (NameInUse(m_name)) {
    if (m_refuse) m_refuse("That device name is being used by another device.");
    return;
  }
  // Port 4 is the fallback, so the loop needs to look at the first three buttons only.
  m_port = 4;
  for (int port = 1; port <= 3; ++port)
    if (IsDlgButtonChecked(IDC_DFR_COM1 + port - 1) == BST_CHECKED) m_port = port;
  EndDialog(IDOK);
}

CMoreOptionsDlg::CMoreOptionsDlg(bool model7, std::function<void(const std::string&)> refuse, CWnd* parent)
    : CDialog(IDD_DFR_OPTIONS, parent), m_model7(model7), m_refuse(std::move(refuse)) {}

void CMoreOptionsDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_DFR_DELAY, m_delayMs);
  DDX_Check(dx, IDC_DFR_DELAY_BYPASS, m_delayBypass);
  DDX_Text(dx, IDC_DFR_THRESHOLD, m_threshold);
  DDX_Text(dx, IDC_DFR_ATTACK, m_attack);
  DDX_Text(dx, IDC_DFR_DECAY, m_decay);
  DDX_Check(dx, IDC_DFR_LIMITER_BYPASS, m_limiterBypass);
}

BOOL CMoreOptionsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The limiter controls can be used only on a model-7 unit.
  for (int id : {IDC_DFR_THRESHOLD, IDC_DFR_ATTACK, IDC_DFR_DECAY, IDC_DFR_LIMITER_BYPASS})
    ::EnableWindow(::GetDlgItem(m_hWnd, id), m_model7 ? TRUE : FALSE);
  return TRUE;
}

void CMoreOptionsDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  auto refuse = [this](const char* text) {
    if (m_refuse) m_refuse(text);
  };
  const int most = m_model7 ? 1300 : 100;
  // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
  // limiter checks below do the same.
  if (!(m_delayMs >= 0 && m_delayMs <= most)) {
    char text[64];
    std::snprintf(text, sizeof text, "The delay must be in the range 0 through %d ms.", most);
    return refuse(text);
  }
  // The limiter values are not checked on other models, where their fields are disabled.
  if (m_model7) {
    if (!(m_threshold >= -40 && m_threshold <= 20))
      return refuse("The limiter threshold must be in the range -40 through 20 dBu.");
    if (!(m_attack >= 1 && m_attack <= 200)) return refuse("The limiter attack must be in the range 1 through 200 ms.");
    if (!(m_decay >= 50 && m_decay <= 1000))
      return refuse("The limiter decay must be in the range 50 through 1000 ms.");
  }
  EndDialog(IDOK);
}

// versions must point to at least three strings, which are copied.
CDfrAboutDlg::CDfrAboutDlg(const plugin::AboutContents& contents, bool detected, const std::string versions[3],
                           CWnd* parent)
    : CAboutDlg(contents, parent), m_detected(detected) {
  for (int i = 0; i < 3; ++i) m_versions[i] = versions[i];
}

BOOL CDfrAboutDlg::OnInitDialog() {
  CAboutDlg::OnInitDialog();
  // Each format takes exactly one string. Until a unit is detected the line is blanked instead.
  auto line = [this](int id, const char* format, const std::string& version) {
    char text[96] = "";
    if (m_detected) std::snprintf(text, sizeof text, format, version.c_str());
    ::SetDlgItemTextA(m_hWnd, id, text);
  };
  if (m_detected) line(IDC_DFR_DSP_VERSION, "DSP Code Version %s", m_versions[0]);
  else ::SetDlgItemTextA(m_hWnd, IDC_DFR_DSP_VERSION, "< No DFR11EQ Found >");
  line(IDC_DFR_MICRO_VERSION, "Microcontroller Code Version %s", m_versions[1]);
  line(IDC_DFR_BOOT_VERSION, "DSP Boot Code Version %s", m_versions[2]);
  ::SetDlgItemTextA(m_hWnd, IDC_DFR_ABOUT_SPARE, "");
  return TRUE;
}

}  // namespace dfr
