/*
 * Moves the device name and the channels' names and flags between dialog controls and members, and
 * ends the dialog with IDOK only once AcceptConfigNames has passed them. UpdateData runs
 * DoDataExchange in both directions. Accept runs it first because the name checks read the
 * members, not the controls.
 */
#include "named_config_dlg.h"

#include <afx/DDX.h>
#include <afx/FieldChecks.h>
#include <win32/controls.h>

#include <algorithm>

#include <utility>

namespace plugin {

CNamedConfigDlg::CNamedConfigDlg(const NamedConfigForm& form, SerialConfigActions actions, CWnd* parent)
    : CDialog(form.templateId, parent), m_form(form), m_actions(std::move(actions)) {}

BOOL CNamedConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_actions.fromPanel) ::ShowWindow(::GetDlgItem(m_hWnd, m_form.systemControlId), SW_HIDE);
  SetWindowText((std::string(m_form.longName) + " Configuration").c_str());
  return TRUE;
}

BOOL CNamedConfigDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A command that Hold takes stops here and reaches neither the cases below nor the base class.
  if (m_choices.Hold(wParam, lParam)) return TRUE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == EN_KILLFOCUS && id == m_form.deviceNameId) {
    // UpdateData reads every exchanged field, so the channel names and a derived dialog's own
    // fields are refreshed too.
    if (FieldLeftToCheck(m_hWnd)) UpdateData(TRUE);
    return TRUE;
  }
  if (code == BN_CLICKED && id == m_form.systemControlId) {
    OnSystemControl();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CNamedConfigDlg::DoDataExchange(CDataExchange* dx) {
  ExchangeDeviceName(dx);
  ExchangeChannels(dx);
}

void CNamedConfigDlg::ExchangeDeviceName(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, m_form.deviceNameId, m_deviceName);
  DDV_MaxChars(dx, m_deviceName, m_form.maxName);
}

void CNamedConfigDlg::ExchangeChannels(CDataExchange* dx) {
  // The smaller count keeps c inside the fixed member arrays when a form names more channels than
  // kMaxChannels.
  for (int c = 0; c < std::min(m_form.channels, NamedConfigForm::kMaxChannels); ++c) {
    DDX_Check(dx, m_form.firstShowId + c, m_show[c]);
    DDX_Text(dx, m_form.firstNameId + c, m_channelNames[c]);
    DDV_MaxChars(dx, m_channelNames[c], m_form.maxName);
  }
}

std::vector<ConfigChannel> CNamedConfigDlg::CheckedChannels() const {
  return ConfigChannels(m_channelNames, m_show, std::min(m_form.channels, NamedConfigForm::kMaxChannels));
}

bool CNamedConfigDlg::NameInUse(const std::string& name) const {
  return m_actions.host2 && m_actions.host2->IsDeviceNameInUse(name.c_str(), m_deviceRecord) != 0;
}

bool CNamedConfigDlg::Accept() {
  if (!UpdateData(TRUE)) return false;
  const std::string name = static_cast<const char*>(m_deviceName);
  if (!AcceptConfigNames(m_hWnd, m_form.deviceNameId, name, CheckedChannels(), !name.empty() && NameInUse(name),
                         m_actions.refuse))
    return false;
  if (m_form.okClosesSystemControl && m_actions.closeSystemControl) m_actions.closeSystemControl();
  EndDialog(IDOK);
  return true;
}

void CNamedConfigDlg::OnSystemControl() {
  // A refusal leaves this dialog open, yet the window still opens unless the form forbids it.
  // After an acceptance, closeSystemControl may just have run, so opening must come second.
  const bool accepted = Accept();
  if ((accepted || !m_form.systemControlOnlyWhenAccepted) && m_actions.openSystemControl) m_actions.openSystemControl();
}

}  // namespace plugin
