/*
 * Gives a dialog scroll bars, a remembered place and a few window habits that its derived dialogs
 * share. A derived class calls InitScrolling while the window still has its template size; that
 * measures the contents, then restores the place kept in m_place. From then on the size, scroll
 * and wheel handlers pass their messages to m_scroller, and OnDestroy writes the place back for
 * the next opening.
 */
#include "CScrollingDlg.h"

#include <afx/MessageMap.h>
#include <afx/ModuleState.h>
#include <dialog_module_state.h>
#include <window_rect.h>

BEGIN_MESSAGE_MAP(CScrollingDlg, CDialog)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheel)
  ON_WM_DESTROY()
  ON_WM_SYSCOMMAND()
  ON_WM_DRAWITEM()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CScrollingDlg::CScrollingDlg(UINT templateId, plugin::WindowPlace& place) : WithSettledChoices(templateId, nullptr), m_place(place) {}

// The order matters. The bars are hidden first so that they take nothing from the client area, and
// both the scroll sizes and m_initialSize are measured before a saved place can resize the window.
void CScrollingDlg::InitScrolling() {
  ShowScrollBar(SB_BOTH, FALSE);
  m_scroller.AttachWnd(this);
  RECT client{};
  GetClientRect(&client);
  m_scroller.SetScrollSizes(MM_TEXT, {client.right - client.left, client.bottom - client.top});
  // Set before the move below: resizing sends WM_SIZE at once, and OnSize leaves the bars alone
  // until this is true.
  m_initialised = true;
  RECT outer{};
  GetWindowRect(&outer);
  m_initialSize = {outer.right - outer.left, outer.bottom - outer.top};
  RECT saved{};
  if (m_place.Rect(&saved)) {
    MoveWindow(&saved, TRUE);
    m_scroller.ScrollTo(m_place.scroll[0], m_place.scroll[1]);
  } else {
    PlaceFirstTime();
  }
}

void CScrollingDlg::OnSize(UINT type, int cx, int cy) {
  if (m_initialised) {
    m_scroller.AttachWnd(this);
    m_scroller.UpdateBars();
  }
  CDialog::OnSize(type, cx, cy);
}

void CScrollingDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (bar) return;  // a control's own scrolling (an up-down control) is its handler's business
  m_scroller.AttachWnd(this);
  // The horizontal code goes in the low byte and 0xFF fills the vertical one; OnVScroll does the
  // reverse.
  m_scroller.OnScroll(MAKEWORD(code, 0xFF), pos, TRUE);
}

void CScrollingDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (bar) return;
  m_scroller.AttachWnd(this);
  m_scroller.OnScroll(MAKEWORD(0xFF, code), pos, TRUE);
}

// The wheel over the window, or over one of its controls that does not take it, scrolls the contents.
LRESULT CScrollingDlg::OnMouseWheel(WPARAM wParam, LPARAM) {
  if (!m_initialised) return 0;
  m_scroller.AttachWnd(this);
  // The wheel distance is signed: without the cast a backward notch, 0xFF88, would read as 65416
  // instead of -120.
  m_scroller.OnWheel(static_cast<short>(HIWORD(wParam)));
  return 0;
}

void CScrollingDlg::OnDestroy() {
  RECT r{};
  KeptWindowRect(m_hWnd, &r);
  m_place.SetRect(r);
  m_scroller.GetScrollPosition(&m_place.scroll[0], &m_place.scroll[1]);
  CDialog::OnDestroy();
}

void CScrollingDlg::OnSysCommand(UINT id, LPARAM lParam) {
  // Windows uses the low four bits of the id itself, so they are masked off: 0xF032 still counts
  // as SC_MAXIMIZE, 0xF030.
  if ((id & 0xFFF0) == SC_MAXIMIZE) {
    // Larger than the contents shows nothing more: back to the first size instead.
    SetWindowPos(nullptr, 0, 0, m_initialSize.cx, m_initialSize.cy, SWP_NOMOVE | SWP_NOZORDER);
    return;
  }
  CDialog::OnSysCommand(id, lParam);
}

void CScrollingDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
  AFX_MANAGE_STATE(plugin::WindowModuleState(*this));
  CDialog::OnDrawItem(id, item);
}

void CScrollingDlg::OnContextMenu(CWnd*, CPoint point) {
  // Asked from the keyboard (Shift+F10, the Menu key: the point -1, -1): at the window's top left corner.
  if (point.x == -1 && point.y == -1) {
    RECT window{};
    GetWindowRect(&window);
    point = CPoint(window.left, window.top);
  }
  if (IEqHost2* host = PopupHost()) host->ShowDevicePopup(point.x, point.y);
}

void CScrollingDlg::PlaceAtWorkAreaCorner() {
  RECT work{}, outer{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(&outer);
  // With a work area ending at 1920 and a window 800 wide, the left edge goes to 1120.
  SetWindowPos(nullptr, work.right - (outer.right - outer.left), work.bottom - (outer.bottom - outer.top), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
}

// The command is posted, not sent, so the host handles it after the current message has returned.
void CScrollingDlg::LeaveExternalDeviceMode(HWND mainWindow) {
  if (!mainWindow) return;
  ::SetFocus(mainWindow);
  ::PostMessageA(mainWindow, WM_COMMAND, kExternalDeviceModeCommand, 0);
}
