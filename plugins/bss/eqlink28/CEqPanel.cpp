#include "CEqPanel.h"
#include <typed_number.h>

#include <afx/MessageMap.h>
#include <afx/ModuleState.h>
#include <win32/controls.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "CMyeq.h"
#include "dialog_templates.h"

namespace jbl {

namespace {
float Rounded(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return static_cast<float>(plugin::TypedNumber(text));
}
}  // namespace

float ReadPanelNumber(const char* text) { return Rounded(plugin::TypedNumber(text)); }

float ReadPanelGain(const char* text, float current) {
  while (*text == ' ') ++text;
  if (*text == '+' || *text == '-' || *text == '.' || std::isdigit(static_cast<unsigned char>(*text)))
    return Rounded(plugin::TypedNumber(text));
  // The device's nearest-value search makes this the lowest gain.
  if (std::tolower(static_cast<unsigned char>(*text)) == 'n') return -1235.0f;
  return current;
}

BEGIN_MESSAGE_MAP(CEqPanelDlg, CCmdTarget)
  ON_EN_SETFOCUS(IDC_JBL_FREQ, OnFreqFocus)
  ON_EN_SETFOCUS(IDC_JBL_BANDWIDTH, OnBandwidthFocus)
  ON_EN_SETFOCUS(IDC_JBL_GAIN, OnOtherFocus)
  ON_CBN_SETFOCUS(IDC_JBL_TYPE, OnOtherFocus)
  ON_CBN_SETFOCUS(IDC_JBL_SLOPE, OnOtherFocus)
  ON_EN_KILLFOCUS(IDC_JBL_FREQ, OnFreqLeft)
  ON_EN_KILLFOCUS(IDC_JBL_BANDWIDTH, OnBandwidthLeft)
  ON_EN_KILLFOCUS(IDC_JBL_GAIN, OnGainLeft)
  ON_CBN_KILLFOCUS(IDC_JBL_TYPE, OnComboLeft)
  ON_CBN_KILLFOCUS(IDC_JBL_SLOPE, OnComboLeft)
  ON_NOTIFY(UDN_DELTAPOS, IDC_JBL_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_JBL_BANDWIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_JBL_GAIN_SPIN, OnSpin)
  ON_CBN_SELCHANGE(IDC_JBL_TYPE, OnTypeChange)
  ON_CBN_SELCHANGE(IDC_JBL_SLOPE, OnSlopeChange)
  ON_CBN_SELCHANGE(IDC_JBL_DEVICE, OnDeviceChange)
  ON_COMMAND(ID_JBL_FLAT, OnFlat)
  ON_COMMAND(ID_JBL_ALL_FLAT, OnAllFlat)
  ON_COMMAND(ID_JBL_SHOW_INVERTED, OnShowInverted)
  ON_COMMAND(ID_JBL_RECALL, OnRecall)
  ON_COMMAND(ID_JBL_STORE, OnStore)
  ON_COMMAND_RANGE(IDC_JBL_MUTE_FIRST, IDC_JBL_MUTE_FIRST + 7, OnMute)
  ON_COMMAND(IDC_JBL_LINK, OnStereoLink)
  ON_COMMAND(IDC_JBL_CONFIG, OnConfig)
  ON_COMMAND(IDC_JBL_SYSTEM_CONTROL, OnSystemControl)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool) : m_device(device) {}

BOOL CEqPanelDlg::RouteCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
}

void CEqPanelDlg::LoadLogo() {
  if (!m_panelWindow || m_logo.m_hWnd) return;
  ::SetDlgItemTextA(m_panelWindow, IDC_JBL_LOGO, m_device.LogoName());
  m_logo.AutoLoad(IDC_JBL_LOGO, CWnd::FromHandle(m_panelWindow));
}

std::string CEqPanelDlg::FieldText(int id) const {
  char text[256] = "";
  ::GetDlgItemTextA(m_panelWindow, id, text, sizeof text);
  return text;
}

void CEqPanelDlg::Focus(int accelerators) {
  m_focus = true;
  if (IEqHost* host = m_device.DialogHost()) host->UseAccelTable(static_cast<DWORD>(accelerators));
}

bool CEqPanelDlg::FocusLeft() {
  m_focus = false;
  IEqHost* host = m_device.DialogHost();
  return host && host->RestoreAccelTable() >= 0;
}

void CEqPanelDlg::Changed() { m_device.ReportStatus(); }

void CEqPanelDlg::OnFreqLeft() {
  if (!FocusLeft() || m_device.Selected() < 0) return;
  m_device.SetFreq(m_device.Selected(), ReadPanelNumber(FieldText(IDC_JBL_FREQ).c_str()));
  Changed();
}

void CEqPanelDlg::OnBandwidthLeft() {
  if (!FocusLeft() || m_device.Selected() < 0) return;
  m_device.SetBandwidth(m_device.Selected(), ReadPanelNumber(FieldText(IDC_JBL_BANDWIDTH).c_str()));
  Changed();
}

