// Declarations of windows, messages, timers, input, painting.
#pragma once

#include <win32/types.h>
#include <win32/kernel.h>  // error codes and the ShowWindow commands
#include <win32/rc_constants.h>  // window and control styles, virtual keys
#include <win32/gdi.h>  // system colours and the rectangle helpers belong to the drawing piece

// ---------------------------------------------------------------------------
// Messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_SHOWWINDOW 0x0018
// lParam of WM_SHOWWINDOW: the window is hidden or shown with its owner (minimised, restored)
#define SW_PARENTCLOSING 1
#define SW_PARENTOPENING 3
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_GETMINMAXINFO 0x0024
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_COMPAREITEM 0x0039
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_MOUSELAST 0x020A
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_SIZING 0x0214
#define WM_CAPTURECHANGED 0x0215
#define WM_MOVING 0x0216
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_MOUSEHOVER 0x02A1
#define WM_MOUSELEAVE 0x02A3
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_USER 0x0400
#define WM_APP 0x8000

// WM_ACTIVATE states
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_SIZE kinds
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// WM_MOUSEACTIVATE answers
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

// WM_SYSCOMMAND codes
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120

// WM_SIZING: the edge being dragged
#define WMSZ_LEFT 1
#define WMSZ_RIGHT 2
#define WMSZ_TOP 3
#define WMSZ_TOPLEFT 4
#define WMSZ_TOPRIGHT 5
#define WMSZ_BOTTOM 6
#define WMSZ_BOTTOMLEFT 7
#define WMSZ_BOTTOMRIGHT 8

// WM_NCHITTEST answers
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTCLOSE 20

// Mouse key flags (wParam of mouse messages)
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define WHEEL_DELTA 120

// ---------------------------------------------------------------------------
// Window styles


// Class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

#define CW_USEDEFAULT ((int)0x80000000)

// ShowWindow commands (SW_HIDE ... SW_FORCEMINIMIZE): kernel.h

// SetWindowPos
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOSENDCHANGING 0x0400
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define HWND_BROADCAST ((HWND)0xffff)
#define HWND_MESSAGE ((HWND)-3)
#define HWND_DESKTOP ((HWND)0)

// GetWindow relations
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
#define GW_ENABLEDPOPUP 6

// GetAncestor
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

// Window and class longs
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWL_ID (-12)
#define GWLP_WNDPROC GWL_WNDPROC
#define GWLP_HINSTANCE GWL_HINSTANCE
#define GWLP_HWNDPARENT GWL_HWNDPARENT
#define GWLP_USERDATA GWL_USERDATA
#define GWLP_ID GWL_ID
#define DWL_MSGRESULT 0
#define DWLP_MSGRESULT 0
#define GCL_MENUNAME (-8)
#define GCL_HBRBACKGROUND (-10)
#define GCL_HCURSOR (-12)
#define GCL_HICON (-14)
#define GCL_HMODULE (-16)
#define GCL_CBWNDEXTRA (-18)
#define GCL_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCL_STYLE (-26)
#define GCW_ATOM (-32)
#define GCLP_HBRBACKGROUND GCL_HBRBACKGROUND
#define GCLP_HCURSOR GCL_HCURSOR
#define GCLP_HICON GCL_HICON
#define GCLP_HMODULE GCL_HMODULE
#define GCLP_WNDPROC GCL_WNDPROC

// PeekMessage
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// Queue status
#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_HOTKEY 0x0080
#define QS_ALLPOSTMESSAGE 0x0100
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY)
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY | QS_SENDMESSAGE)
#define PM_QS_INPUT (QS_INPUT << 16)
#define PM_QS_POSTMESSAGE ((QS_POSTMESSAGE | QS_HOTKEY | QS_TIMER) << 16)
#define PM_QS_PAINT (QS_PAINT << 16)
#define PM_QS_SENDMESSAGE (QS_SENDMESSAGE << 16)

// SendMessageTimeout
#define SMTO_NORMAL 0x0000
#define SMTO_BLOCK 0x0001
#define SMTO_ABORTIFHUNG 0x0002

// RedrawWindow
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

// GetDCEx
#define DCX_WINDOW 0x00000001L
#define DCX_CACHE 0x00000002L
#define DCX_PARENTCLIP 0x00000020L
#define DCX_CLIPSIBLINGS 0x00000010L
#define DCX_CLIPCHILDREN 0x00000008L
#define DCX_EXCLUDERGN 0x00000040L
#define DCX_INTERSECTRGN 0x00000080L

