// CWnd: the object behind a window.
//
// A window made by Create/CreateEx, or subclassed (SubclassWindow,
// SubclassDlgItem), sends its messages through AfxWndProc to the object's
// WindowProc, which offers them to OnWndMsg (message map, commands,
// notifications, reflection) and, when nothing took them, to DefWindowProc:
// the window procedure the window had before (its class's). Attach binds an
// object to a window without taking its messages.
//
// A window's messages are handled in the module state that was current when
// its object was bound to it: the windows of a plug-in find the plug-in's
// resources even when the program's message loop delivers their messages.
//
// FromHandle gives the permanent object of a window when there is one, else a
// temporary object made for the call; temporary objects are deleted at idle
// time (DeleteTempMap). When the window has gone (WM_NCDESTROY) the object is
// detached and PostNcDestroy runs (the place for `delete this`).
#pragma once

#include <afx/CCmdTarget.h>
#include <win32/oleauto.h>
#include <afx/CCmdUI.h>
#include <afx/CRect.h>
#include <afx/CString.h>
#include <afx/ModuleState.h>
#include <win32/controls.h>
#include <win32/gdi.h>
#include <win32/user.h>

class CDC;
class CMenu;
class CFont;
class CFrameWnd;
class CScrollBar;

// CWnd::m_nFlags.
#define WF_TOOLTIPS 0x0001  // EnableToolTips was called

class CWnd;
// The window of an object that may be null.
W32_API HWND AfxSafeHwnd(const CWnd* wnd);

