/*
 * Binds C++ objects to Win32 windows and routes window messages to virtual methods and message
 * maps. Creation leaves the object pending; the first message to reach AfxWndProc attaches it in
 * the handle map, where later messages find it. AfxCallWndProc then records the message and calls
 * WindowProc, which tries OnWndMsg and passes what nobody handled to DefWindowProc and so to the
 * window's former procedure. WM_NCDESTROY ends the binding and may delete the object. The handle
 * map, current message and pending creation are kept per thread, so a window's object is found
 * only on the thread that attached it.
 */
#include <afx/CDC.h>
#include <afx/CDataExchange.h>
#include <afx/CFont.h>
#include <afx/CFrameWnd.h>
#include <afx/CMenu.h>
#include <afx/CWnd.h>
#include <afx/CWinApp.h>
#include <afx/ModuleState.h>

#include "HandleMap.h"
#include "ToolTipFilter.h"

#include <strings.h>

#include <algorithm>

#include <vector>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// Temporary objects only borrow their window, so the callback clears the handle instead of
// destroying anything.
thread_local afx_internal::HandleMap<HWND, CWnd> t_windows([](CWnd* temp) { temp->m_hWnd = nullptr; });
// Default() and ReflectOrDefault() replay this message. Only hwnd, message, wParam and lParam are
// filled in; the time and point are not those of the message.
thread_local MSG t_currentMessage{};

// The object the next window made on this thread is bound to, with the
// procedure of its class when that is not AfxWndProc.
struct PendingCreation {
  CWnd* wnd = nullptr;
  WNDPROC classProc = nullptr;
  HWND classHolder = nullptr;  // a window of the class whose procedure was swapped
  // TRUE means there is nothing to put back, which makes RestoreClassProc a no-op until a swap has
  // really happened.
  bool classRestored = true;
};
thread_local PendingCreation t_pending;