void CEqPanelDlg::OnGainLeft() {
  if (!FocusLeft() || m_device.Selected() < 0) return;
  float current = 0;
  m_device.GetGain(&current, m_device.Selected());
  m_device.SetGain(m_device.Selected(), ReadPanelGain(FieldText(IDC_JBL_GAIN).c_str(), current));
  Changed();
}

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;  // the spin's own position change is accepted
  const int h = m_device.Selected();
  if (h < 0) return;
  const LONG up = reinterpret_cast<NMUPDOWN*>(header)->iDelta < 0 ? 1 : 0;
  switch (header->idFrom) {
    case IDC_JBL_FREQ_SPIN: m_device.StepFreq(h, up); break;
    case IDC_JBL_GAIN_SPIN: m_device.StepGain(h, up); break;
    default: m_device.StepBandwidth(h, up); break;
  }
  // The report refreshes the panel, also while a field has the focus.
  const bool focus = m_focus;
  m_focus = false;
  Changed();
  m_focus = focus;
}

void CEqPanelDlg::OnTypeChange() {
  const LRESULT index = ::SendDlgItemMessageA(m_panelWindow, IDC_JBL_TYPE, CB_GETCURSEL, 0, 0);
  if (m_device.Selected() < 0 || index < 0) return;
  m_device.ChangeType(m_device.Selected(), static_cast<int>(index));
  Changed();
}

void CEqPanelDlg::OnSlopeChange() {
  const LRESULT index = ::SendDlgItemMessageA(m_panelWindow, IDC_JBL_SLOPE, CB_GETCURSEL, 0, 0);
  if (m_device.Selected() < 0 || index < 0) return;
  m_device.ChangeSlope(m_device.Selected(), static_cast<int>(index));
  Changed();
}

void CEqPanelDlg::OnDeviceChange() {
  HWND combo = ::GetDlgItem(m_panelWindow, IDC_JBL_DEVICE);
  const LRESULT index = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
  const LRESULT length = index < 0 ? -1 : ::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0 || length > 255) return;
  char name[256] = "";
  ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
  if (IEqHost* host = m_device.DialogHost()) host->SelectDevice(name);
}

void CEqPanelDlg::OnFlat() {
  m_device.FlattenFilter(m_device.Selected());
  Changed();
}

void CEqPanelDlg::OnAllFlat() {
  m_device.FlattenAll();
  m_device.Select(-1);
  if (IEqHost* host = m_device.DialogHost()) host->SetSelectedFilter(static_cast<DWORD>(-1));
  Changed();
}

void CEqPanelDlg::OnShowInverted() {
  if (IEqHost* host = m_device.DialogHost()) {
    short mode = 0;
    host->GetEqCurveMode(&mode);
    host->SetEqCurveMode(mode == 0 ? 1 : 0);
  }
  m_device.FillPanel(m_panelWindow);
}

void CEqPanelDlg::OnRecall() { m_device.DoRecallDialog(); }

void CEqPanelDlg::OnStore() { m_device.DoStoreDialog(); }

void CEqPanelDlg::OnMute(UINT id) {
  m_device.ToggleMute(static_cast<int>(id) - IDC_JBL_MUTE_FIRST);
  m_device.FillPanel(m_panelWindow);
}

void CEqPanelDlg::OnStereoLink() {
  m_device.SetLinked(!m_device.Linked());
  Changed();
  m_device.RefreshSystemControl();
}

void CEqPanelDlg::OnConfig() {
  m_device.SetConfigureFromPanel(true);
  if (IEqHost* host = m_device.DialogHost()) host->ConfigureDevice(m_device.Cookie());
}

void CEqPanelDlg::OnSystemControl() {
  IEqHost* host = m_device.DialogHost();
  short previous = 0;
  if (host) host->SetBusy(1, &previous);
  m_device.OpenSystemControl();
  if (host) host->SetBusy(previous, nullptr);
}

CEqWindowDlg::CEqWindowDlg(CMyeq& device)
    : CScrollingDlg(static_cast<UINT>(kBuild.windowTemplate), device.MainPlace()), m_device(device), m_commands(device, false) {}

BOOL CEqWindowDlg::OnInitDialog() {
  CScrollingDlg::OnInitDialog();
  m_commands.SetPanelWindow(m_hWnd);
  InitScrolling();
  m_device.UpdatePanel();
  return TRUE;
}

// The bottom-right corner of the desktop's work area.
void CEqWindowDlg::PlaceFirstTime() {
  RECT work{}, outer{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(&outer);
  SetWindowPos(nullptr, work.right - (outer.right - outer.left), work.bottom - (outer.bottom - outer.top), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
}

IEqHost2* CEqWindowDlg::PopupHost() const { return m_device.DialogHost2(); }

BOOL CEqWindowDlg::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  if (m_commands.RouteCommand(id, code, extra, handlerInfo)) return TRUE;
  return CScrollingDlg::OnCmdMsg(id, code, extra, handlerInfo);
}

// Enter: the field being typed loses the focus and applies its value.
void CEqWindowDlg::OnOK() { SetFocus(); }

void CEqWindowDlg::OnCancel() {
  if (HWND main = m_device.MainWindow()) {
    ::SetFocus(main);
    ::PostMessageA(main, WM_COMMAND, kExternalDeviceModeCommand, 0);
  }
}

}  // namespace jbl
