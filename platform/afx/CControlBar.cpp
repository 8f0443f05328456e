/*
 * Base behaviour of bars docked in a frame window: joining and leaving the frame, size on an edge,
 * prompts for the tool under the mouse, and routing of control notifications. The frame is found
 * through the parent window, so it is known only while the bar has a window. Mouse moves start a
 * prompt in PreTranslateMessage, and a timer ends it once the mouse has left. On idle, the bar
 * passes its frame to OnUpdateCmdUI, which refreshes its controls.
 */
#include <afx/CControlBar.h>
#include <afx/CFrameWnd.h>
#include <afx/afxres_ids.h>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::~CControlBar() {
  // The frame must forget the bar while the window still exists, since GetDockingFrame returns
  // null without one.
  if (CFrameWnd* frame = GetDockingFrame()) frame->RemoveControlBar(this);
  if (m_hWnd != nullptr) DestroyWindow();
}

void CControlBar::AttachToFrame(CWnd* parent) {
  if (parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
    static_cast<CFrameWnd*>(parent)->AddControlBar(this);
}

CFrameWnd* CControlBar::GetDockingFrame() const {
  if (m_hWnd == nullptr) return nullptr;
  CWnd* parent = FromHandlePermanent(::GetParent(m_hWnd));
  return parent && parent->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(parent) : nullptr;
}

void CControlBar::SetBarStyle(DWORD style) {
  m_dwStyle = style & CBRS_ALL;
  if (CFrameWnd* frame = GetDockingFrame()) frame->RecalcLayout();
}

// Only the length along the edge stretches. A bar of 200 x 26 in a parent 640 wide becomes 640 x
// 26 when horizontal; the thickness stays at m_sizeDefault.
CSize CControlBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  CSize size = m_sizeDefault;
  if (stretch && m_hWnd != nullptr) {
    CRect parent;
    ::GetClientRect(::GetParent(m_hWnd), &parent);
    if (horz) size.cx = parent.Width();
    else size.cy = parent.Height();
  }
  return size;
}

namespace {
// Checks whether the mouse has left a bar whose control's prompt is shown.
const UINT_PTR kFlyByTimer = 0xE000;
const UINT kFlyByCheckMs = 200;
}  // namespace

BOOL CControlBar::PreTranslateMessage(MSG* msg) {
  if (m_dwStyle & CBRS_TOOLTIPS) FilterToolTipMessage(msg);
  if ((m_dwStyle & CBRS_FLYBY) && msg->message == WM_MOUSEMOVE && IsWindowVisible()) {
    // The message may belong to a child control, so its point goes through screen coordinates to
    // reach the bar's own.
    CPoint point(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
    ::ClientToScreen(msg->hwnd, &point);
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    INT_PTR hit = client.PtInRect(point) ? OnToolHitTest(point, nullptr) : -1;
    // Acting only on a change keeps the owner from getting a message for each mouse move.
    if (hit != m_nFlyByHit) ShowFlyByPrompt(hit);
  }
  return CWnd::PreTranslateMessage(msg);
}

// A positive hit is a command id whose prompt the owner shows; zero or -1 brings back the idle
// message and stops the timer.
void CControlBar::ShowFlyByPrompt(INT_PTR hit) {
  m_nFlyByHit = hit;
  if (CWnd* owner = GetOwner())
    owner->SendMessage(WM_SETMESSAGESTRING, hit > 0 ? static_cast<WPARAM>(hit) : AFX_IDS_IDLEMESSAGE);
  if (hit > 0) SetTimer(kFlyByTimer, kFlyByCheckMs, nullptr);
  else KillTimer(kFlyByTimer);
}

// Mouse moves no longer reach the bar once the pointer is outside it, so the timer polls the
// position. Over the bar or one of its children, the prompt stays.
void CControlBar::CheckFlyByLeft() {
  POINT cursor;
  ::GetCursorPos(&cursor);
  HWND under = ::WindowFromPoint(cursor);
  if (under == m_hWnd || ::IsChild(m_hWnd, under)) return;
  ShowFlyByPrompt(-1);
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      // The frame lays out only bars that exist (by PostNcDestroy the bar no
      // longer knows its frame).
      if (CFrameWnd* frame = GetDockingFrame()) frame->RemoveControlBar(this);
      break;
    case WM_TIMER:
      if (wParam == kFlyByTimer) {
        CheckFlyByLeft();
        return 0;
      }
      break;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
      // A control takes its own notification back first (reflection), else
      // the bar's owner (the frame) gets it.
      LRESULT result = 0;
      HWND control = nullptr;
      // The sending control is found differently for each message. WM_MEASUREITEM carries only a
      // control id, so the window is looked up among the bar's children. A WM_COMMAND from a menu
      // has a zero lParam and is not reflected.
      if (message == WM_COMMAND) control = reinterpret_cast<HWND>(lParam);
      else if (message == WM_NOTIFY && lParam) control = reinterpret_cast<NMHDR*>(lParam)->hwndFrom;
      else if (message == WM_DRAWITEM && lParam) control = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
      else if (message == WM_MEASUREITEM && lParam)
        control = ::GetDlgItem(m_hWnd, static_cast<int>(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlID));
      if (control != nullptr && ReflectChildNotify(control, message, wParam, lParam, &result)) return result;
      // The bar's own message map sees it next.
      if (OnWndMsg(message, wParam, lParam, &result)) return result;
      // The owner's answer is final; CWnd::WindowProc gets these messages only when there is no
      // owner.
      if (CWnd* owner = GetOwner()) return owner->SendMessage(message, wParam, lParam);
      break;
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  if (!IsWindowVisible()) return 0;
  CFrameWnd* target = GetDockingFrame();
  // A bar whose parent is not a frame falls back to its owner, if that is one.
  if (target == nullptr) {
    CWnd* owner = GetOwner();
    if (owner && owner->IsKindOf(RUNTIME_CLASS(CFrameWnd))) target = static_cast<CFrameWnd*>(owner);
  }
  if (target != nullptr) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
  return 0;
}

void CControlBar::PostNcDestroy() {
  if (CFrameWnd* frame = GetDockingFrame()) frame->RemoveControlBar(this);
  // Must stay last, as no member may be touched afterwards.
  if (m_bAutoDelete) delete this;
}