// TrackMouseEvent
#define TME_HOVER 0x00000001
#define TME_LEAVE 0x00000002
#define TME_QUERY 0x40000000
#define TME_CANCEL 0x80000000
#define HOVER_DEFAULT 0xFFFFFFFF

// ---------------------------------------------------------------------------
// Virtual keys

// ---------------------------------------------------------------------------
// System metrics, colours, parameters
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXMINSPACING 47
#define SM_CYMINSPACING 48
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CYSMCAPTION 51
#define SM_CXSMSIZE 52
#define SM_CYSMSIZE 53
#define SM_ARRANGE 56
#define SM_CXMINIMIZED 57
#define SM_CYMINIMIZED 58
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62
#define SM_CMOUSEBUTTONS 43
#define SM_MOUSEPRESENT 19
#define SM_CXDRAG 68
#define SM_CYDRAG 69
#define SM_CMONITORS 80

#define SPI_GETWORKAREA 0x0030

// SM_ARRANGE: where minimised windows are put and in which direction they go on
#define ARW_BOTTOMLEFT 0x0000
#define ARW_BOTTOMRIGHT 0x0001
#define ARW_TOPLEFT 0x0002
#define ARW_TOPRIGHT 0x0003
#define ARW_LEFT 0x0000
#define ARW_RIGHT 0x0000
#define ARW_UP 0x0004
#define ARW_DOWN 0x0004
#define ARW_HIDE 0x0008


// Standard cursors and icons (resource ids in the system module)
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

// DrawIconEx
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008

// Error codes of the window system
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_MENU_HANDLE 1401L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_INVALID_INDEX 1413L
#define ERROR_CONTROL_ID_NOT_FOUND 1421L
#define ERROR_INVALID_THREAD_ID 1444L

// ---------------------------------------------------------------------------
// Structures
typedef LRESULT(CALLBACK *WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK *TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
typedef BOOL(CALLBACK *WNDENUMPROC)(HWND, LPARAM);

typedef struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASSA, WNDCLASS, *LPWNDCLASSA, *LPWNDCLASS;

typedef struct tagWNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
} WNDCLASSEXA, WNDCLASSEX, *LPWNDCLASSEXA, *LPWNDCLASSEX;

typedef struct tagCREATESTRUCTA {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTA, CREATESTRUCT, *LPCREATESTRUCTA, *LPCREATESTRUCT;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *PMSG, *LPMSG;

typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;

typedef struct tagWINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
} WINDOWPOS, *LPWINDOWPOS, *PWINDOWPOS;

typedef struct tagNCCALCSIZE_PARAMS {
  RECT rgrc[3];
  PWINDOWPOS lppos;
} NCCALCSIZE_PARAMS, *LPNCCALCSIZE_PARAMS;

typedef struct tagMINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
} MINMAXINFO, *PMINMAXINFO, *LPMINMAXINFO;

typedef struct tagWINDOWPLACEMENT {
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
} WINDOWPLACEMENT, *PWINDOWPLACEMENT, *LPWINDOWPLACEMENT;

typedef struct tagTRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
} TRACKMOUSEEVENT, *LPTRACKMOUSEEVENT;

typedef struct tagNMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
} NMHDR, *LPNMHDR;

typedef struct tagSTYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
} STYLESTRUCT, *LPSTYLESTRUCT;

// ---------------------------------------------------------------------------
// Window classes
W32_API ATOM RegisterClassA(const WNDCLASSA *wc);
W32_API ATOM RegisterClassExA(const WNDCLASSEXA *wc);
W32_API BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
W32_API BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wc);
W32_API BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA wc);
W32_API int GetClassNameA(HWND hwnd, LPSTR name, int size);
W32_API DWORD GetClassLongA(HWND hwnd, int index);
W32_API DWORD SetClassLongA(HWND hwnd, int index, LONG value);
W32_API ULONG_PTR GetClassLongPtrA(HWND hwnd, int index);
W32_API ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value);
#define RegisterClass RegisterClassA
#define RegisterClassEx RegisterClassExA
#define UnregisterClass UnregisterClassA
#define GetClassInfo GetClassInfoA
#define GetClassInfoEx GetClassInfoExA
#define GetClassName GetClassNameA
#define GetClassLong GetClassLongA
#define SetClassLong SetClassLongA
#define GetClassLongPtr GetClassLongPtrA
#define SetClassLongPtr SetClassLongPtrA