// Takes the class's procedure for the creation of one window: the window
// starts with AfxWndProc, as if it had been subclassed before its first
// message. A class procedure can only be replaced through a window of the
// class, so a hidden window of it is made first and kept until the class is
// restored.
void SwapClassProc(LPCTSTR className, HINSTANCE instance) {
  WNDCLASSA wc{};
  // The second lookup, with a null instance, finds system classes. For an unknown class nothing is
  // swapped, and CreateWindowExA is left to report the failure.
  if (!GetClassInfoA(instance, className, &wc) && !GetClassInfoA(nullptr, className, &wc)) return;
  // Classes that already use AfxWndProc need no swap. classProc stays null, so the object later
  // falls back to ::DefWindowProcA.
  if (wc.lpfnWndProc == AfxWndProc) return;
  t_pending.classProc = wc.lpfnWndProc;
  CWnd* waiting = t_pending.wnd;
  t_pending.wnd = nullptr;  // the holder window's messages are not the object's
  HWND holder = CreateWindowExA(0, className, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  t_pending.wnd = waiting;
  // Without a holder the class keeps its own procedure, and CreateEx subclasses the finished
  // window instead.
  if (!holder) return;
  t_pending.classHolder = holder;
  // This changes the class only for windows made later; the holder keeps the original procedure,
  // so its own messages never look for an object.
  SetClassLongPtrA(holder, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
  t_pending.classRestored = false;
}

// Accepts any window of the swapped class: the new window on its first message, or the holder if
// no window took the pending object. The flag makes the second call harmless.
void RestoreClassProc(HWND windowOfClass) {
  if (t_pending.classRestored) return;
  SetClassLongPtrA(windowOfClass, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(t_pending.classProc));
  t_pending.classRestored = true;
}

// The class name must be checked as well as the style: BS_PUSHBUTTON is 0, so the type bits of
// many other controls would match it. Window class names ignore case, hence strcasecmp.
bool IsPushButton(HWND control) {
  char cls[16] = {};
  ::GetClassNameA(control, cls, sizeof cls);
  const DWORD type = static_cast<DWORD>(::GetWindowLongA(control, GWL_STYLE)) & BS_TYPEMASK;
  return strcasecmp(cls, "Button") == 0 && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

}  // namespace

HWND AfxSafeHwnd(const CWnd* wnd) { return wnd ? wnd->m_hWnd : nullptr; }

// Makes wnd the object that the next unbound window reaching AfxWndProc on this thread will take.
// It overwrites any creation under way, so a nested caller must save t_pending first, and
// AfxUnhookWindowCreate must follow once the creation call returns.
void AfxHookWindowCreate(CWnd* wnd) {
  t_pending = PendingCreation{};
  t_pending.wnd = wnd;
}

// Returns TRUE when no window took the pending object. The answer is read first because the reset
// below clears it.
BOOL AfxUnhookWindowCreate() {
  BOOL unused = t_pending.wnd != nullptr;
  if (t_pending.classHolder) {
    // The class must be restored while the holder still exists, since a class procedure can only
    // be set through one of its windows.
    RestoreClassProc(t_pending.classHolder);
    HWND holder = t_pending.classHolder;
    t_pending.classHolder = nullptr;
    DestroyWindow(holder);
  }
  t_pending = PendingCreation{};
  return unused;
}

// Runs one message through the object's WindowProc under the module state the object was attached
// with. The previous current message is put back afterwards, so a handler that sends other
// messages can still call Default() for its own.
LRESULT AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_MODULE_STATE* state = wnd->m_pModuleState ? wnd->m_pModuleState : AfxGetModuleState();
  AFX_MAINTAIN_STATE2 windowState(state);
  MSG saved = t_currentMessage;
  t_currentMessage.hwnd = hwnd;
  t_currentMessage.message = message;
  t_currentMessage.wParam = wParam;
  t_currentMessage.lParam = lParam;
  LRESULT result = wnd->WindowProc(message, wParam, lParam);
  // The map is asked again because a handler may have detached the object during the message; then
  // the cleanup is not done here.
  if (message == WM_NCDESTROY && t_windows.LookupPermanent(hwnd) == wnd) {
    // The main window gone ends the program's message loop.
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == wnd) {
      app->m_pMainWnd = nullptr;
      // A DLL does not post the quit message, as the message loop belongs to its host program.
      if (!AfxGetModuleState()->m_bDLL) ::PostQuitMessage(0);
    }
    // The window is gone: the object forgets it and may delete itself.
    afx_internal::ToolTipsWindowGone(hwnd);
    // Detach comes first so that PostNcDestroy sees an object without a window. PostNcDestroy may
    // delete the object, so wnd must not be touched after it.
    wnd->Detach();
    wnd->PostNcDestroy();
  }
  t_currentMessage = saved;
  return result;
}

// A window without an object takes the pending one on its very first message, whichever that is,
// so the object sees the creation messages too. With nothing pending, the message gets the
// system's default processing.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = t_windows.LookupPermanent(hwnd);
  if (wnd == nullptr && t_pending.wnd != nullptr) {
    wnd = t_pending.wnd;
    // Cleared before anything else runs, so that a window made by a handler during this creation
    // is not bound to the same object.
    t_pending.wnd = nullptr;
    wnd->Attach(hwnd);
    wnd->m_pfnSuper = t_pending.classProc;
    // Restored at once rather than after creation, so that other windows of the class made
    // meanwhile, such as children, start with the class's own procedure.
    RestoreClassProc(hwnd);
  }
  if (wnd == nullptr) return ::DefWindowProcA(hwnd, message, wParam, lParam);
  return AfxCallWndProc(wnd, hwnd, message, wParam, lParam);
}

// Destroys the window only if this object is its permanent one; a borrowed handle is left alone.
// By now the derived parts are gone, so messages sent during the destruction reach CWnd's own
// virtual methods.
CWnd::~CWnd() {
  if (m_hWnd != nullptr && t_windows.LookupPermanent(m_hWnd) == this) {
    HWND hwnd = m_hWnd;
    if (::IsWindow(hwnd)) {
      ::DestroyWindow(hwnd);
    }
    // WM_NCDESTROY has normally detached the object already. This covers a window that no longer
    // existed or whose messages did not come through AfxWndProc, and keeps a dangling pointer out
    // of the map.
    if (m_hWnd != nullptr) Detach();
  }
}

