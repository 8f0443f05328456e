#include "DbxConfigDlg.h"

#include <afx/DDX.h>
#include <afx/FieldChecks.h>
#include <afx/MessageMap.h>
#include <plugins/eq_host.h>

#include <cctype>
#include <cstdlib>
#include <strings.h>

#include "CMyeq.h"
#include "dbx_dialog_ids.h"

namespace dbx {

namespace {
const char* const kInputDefaults[] = {"Input 1", "Input 2", "Input 3", "Input 4"};
const char* const kOutputDefaults[] = {"Output 1", "Output 2", "Output 3", "Output 4",
                                       "Output 5", "Output 6", "Output 7", "Output 8"};

// The number at the start of a text (after blanks), 0 when there is none.
long LeadingNumber(const char* text) {
  if (!text) return 0;
  return std::strtol(text, nullptr, 10);
}
}  // namespace

BEGIN_MESSAGE_MAP(CConfigDlg, CDialog)
  ON_COMMAND_RANGE(IDC_DBX_COM1, IDC_DBX_COM1 + 3, OnComPort)
  ON_EN_KILLFOCUS(IDC_DBX_DEVICE_NAME, OnNameFocusLost)
  ON_BN_CLICKED(IDC_DBX_SYSTEM_CONTROL, OnSystemControl)
END_MESSAGE_MAP()

CConfigDlg::CConfigDlg(CMyeq& device, CWnd* parent) : CDialog(IDD_DBX_CONFIG, parent), m_device(device) {}

int CConfigDlg::Inputs() const { return m_device.Model().Traits().inputs; }
int CConfigDlg::Outputs() const { return m_device.Model().Traits().outputs; }
int CConfigDlg::ShowId(int channel) const {
  return channel < Inputs() ? IDC_DBX_SHOW_INPUT + channel : IDC_DBX_SHOW_OUTPUT + channel - Inputs();
}
int CConfigDlg::NameId(int channel) const {
  return channel < Inputs() ? IDC_DBX_NAME_INPUT + channel : IDC_DBX_NAME_OUTPUT + channel - Inputs();
}

CString CConfigDlg::UnitIdText(bool is480, int id) {
  CString text;
  if (is480 && id == 0)
    text = "Mst";
  else
    text.Format("%d", id);
  return text;
}

int CConfigDlg::UnitIdOf(bool is480, const char* text) {
  if (is480) {
    if (text && strcasecmp(text, "Mst") == 0) return 0;
    const long id = LeadingNumber(text);
    return static_cast<int>(id < 0 ? 0 : id > 99 ? 99 : id);
  }
  const long id = LeadingNumber(text);
  return static_cast<int>(id < 1 ? 1 : id > 99 ? 99 : id);
}

CString CConfigDlg::InputLabel(int logical, int source) {
  CString text;
  const char digit = static_cast<char>('0' + logical);
  if (source == 0)
    text.Format("Physical Sum          Logical In:%c", digit);
  else if (source >= 1 && source <= 4)
    text.Format("Physical Input %c      Logical In:%c", static_cast<char>('0' + source), digit);
  else
    text.Format("Physical Input ?      Logical In:%c", digit);
  return text;
}

CString CConfigDlg::OutputLabel(int logical, int physical, int outputs) {
  CString text;
  const char digit = static_cast<char>('0' + logical);
  if (physical >= 1 && physical <= outputs)
    text.Format("Physical Output %c   Logical Out:%c", static_cast<char>('0' + physical), digit);
  else
    text.Format("Physical Output ?   Logical Out:%c", digit);
  return text;
}

void CConfigDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_DBX_DEVICE_NAME, m_deviceName);
  DDV_MaxChars(dx, m_deviceName, kNameMax);
  for (int c = 0; c < Inputs() + Outputs(); ++c) {
    DDX_Check(dx, ShowId(c), m_show[c]);
    DDX_Text(dx, NameId(c), m_names[c]);
    DDV_MaxChars(dx, m_names[c], kNameMax);
  }
  DDX_Text(dx, IDC_DBX_UNIT_ID, m_unitId);
}