// ---------------------------------------------------------------------------
// Windows
W32_API HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                             int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
#define CreateWindowEx CreateWindowExA
#define CreateWindowA(c, n, s, x, y, w, h, p, m, i, a) CreateWindowExA(0, c, n, s, x, y, w, h, p, m, i, a)
#define CreateWindow CreateWindowA
W32_API BOOL DestroyWindow(HWND hwnd);
W32_API BOOL IsWindow(HWND hwnd);
W32_API BOOL IsChild(HWND parent, HWND hwnd);
W32_API HWND GetParent(HWND hwnd);
W32_API HWND SetParent(HWND child, HWND newParent);
W32_API HWND GetAncestor(HWND hwnd, UINT flags);
W32_API HWND GetWindow(HWND hwnd, UINT relation);
W32_API HWND GetTopWindow(HWND hwnd);
W32_API HWND GetDesktopWindow();
W32_API HWND GetLastActivePopup(HWND hwnd);
W32_API BOOL EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM param);
W32_API BOOL EnumWindows(WNDENUMPROC fn, LPARAM param);
W32_API BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC fn, LPARAM param);
W32_API HWND FindWindowA(LPCSTR className, LPCSTR windowName);
W32_API HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName);
#define FindWindow FindWindowA
#define FindWindowEx FindWindowExA
W32_API DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);
W32_API HWND GetDlgItem(HWND dialog, int id);
W32_API int GetDlgCtrlID(HWND hwnd);

W32_API LONG GetWindowLongA(HWND hwnd, int index);
W32_API LONG SetWindowLongA(HWND hwnd, int index, LONG value);
W32_API LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);
W32_API LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);
W32_API WORD GetWindowWord(HWND hwnd, int index);
W32_API WORD SetWindowWord(HWND hwnd, int index, WORD value);
#define GetWindowLong GetWindowLongA
#define SetWindowLong SetWindowLongA
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA

W32_API LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
W32_API LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
#define CallWindowProc CallWindowProcA
#define DefWindowProc DefWindowProcA

W32_API BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
W32_API int GetWindowTextA(HWND hwnd, LPSTR text, int size);
W32_API int GetWindowTextLengthA(HWND hwnd);
#define SetWindowText SetWindowTextA
#define GetWindowText GetWindowTextA
#define GetWindowTextLength GetWindowTextLengthA

// Geometry and state
W32_API BOOL GetWindowRect(HWND hwnd, LPRECT rect);
W32_API BOOL GetClientRect(HWND hwnd, LPRECT rect);
W32_API BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
W32_API BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
W32_API BOOL BringWindowToTop(HWND hwnd);
W32_API BOOL ShowWindow(HWND hwnd, int command);
W32_API BOOL IsWindowVisible(HWND hwnd);
W32_API BOOL IsIconic(HWND hwnd);
W32_API BOOL IsZoomed(HWND hwnd);
W32_API BOOL OpenIcon(HWND hwnd);
W32_API BOOL CloseWindow(HWND hwnd);
W32_API BOOL ShowOwnedPopups(HWND owner, BOOL show);
W32_API BOOL EnableWindow(HWND hwnd, BOOL enable);
W32_API BOOL IsWindowEnabled(HWND hwnd);
W32_API BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT *placement);
W32_API BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT *placement);
W32_API BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
W32_API BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
W32_API BOOL ScreenToClient(HWND hwnd, LPPOINT point);
W32_API BOOL ClientToScreen(HWND hwnd, LPPOINT point);
W32_API int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
W32_API HWND WindowFromPoint(POINT point);
W32_API HWND ChildWindowFromPoint(HWND parent, POINT point);
W32_API HMENU GetMenu(HWND hwnd);
W32_API BOOL SetMenu(HWND hwnd, HMENU menu);