// A window without an object gets a temporary one that names the handle without Attach, so
// deleting it leaves the window alone. Don't keep the pointer beyond the next DeleteTempMap.
CWnd* CWnd::FromHandle(HWND hwnd) {
  return t_windows.FromHandle(hwnd, [hwnd] {
    CWnd* temp = new CWnd;
    temp->m_hWnd = hwnd;
    return temp;
  });
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return hwnd ? t_windows.LookupPermanent(hwnd) : nullptr; }

// Ends the life of the temporary objects FromHandle made on this thread, so call it only when no
// handler still uses one.
void CWnd::DeleteTempMap() {
  t_windows.DeleteTemp();
}

// Refuses a null handle, an object that already has a window, and a window that already has a
// permanent object, which keeps the pairing one to one. The window procedure is not changed here;
// SubclassWindow does that.
BOOL CWnd::Attach(HWND hwnd) {
  if (hwnd == nullptr || m_hWnd != nullptr || t_windows.LookupPermanent(hwnd) != nullptr) return FALSE;
  // A temporary object of the window stays valid until idle time; the
  // permanent one is found first from now on.
  t_windows.SetPermanent(hwnd, this);
  m_hWnd = hwnd;
  // AfxCallWndProc switches to this state for each message, so attach while the module that owns
  // the object is current.
  m_pModuleState = AfxGetModuleState();
  return TRUE;
}

// Removes the map entry only if it is this object's, so dropping a borrowed handle does not unbind
// the real owner. The window lives on and keeps its procedure; UnsubclassWindow is the call that
// puts the old one back.
HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (hwnd != nullptr && t_windows.LookupPermanent(hwnd) == this) t_windows.RemovePermanent(hwnd);
  m_hWnd = nullptr;
  return hwnd;
}

LPCTSTR CWnd::GetDefaultClassName() {
  // The static initialiser runs once per process, on the first call, and registers both classes;
  // \"AfxFrameOrView\" is therefore available only after that call.
  static const char* const name = [] {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = AfxWndProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "AfxWnd";
    RegisterClassA(&wc);
    WNDCLASSA fv = wc;
    fv.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
    // A system colour passed as a class brush must be its index plus one, so that index 0 differs
    // from a null brush: COLOR_WINDOW is 5, giving 6.
    fv.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    fv.lpszClassName = "AfxFrameOrView";
    RegisterClassA(&fv);
    return "AfxWnd";
  }();
  return name;
}

// Called before the window exists. An override may change the fields of cs, which CreateEx then
// uses, or return FALSE to cancel the creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) cs.lpszClass = GetDefaultClassName();
  return TRUE;
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void* context) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

// Turns the rectangle's edges into a size: left 10 and right 110 give a width of 100. The id
// travels in the menu parameter, which Windows reads as the control id for a child window.
BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, AfxSafeHwnd(parent),
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, LPVOID param) {
  // An object that already has a window is left as it is, without PostNcDestroy, because it is
  // still in use.
  if (m_hWnd != nullptr) return FALSE;
  CREATESTRUCT cs{};
  cs.dwExStyle = exStyle;
  cs.lpszClass = className;
  cs.lpszName = windowName;
  cs.style = static_cast<LONG>(style);
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.hwndParent = parent;
  cs.hMenu = menuOrId;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = param;
  if (!PreCreateWindow(cs)) {
    // No window means no WM_NCDESTROY, so the cleanup hook is called by hand. It may delete the
    // object, so nothing of it is used afterwards.
    PostNcDestroy();
    return FALSE;
  }
  // A window made while another one is being created (a child made in the
  // parent's WM_CREATE) leaves the outer creation as it found it, so that the
  // outer one still removes its class holder.
  const PendingCreation outer = t_pending;
  AfxHookWindowCreate(this);
  SwapClassProc(cs.lpszClass, cs.hInstance);
  HWND hwnd = CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                              cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  AfxUnhookWindowCreate();
  // Must follow AfxUnhookWindowCreate, which clears t_pending.
  t_pending = outer;
  if (hwnd == nullptr) {
    if (m_hWnd == nullptr) PostNcDestroy();
    return FALSE;
  }
  // A class that could not be taken over: the object takes the window now.
  if (m_hWnd == nullptr) SubclassWindow(hwnd);
  return m_hWnd == hwnd;
}

