// What the main frame asks of the plug-in hosts: ticking the current device
// plug-in, the switchers and the running wizard, handing on MIDI input, the
// device panels, and the lists its run-time menus are built from. The program
// installs the answers of its device, switcher and wizard hosts with
// CMainFrame::SetHosts; without them the frame has no plug-ins to serve.
#pragma once

#include <win32/mm.h>
#include <win32/types.h>

#include <list>

class ExternalDevice;
class SwitcherDevice;
struct WizardFolder;
struct DeviceBarButton;

class CFrameHosts {
public:
  virtual ~CFrameHosts() = default;

  // Timer 1: the current device plug-in (nothing when none is current), every
  // switcher plug-in, the running wizard (nothing when none runs).
  virtual void TickDevice(WORD periodMs) = 0;
  virtual void TickSwitchers(WORD periodMs) = 0;
  virtual void NotifyWizard(WORD periodMs) = 0;

  // MIDI input for the device host.
  virtual void ProcessShort(BYTE status, BYTE data1, BYTE data2) = 0;
  virtual void ProcessExclusive(MIDIHDR* header) = 0;

  // Device panels: created on the frame for every plug-in type that has one;
  // shown, hidden and refreshed for the current device (FALSE: no current device).
  virtual void CreatePanels(HWND frame) = 0;
  virtual BOOL ShowPanel(BOOL show) = 0;
  virtual BOOL UpdatePanel() = 0;

  // Closing the frame closes the device and switcher hosts.
  virtual void CloseHosts() = 0;

  // The run-time menus (null lists without hosts).
  virtual const std::list<ExternalDevice>* Devices() = 0;
  virtual BOOL HasDeviceTypes() = 0;
  virtual void SelectDevice(const char* device, const char* channel) = 0;
  virtual std::list<SwitcherDevice>* Switchers() = 0;
  virtual BOOL HasSwitcherTypes() = 0;
  virtual void ShowSwitcherPanel(SwitcherDevice* switcher, HWND frame) = 0;
  // The Switcher Device Information dialog over the frame (a message without switcher plug-ins).
  virtual void ConfigureSwitchers(HWND frame) = 0;
  virtual void RunWizard(int number) = 0;
  virtual DeviceBarButton* DeviceButtons() = 0;
  virtual void ValidateDeviceButtons() = 0;
  // The configuration of the device or switcher of device-bar button index;
  // when it is accepted the hosts' lists, menus and the button follow.
  virtual void ConfigureButtonDevice(int /*index*/, HWND /*frame*/) {}
};
