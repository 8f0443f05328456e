// The message-map tables of command targets.
//
// A class with DECLARE_MESSAGE_MAP() has a table of AFX_MSGMAP_ENTRY rows,
// written between BEGIN_MESSAGE_MAP(Class, Base) and END_MESSAGE_MAP(), and a
// link to its base class's table. A lookup walks from the object's own table
// to the root's and takes the first row that matches.
//
// A row names the message (WM_COMMAND for commands and control notifications,
// WM_NOTIFY for common-control notifications, WM_REFLECT_BASE + message for
// reflected ones, else the window message), the notification code, an id range
// and a handler. The handler is a small function made for the row's class
// and member (AfxThunk below) that casts the target to the class and calls the
// member; it is stored with its type erased and the row's signature (AfxSig)
// says the type to call it as. The macros check each member against its
// documented signature when the table is compiled.
//
// A window object's message procedure uses the two dispatchers:
//  - WM_COMMAND: id LOWORD(wParam), code HIWORD(wParam) as an unsigned
//    number (a menu or accelerator command, lParam 0, is CN_COMMAND); a
//    control's notification is first reflected to the control
//    (OnCmdMsg(0, MAKELONG(code, WM_REFLECT_BASE + WM_COMMAND), ...)), then
//    offered to OnCmdMsg(id, code, nullptr, nullptr) of the window;
//  - WM_NOTIFY: the same with MAKELONG(header->code, WM_NOTIFY) and an
//    AFX_NOTIFY as extra;
//  - other messages: AfxDispatchWindowMessage, which also serves the
//    reflected WM_REFLECT_BASE + message forms; the default processing
//    follows when it returns FALSE.
#pragma once

#include <afx/afxmsg_ids.h>
#include <afx/CPoint.h>
#include <win32/types.h>

#include <type_traits>

class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;
class CScrollBar;
struct tagNMHDR;
struct tagDRAWITEMSTRUCT;
struct tagMEASUREITEMSTRUCT;
struct tagCREATESTRUCTA;
struct tagMINMAXINFO;

typedef void (*AFX_PMSG)();  // a handler with its type erased

enum AfxSig : UINT {
  AfxSig_end = 0,
  // Commands and notifications (OnCmdMsg).
  AfxSig_vv,          // void ()
  AfxSig_bv,          // BOOL ()
  AfxSig_vw,          // void (UINT id)
  AfxSig_bw,          // BOOL (UINT id)
  AfxSig_cmdui,       // void (CCmdUI*)
  AfxSig_vNMHDRpl,    // void (NMHDR*, LRESULT*)
  AfxSig_bNMHDRpl,    // BOOL (NMHDR*, LRESULT*)
  AfxSig_vwNMHDRpl,   // void (UINT id, NMHDR*, LRESULT*)
  AfxSig_bwNMHDRpl,   // BOOL (UINT id, NMHDR*, LRESULT*)
  // Window messages (AfxDispatchWindowMessage).
  AfxSig_lwl,         // LRESULT (WPARAM, LPARAM)
  AfxSig_msg_vv,      // void ()
  AfxSig_is,          // int (LPCREATESTRUCT)
  AfxSig_vwii,        // void (UINT, int, int)       WM_SIZE: type, width, height
  AfxSig_vii,         // void (int, int)             WM_MOVE
  AfxSig_vwp,         // void (UINT, CPoint)         mouse: key flags, client point
  AfxSig_vwww,        // void (UINT, UINT, UINT)     keys: char, repeat, flags
  AfxSig_vwl,         // void (UINT, LPARAM)         WM_SYSCOMMAND
  AfxSig_vw_msg,      // void (UINT)                 WM_TIMER
  AfxSig_vwwSB,       // void (UINT, UINT, CScrollBar*)   WM_HSCROLL, WM_VSCROLL
  AfxSig_vww,         // void (UINT, UINT)           reflected scrolling
  AfxSig_vWp,         // void (CWnd*, CPoint)        WM_CONTEXTMENU
  AfxSig_vwWb,        // void (UINT, CWnd*, BOOL)    WM_ACTIVATE
  AfxSig_vW,          // void (CWnd*)                WM_SETFOCUS, WM_KILLFOCUS
  AfxSig_vb,          // void (BOOL)                 WM_ENTERMENULOOP, WM_EXITMENULOOP
  AfxSig_vbw,         // void (BOOL, UINT)           WM_SHOWWINDOW
  AfxSig_bD,          // BOOL (CDC*)                 WM_ERASEBKGND
  AfxSig_bWww,        // BOOL (CWnd*, UINT, UINT)    WM_SETCURSOR
  AfxSig_wv,          // UINT ()                     WM_GETDLGCODE
  AfxSig_wp,          // UINT (CPoint)               WM_NCHITTEST (screen point)
  AfxSig_hDWw,        // HBRUSH (CDC*, CWnd*, UINT)  WM_CTLCOLOR
  AfxSig_hDw,         // HBRUSH (CDC*, UINT)         reflected WM_CTLCOLOR
  AfxSig_vOWNER,      // void (int, LPDRAWITEMSTRUCT)     WM_DRAWITEM
  AfxSig_vMEASURE,    // void (int, LPMEASUREITEMSTRUCT)  WM_MEASUREITEM
  AfxSig_vDRAW,       // void (LPDRAWITEMSTRUCT)          reflected WM_DRAWITEM
  AfxSig_vMEASUREr,   // void (LPMEASUREITEMSTRUCT)       reflected WM_MEASUREITEM
  AfxSig_vMINMAX,     // void (MINMAXINFO*)          WM_GETMINMAXINFO
};

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;   // window message, WM_COMMAND, WM_NOTIFY or a reflected one
  UINT nCode;      // notification code (16 bits), or CN_UPDATE_COMMAND_UI
  UINT nID;        // first control or command id (0 for window messages)
  UINT nLastID;    // last id of the range
  UINT nSig;       // AfxSig
  AFX_PMSG pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for the root
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Who would handle a command (OnCmdMsg with a handler-info asks only).
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  AFX_PMSG pmf;
};

