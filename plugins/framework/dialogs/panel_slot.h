// The panel slots of a device object whose EQ panel is its own: the host's
// dialog bar (IEqDevice::GetPanelTemplate, SetDialogBar, OnCmdMsg) and the
// EQ window (IEqPanel::CreatePanel, ShowPanel, UpdatePanel, its dialog keys
// through IEqDevice::PreTranslateMessage). The device object keeps one as a
// member, which attaches itself so that the device object's slots reach it,
// and fills the panel's controls in its DeviceObject::FillPanel override.
// The slot holds the bar's command target and the EQ window, and destroys
// the window with itself.
//
// Commands, the panel's handlers over one window of controls, is made from
// (device, bar flag); Window, the EQ window (CPanelWindowDlg of
// panel_window.h, or a dialog of the plug-in's own), from (device) and hands
// its handlers out through Commands().
#pragma once

#include <afx/CDialog.h>
#include <afx/CCmdTarget.h>
#include <afx/ModuleState.h>
#include <tqlog.h>

#include <concepts>

#include "control_state.h"
#include "device_object.h"

namespace plugin {

template <class T>
concept PanelCommandTarget = requires(T commands, const T& shown, HWND window, UINT id, int code, void* extra,
                                      AFX_CMDHANDLERINFO* info) {
  commands.SetPanelWindow(window);
  { shown.PanelWindow() } -> std::convertible_to<HWND>;
  // Set while one of the panel's fields is being typed in or one of its lists is dropped: a refresh then
  // leaves the panel alone.
  { shown.EditInProgress() } -> std::convertible_to<bool>;
  // The panel's own handlers only; TRUE when one took the command.
  { commands.RouteCommand(id, code, extra, info) } -> std::convertible_to<BOOL>;
  // The logo button takes its bitmap's name and loads it.
  commands.LoadLogo();
  // The controls enabled as the panel's enable tests say.
  commands.ShowEnabled();
};

template <class T, class Commands>
concept PanelWindowOf = std::derived_from<T, CDialog> && requires(T window) {
  { window.Commands() } -> std::same_as<Commands&>;
};

// The panel's two forms and what the bar's refresh checks first.
struct PanelForms {
  UINT bar = 0;     // the dialog bar's template, from the plug-in's module
  UINT window = 0;  // the EQ window's template
  // The bar's device list, refilled from the host's channel list when that changed;
  // 0 when the plug-in's FillPanel keeps it.
  int deviceList = 0;
  // A bar without its device list is logged and refused (-1) rather than filled.
  bool deviceListRequired = false;
  // The bar is refused (-1) while the device is not active.
  bool activeOnly = true;
};

// "Show Inverted": the host's EQ curve switches between normal (0) and inverted; nothing without a host.
void ToggleHostCurveMode(IEqHost* host);

// True on the first call in the life of the library whose state is current: the bar's logo is
// loaded once for all its device objects.
bool FirstBarLogo();

template <PanelCommandTarget Commands, PanelWindowOf<Commands> Window>
class PanelSlot final : public PanelSlots {
public:
  template <std::derived_from<DeviceObject> Device>
  PanelSlot(Device& device, const PanelForms& forms)
      : m_device(device), m_forms(forms), m_bar(device, true), m_window(device) {
    m_device.AttachPanels(this);
  }
  ~PanelSlot() {
    Destroy();
    m_device.AttachPanels(nullptr);
  }
  PanelSlot(const PanelSlot&) = delete;
  PanelSlot& operator=(const PanelSlot&) = delete;

  HRESULT GetPanelTemplate(DWORD* templateId, HMODULE* module) override {
    AFX_MANAGE_STATE(m_device.ModuleState());
    if (templateId) *templateId = m_forms.bar;
    if (module) *module = AfxGetResourceHandle();
    return S_OK;
  }

