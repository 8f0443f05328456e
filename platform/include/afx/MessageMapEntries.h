// The rows of message maps: ON_COMMAND, ON_NOTIFY, ON_WM_SIZE and the rest.
// Each expands to one AFX_MSGMAP_ENTRY (with its trailing comma) and checks
// the handler against the signature the class library documents for it.
// Included by MessageMap.h.
#pragma once

// Commands, their update handlers and control notifications.
#define ON_COMMAND(id, fn) {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSig_vv, AFX_HANDLER(void, (), fn)},
// The row covers id to idLast inclusive, and the handler receives the id so that one function can
// serve them all: with a range of 100 to 109, command 105 arrives as 105 and its index is 105 -
// 100 = 5. The first matching row wins, so a row for a single id inside the range must stand above
// this one to be reached.
#define ON_COMMAND_RANGE(id, idLast, fn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSig_vw, AFX_HANDLER(void, (UINT), fn)},
// The BOOL handler decides the routing: FALSE counts as not handled and the command goes on to the
// next candidate. A void handler has no such way to decline.
#define ON_COMMAND_EX(id, fn) {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSig_bw, AFX_HANDLER(BOOL, (UINT), fn)},
#define ON_COMMAND_EX_RANGE(id, idLast, fn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSig_bw, AFX_HANDLER(BOOL, (UINT), fn)},
// Shares WM_COMMAND and the id with the command's own row; the code alone keeps the two apart, so
// both can stand in one table in either order.
#define ON_UPDATE_COMMAND_UI(id, fn) \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(id), AfxSig_cmdui, AFX_HANDLER(void, (CCmdUI*), fn)},
// Unlike a command range, no id is passed: the handler has to tell the items apart through its
// CCmdUI.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn) \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(idLast), AfxSig_cmdui, AFX_HANDLER(void, (CCmdUI*), fn)},
// The casts to WORD match the 16-bit halves of wParam that the lookup compares with. A negative
// code would otherwise be a 32-bit value that never matches: LBN_ERRSPACE, -2, is stored as 65534,
// which is what HIWORD(wParam) gives.
#define ON_CONTROL(code, id, fn) \
  {WM_COMMAND, (WORD)(code), (WORD)(id), (WORD)(id), AfxSig_vv, AFX_HANDLER(void, (), fn)},
#define ON_CONTROL_RANGE(code, id, idLast, fn) \
  {WM_COMMAND, (WORD)(code), (WORD)(id), (WORD)(idLast), AfxSig_vw, AFX_HANDLER(void, (UINT), fn)},