// The extra data of a WM_NOTIFY command.
struct AFX_NOTIFY {
  LRESULT* pResult;
  tagNMHDR* pNMHDR;
};

// The data of a reflected WM_CTLCOLOR (lParam of WM_REFLECT_BASE + WM_CTLCOLOR).
struct AFX_CTLCOLOR {
  HWND hWnd;
  HDC hDC;
  UINT nCtlType;
};

// The first row of one table that matches (null when none).
W32_API const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* entries, UINT message, UINT code,
                                                    UINT id);

// Calls a command row's handler as OnCmdMsg does; the result is what the
// command routing goes on with (FALSE: not handled, keep routing).
W32_API BOOL AfxDispatchCmdMsg(CCmdTarget* target, UINT id, int code, const AFX_MSGMAP_ENTRY* entry, void* extra);

// Looks a window message up in the target's tables and calls the handler
// with the message's parameters unpacked as its signature says. Every
// WM_CTLCOLORxxx message goes to an ON_WM_CTLCOLOR row. FALSE when no row
// takes it (the caller then does the default processing); *result gets the
// handler's answer (0 for handlers that give none).
W32_API BOOL AfxDispatchWindowMessage(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam,
                                      LRESULT* result);

// Handlers that take window or device-context objects get them from these
// maps, which the window classes install. Until they are installed a row with
// such a handler is not dispatched (AfxDispatchWindowMessage returns FALSE).
struct AFX_HANDLE_MAPS {
  CWnd* (*pfnWndFromHandle)(HWND);
  CDC* (*pfnDCFromHandle)(HDC);
};
W32_API void AfxSetHandleMaps(const AFX_HANDLE_MAPS* maps);  // null removes them

// The handler functions the rows point to. Member is &ThisClass::fn, whose
// type names the class that declares fn (ThisClass or one of its bases); it
// must have exactly the row's signature.
template <class M, class C, class R, class... A>
struct AfxHandlerFits : std::false_type {};
template <class X, class C, class R, class... A>
struct AfxHandlerFits<R (X::*)(A...), C, R, A...> : std::bool_constant<std::is_base_of_v<X, C>> {};

template <class C, class Sig>
struct AfxThunk;
template <class C, class R, class... A>
struct AfxThunk<C, R(A...)> {
  template <auto Member>
  static R Call(CCmdTarget* target, A... args) {
    static_assert(AfxHandlerFits<decltype(Member), C, R, A...>::value,
                  "the message handler does not have the signature its message-map row needs");
    return (static_cast<C*>(target)->*Member)(args...);
  }
};

// A row's handler: member fn of ThisClass (the class whose table is being
// written), for a row whose handlers have the signature R ARGS.
#define AFX_HANDLER(R, ARGS, fn) \
  reinterpret_cast<AFX_PMSG>(&AfxThunk<ThisClass, R ARGS>::template Call<&ThisClass::fn>)

#define DECLARE_MESSAGE_MAP()                              \
public:                                                    \
  const AFX_MSGMAP* GetMessageMap() const override;        \
                                                           \
protected:                                                 \
  static const AFX_MSGMAP* GetThisMessageMap();

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    [[maybe_unused]] typedef theClass ThisClass;                                    \
    typedef baseClass TheBaseClass;                                                 \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                  \
  { 0, 0, 0, 0, AfxSig_end, nullptr }                                                      \
  }                                                                                        \
  ;                                                                                        \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                      \
  }

#include <afx/MessageMapEntries.h>