void CConfigDlg::ApplyDefaults() {
  const int channels = Inputs() + Outputs();
  for (int c = 0; c < channels; ++c) m_show[c] = 1;
  const char* prefix = m_device.Model().Traits().is480 ? "eqlink01 480" : "eqlink02";
  IEqHost2* host2 = m_device.DialogHost2();
  for (int n = m_sameTypeCount;; ++n) {
    m_deviceName.Format("%s%d", prefix, n);
    if (!host2 || host2->IsDeviceNameInUse(m_deviceName, m_deviceHandle) == 0) break;  // -1: in use
  }
  for (int c = 0; c < channels; ++c)
    m_names[c] = c < Inputs() ? kInputDefaults[c] : kOutputDefaults[c - Inputs()];
}

BOOL CConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const bool is480 = m_device.Model().Traits().is480;
  if (!m_device.ConfigureFromPanel()) ::ShowWindow(::GetDlgItem(m_hWnd, IDC_DBX_SYSTEM_CONTROL), SW_HIDE);
  CString caption;
  caption.Format("%s Configuration", m_device.LongName());
  SetWindowText(caption);
  // A port beyond COM 4 (typed into the stored description) keeps its number until a radio is clicked.
  if (m_comPort >= 1 && m_comPort <= 4) CheckRadioButton(IDC_DBX_COM1, IDC_DBX_COM1 + 3, IDC_DBX_COM1 + m_comPort - 1);
  // Each build's template has its own channel rows; the 240's inputs keep their labels, and it has no unit ID.
  if (is480) {
    for (int n = 0; n < Inputs(); ++n)
      ::SetDlgItemTextA(m_hWnd, IDC_DBX_SHOW_INPUT + n, InputLabel(n + 1, m_device.Model().Input(n).source));
  } else {
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_DBX_UNIT_ID), SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_DBX_UNIT_ID_LABEL), SW_HIDE);
  }
  for (int k = 0; k < Outputs(); ++k)
    ::SetDlgItemTextA(m_hWnd, IDC_DBX_SHOW_OUTPUT + k,
                      OutputLabel(k + 1, m_device.Model().Output(k).physical, Outputs()));
  if (m_deviceName.IsEmpty()) ApplyDefaults();
  UpdateData(FALSE);
  return TRUE;
}

void CConfigDlg::OnComPort(UINT id) { m_comPort = static_cast<int>(id - IDC_DBX_COM1) + 1; }

void CConfigDlg::OnNameFocusLost() {
  if (FieldLeftToCheck(m_hWnd)) UpdateData(TRUE);
}

bool CConfigDlg::AcceptOk() {
  if (!UpdateData(TRUE)) return false;
  if (m_deviceName.IsEmpty()) {
    m_device.Tell("Please specify a primary device name.  This name will be used to identify the device in the "
                  "\"External Device Information\" dialog.  You may choose not to display this name in the external "
                  "device drop-down list",
                  48);
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_DBX_DEVICE_NAME));
    return false;
  }
  const int channels = Inputs() + Outputs();
  bool anyShown = false;
  for (int c = 0; c < channels; ++c) anyShown = anyShown || m_show[c];
  if (!anyShown) {
    m_device.Tell("You must show at least one name in the drop-down list.", 48);
    return false;
  }
  for (int c = 0; c < channels; ++c)
    if (m_show[c] && m_names[c].IsEmpty()) {
      m_device.Tell("All selected logical devices must have names.", 48);
      return false;
    }
  if (IEqHost2* host2 = m_device.DialogHost2())
    if (host2->IsDeviceNameInUse(m_deviceName, m_deviceHandle) != 0) {
      CString text;
      text.Format("The name \"%s\" is in use by another device.", static_cast<const char*>(m_deviceName));
      m_device.Tell(static_cast<const char*>(text), 48);
      return false;
    }
  for (int a = 0; a < channels; ++a)
    for (int b = a + 1; b < channels; ++b)
      if (!m_names[a].IsEmpty() && m_names[a] == m_names[b]) {
        m_device.Tell("All channel names must be unique.", 48);
        return false;
      }
  if (m_device.IsSystemControlOpen() == S_OK) m_device.CloseSystemControl();
  CDialog::OnOK();
  return true;
}

void CConfigDlg::OnOK() { AcceptOk(); }

void CConfigDlg::OnSystemControl() {
  AcceptOk();
  m_device.OpenSystemControl();
}

}  // namespace dbx