// For the permanent object, WM_NCDESTROY does the detaching and may delete the object, so the
// call's result is returned without touching a member. A window that is merely named sends this
// object no such message, so its handle is dropped here.
BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  if (t_windows.LookupPermanent(m_hWnd) != this) {
    BOOL ok = ::DestroyWindow(m_hWnd);
    Detach();
    return ok;
  }
  return ::DestroyWindow(m_hWnd);
}

// Takes over an existing window. Attach comes before the procedure is replaced, so that AfxWndProc
// finds the object from the first message on.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!::IsWindow(hwnd) || !Attach(hwnd)) return FALSE;
  WNDPROC old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  // If the window already ran AfxWndProc, storing it would make DefWindowProc call back into the
  // same object without end.
  if (old != AfxWndProc) m_pfnSuper = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  HWND control = ::GetDlgItem(AfxSafeHwnd(parent), static_cast<int>(id));
  return control != nullptr && SubclassWindow(control);
}

// The procedure is put back while m_hWnd still names the window; Detach then clears the handle and
// returns it to the caller.
HWND CWnd::UnsubclassWindow() {
  if (m_hWnd == nullptr) return nullptr;
  SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC,
                    reinterpret_cast<LONG_PTR>(m_pfnSuper ? m_pfnSuper : &::DefWindowProcA));
  m_pfnSuper = nullptr;
  return Detach();
}

// OnWndMsg writes the result only when it handled the message; otherwise the default processing
// supplies it.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// Calls the procedure that was there before AfxWndProc, so a subclassed control keeps its built-in
// behaviour. Without one, the system default applies.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper != nullptr) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

const MSG* CWnd::GetCurrentMessage() { return &t_currentMessage; }

// Replays the recorded message with its original parameters, so changes a handler made to its own
// arguments have no effect. It only makes sense while a message is being handled.
LRESULT CWnd::Default() {
  const MSG& m = t_currentMessage;
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

namespace {

// The control a notification-style message comes from (null when none).
HWND NotifyingChild(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
  // The colour messages have consecutive numbers and carry the control's handle in lParam.
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) return reinterpret_cast<HWND>(lParam);
  switch (message) {
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      // For a menu item hwndItem holds a menu handle, not a window, so it must not be returned as
      // a control.
      return item && item->CtlType != ODT_MENU ? item->hwndItem : nullptr;
    }
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // WM_MEASUREITEM carries no window handle, so the control is looked up by its id.
      return item && item->CtlType != ODT_MENU ? ::GetDlgItem(parent, static_cast<int>(item->CtlID)) : nullptr;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Null when the message comes from the window's own scroll bar, and then there is no control
      // to ask.
      return reinterpret_cast<HWND>(lParam);
    default:
      (void)wParam;
      return nullptr;
  }
}

}  // namespace

// WM_COMMAND and WM_NOTIFY go to their own routers; the rest is looked up in the message map.
// *result is left alone when the return is FALSE.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT answer = 0;
  BOOL handled = FALSE;
  if (message == WM_COMMAND) {
    handled = OnCommand(wParam, lParam);
    answer = handled ? 1 : 0;
  } else if (message == WM_NOTIFY) {
    handled = OnNotify(wParam, lParam, &answer);
  } else {
    handled = AfxDispatchWindowMessage(this, message, wParam, lParam, &answer);
    if (!handled) {
      // Without a handler of its own the parent hands a control's drawing,
      // colour and scrolling messages back to the control.
      if (HWND child = NotifyingChild(m_hWnd, message, wParam, lParam))
        handled = ReflectChildNotify(child, message, wParam, lParam, &answer);
    }
  }
  if (handled && result) *result = answer;
  return handled;
}

namespace {

// Asks whether a command is enabled without running it.
class CTestCmdUI : public CCmdUI {
public:
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    enabled = on;
  }
  void SetCheck(int) override {}
  void SetRadio(BOOL) override {}
  void SetText(LPCTSTR) override {}
  // Starts as TRUE, so a command with no update handler counts as enabled.
  BOOL enabled = TRUE;
};

}  // namespace