class W32_API CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
public:
  CWnd() = default;
  ~CWnd() override;  // destroys a window the object still owns
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  UINT m_nFlags = 0;  // WF_ flags
  AFX_MODULE_STATE* m_pModuleState = nullptr;  // made current while the window's messages are handled
  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const { return m_hWnd; }

  // Handle maps.
  static CWnd* FromHandle(HWND hwnd);           // permanent, else temporary (null for null)
  static CWnd* FromHandlePermanent(HWND hwnd);  // null when the window has no permanent object
  static void DeleteTempMap();
  BOOL Attach(HWND hwnd);  // FALSE when hwnd is null or already has a permanent object
  HWND Detach();

  // Controls made by class id (afx/COleControlSite.h; control containment
  // must be enabled). CreateControl makes one as a child of parent and names
  // its window in this object, which drives it (InvokeHelper, GetProperty,
  // SetProperty go to the control's IDispatch, as COleDispatchDriver does)
  // but does not own it. These work on any object naming a control's window.
  BOOL CreateControl(REFCLSID clsid, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Names the control with dialog id `id` of parent (one a dialog template
  // placed) in this object, the way CreateControl does; FALSE when that
  // window is not a contained control or this object names a window already.
  BOOL AttachControlSite(CWnd* parent, UINT id);
  class COleControlSite* GetControlSite() const;
  IUnknown* GetControlUnknown() const;
  void InvokeHelper(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, const BYTE* paramInfo, ...);
  void GetProperty(DISPID dispid, VARTYPE vtProp, void* pvProp) const;
  void SetProperty(DISPID dispid, UINT vtProp, ...);  // a VARTYPE (promoted: it precedes the ...)

  // Creation and destruction.
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                      void* context = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                int height, HWND parent, HMENU menuOrId, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();
  virtual void PostNcDestroy() {}
  // Registers (once) the class library's plain window class and returns its name.
  static LPCTSTR GetDefaultClassName();

  // Subclassing: the object takes the window's messages; DefWindowProc then
  // calls the procedure the window had.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // Messages.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A message the parent reflected back to this control: TRUE when taken.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  static BOOL ReflectChildNotify(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Walks from msg's window up to (not including) this one, offering the
  // message to each permanent object's PreTranslateMessage.
  static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);
  // Tool tips for the window's child controls: while enabled, the window's
  // PreTranslateMessage gives mouse messages to FilterToolTipMessage, which
  // asks OnToolHitTest for the tool under the mouse and hands the thread's one
  // tooltip control the tool and the message. The default tool is the
  // visible child control under the point, its text asked for by callback
  // (TTN_NEEDTEXT, which a frame answers from the string table).
  BOOL EnableToolTips(BOOL enable = TRUE);
  // The control id of the tool at point (client coordinates), -1 for none;
  // fills info (when not null) with the tool.
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const;
  void FilterToolTipMessage(MSG* msg);
  // Hides the thread's tooltip and forgets its tool.
  static void CancelToolTips(BOOL keys = FALSE);
  // Handles the message being processed with the window's default procedure.
  LRESULT Default();
  static const MSG* GetCurrentMessage();
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE,
                                BOOL onlyPermanent = FALSE);
  // The update pass for this window's child controls (bars and dialogs):
  // each child with an id is offered to target's update handlers.
  void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);
  // The same pass through `item`: a window whose controls show state their
  // own way passes an item kind that overrides how the state is shown.
  void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler, CCmdUI& item);

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
  }

  // Relations.
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  CWnd* SetParent(CWnd* parent) { return FromHandle(::SetParent(m_hWnd, AfxSafeHwnd(parent))); }
  CWnd* GetOwner() const;
  void SetOwner(CWnd* owner) { m_hWndOwner = AfxSafeHwnd(owner); }
  CWnd* GetTopLevelParent() const;
  CFrameWnd* GetParentFrame() const;
  CFrameWnd* GetTopLevelFrame() const;
  CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
  CWnd* GetDescendantWindow(int id, BOOL onlyPermanent = FALSE) const;
  CWnd* GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
  CWnd* GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
  CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, AfxSafeHwnd(control), previous));
  }
  CWnd* GetLastActivePopup() const { return FromHandle(::GetLastActivePopup(m_hWnd)); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  int SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongA(m_hWnd, GWL_ID, id)); }
  BOOL IsChild(const CWnd* wnd) const { return ::IsChild(m_hWnd, AfxSafeHwnd(wnd)); }
  static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
  static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
  static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
  static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
  static CWnd* GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
  static CWnd* WindowFromPoint(POINT p) { return FromHandle(::WindowFromPoint(p)); }
  static CWnd* FindWindow(LPCTSTR className, LPCTSTR windowName) {
    return FromHandle(::FindWindowA(className, windowName));
  }
  CWnd* ChildWindowFromPoint(POINT p) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, p)); }

  // State.
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
  BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
  BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
  void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
  CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }

  // Text and font.
  void SetWindowText(LPCTSTR text) { ::SetWindowTextA(m_hWnd, text); }
  int GetWindowText(LPTSTR text, int size) const { return ::GetWindowTextA(m_hWnd, text, size); }
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;

  // Geometry and painting.
  void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
  void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
  }
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE) {
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
  }
  // Z-order places for SetWindowPos.
  static const CWnd wndTop, wndBottom, wndTopMost, wndNoTopMost;
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
  void ScreenToClient(LPRECT r) const;
  void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
  void ClientToScreen(LPRECT r) const;
  void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
    ::MapWindowPoints(m_hWnd, AfxSafeHwnd(to), points, count);
  }
  void CenterWindow(CWnd* alternateOwner = nullptr);
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
  void ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
    return ::RedrawWindow(m_hWnd, rect, region, flags);
  }
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* dc);

  // Menus, timers, scrolling.
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* menu);
  void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
  CMenu* GetSystemMenu(BOOL revert) const;
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  int SetScrollPos(int bar, int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }
  int GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
  void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE) {
    ::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw);
  }
  void ShowScrollBar(UINT bar, BOOL show = TRUE) { ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show); }

  // Dialog items.
  void SetDlgItemText(int id, LPCTSTR text) { ::SetDlgItemTextA(m_hWnd, id, text); }
  int GetDlgItemText(int id, LPTSTR text, int size) const {
    return static_cast<int>(::GetDlgItemTextA(m_hWnd, id, text, size));
  }
  int GetDlgItemText(int id, CString& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const {
    return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
  }
  void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
  UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
  void CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendDlgItemMessageA(m_hWnd, id, message, wParam, lParam);
  }
  BOOL ExecuteDlgInit(LPCTSTR templateName);
  int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);
  // Dialog data exchange (CDialog and CPropertyPage override DoDataExchange).
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

protected:
  friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  friend class CDataExchange;
  virtual void DoDataExchange(class CDataExchange*) {}
  // The window procedure DefWindowProc passes messages to.
  WNDPROC m_pfnSuper = nullptr;
  HWND m_hWndOwner = nullptr;

  // Default handlers the message maps of derived classes fall back on.
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnNcDestroy();
  void OnClose();
  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  void OnMove(int x, int y);
  void OnTimer(UINT id);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnContextMenu(CWnd* wnd, CPoint point);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnSetFocus(CWnd* old);
  void OnKillFocus(CWnd* next);
  void OnShowWindow(BOOL show, UINT status);
  BOOL OnEraseBkgnd(CDC* dc);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
  void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  UINT OnGetDlgCode();
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnKeyUp(UINT ch, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnEnterMenuLoop(BOOL trackPopup);
  void OnExitMenuLoop(BOOL trackPopup);

  DECLARE_MESSAGE_MAP()
};

// The window procedure of every window with an object.
W32_API LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the object's WindowProc as AfxWndProc does (the current message is saved).
W32_API LRESULT AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The object a window being made by CreateEx (or a dialog being made) is bound
// to on its first message; the creating code sets it just before the call.
W32_API void AfxHookWindowCreate(CWnd* wnd);
W32_API BOOL AfxUnhookWindowCreate();
