// A plug-in's resizable modeless window whose contents scroll when it is
// smaller than they are: the EQ window and the System Control windows. It
// keeps its place and scroll position in the device's settings, goes back
// to its first size instead of maximising, draws its owner-drawn items
// (the logo) from the plug-in's resources and offers the host's device
// pop-up as its context menu.
#pragma once

#include <afx/CDialog.h>
#include <afx/SettledChoices.h>
#include <afx/CScrollBar.h>
#include <plugins/eq_host.h>

#include "CScrollHelper.h"
#include "window_place.h"

class CScrollingDlg : public WithSettledChoices<CDialog> {
public:
  // The host main window's "External Device Mode" command.
  static constexpr UINT kExternalDeviceModeCommand = 32906;
  CScrollingDlg(UINT templateId, plugin::WindowPlace& place);

  CScrollHelper& Scroller() { return m_scroller; }
  SIZE InitialSize() const { return m_initialSize; }

protected:
  // Scrolling from the client size the template made, then the saved place
  // (or PlaceFirstTime when none is saved). Call from OnInitDialog.
  void InitScrolling();
  // Where the window goes when no place is saved.
  virtual void PlaceFirstTime() = 0;
  // The bottom-right corner of the desktop's work area, at the window's size.
  void PlaceAtWorkAreaCorner();
  // Escape in an EQ window: the keyboard back to the host's main window, which leaves external-device mode.
  static void LeaveExternalDeviceMode(HWND mainWindow);
  // The host's second face, for the context menu; none by default.
  virtual IEqHost2* PopupHost() const { return nullptr; }

  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
  void OnContextMenu(CWnd* wnd, CPoint point);

  plugin::WindowPlace& m_place;
  CScrollHelper m_scroller;
  bool m_initialised = false;
  SIZE m_initialSize = {0, 0};
  DECLARE_MESSAGE_MAP()
};
