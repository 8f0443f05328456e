/*
 * Connects the controls of the EQ panel to the device object, for the host's bar and for a
 * separate window alike. The constructor registers a handler per control; a typical one checks
 * that something is selected, passes the new value to the device and then calls Changed, whose
 * status report brings the panel up to date. No filter values are kept here: they are read from
 * the device or the field when needed. The separate window owns a handler object of its own and
 * offers it commands before handling them itself.
 */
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
// Goes through decimal text so that the result is the very float that typing the three-decimal
// number would give: 62.50049 becomes "62.500" and then 62.5.
float Rounded(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return static_cast<float>(plugin::TypedNumber(text));
}
}  // namespace

float ReadPanelNumber(const char* text) { return Rounded(plugin::TypedNumber(text)); }

float ReadPanelGain(const char* text, float current) {
  while (*text == ' ') ++text;
  // The first character after the blanks decides whether the text is a number. The cast is needed
  // because isdigit is undefined for negative char values.
  if (*text == '+' || *text == '-' || *text == '.' || std::isdigit(static_cast<unsigned char>(*text))) {
    const std::optional<double> typed = plugin::ReadTypedNumber(text);
    return typed ? Rounded(*typed) : current;
  }
  // The device's nearest-value search makes this the lowest gain.
  if (std::tolower(static_cast<unsigned char>(*text)) == 'n') return -1235.0f;
  return current;
}

// Only the spins are mapped here; the other controls are registered in the constructor.
BEGIN_MESSAGE_MAP(CEqPanelDlg, plugin::PanelCommands)
  ON_NOTIFY(UDN_DELTAPOS, IDC_JBL_FREQ_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_JBL_BANDWIDTH_SPIN, OnSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_JBL_GAIN_SPIN, OnSpin)
END_MESSAGE_MAP()

CEqPanelDlg::CEqPanelDlg(CMyeq& device, bool bar)
    : PanelCommands(device, bar, IDC_JBL_LOGO, device.LogoName()), m_device(device) {
  OnNumberField(IDC_JBL_FREQ, 1, [this] {
    if (m_device.Selected() < 0) return;
    m_device.SetFreq(m_device.Selected(), ReadPanelNumber(Text(IDC_JBL_FREQ).c_str()));
    Changed();
  });
  OnNumberField(IDC_JBL_BANDWIDTH, 1, [this] {
    if (m_device.Selected() < 0) return;
    m_device.SetBandwidth(m_device.Selected(), ReadPanelNumber(Text(IDC_JBL_BANDWIDTH).c_str()));
    Changed();
  });
  OnField(IDC_JBL_GAIN, 0, [this] {
    if (m_device.Selected() < 0) return;
    // Read beforehand because ReadPanelGain falls back on it, so an empty field sets the gain it
    // already had.
    float current = 0;
    m_device.GetGain(&current, m_device.Selected());
    m_device.SetGain(m_device.Selected(), ReadPanelGain(Text(IDC_JBL_GAIN).c_str(), current));
    Changed();
  });
  // The type and slope lists hold the edit state while they have the focus.
  HoldsEditBetween(IDC_JBL_TYPE, CBN_SETFOCUS, CBN_KILLFOCUS);
  HoldsEditBetween(IDC_JBL_SLOPE, CBN_SETFOCUS, CBN_KILLFOCUS);
  OnChoice(IDC_JBL_TYPE, [this](int index) {
    if (m_device.Selected() < 0) return;
    m_device.ChangeType(m_device.Selected(), index);
    Changed();
  });
  OnChoice(IDC_JBL_SLOPE, [this](int index) {
    if (m_device.Selected() < 0) return;
    m_device.ChangeSlope(m_device.Selected(), index);
    Changed();
  });
  OnDeviceList(IDC_JBL_DEVICE);
  OnClick(ID_JBL_FLAT, [this] {
    m_device.FlattenFilter(m_device.Selected());
    Changed();
  });
  OnClick(ID_JBL_ALL_FLAT, [this] {
    m_device.FlattenAll();
    // The device and the host each hold a selection, so both are cleared; -1 is the value the
    // handlers above test for with < 0.
    m_device.Select(-1);
    if (IEqHost* host = m_device.DialogHost()) host->SetSelectedFilter(static_cast<DWORD>(-1));
    Changed();
  });
  OnClick(ID_JBL_SHOW_INVERTED, [this] {
    if (IEqHost* host = m_device.DialogHost()) {
      short mode = 0;
      host->GetEqCurveMode(&mode);
      // Any mode other than 0 goes back to 0, which keeps the button a two-way switch.
      host->SetEqCurveMode(mode == 0 ? 1 : 0);
    }
    m_device.FillPanel(m_window);
  });
  OnClick(ID_JBL_RECALL, [this] { m_device.DoRecallDialog(); });
  OnClick(ID_JBL_STORE, [this] { m_device.DoStoreDialog(); });
  OnClickRange(IDC_JBL_MUTE_FIRST, 8, [this](int output) {
    m_device.ToggleMute(output);
    m_device.FillPanel(m_window);
  });
  OnClick(IDC_JBL_LINK, [this] {
    m_device.SetLinked(!m_device.Linked());
    Changed();
    m_device.RefreshSystemControl();
  });
  OnClick(IDC_JBL_CONFIG, [this] {
    // Set before the host is asked, so that it already holds while ConfigureDevice runs.
    m_device.SetConfigureFromPanel(true);
    if (IEqHost* host = m_device.DialogHost()) host->ConfigureDevice(m_device.Cookie());
  });
  OnClick(IDC_JBL_SYSTEM_CONTROL, [this] { WhileBusy([this] { m_device.OpenSystemControl(); }); });
}