// Common-control codes count down from zero as unsigned numbers, so they are cut to 16 bits as the
// dispatcher's MAKELONG does: NM_CLICK, -2, becomes 65534 on both sides. The handler gives its
// answer to the control through the LRESULT pointer.
#define ON_NOTIFY(code, id, fn) \
  {WM_NOTIFY, (WORD)(int)(code), (WORD)(id), (WORD)(id), AfxSig_vNMHDRpl, AFX_HANDLER(void, (tagNMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_RANGE(code, id, idLast, fn)                                     \
  {WM_NOTIFY, (WORD)(int)(code), (WORD)(id), (WORD)(idLast), AfxSig_vwNMHDRpl, \
   AFX_HANDLER(void, (UINT, tagNMHDR*, LRESULT*), fn)},
// The id is passed even though the row names just one, so the same handler also fits
// ON_NOTIFY_EX_RANGE.
#define ON_NOTIFY_EX(code, id, fn)                                         \
  {WM_NOTIFY, (WORD)(int)(code), (WORD)(id), (WORD)(id), AfxSig_bwNMHDRpl, \
   AFX_HANDLER(BOOL, (UINT, tagNMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_EX_RANGE(code, id, idLast, fn)                               \
  {WM_NOTIFY, (WORD)(int)(code), (WORD)(id), (WORD)(idLast), AfxSig_bwNMHDRpl, \
   AFX_HANDLER(BOOL, (UINT, tagNMHDR*, LRESULT*), fn)},

// A user message, registered or not, with its raw parameters.
#define ON_MESSAGE(message, fn) {(UINT)(message), 0, 0, 0, AfxSig_lwl, AFX_HANDLER(LRESULT, (WPARAM, LPARAM), fn)},

// Control notifications by control kind.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
// BN_DBLCLK and BN_DOUBLECLICKED are the same code, so of two such rows for one button only the
// first is ever called.
#define ON_BN_DBLCLK(id, fn) ON_CONTROL(BN_DBLCLK, id, fn)
// Buttons send their focus notifications only when they have the BS_NOTIFY style; without it this
// row and the next stay silent.
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
// A handler that checks the field's value should ask FieldLeftToCheck first, or a refusal could
// keep the user from reaching Cancel.
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_ERRSPACE(id, fn) ON_CONTROL(EN_ERRSPACE, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_EN_HSCROLL(id, fn) ON_CONTROL(EN_HSCROLL, id, fn)
#define ON_EN_VSCROLL(id, fn) ON_CONTROL(EN_VSCROLL, id, fn)
#define ON_CBN_ERRSPACE(id, fn) ON_CONTROL(CBN_ERRSPACE, id, fn)
// In a window built on WithSettledChoices, moves through a dropped list do not reach this row one
// by one; it runs once, before the close-up notification, if the item changed.
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SELENDCANCEL(id, fn) ON_CONTROL(CBN_SELENDCANCEL, id, fn)
#define ON_LBN_ERRSPACE(id, fn) ON_CONTROL(LBN_ERRSPACE, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SELCANCEL(id, fn) ON_CONTROL(LBN_SELCANCEL, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_LBN_KILLFOCUS(id, fn) ON_CONTROL(LBN_KILLFOCUS, id, fn)
// Static controls notify their parent only with the SS_NOTIFY style.
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)
#define ON_STN_ENABLE(id, fn) ON_CONTROL(STN_ENABLE, id, fn)
#define ON_STN_DISABLE(id, fn) ON_CONTROL(STN_DISABLE, id, fn)

// Window messages, each with its handler's documented name and signature.
#define ON_WM_CREATE() {WM_CREATE, 0, 0, 0, AfxSig_is, AFX_HANDLER(int, (tagCREATESTRUCTA*), OnCreate)},
// From here on the code and ids are 0, since the message alone selects the row. AfxSig_msg_vv
// describes the same C++ type as AfxSig_vv but belongs to the window-message dispatcher, so the
// two are not interchangeable.
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, AfxSig_msg_vv, AFX_HANDLER(void, (), OnDestroy)},
#define ON_WM_NCDESTROY() {WM_NCDESTROY, 0, 0, 0, AfxSig_msg_vv, AFX_HANDLER(void, (), OnNcDestroy)},
// A row that takes a message replaces its default processing, whatever the handler does. For
// WM_CLOSE the default destroys the window, so a handler that does nothing keeps it open.
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, AfxSig_msg_vv, AFX_HANDLER(void, (), OnClose)},
// The handler must validate the update region, as BeginPaint does; otherwise WM_PAINT keeps
// coming.
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, AfxSig_msg_vv, AFX_HANDLER(void, (), OnPaint)},
#define ON_WM_MOVE() {WM_MOVE, 0, 0, 0, AfxSig_vii, AFX_HANDLER(void, (int, int), OnMove)},
#define ON_WM_SIZE() {WM_SIZE, 0, 0, 0, AfxSig_vwii, AFX_HANDLER(void, (UINT, int, int), OnSize)},
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, AfxSig_vw_msg, AFX_HANDLER(void, (UINT), OnTimer)},
// Windows uses the low four bits of the command itself, so mask before comparing: 0xF063 & 0xFFF0
// is 0xF060, SC_CLOSE. Commands not handled must go to the base class, or moving, sizing and
// closing stop working.
#define ON_WM_SYSCOMMAND() {WM_SYSCOMMAND, 0, 0, 0, AfxSig_vwl, AFX_HANDLER(void, (UINT, LPARAM), OnSysCommand)},
#define ON_WM_HSCROLL() {WM_HSCROLL, 0, 0, 0, AfxSig_vwwSB, AFX_HANDLER(void, (UINT, UINT, CScrollBar*), OnHScroll)},
#define ON_WM_VSCROLL() {WM_VSCROLL, 0, 0, 0, AfxSig_vwwSB, AFX_HANDLER(void, (UINT, UINT, CScrollBar*), OnVScroll)},
#define ON_WM_CONTEXTMENU() {WM_CONTEXTMENU, 0, 0, 0, AfxSig_vWp, AFX_HANDLER(void, (CWnd*, CPoint), OnContextMenu)},
#define ON_WM_ACTIVATE() {WM_ACTIVATE, 0, 0, 0, AfxSig_vwWb, AFX_HANDLER(void, (UINT, CWnd*, BOOL), OnActivate)},
#define ON_WM_SETFOCUS() {WM_SETFOCUS, 0, 0, 0, AfxSig_vW, AFX_HANDLER(void, (CWnd*), OnSetFocus)},
#define ON_WM_KILLFOCUS() {WM_KILLFOCUS, 0, 0, 0, AfxSig_vW, AFX_HANDLER(void, (CWnd*), OnKillFocus)},
#define ON_WM_SHOWWINDOW() {WM_SHOWWINDOW, 0, 0, 0, AfxSig_vbw, AFX_HANDLER(void, (BOOL, UINT), OnShowWindow)},
#define ON_WM_ENTERMENULOOP() {WM_ENTERMENULOOP, 0, 0, 0, AfxSig_vb, AFX_HANDLER(void, (BOOL), OnEnterMenuLoop)},
#define ON_WM_EXITMENULOOP() {WM_EXITMENULOOP, 0, 0, 0, AfxSig_vb, AFX_HANDLER(void, (BOOL), OnExitMenuLoop)},
// The answer becomes the message's result: TRUE says that the background is done, FALSE leaves it
// marked for erasing.
#define ON_WM_ERASEBKGND() {WM_ERASEBKGND, 0, 0, 0, AfxSig_bD, AFX_HANDLER(BOOL, (CDC*), OnEraseBkgnd)},
#define ON_WM_SETCURSOR() {WM_SETCURSOR, 0, 0, 0, AfxSig_bWww, AFX_HANDLER(BOOL, (CWnd*, UINT, UINT), OnSetCursor)},
#define ON_WM_GETDLGCODE() {WM_GETDLGCODE, 0, 0, 0, AfxSig_wv, AFX_HANDLER(UINT, (), OnGetDlgCode)},
// The point is in screen coordinates, unlike the client points of the mouse rows below.
#define ON_WM_NCHITTEST() {WM_NCHITTEST, 0, 0, 0, AfxSig_wp, AFX_HANDLER(UINT, (CPoint), OnNcHitTest)},
#define ON_WM_CTLCOLOR() {WM_CTLCOLOR, 0, 0, 0, AfxSig_hDWw, AFX_HANDLER(HBRUSH, (CDC*, CWnd*, UINT), OnCtlColor)},
// The struct tags need only the forward declarations in MessageMap.h; a handler declared with
// LPDRAWITEMSTRUCT has the same type and passes the check.
#define ON_WM_DRAWITEM() {WM_DRAWITEM, 0, 0, 0, AfxSig_vOWNER, AFX_HANDLER(void, (int, tagDRAWITEMSTRUCT*), OnDrawItem)},
#define ON_WM_MEASUREITEM() {WM_MEASUREITEM, 0, 0, 0, AfxSig_vMEASURE, AFX_HANDLER(void, (int, tagMEASUREITEMSTRUCT*), OnMeasureItem)},
#define ON_WM_GETMINMAXINFO() {WM_GETMINMAXINFO, 0, 0, 0, AfxSig_vMINMAX, AFX_HANDLER(void, (tagMINMAXINFO*), OnGetMinMaxInfo)},
#define ON_WM_MOUSEMOVE() {WM_MOUSEMOVE, 0, 0, 0, AfxSig_vwp, AFX_HANDLER(void, (UINT, CPoint), OnMouseMove)},
#define ON_WM_LBUTTONDOWN() {WM_LBUTTONDOWN, 0, 0, 0, AfxSig_vwp, AFX_HANDLER(void, (UINT, CPoint), OnLButtonDown)},
#define ON_WM_LBUTTONUP() {WM_LBUTTONUP, 0, 0, 0, AfxSig_vwp, AFX_HANDLER(void, (UINT, CPoint), OnLButtonUp)},
// The second press of a double click arrives here instead of as WM_LBUTTONDOWN, and only for
// window classes with CS_DBLCLKS.
#define ON_WM_LBUTTONDBLCLK() {WM_LBUTTONDBLCLK, 0, 0, 0, AfxSig_vwp, AFX_HANDLER(void, (UINT, CPoint), OnLButtonDblClk)},
#define ON_WM_RBUTTONDOWN() {WM_RBUTTONDOWN, 0, 0, 0, AfxSig_vwp, AFX_HANDLER(void, (UINT, CPoint), OnRButtonDown)},
#define ON_WM_RBUTTONUP() {WM_RBUTTONUP, 0, 0, 0, AfxSig_vwp, AFX_HANDLER(void, (UINT, CPoint), OnRButtonUp)},
#define ON_WM_RBUTTONDBLCLK() {WM_RBUTTONDBLCLK, 0, 0, 0, AfxSig_vwp, AFX_HANDLER(void, (UINT, CPoint), OnRButtonDblClk)},
#define ON_WM_MBUTTONDOWN() {WM_MBUTTONDOWN, 0, 0, 0, AfxSig_vwp, AFX_HANDLER(void, (UINT, CPoint), OnMButtonDown)},
#define ON_WM_MBUTTONUP() {WM_MBUTTONUP, 0, 0, 0, AfxSig_vwp, AFX_HANDLER(void, (UINT, CPoint), OnMButtonUp)},
#define ON_WM_MBUTTONDBLCLK() {WM_MBUTTONDBLCLK, 0, 0, 0, AfxSig_vwp, AFX_HANDLER(void, (UINT, CPoint), OnMButtonDblClk)},
#define ON_WM_KEYDOWN() {WM_KEYDOWN, 0, 0, 0, AfxSig_vwww, AFX_HANDLER(void, (UINT, UINT, UINT), OnKeyDown)},
#define ON_WM_KEYUP() {WM_KEYUP, 0, 0, 0, AfxSig_vwww, AFX_HANDLER(void, (UINT, UINT, UINT), OnKeyUp)},
#define ON_WM_CHAR() {WM_CHAR, 0, 0, 0, AfxSig_vwww, AFX_HANDLER(void, (UINT, UINT, UINT), OnChar)},
#define ON_WM_SYSKEYDOWN() {WM_SYSKEYDOWN, 0, 0, 0, AfxSig_vwww, AFX_HANDLER(void, (UINT, UINT, UINT), OnSysKeyDown)},
#define ON_WM_SYSKEYUP() {WM_SYSKEYUP, 0, 0, 0, AfxSig_vwww, AFX_HANDLER(void, (UINT, UINT, UINT), OnSysKeyUp)},

// Reflected messages: a control handles the notifications it sends its parent.
#define ON_CONTROL_REFLECT(code, fn) \
  {WM_COMMAND + WM_REFLECT_BASE, (WORD)(code), 0, 0, AfxSig_vv, AFX_HANDLER(void, (), fn)},
// Ids are 0 because reflection calls the control's OnCmdMsg with id 0. Returning FALSE lets the
// parent be offered the notification as well.
#define ON_CONTROL_REFLECT_EX(code, fn) \
  {WM_COMMAND + WM_REFLECT_BASE, (WORD)(code), 0, 0, AfxSig_bv, AFX_HANDLER(BOOL, (), fn)},
#define ON_NOTIFY_REFLECT(code, fn) \
  {WM_NOTIFY + WM_REFLECT_BASE, (WORD)(int)(code), 0, 0, AfxSig_vNMHDRpl, AFX_HANDLER(void, (tagNMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_REFLECT_EX(code, fn) \
  {WM_NOTIFY + WM_REFLECT_BASE, (WORD)(int)(code), 0, 0, AfxSig_bNMHDRpl, AFX_HANDLER(BOOL, (tagNMHDR*, LRESULT*), fn)},
// The handler is named CtlColor, without the On prefix, and gets no CWnd because the control is
// the target itself. Its lParam points to an AFX_CTLCOLOR, not to a plain window handle.
#define ON_WM_CTLCOLOR_REFLECT() \
  {WM_CTLCOLOR + WM_REFLECT_BASE, 0, 0, 0, AfxSig_hDw, AFX_HANDLER(HBRUSH, (CDC*, UINT), CtlColor)},
#define ON_WM_DRAWITEM_REFLECT() \
  {WM_DRAWITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_vDRAW, AFX_HANDLER(void, (tagDRAWITEMSTRUCT*), DrawItem)},
#define ON_WM_MEASUREITEM_REFLECT() \
  {WM_MEASUREITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_vMEASUREr, AFX_HANDLER(void, (tagMEASUREITEMSTRUCT*), MeasureItem)},
// No scroll bar is passed, as the object handling the message is the one that sent it.
#define ON_WM_HSCROLL_REFLECT() \
  {WM_HSCROLL + WM_REFLECT_BASE, 0, 0, 0, AfxSig_vww, AFX_HANDLER(void, (UINT, UINT), HScroll)},
#define ON_WM_VSCROLL_REFLECT() \
  {WM_VSCROLL + WM_REFLECT_BASE, 0, 0, 0, AfxSig_vww, AFX_HANDLER(void, (UINT, UINT), VScroll)},