// A null control handle marks a menu or accelerator command. Otherwise the control itself gets the
// first chance, and only then is its notification code routed by id.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  HWND control = reinterpret_cast<HWND>(lParam);
  int code = HIWORD(wParam);
  if (control == nullptr) {
    // A menu or accelerator command runs only while its update handler leaves it enabled.
    CTestCmdUI state;
    state.m_nID = id;
    OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    // A disabled command counts as handled: it is swallowed here and does not reach the default
    // processing.
    if (!state.enabled) return TRUE;
    // Replaces the high word, which is 0 for a menu and 1 for an accelerator, so both find the
    // same handler.
    code = CN_COMMAND;
  } else {
    if (ReflectChildNotify(control, WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    if (id == 0) return FALSE;
  }
  return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header == nullptr) return FALSE;
  if (ReflectChildNotify(header->hwndFrom, WM_NOTIFY, 0, lParam, result)) return TRUE;
  AFX_NOTIFY notify{result, header};
  // The id the handlers are found by is the sending control's own id; a
  // tooltip's idFrom names its tool (often a window) instead.
  UINT id = static_cast<UINT>(header->idFrom);
  if (header->hwndFrom != nullptr && ::IsWindow(header->hwndFrom))
    id = static_cast<UINT>(::GetDlgCtrlID(header->hwndFrom));
  // The notification code goes in the low word and WM_NOTIFY in the high one: NM_CLICK (-2)
  // becomes 0xFFFE there, and with WM_NOTIFY 0x004E the whole is 0x004EFFFE.
  return OnCmdMsg(id, static_cast<int>(MAKELONG(header->code, WM_NOTIFY)), &notify,
                  nullptr);
}

// Only a control with a permanent object on this thread can answer; for others this returns FALSE
// and the parent carries on.
BOOL CWnd::ReflectChildNotify(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  CWnd* control = FromHandlePermanent(child);
  return control != nullptr && control->OnChildNotify(message, wParam, lParam, result);
}

// Runs on the control and looks for its own handler under numbers shifted by WM_REFLECT_BASE, so
// they cannot be confused with the same message sent by the control's children. Reflected commands
// and notifications use id 0, since the control is already known.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT answer = 0;
  BOOL handled = FALSE;
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    // The seven colour messages share one reflected entry, and the difference tells the kind:
    // WM_CTLCOLORMSGBOX gives 0 and WM_CTLCOLORSTATIC, 0x138 - 0x132, gives 6.
    AFX_CTLCOLOR ctl{m_hWnd, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
    handled = AfxDispatchWindowMessage(this, WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl),
                                       &answer);
  } else if (message == WM_COMMAND) {
    handled = OnCmdMsg(0, static_cast<int>(MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND)), nullptr, nullptr);
  } else if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    AFX_NOTIFY notify{&answer, header};
    handled = OnCmdMsg(0, static_cast<int>(MAKELONG(header->code, WM_REFLECT_BASE + WM_NOTIFY)), &notify, nullptr);
  } else {
    handled = AfxDispatchWindowMessage(this, WM_REFLECT_BASE + message, wParam, lParam, &answer);
  }
  if (handled && result) *result = answer;
  return handled;
}

// Returns FALSE so that the message goes on to the next window up and to normal dispatch; an
// override returns TRUE to consume it.
BOOL CWnd::PreTranslateMessage(MSG* msg) {
  afx_internal::ToolTipsSeeMessage(msg);
  if (m_nFlags & WF_TOOLTIPS) FilterToolTipMessage(msg);
  return FALSE;
}

// Offers the message to the target window first, then to its ancestors up to and including stop.
// ::GetParent also returns the owner of a popup, so the walk can pass from a dialog to its owner
// when stop does not end it sooner.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
  for (HWND hwnd = msg->hwnd; hwnd != nullptr; hwnd = ::GetParent(hwnd)) {
    if (CWnd* wnd = FromHandlePermanent(hwnd); wnd && wnd->PreTranslateMessage(msg)) return TRUE;
    if (hwnd == stop) break;
  }
  return FALSE;
}