void CEqPanelDlg::Changed() { m_device.ReportStatus(); }

void CEqPanelDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;  // the spin's own position change is accepted
  const int h = m_device.Selected();
  if (h < 0) return;
  // A negative iDelta counts as up. The result is a direction, 1 or 0, and not a number of steps,
  // so the size of iDelta has no effect.
  const LONG up = reinterpret_cast<NMUPDOWN*>(header)->iDelta < 0 ? 1 : 0;
  switch (header->idFrom) {
    case IDC_JBL_FREQ_SPIN: m_device.StepFreq(h, up); break;
    case IDC_JBL_GAIN_SPIN: m_device.StepGain(h, up); break;
    // Bandwidth is what remains of the three mapped spins; a fourth one mapped to OnSpin would
    // land here too.
    default: m_device.StepBandwidth(h, up); break;
  }
  // The report refreshes the panel, also while a field has the focus.
  RefreshOverEdit([this] { Changed(); });
}

CEqWindowDlg::CEqWindowDlg(CMyeq& device)
    : CScrollingDlg(static_cast<UINT>(kBuild.windowTemplate), device.MainPlace()), m_device(device), m_commands(device, false) {}

BOOL CEqWindowDlg::OnInitDialog() {
  CScrollingDlg::OnInitDialog();
  // The handlers need the window before UpdatePanel runs, and m_hWnd is not yet valid in the
  // constructor.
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
  // The window's size is subtracted from the corner: with a work area ending at 1920, 1040 and a
  // window of 600 by 300, it goes to 1320, 740.
  SetWindowPos(nullptr, work.right - (outer.right - outer.left), work.bottom - (outer.bottom - outer.top), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
}

IEqHost2* CEqWindowDlg::PopupHost() const { return m_device.DialogHost2(); }

BOOL CEqWindowDlg::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // The panel's handlers come first; a command they do not take goes on to the dialog's own
  // routing.
  if (m_commands.RouteCommand(id, code, extra, handlerInfo)) return TRUE;
  return CScrollingDlg::OnCmdMsg(id, code, extra, handlerInfo);
}

// Enter: the field being typed loses the focus and applies its value.
void CEqWindowDlg::OnOK() { KeepFocusOnWindow(); }

// Does not close the window itself but asks the main window to leave the mode. The command is
// posted, not sent, so this handler returns before the host acts on it. Without a main window the
// key does nothing.
void CEqWindowDlg::OnCancel() {
  if (HWND main = m_device.MainWindow()) {
    ::SetFocus(main);
    ::PostMessageA(main, WM_COMMAND, kExternalDeviceModeCommand, 0);
  }
}

}  // namespace jbl
