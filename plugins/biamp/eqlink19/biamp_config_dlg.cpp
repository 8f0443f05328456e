/*
 * Shows and edits a device's configuration. Text fields and check boxes travel through
 * DoDataExchange, while the radio buttons for type, port and speed are set by hand in OnInitDialog
 * and stored by OnCommand as they are clicked. The caller fills the public members before the
 * dialog opens and takes them back, with Records, after OK. OnOK lets the dialog close only when
 * the fields and the names are accepted.
 */
#include "biamp_config_dlg.h"

#include <afx/DDX.h>
#include <config_names.h>
#include <win32/controls.h>

#include <cstring>

#include "biamp_dialog_ids.h"
#include "biamp_model.h"

namespace biamp {
namespace {
constexpr int kMaxName = 19;
// In the order of the speed radio buttons: the index is a button's distance from IDC_BIAMP_2400,
// so the list and the ids must change together.
constexpr int kSpeeds[4] = {2400, 9600, 19200, 38400};
}  // namespace

// The two System Control callbacks may be empty and are tested before use. nameInUse is called
// without a test, so it must be given.
CConfigDlg::CConfigDlg(CWnd* parent, bool offerSystemControl, std::function<bool(const std::string&)> nameInUse,
                       std::function<void(const std::string&)> tell, std::function<void()> closeSystemControl,
                       std::function<void()> openSystemControl)
    : CDialog(IDD_BIAMP_CONFIG, parent),
      m_offerSystemControl(offerSystemControl),
      m_nameInUse(std::move(nameInUse)),
      m_tell(std::move(tell)),
      m_closeSystemControl(std::move(closeSystemControl)),
      m_openSystemControl(std::move(openSystemControl)) {}

// Runs in both directions. Each DDV check stands right after the DDX line of its own field,
// because a failed check puts the focus back on the control exchanged last.
void CConfigDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_BIAMP_DEVICE_NAME, m_deviceName);
  DDV_MaxChars(dx, m_deviceName, kMaxName);
  DDX_Text(dx, IDC_BIAMP_UNIT_ID, m_values.unitId);
  DDV_MinMaxInt(dx, m_values.unitId, 0, 255);
  DDX_Check(dx, IDC_BIAMP_SHOW1, m_show[0]);
  DDX_Check(dx, IDC_BIAMP_SHOW2, m_show[1]);
  DDX_Text(dx, IDC_BIAMP_NAME1, m_names[0]);
  DDV_MaxChars(dx, m_names[0], kMaxName);
  DDX_Text(dx, IDC_BIAMP_NAME2, m_names[1]);
  DDV_MaxChars(dx, m_names[1], kMaxName);
}

void CConfigDlg::TakeRecords(const MinorDevice* entries, WORD count) {
  plugin::TakeChannelRecords(entries, count, 2, true, &m_deviceName, m_names, m_show);
}

std::vector<MinorDevice> CConfigDlg::Records() const {
  return plugin::MakeChannelRecords(m_deviceName, m_names, m_show, 2);
}

BOOL CConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_offerSystemControl) ::ShowWindow(::GetDlgItem(m_hWnd, IDC_BIAMP_SYSTEM_CONTROL), SW_HIDE);
  SetWindowText("Biamp Advantage MSP Configuration");
  // A type, port or speed outside the known choices checks no button, and the value stays as it
  // was until the user picks one.
  if (m_values.type >= 0 && m_values.type <= 2)
    CheckRadioButton(IDC_BIAMP_MSP11, IDC_BIAMP_MSP11 + 2, IDC_BIAMP_MSP11 + m_values.type);
  if (m_values.port >= 1 && m_values.port <= 4)
    CheckRadioButton(IDC_BIAMP_COM1, IDC_BIAMP_COM1 + 3, IDC_BIAMP_COM1 + m_values.port - 1);
  for (int i = 0; i < 4; ++i)
    if (m_values.speed == kSpeeds[i]) CheckRadioButton(IDC_BIAMP_2400, IDC_BIAMP_2400 + 3, IDC_BIAMP_2400 + i);
  // An empty device name is the sign of a new device; an existing one keeps its names and flags.
  if (m_deviceName.IsEmpty()) {
    // A device being added: its outputs shown, the first free default name.
    m_show[0] = 1;
    m_show[1] = NumOutputs(m_values.type) == 2 ? 1 : 0;
    m_names[0] = "Output 1";
    m_names[1] = "Output 2";
    m_deviceName = plugin::FirstFreeDeviceName("Advantage MSP", m_nameNumber, m_nameInUse).c_str();
  }
  // The fields go to the controls first, defaults included. EnableSecondOutput comes after that,
  // so its cleared check box is not overwritten.
  UpdateData(FALSE);
  EnableSecondOutput();
  return TRUE;
}

void CConfigDlg::EnableSecondOutput() {
  const bool two = NumOutputs(m_values.type) == 2;
  if (!two) {
    // The field and the check box are both cleared, since OnOK reads the box back into the field.
    // Going back to a two-output type enables the box but does not check it again.
    m_show[1] = 0;
    ::CheckDlgButton(m_hWnd, IDC_BIAMP_SHOW2, BST_UNCHECKED);
  }
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BIAMP_SHOW2), two);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BIAMP_NAME2), two);
}

// A radio choice goes into m_values at the click, so the values may have changed even when the
// dialog ends with Cancel.
BOOL CConfigDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    if (id >= IDC_BIAMP_MSP11 && id <= IDC_BIAMP_MSP11 + 2) {
      m_values.type = id - IDC_BIAMP_MSP11;
      EnableSecondOutput();
      return TRUE;
    }
    if (id >= IDC_BIAMP_COM1 && id <= IDC_BIAMP_COM1 + 3) {
      m_values.port = id - IDC_BIAMP_COM1 + 1;
      return TRUE;
    }
    if (id >= IDC_BIAMP_2400 && id <= IDC_BIAMP_2400 + 3) {
      m_values.speed = kSpeeds[id - IDC_BIAMP_2400];
      return TRUE;
    }
    if (id == IDC_BIAMP_SYSTEM_CONTROL) {
      OnOK();
      if (m_openSystemControl) m_openSystemControl();
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CConfigDlg::OnOK() {
  // A failed field check leaves the dialog open with nothing closed or accepted.
  if (!UpdateData(TRUE)) return;
  const std::string name = static_cast<const char*>(m_deviceName);
  // The device's own name must differ from the outputs' names too.
  std::vector<plugin::ConfigChannel> names = plugin::ConfigChannels(m_names, m_show, 2);
  names.push_back({name, false});
  // The host is asked about the name only when it is not empty.
  if (!plugin::AcceptConfigNames(m_hWnd, IDC_BIAMP_DEVICE_NAME, name, names, !name.empty() && m_nameInUse(name), m_tell, 0,
                                 2))
    return;
  if (m_closeSystemControl) m_closeSystemControl();
  EndDialog(IDOK);
}

}  // namespace biamp