// ---------------------------------------------------------------------------
// Messages and the queue
//
// Each thread has its own queue, made on first use. PostMessage, PostThreadMessage and SendMessage may be
// called from any thread; a message sent to a window of another thread runs on that thread while the
// sender waits, and the sender handles messages sent to its own windows meanwhile. Retrieval order:
// messages sent from other threads, posted messages, input, the quit request (PostQuitMessage; any message
// range, but only for a NULL or -1 window filter), WM_PAINT, WM_TIMER.
//
// Waiting and the manual clock (W32ClockUseManual): GetMessage and WaitMessage wait for a posted message,
// input or a message sent from another thread. While nothing else is pending and a timer of the thread is
// running, waiting lets manual time pass: the clock jumps to the moment the next timer is due, so a
// GetMessage loop under the manual clock never waits for a timer. With no timer it waits as on the real
// clock, until another thread posts, sends or moves the clock. Tests usually do not wait at all: they
// move time with the drivers of `testing/` (PumpFor), which step the clock from timer to timer and
// dispatch what is pending at each step.
W32_API BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
W32_API BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
W32_API BOOL TranslateMessage(const MSG *msg);
W32_API LRESULT DispatchMessageA(const MSG *msg);
W32_API BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
W32_API BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
W32_API LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
W32_API LRESULT SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                                    DWORD_PTR *result);
W32_API BOOL SendNotifyMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
W32_API BOOL ReplyMessage(LRESULT result);
W32_API BOOL InSendMessage();
W32_API void PostQuitMessage(int exitCode);
W32_API DWORD GetQueueStatus(UINT flags);
W32_API BOOL GetInputState();
W32_API BOOL WaitMessage();
// Waits until a message of the wake mask (QS_*) is in the thread's queue or ms pass; handles are not
// supported (count must be 0, else WAIT_FAILED with ERROR_INVALID_PARAMETER). With an empty wake mask
// only the time ends the wait (on the manual clock the time is let pass at once, as by Sleep).
// WAIT_OBJECT_0 + count when a message is there, WAIT_TIMEOUT when the time is up.
W32_API DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE *handles, BOOL waitAll, DWORD ms, DWORD wakeMask);
W32_API LONG GetMessageTime();
W32_API DWORD GetMessagePos();
W32_API UINT RegisterWindowMessageA(LPCSTR name);
#define GetMessage GetMessageA
#define PeekMessage PeekMessageA
#define DispatchMessage DispatchMessageA
#define PostMessage PostMessageA
#define PostThreadMessage PostThreadMessageA
#define SendMessage SendMessageA
#define SendMessageTimeout SendMessageTimeoutA
#define SendNotifyMessage SendNotifyMessageA
#define RegisterWindowMessage RegisterWindowMessageA

// Timers
W32_API UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
W32_API BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Painting
W32_API BOOL InvalidateRect(HWND hwnd, const RECT *rect, BOOL erase);
W32_API BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
W32_API BOOL ValidateRect(HWND hwnd, const RECT *rect);
W32_API BOOL ValidateRgn(HWND hwnd, HRGN region);
W32_API BOOL UpdateWindow(HWND hwnd);
W32_API BOOL RedrawWindow(HWND hwnd, const RECT *rect, HRGN region, UINT flags);
W32_API BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
W32_API int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);
W32_API HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
W32_API BOOL EndPaint(HWND hwnd, const PAINTSTRUCT *paint);
W32_API HDC GetDC(HWND hwnd);
W32_API HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
W32_API HDC GetWindowDC(HWND hwnd);
W32_API int ReleaseDC(HWND hwnd, HDC dc);
W32_API HWND WindowFromDC(HDC dc);
W32_API BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT *scroll, const RECT *clip);

// ---------------------------------------------------------------------------
// Input
W32_API HWND SetFocus(HWND hwnd);
W32_API HWND GetFocus();
W32_API HWND SetActiveWindow(HWND hwnd);
W32_API HWND GetActiveWindow();
W32_API BOOL SetForegroundWindow(HWND hwnd);
W32_API HWND GetForegroundWindow();
W32_API HWND SetCapture(HWND hwnd);
W32_API HWND GetCapture();
W32_API BOOL ReleaseCapture();
W32_API BOOL GetCursorPos(LPPOINT point);
W32_API BOOL SetCursorPos(int x, int y);
W32_API HCURSOR SetCursor(HCURSOR cursor);
W32_API HCURSOR GetCursor();
W32_API int ShowCursor(BOOL show);
W32_API BOOL ClipCursor(const RECT *rect);
W32_API HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
W32_API BOOL DestroyCursor(HCURSOR cursor);
W32_API HICON LoadIconA(HINSTANCE instance, LPCSTR name);
W32_API BOOL DestroyIcon(HICON icon);
typedef struct _ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;
  HBITMAP hbmColor;
} ICONINFO, *PICONINFO;
// The system's icons (LoadIcon(NULL, IDI_...)) and a module's own are pictures: GetIconInfo gives new
// bitmaps of the image at SM_CXICON (the caller deletes them); DrawIconEx draws the image nearest the size
// asked for. The standard cursors have no pictures here (the display shows its own): GetIconInfo fails.
W32_API BOOL GetIconInfo(HICON icon, PICONINFO info);
W32_API BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
W32_API BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree,
                        UINT flags);