namespace {
// Sends to each child of `parent`, and when `deep` to the child's own descendants before its next
// sibling. The children of a level are taken when the level is reached, so a window a handler makes
// or destroys on the way does not upset the walk. One buffer per thread holds the levels in turn
// (a handler may start a walk of its own: that one stacks its levels above the caller's).
void SendToDescendants(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL onlyPermanent,
                       std::vector<HWND>& levels) {
  // This level occupies [first, end). Indexes are used because deeper levels append to the vector
  // and may move its storage.
  const size_t first = levels.size();
  for (HWND child = ::GetTopWindow(parent); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
    levels.push_back(child);
  const size_t end = levels.size();
  for (size_t i = first; i < end; ++i) {
    HWND child = levels[i];
    if (!::IsWindow(child)) continue;
    if (onlyPermanent) {
      // The direct call skips the window procedure, so windows without a permanent object get
      // nothing themselves, though their descendants are still visited.
      if (CWnd* wnd = CWnd::FromHandlePermanent(child)) AfxCallWndProc(wnd, child, message, wParam, lParam);
    } else {
      ::SendMessageA(child, message, wParam, lParam);
    }
    // Checked again because the handler just called may have destroyed the child.
    if (deep && ::IsWindow(child)) SendToDescendants(child, message, wParam, lParam, deep, onlyPermanent, levels);
  }
  levels.resize(first);
}
}  // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL onlyPermanent) {
  // Keeps its capacity between calls, so later walks on this thread seldom allocate.
  thread_local std::vector<HWND> levels;
  SendToDescendants(m_hWnd, message, wParam, lParam, deep, onlyPermanent, levels);
}

void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler) {
  CCmdUI state;
  UpdateDialogControls(target, disableIfNoHandler, state);
}

// Uses one state object for all children, so the control and id are set anew on each round. The
// control's own reflected update handler comes first, and if it answers, target is not asked.
void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler, CCmdUI& state) {
  for (HWND child = ::GetTopWindow(m_hWnd); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    state.m_pOther = FromHandle(child);
    state.m_nID = static_cast<UINT>(::GetDlgCtrlID(child));
    if (CWnd* control = FromHandlePermanent(child); control && control->OnCmdMsg(0, static_cast<int>(MAKELONG(0xFFFF, WM_COMMAND + WM_REFLECT_BASE)), &state, nullptr))
      continue;
    // Id 0 and IDC_STATIC (-1, low word 0xFFFF) name no command.
    if (state.m_nID == 0 || LOWORD(state.m_nID) == 0xFFFF) continue;  // no command
    state.DoUpdate(target, FALSE);
    // Only push buttons are disabled for want of a handler; what kind of
    // control it is matters only when no handler set its state.
    if (!disableIfNoHandler || state.m_bEnableChanged || !IsPushButton(child)) continue;
    AFX_CMDHANDLERINFO info = {nullptr, nullptr};
    // A non-null info makes OnCmdMsg only report whether a handler exists, without running it, so
    // the button is enabled exactly when target can take the command.
    state.Enable(target->OnCmdMsg(state.m_nID, CN_COMMAND, &state, &info));
  }
}

CWnd* CWnd::GetOwner() const {
  if (m_hWndOwner) return FromHandle(m_hWndOwner);
  return GetParent();
}

// Climbs only while the window is a child: for a popup ::GetParent returns the owner, which is not
// part of the same window tree.
CWnd* CWnd::GetTopLevelParent() const {
  HWND top = m_hWnd;
  while (HWND parent = ::GetParent(top)) {
    if (!(::GetWindowLongA(top, GWL_STYLE) & WS_CHILD)) break;
    top = parent;
  }
  return FromHandle(top);
}

// The search starts above this window, so a frame does not find itself. Owners are followed too,
// and windows without a permanent object are passed over.
CFrameWnd* CWnd::GetParentFrame() const {
  for (HWND hwnd = ::GetParent(m_hWnd); hwnd != nullptr; hwnd = ::GetParent(hwnd)) {
    CWnd* wnd = FromHandlePermanent(hwnd);
    if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(wnd);
  }
  return nullptr;
}