  // Fills the host's bar and keeps it for later refreshes; nothing while a field of it is being typed in.
  HRESULT SetDialogBar(HWND bar) override {
    AFX_MANAGE_STATE(m_device.ModuleState());
    if (m_forms.activeOnly && m_device.IsActive() != S_OK) return -1;
    if (m_bar.EditInProgress()) return S_OK;
    if (!bar || !::IsWindow(bar)) return -1;
    m_bar.SetPanelWindow(bar);
    if (FirstBarLogo()) m_bar.LoadLogo();
    if (m_forms.deviceList) {
      HWND list = ::GetDlgItem(bar, m_forms.deviceList);
      if (!list && m_forms.deviceListRequired) {
        _log(128, "CMyeq::SetDialogBar:  Failed to get combo boxes.\n");
        return -1;
      }
      if (list && m_device.TakeChannelListChanged())
        FillNameCombo(list, m_device.ChannelNames(), m_device.CurrentChannelName());
    }
    m_device.FillPanel(bar);
    return S_OK;
  }

  // The bar again, when the host has handed one over.
  HRESULT RefreshBar() { return m_bar.PanelWindow() ? SetDialogBar(m_bar.PanelWindow()) : -1; }

  HRESULT OnCmdMsg(HWND bar, UINT id, int code, void* extra, void* handlerInfo, DWORD* handled) override {
    AFX_MANAGE_STATE(m_device.ModuleState());
    m_bar.SetPanelWindow(bar);
    const BOOL took = m_bar.RouteCommand(id, code, extra, static_cast<AFX_CMDHANDLERINFO*>(handlerInfo));
    if (handled) *handled = took ? 1 : 0;
    return S_OK;
  }

  // The EQ window, made once with its logo and title; 0 when it exists afterwards.
  HRESULT CreatePanel(HWND parent) override {
    AFX_MANAGE_STATE(m_device.ModuleState());
    if (!m_window.m_hWnd && m_window.Create(m_forms.window, CWnd::FromHandle(parent)) && m_window.m_hWnd) {
      m_window.Commands().LoadLogo();
      Retitle();
    }
    return m_window.m_hWnd ? S_OK : -1;
  }

  // Shown or hidden, brought up to date and painted at once; the keyboard goes back to the main window.
  HRESULT ShowPanel(LONG show) override {
    AFX_MANAGE_STATE(m_device.ModuleState());
    if (!m_window.m_hWnd) return -1;
    m_window.ShowWindow(show ? SW_SHOW : SW_HIDE);
    UpdatePanel();
    m_window.UpdateWindow();
    if (HWND main = m_device.MainWindow()) ::SetFocus(main);
    return S_OK;
  }

  // The bar (when known) and the EQ window from the model, the window unless a field of it is
  // being typed in; -1 when there is no EQ window.
  HRESULT UpdatePanel() override {
    AFX_MANAGE_STATE(m_device.ModuleState());
    RefreshBar();
    if (!m_window.m_hWnd) return -1;
    if (!m_window.Commands().EditInProgress()) {
      m_device.FillPanel(m_window.m_hWnd);
      m_window.Commands().ShowEnabled();
    }
    return S_OK;
  }

  // The EQ window's dialog keys (Enter, Escape, Tab) while it shows; true when taken.
  bool TakeDialogKey(MSG* message) override {
    AFX_MANAGE_STATE(m_device.ModuleState());
    if (!message || !m_window.m_hWnd || !m_window.IsWindowVisible()) return false;
    if (message->hwnd != m_window.m_hWnd && !::IsChild(m_window.m_hWnd, message->hwnd)) return false;
    return ::IsDialogMessageA(m_window.m_hWnd, message) != 0;
  }

  // "Show Inverted": the host's curve mode switched; the bar or the EQ window it came from shows it.
  void ToggleInverted(bool fromBar) {
    if (!m_device.EqHost()) return;
    ToggleHostCurveMode(m_device.EqHost());
    if (fromBar) RefreshBar();
    else UpdatePanel();
  }

  // The EQ window takes the device's title again (a new current channel).
  void Retitle() override {
    const std::string title = m_device.PanelTitle();
    if (m_window.m_hWnd && !title.empty()) m_window.SetWindowText(title.c_str());
  }

  // The EQ window goes; the device object calls it from its destructor, while what the window
  // saves on closing (its place) is still there.
  void Destroy() override {
    AFX_MANAGE_STATE(m_device.ModuleState());
    if (m_window.m_hWnd) m_window.DestroyWindow();
  }

  Commands& Bar() { return m_bar; }
  Window& EqWindow() { return m_window; }

private:
  DeviceObject& m_device;
  PanelForms m_forms;
  Commands m_bar;
  Window m_window;
};

}  // namespace plugin