#define LoadCursor LoadCursorA
#define LoadIcon LoadIconA
W32_API SHORT GetKeyState(int virtualKey);
W32_API SHORT GetAsyncKeyState(int virtualKey);
W32_API BOOL GetKeyboardState(PBYTE state);
W32_API BOOL SetKeyboardState(LPBYTE state);
W32_API BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);
W32_API UINT GetDoubleClickTime();
W32_API BOOL SetDoubleClickTime(UINT ms);
W32_API BOOL MessageBeep(UINT type);  // the X11 bell; fails on the headless display, which has no loudspeaker
W32_API int ToAscii(UINT virtualKey, UINT scanCode, const BYTE *keyState, LPWORD chars, UINT flags);
W32_API SHORT VkKeyScanA(CHAR ch);
#define VkKeyScan VkKeyScanA

// System metrics and parameters (system colours: win32/gdi.h)
W32_API int GetSystemMetrics(int index);
W32_API BOOL SystemParametersInfoA(UINT action, UINT param, PVOID data, UINT winIni);
#define SystemParametersInfo SystemParametersInfoA

// ---------------------------------------------------------------------------
// Extensions of this platform (no counterpart in the documented interface).

// The name of the display in use: "headless" or "x11".
W32_API const char *W32DisplayName();
// Whether the connection to the display's server broke while the program ran (the X server went away).
W32_API BOOL W32DisplayLost();
// The top-level window's pixels (NULL for a child or an invalid window). The surface belongs to the window.
struct W32Surface;
W32_API W32Surface *W32GetWindowSurface(HWND hwnd);
// Writes one top-level window (its whole surface) to a PNG file.
W32_API BOOL W32WriteWindowPng(HWND hwnd, const char *path);
// Writes the screen as the display shows it: the desktop colour and every visible top-level window in z order.
W32_API BOOL W32WriteScreenPng(const char *path);

// Input as the display delivers it; screen coordinates. Tests inject through these.
W32_API void W32InjectMouseMove(int x, int y);
// button: 0 left, 1 right, 2 middle.
W32_API void W32InjectMouseButton(int button, BOOL down, int x, int y);
W32_API void W32InjectMouseWheel(int delta, int x, int y);
W32_API void W32InjectKey(UINT virtualKey, BOOL down);

// The earliest time (W32ClockMillis) at which a timer of the calling thread is due; FALSE when it has none.
W32_API BOOL W32NextTimerDue(uint64_t *when);

// Hooks for dialogs, controls and menus.
// One hook, consulted by DefWindowProc before its own handling: return TRUE and set *result to take over a
// message (menu bars and window scroll bars in WM_NCPAINT and WM_NCLBUTTONDOWN, keyboard menus ...).
typedef BOOL (*W32DefWindowProcHook)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT *result);
W32_API void W32SetDefWindowProcHook(W32DefWindowProcHook hook);
// Whether a window command (SC_CLOSE ...) is enabled for the window: the menu piece answers from the window's
// menu (GetSystemMenu) and class; without a hook every command is enabled. The caption's buttons and Alt+F4 ask.
typedef BOOL (*W32SysCommandEnabledFn)(HWND hwnd, UINT command);
W32_API void W32SetSysCommandEnabledHook(W32SysCommandEnabledFn fn);
// The caption bar of a window with WS_CAPTION and the line under it, in screen coordinates; FALSE without one.
W32_API BOOL W32GetCaptionRect(HWND hwnd, RECT *screen);
// The frame, caption, edges and placeholders for menu bar and scroll bars, as DefWindowProc draws them on
// WM_NCPAINT; a hook that takes over WM_NCPAINT calls this first and then draws its parts.
W32_API void W32DrawDefaultFrame(HWND hwnd);
// Draws the window's frame and caption again (WM_NCPAINT), as after a command of its window menu was
// enabled or disabled.
W32_API void W32RedrawCaption(HWND hwnd);
// Observers of modal loops: the dialog piece announces each modal loop it runs (entering TRUE, then FALSE);
// a test registers an observer to answer or drive the modal window from inside the loop.
typedef void (*W32ModalObserver)(HWND modal, BOOL entering, void *context);
W32_API int W32AddModalObserver(W32ModalObserver observer, void *context);
W32_API void W32RemoveModalObserver(int id);
W32_API void W32NotifyModalLoop(HWND modal, BOOL entering);