// Starts with this window if it is a frame, otherwise with its nearest frame, and climbs until no
// further frame lies above. Null if there is none.
CFrameWnd* CWnd::GetTopLevelFrame() const {
  CFrameWnd* frame = nullptr;
  CWnd* self = FromHandlePermanent(m_hWnd);
  if (self && self->IsKindOf(RUNTIME_CLASS(CFrameWnd))) frame = static_cast<CFrameWnd*>(self);
  if (!frame) frame = GetParentFrame();
  while (frame) {
    CFrameWnd* up = frame->GetParentFrame();
    if (!up) break;
    frame = up;
  }
  return frame;
}

// Searches depth first, so a match inside an earlier child wins over a later sibling. With
// onlyPermanent, a window that has the id but no object is no match, and the search goes on below
// it.
CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const {
  for (HWND child = ::GetTopWindow(m_hWnd); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (::GetDlgCtrlID(child) == id) {
      CWnd* wnd = onlyPermanent ? FromHandlePermanent(child) : FromHandle(child);
      if (wnd) return wnd;
    }
    // The local object borrows the handle just to make the recursive call. It is never attached,
    // and the handle is cleared before its destructor runs.
    CWnd temp;
    temp.m_hWnd = child;
    CWnd* found = temp.GetDescendantWindow(id, onlyPermanent);
    temp.m_hWnd = nullptr;
    if (found) return found;
  }
  return nullptr;
}

// Bits in both masks end up set, as add is applied last. FALSE means the style was already right,
// not that something failed. Changes to the frame need SWP_FRAMECHANGED in swpFlags to show.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
  DWORD style = GetStyle();
  DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
  if (swpFlags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
  DWORD style = GetExStyle();
  DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(changed));
  if (swpFlags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
  return TRUE;
}

void CWnd::GetWindowText(CString& text) const {
  int length = ::GetWindowTextLengthA(m_hWnd);
  // One more than the length leaves room for the terminating zero; an empty title still gives a
  // valid one-byte buffer.
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  ::GetWindowTextA(m_hWnd, buffer.data(), length + 1);
  text = buffer.data();
}

// Returns 0 both for a missing control and for an empty one; text is empty in either case.
int CWnd::GetDlgItemText(int id, CString& text) const {
  text.Empty();
  HWND item = ::GetDlgItem(m_hWnd, id);
  if (item == nullptr) return 0;
  CWnd temp;
  temp.m_hWnd = item;
  temp.GetWindowText(text);
  temp.m_hWnd = nullptr;
  return text.GetLength();
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
  ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
  return font ? CFont::FromHandle(static_cast<HFONT>(font)) : nullptr;
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // The four constants are recognised by address, not by handle, so a copy of one would be treated
  // as an ordinary CWnd with no window.
  HWND after = insertAfter == &CWnd::wndTop ? HWND_TOP
               : insertAfter == &CWnd::wndBottom ? HWND_BOTTOM
               : insertAfter == &CWnd::wndTopMost ? HWND_TOPMOST
               : insertAfter == &CWnd::wndNoTopMost ? HWND_NOTOPMOST
                                                    : AfxSafeHwnd(insertAfter);
  return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}

const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

// A RECT has the layout of two POINTs, so its top left and bottom right corners are converted one
// after the other.
void CWnd::ScreenToClient(LPRECT r) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(r));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(r) + 1);
}

void CWnd::ClientToScreen(LPRECT r) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(r));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(r) + 1);
}

// Centres on the given window, or else on the parent of a child and the owner of a popup. If that
// window is missing, hidden or minimised, the bounding area itself is used.
void CWnd::CenterWindow(CWnd* alternateOwner) {
  HWND center = alternateOwner ? alternateOwner->m_hWnd : nullptr;
  DWORD style = GetStyle();
  if (!center) center = (style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
  RECT area;
  if (style & WS_CHILD) {
    ::GetClientRect(::GetParent(m_hWnd), &area);
  } else {
    // These are the full dimensions of the primary screen, so a popup is kept on that screen.
    area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  RECT around = area;
  if (center && ::IsWindowVisible(center) && !::IsIconic(center)) {
    ::GetWindowRect(center, &around);
    if (style & WS_CHILD) {
      ::ScreenToClient(::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&around));
      ::ScreenToClient(::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&around) + 1);
    }
  }
  RECT mine;
  ::GetWindowRect(m_hWnd, &mine);
  int width = mine.right - mine.left, height = mine.bottom - mine.top;
  // With the surroundings from 0 to 1000 and a width of 300, x is 500 - 150 = 350.
  int x = (around.left + around.right) / 2 - width / 2;
  int y = (around.top + around.bottom) / 2 - height / 2;
  // Keep the window inside the work area.
  if (x + width > area.right) x = area.right - width;
  // The left edge is checked last so that it wins for a window that is too wide: width 1000 in 0
  // to 800 gives -100, then -200, and finally 0, keeping the left side visible.
  if (x < area.left) x = area.left;
  if (y + height > area.bottom) y = area.bottom - height;
  if (y < area.top) y = area.top;
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The caller must hand the result to ReleaseDC of the same window; the CDC is only a wrapper
// looked up by handle.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* dc) {
  if (dc == nullptr) return 0;
  int released = ::ReleaseDC(m_hWnd, dc->m_hDC);
  return released;
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }
CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }

