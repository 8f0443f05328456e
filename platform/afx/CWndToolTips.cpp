// Tool tips of windows and control bars: one tooltip control per thread shows
// the tip of whichever tool the mouse last rested on. The window that owns
// the tool (the one whose OnToolHitTest found it) is told to the control as
// the tool's window, so the control asks that window for the text.
#include <afx/CWnd.h>

#include "ToolTipFilter.h"

namespace {

struct ToolTipState {
  HWND tip = nullptr;        // the thread's tooltip control
  HWND owner = nullptr;      // the window whose hit test found the current tool
  INT_PTR hit = -1;          // its answer
  bool hasTool = false;      // `tool` is registered with the control
  TOOLINFOA tool{};
};
thread_local ToolTipState t_tips;

HWND EnsureTip(HWND near) {
  if (t_tips.tip != nullptr && ::IsWindow(t_tips.tip)) return t_tips.tip;
  HWND top = ::GetAncestor(near, GA_ROOT);
  t_tips.tip = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 0, 0, 0, 0, top, nullptr, nullptr, nullptr);
  t_tips.hasTool = false;
  return t_tips.tip;
}

void DropTool() {
  if (t_tips.hasTool && t_tips.tip != nullptr && ::IsWindow(t_tips.tip))
    ::SendMessageA(t_tips.tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&t_tips.tool));
  t_tips.hasTool = false;
}

bool IsMouseMove(UINT message) { return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE; }

bool IsMouseButton(UINT message) {
  return (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) ||
         (message >= WM_NCLBUTTONDOWN && message <= WM_NCMBUTTONDBLCLK);
}

// The screen point of a mouse message.
POINT ScreenPointOf(const MSG* msg) {
  POINT p{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
  bool client = msg->message == WM_MOUSEMOVE || (msg->message >= WM_LBUTTONDOWN && msg->message <= WM_MBUTTONDBLCLK);
  if (client) ::ClientToScreen(msg->hwnd, &p);
  return p;
}

// Hands the control a mouse message as its tool's window would have had it.
void Relay(const MSG* msg, POINT screen) {
  HWND target = (t_tips.tool.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t_tips.tool.uId) : t_tips.tool.hwnd;
  POINT client = screen;
  ::ScreenToClient(target, &client);
  MSG relay = *msg;
  relay.hwnd = target;
  if (IsMouseMove(msg->message)) relay.message = WM_MOUSEMOVE;
  else if (msg->message >= WM_NCLBUTTONDOWN && msg->message <= WM_NCMBUTTONDBLCLK)
    relay.message = msg->message - WM_NCLBUTTONDOWN + WM_LBUTTONDOWN;
  relay.lParam = MAKELPARAM(client.x, client.y);
  ::SendMessageA(t_tips.tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
}

// The visible child of parent under point (parent's client coordinates) that
// has an id of its own (static texts without one are not tools).
HWND ToolChildAt(HWND parent, POINT point) {
  POINT screen = point;
  ::ClientToScreen(parent, &screen);
  for (HWND child = ::GetTopWindow(parent); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    int id = ::GetDlgCtrlID(child);
    if (id == 0 || id == -1 || id == 0xFFFF) continue;
    RECT r;
    ::GetWindowRect(child, &r);
    if (::PtInRect(&r, screen)) return child;
  }
  return nullptr;
}

}  // namespace

BOOL CWnd::EnableToolTips(BOOL enable) {
  BOOL was = (m_nFlags & WF_TOOLTIPS) != 0;
  if (enable) {
    m_nFlags |= WF_TOOLTIPS;
  } else {
    m_nFlags &= ~static_cast<UINT>(WF_TOOLTIPS);
    if (t_tips.owner == m_hWnd) CancelToolTips();
  }
  return was;
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* info) const {
  HWND child = ToolChildAt(m_hWnd, point);
  if (child == nullptr) return -1;
  if (info != nullptr) {
    info->hwnd = m_hWnd;
    info->uId = reinterpret_cast<UINT_PTR>(child);
    info->uFlags |= TTF_IDISHWND;
    info->lpszText = LPSTR_TEXTCALLBACKA;
  }
  return ::GetDlgCtrlID(child);
}

void CWnd::CancelToolTips(BOOL) {
  DropTool();
  if (t_tips.tip != nullptr && ::IsWindow(t_tips.tip)) ::SendMessageA(t_tips.tip, TTM_POP, 0, 0);
  t_tips.owner = nullptr;
  t_tips.hit = -1;
}

void CWnd::FilterToolTipMessage(MSG* msg) {
  UINT message = msg->message;
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
    // A key press ends the tip; the mouse has to move onto a tool again.
    if (t_tips.tip != nullptr && ::IsWindow(t_tips.tip)) ::SendMessageA(t_tips.tip, TTM_POP, 0, 0);
    return;
  }
  if (!IsMouseMove(message) && !IsMouseButton(message)) return;
  if (m_hWnd == nullptr || !::IsWindow(msg->hwnd)) return;
  POINT screen = ScreenPointOf(msg);
  CPoint point = screen;
  ScreenToClient(&point);
  CRect client;
  GetClientRect(&client);
  TOOLINFOA info{};
  info.cbSize = sizeof info;
  INT_PTR hit = (IsWindowVisible() && client.PtInRect(point)) ? OnToolHitTest(point, &info) : -1;
  bool changed = hit != t_tips.hit || t_tips.owner != m_hWnd ||
                 (hit != -1 && (info.hwnd != t_tips.tool.hwnd || info.uId != t_tips.tool.uId));
  if (changed) {
    DropTool();
    t_tips.owner = m_hWnd;
    t_tips.hit = hit;
    if (hit != -1 && info.hwnd != nullptr) {
      HWND tip = EnsureTip(m_hWnd);
      if (tip != nullptr && ::SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info))) {
        t_tips.tool = info;
        t_tips.hasTool = true;
        ::SendMessageA(tip, TTM_ACTIVATE, TRUE, 0);
      }
    }
  }
  if (t_tips.hasTool) Relay(msg, screen);
}

void afx_internal::ToolTipsSeeMessage(const MSG* msg) {
  if (!t_tips.hasTool || !IsMouseMove(msg->message)) return;
  HWND owner = t_tips.owner;
  if (owner == nullptr || msg->hwnd == owner || ::IsChild(owner, msg->hwnd)) return;
  CWnd::CancelToolTips();
}

void afx_internal::ToolTipsWindowGone(HWND hwnd) {
  if (t_tips.owner == hwnd) CWnd::CancelToolTips();
  if (t_tips.tip == hwnd) t_tips = ToolTipState{};
}