BOOL CWnd::ExecuteDlgInit(LPCTSTR templateName) {
  return W32ExecuteDlgInit(m_hWnd, AfxGetResourceHandle(), templateName);
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
  if (caption == nullptr) caption = AfxGetAppName() ? AfxGetAppName() : "Error";
  return ::MessageBoxA(m_hWnd, text, caption, type);
}

// Default handlers: the window's default processing of the message being handled.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnEnterMenuLoop(BOOL) { Default(); }
void CWnd::OnExitMenuLoop(BOOL) { Default(); }

// Handlers whose default first offers the message back to the control it is about.
namespace {
// Works on the recorded message, so it is only valid while one is being handled. Messages the
// control causes meanwhile overwrite the record, but AfxCallWndProc puts it back before returning,
// so m still holds the right message for the default processing.
LRESULT ReflectOrDefault(CWnd* self, HWND child) {
  const MSG* m = CWnd::GetCurrentMessage();
  LRESULT result = 0;
  if (child && CWnd::ReflectChildNotify(child, m->message, m->wParam, m->lParam, &result)) return result;
  return self->DefWindowProc(m->message, m->wParam, m->lParam);
}
}  // namespace

// A null bar stands for the window's own scroll bar and goes straight to the default processing.
void CWnd::OnHScroll(UINT, UINT, CScrollBar* bar) {
  ReflectOrDefault(this, AfxSafeHwnd(reinterpret_cast<CWnd*>(bar)));
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar* bar) {
  ReflectOrDefault(this, AfxSafeHwnd(reinterpret_cast<CWnd*>(bar)));
}
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT) {
  return reinterpret_cast<HBRUSH>(ReflectOrDefault(this, AfxSafeHwnd(wnd)));
}
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT item) {
  ReflectOrDefault(this, item && item->CtlType != ODT_MENU ? item->hwndItem : nullptr);
}
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT item) {
  ReflectOrDefault(this, item && item->CtlType != ODT_MENU ? ::GetDlgItem(m_hWnd, static_cast<int>(item->CtlID))
                                                           : nullptr);
}

namespace {
// The windows whose values are being read and checked. A refusal says why in a box and puts the focus back
// into the refused field; the focus's moves meanwhile (the box's, the field's) leave other fields, and a dialog
// that checks its values when a field is left must not start the same check again and say it once more.
thread_local std::vector<HWND> t_checking;
}  // namespace

// Runs DoDataExchange in either direction and turns a CUserException, the sign of a refused value,
// into FALSE. Other exceptions pass to the caller.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  if (saveAndValidate && m_hWnd && std::find(t_checking.begin(), t_checking.end(), m_hWnd) != t_checking.end())
    return FALSE;  // the check running for this window answers
  // Its destructor removes the entry on every way out, exceptions included. Nested checks end in
  // reverse order, so pop_back removes the right window. Loading values passes null and so is
  // neither recorded nor blocked.
  struct Checking {
    HWND window;
    explicit Checking(HWND w) : window(w) {
      if (window) t_checking.push_back(window);
    }
    ~Checking() {
      if (window) t_checking.pop_back();
    }
  } checking(saveAndValidate ? m_hWnd : nullptr);
  CDataExchange exchange(this, saveAndValidate);
  try {
    DoDataExchange(&exchange);
  } catch (CUserException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}
