// Declarations of dialogs, standard and common controls, menus, accelerators, message boxes, common dialogs.
#pragma once

#include <win32/types.h>
#include <win32/user.h>
#include <win32/gdi.h>
#include <win32/rc_constants.h>

#include <string>

// ---------------------------------------------------------------------------
// Dialogs
typedef INT_PTR(CALLBACK *DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// Byte offsets into a dialog's extra window bytes, eight apart so that each slot can hold a 64-bit
// pointer. Bytes 0 to 7, ahead of the procedure, are the message result's slot in Win32.
#define DWLP_DLGPROC 8
#define DWLP_USER 16
// The older names give the same offsets as the newer ones. In 32-bit Win32 they were 4 and 8, so
// use the names: a literal 8 means the caller's value there but the dialog procedure here.
#define DWL_DLGPROC DWLP_DLGPROC
#define DWL_USER DWLP_USER
// The user slot starts at 16 and takes eight bytes, so it ends at 24, inside these 30. A private
// dialog class that wants bytes of its own puts them from offset 30 on.
#define DLGWINDOWEXTRA 30
// A class atom in the form of a string pointer, not readable text. Code that receives a class name
// has to test for such a small value before it reads characters through it.
#define WC_DIALOG MAKEINTRESOURCE(0x8002)

// WM_USER numbers have a meaning only together with the window's class: WM_USER + 0 is DM_GETDEFID
// for a dialog but TBM_GETPOS for a trackbar. Private messages of a dialog procedure must
// therefore start above these three.
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
// The mark in the high word of a DM_GETDEFID answer, with the button's id in the low word. A
// default button with id 1 gives 0x534B0001; without the mark the low word is not an id.
#define DC_HASDEFID 0x534B

#define WM_NEXTDLGCTL 0x0028

// WM_GETDLGCODE answers
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
// The same bit as DLGC_WANTALLKEYS, so an answer cannot tell the two requests apart.
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

#pragma pack(push, 2)
// With the 2-byte packing this header is 4 + 4 + 2 + 4 * 2 = 18 bytes, as in a dialog resource.
// With default packing it would be padded to 20, and whatever follows it would be read two bytes
// too late.
typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  // The number of DLGITEMTEMPLATE entries that follow. A template has no end mark, so a reader
  // depends on this count.
  WORD cdit;
  // Position and size are in dialog units, not pixels; MapDialogRect makes the conversion.
  short x;
  short y;
  short cx;
  short cy;
} DLGTEMPLATE, *LPDLGTEMPLATEA, *LPDLGTEMPLATE;
typedef const DLGTEMPLATE *LPCDLGTEMPLATEA, *LPCDLGTEMPLATE;
// Also 18 bytes when packed: 4 + 4 + 4 * 2 + 2. In a template each item starts on a 4-byte
// boundary, so a reader rounds up after the variable-length parts: an item that ends at offset 50
// is followed by one at 52.
typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  // The id has 16 bits, so an item given the id -1 is stored as 0xFFFF and reads back as 65535.
  WORD id;
} DLGITEMTEMPLATE, *LPDLGITEMTEMPLATE;
#pragma pack(pop)

// The Create functions return the dialog's window and leave the message loop to the caller. The
// DialogBox functions run a loop of their own and return the value that was handed to EndDialog.
W32_API HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
W32_API HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc,
                                        LPARAM param);
W32_API INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
W32_API INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc,
                                        LPARAM param);
// These are plain text replacements that also hit class members of the same name. A class with a
// method called CreateDialogParam must be declared and used with this header seen in both places,
// or in neither.
#define CreateDialogParam CreateDialogParamA
#define CreateDialogIndirectParam CreateDialogIndirectParamA
#define DialogBoxParam DialogBoxParamA
#define DialogBoxIndirectParam DialogBoxIndirectParamA
// Supplies 0 as the parameter, so WM_INITDIALOG arrives with lParam 0. A dialog that needs data
// from its creator has to use the Param form.
#define CreateDialogA(i, t, p, f) CreateDialogParamA(i, t, p, f, 0)
#define CreateDialog CreateDialogA
#define CreateDialogIndirectA(i, t, p, f) CreateDialogIndirectParamA(i, t, p, f, 0)
#define CreateDialogIndirect CreateDialogIndirectA
#define DialogBoxA(i, t, p, f) DialogBoxParamA(i, t, p, f, 0)
#define DialogBox DialogBoxA
#define DialogBoxIndirectA(i, t, p, f) DialogBoxIndirectParamA(i, t, p, f, 0)
#define DialogBoxIndirect DialogBoxIndirectA
// Ends a dialog started by a DialogBox function. A modeless dialog has no waiting call to return
// to and is ended with DestroyWindow instead.
W32_API BOOL EndDialog(HWND dialog, INT_PTR result);
// For window procedures of private dialog classes. A DLGPROC must return FALSE for default
// handling instead of calling this, because this function calls the DLGPROC itself and the two
// would recurse.
W32_API LRESULT DefDlgProcA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
#define DefDlgProc DefDlgProcA
// A nonzero result means the message has been dealt with. The loop must then skip TranslateMessage
// and DispatchMessage, or the same key would be handled twice.
W32_API BOOL IsDialogMessageA(HWND dialog, LPMSG msg);
#define IsDialogMessage IsDialogMessageA
W32_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
W32_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
W32_API BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
W32_API UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size);
W32_API BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// A result of 0 may be the number 0 or a text that is no number; *translated tells them apart.
// With isSigned the value still comes back as UINT, so -5 arrives as 4294967291 until it is cast
// to int.
W32_API UINT GetDlgItemInt(HWND dialog, int id, BOOL *translated, BOOL isSigned);
W32_API LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
#define SetDlgItemText SetDlgItemTextA
#define GetDlgItemText GetDlgItemTextA
#define SendDlgItemMessage SendDlgItemMessageA
W32_API BOOL CheckDlgButton(HWND dialog, int id, UINT check);
W32_API UINT IsDlgButtonChecked(HWND dialog, int id);
// Works on the whole id range from first to last, so the buttons of one group need consecutive
// ids, and no other control may have an id in between.
W32_API BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
// Uses the base units of the dialog's font: a horizontal unit is a quarter of the base width, a
// vertical one an eighth of the base height. With a base of 8 by 16 pixels, 50 by 14 units become
// 100 by 28 pixels.
W32_API BOOL MapDialogRect(HWND dialog, LPRECT rect);
W32_API LONG GetDialogBaseUnits();

// ---------------------------------------------------------------------------
// Owner draw
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
// State bits combine, so test them with &: an item that is selected and has the focus carries
// 0x0011.
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010
#define ODS_DEFAULT 0x0020
#define ODS_COMBOBOXEDIT 0x1000

typedef struct tagDRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  // For an empty list box that gets the focus, and for a combo box without a choice, this is
  // (UINT)-1. Check for it before using itemData or asking for the item's text.
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  // The device context belongs to the control. Objects selected into it while drawing have to be
  // put back before the handler returns.
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
} DRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;

// There is no window handle here, since the question can come while the control is still being
// made, for a dialog's list box even before WM_INITDIALOG. The handler answers by filling in
// itemWidth and itemHeight.
typedef struct tagMEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
} MEASUREITEMSTRUCT, *LPMEASUREITEMSTRUCT;

// ---------------------------------------------------------------------------
// Buttons
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BM_GETIMAGE 0x00F6
#define BM_SETIMAGE 0x00F7
// The check state takes the low two bits, and pushed and focus are separate bits above it. A
// BM_GETSTATE answer of 0x0009 is a checked button with the focus; mask with 0x0003 before
// comparing check states.
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
// The same number as STN_CLICKED, and menu choices also arrive in WM_COMMAND with 0 in the high
// word. Handlers have to go by the id, or by lParam, which is 0 for a menu.
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

// Edits
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETRECT 0x00B2
#define EM_SCROLL 0x00B5
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
// The first WORD of the buffer carries its size on the way in, and the line comes back without a
// terminating zero. The caller adds the zero at the returned length, so it needs room for one byte
// more.
#define EM_GETLINE 0x00C4
#define EM_LIMITTEXT 0x00C5
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_LINEFROMCHAR 0x00C9
#define EM_SETTABSTOPS 0x00CB
#define EM_EMPTYUNDOBUFFER 0x00CD
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_GETLIMITTEXT 0x00D5
// Two names for one message; a switch with a case for each would not compile.
#define EM_SETLIMITTEXT EM_LIMITTEXT
// This platform's own: the text limit (wParam, 0 for none) counts letters (UTF-8 characters) rather than
// bytes, for a field whose text is kept at any length; EM_GETLIMITTEXT then answers in letters.
#define EM_LIMITLETTERS (WM_USER + 0x1000)
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
// Setting an edit's text from inside this handler can raise the notification again, so such a
// handler needs a guard against re-entry.
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

// Statics
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
#define STN_CLICKED 0
#define STN_DBLCLK 1

// List boxes
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
// No buffer size is passed with this message. Ask LB_GETTEXTLEN first and provide one byte more
// for the terminating zero; CB_GETLBTEXT and CB_GETLBTEXTLEN pair up in the same way.
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTABSTOPS 0x0192
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SETCARETINDEX 0x019E
#define LB_GETCARETINDEX 0x019F
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
// Item data of -1 cannot be told from this error when it is read back with LB_GETITEMDATA.
// LB_SETCURSEL with -1 clears the selection and gives LB_ERR as well, without anything having
// failed.
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
// Notification codes travel in a 16-bit word, where -2 becomes 0xFFFE, or 65534 as an int. Cast
// this constant to WORD before comparing it with HIWORD(wParam).
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// Combo boxes
#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
// Choosing an item by message raises no CBN_SELCHANGE, so code that sets the selection also has to
// update whatever depends on it.
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_GETTOPINDEX 0x015B
#define CB_SETTOPINDEX 0x015C
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
// Differs from both CB_ERRSPACE and LBN_ERRSPACE, which are -2. In the 16-bit notification word it
// reads 0xFFFF.
#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
// Combo and list box codes agree only for 1 and 2. Here 3 is the focus arriving, where a list box
// means LBN_SELCANCEL, and 4 is the focus leaving, where a list box means LBN_SETFOCUS. One
// handler cannot serve both classes by code alone.
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

// Scroll bars (controls and window bars)
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
// The SB_HORZ to SB_BOTH values are alternatives and not bits, although 3 looks like a mask. With
// SB_CTL the window passed is itself the scroll bar; with the others it is the window that owns
// the bars.
#define SB_BOTH 3
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
// The position that comes with this code has 16 bits: 70000 arrives as 4464. For larger ranges
// read nTrackPos through GetScrollInfo with SIF_TRACKPOS.
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8
#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
// Adds up to 0x0017 and leaves out SIF_DISABLENOSCROLL, which asks for a behaviour and names no
// member. Whoever wants a bar disabled instead of hidden adds that flag.
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)
#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_BOTH 0x0003
#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_GETRANGE 0x00E3
#define SBM_ENABLE_ARROWS 0x00E4
#define SBM_SETRANGEREDRAW 0x00E6
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA
typedef struct tagSCROLLINFO {
  // To be set to sizeof(SCROLLINFO), 28 bytes for its seven 4-byte members, before each use.
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  // The page shortens the travel of the thumb: the highest position is nMax - (nPage - 1). A range
  // of 0 to 99 with a page of 10 ends at 90. The member is unsigned, so cast it before mixing it
  // with negative positions.
  UINT nPage;
  int nPos;
  // Meaningful when read during a drag; setting it has no effect.
  int nTrackPos;
} SCROLLINFO, *LPSCROLLINFO;
typedef const SCROLLINFO *LPCSCROLLINFO;
// Returns the position after it has been limited to the range, which can differ from the nPos
// passed in. Scroll the content by this result.
W32_API int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
W32_API BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
W32_API int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
W32_API int GetScrollPos(HWND hwnd, int bar);
W32_API BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
W32_API BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos);
W32_API BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
W32_API BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);

// ---------------------------------------------------------------------------
// Common controls
#define WC_BUTTON "Button"
#define WC_EDIT "Edit"
#define WC_STATIC "Static"
#define WC_LISTBOX "ListBox"
#define WC_COMBOBOX "ComboBox"
#define WC_SCROLLBAR "ScrollBar"
#define TRACKBAR_CLASS "msctls_trackbar32"
#define UPDOWN_CLASS "msctls_updown32"
#define PROGRESS_CLASS "msctls_progress32"
#define WC_TABCONTROL "SysTabControl32"
#define WC_LISTVIEW "SysListView32"
#define WC_HEADER "SysHeader32"
#define DATETIMEPICK_CLASS "SysDateTimePick32"

typedef struct tagINITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;
#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_BAR_CLASSES 0x00000004
#define ICC_DATE_CLASSES 0x00000100
// Covers the low eight bits, which hold the list view, tab, up-down, progress and bar classes.
// ICC_DATE_CLASSES is 0x100 and lies outside, so a program with date pickers has to ask for 0x1FF.
#define ICC_WIN95_CLASSES 0x000000FF
W32_API void InitCommonControls();
W32_API BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *init);

// Notification codes shared by the common controls
#define NM_FIRST 0U
// Codes count down from an unsigned zero and wrap: this one is 0xFFFFFFFE, matching the unsigned
// code member of NMHDR. Each control has its own block further down, such as 0U - 100 for list
// views and 0U - 550 for tabs.
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)
#define NM_RELEASEDCAPTURE (NM_FIRST - 16)

// Trackbar
#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_GETTIC (WM_USER + 3)
#define TBM_SETTIC (WM_USER + 4)
#define TBM_SETPOS (WM_USER + 5)
// Packs both ends into one lParam with 16 bits each. A range of 0 to 100000 needs TBM_SETRANGEMIN
// and TBM_SETRANGEMAX, which carry full values.
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_CLEARTICS (WM_USER + 9)
#define TBM_SETTICFREQ (WM_USER + 20)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)
#define TBM_GETTHUMBRECT (WM_USER + 25)
#define TBM_GETCHANNELRECT (WM_USER + 26)
// These codes have the same numbers as SB_LINEUP to SB_ENDSCROLL and arrive in the same scroll
// messages. A nonzero lParam, the trackbar's window, tells them from the scrolling of the window's
// own bars.
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

// Up-down
#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
// The position is in the low word; a nonzero high word reports an error, for instance buddy text
// that is no valid number. Do not use the whole result as the position.
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETACCEL (WM_USER + 107)
#define UDM_GETACCEL (WM_USER + 108)
#define UDM_SETBASE (WM_USER + 109)
#define UDM_GETBASE (WM_USER + 110)
// The lower end goes in wParam and the upper in lParam. UDM_SETRANGE packs the upper end into the
// low word and the lower into the high word, so swapping one message for the other means
// reordering the arguments.
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)
#define UD_MAXVAL 0x7fff
// -32767, one above the lowest 16-bit value, which keeps the range symmetrical about zero.
#define UD_MINVAL (-UD_MAXVAL)
#define UDN_FIRST (0U - 721)
#define UDN_DELTAPOS (UDN_FIRST - 1)
// Used as an array in ascending order of nSec: {0, 1}, {2, 5} steps by 1 at first and by 5 once
// the arrow has been held for two seconds.
typedef struct _UDACCEL {
  UINT nSec;
  UINT nInc;
} UDACCEL, *LPUDACCEL;
typedef struct _NM_UPDOWN {
  NMHDR hdr;
  // The position before the change, with iDelta the step proposed. The handler may alter iDelta,
  // or return nonzero to stop the change.
  int iPos;
  int iDelta;
} NMUPDOWN, *LPNMUPDOWN;

// Progress bar
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9)
// Not counted from WM_USER like its neighbours: it is the background colour message that the
// common controls share.
#define PBM_SETBKCOLOR 0x2001
typedef struct {
  int iLow;
  int iHigh;
} PBRANGE, *PPBRANGE;

// Tab control
#define TCM_FIRST 0x1300
#define TCM_GETIMAGELIST (TCM_FIRST + 2)
#define TCM_SETIMAGELIST (TCM_FIRST + 3)
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEMA (TCM_FIRST + 5)
#define TCM_SETITEMA (TCM_FIRST + 6)
#define TCM_INSERTITEMA (TCM_FIRST + 7)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
// Raises neither TCN_SELCHANGING nor TCN_SELCHANGE, so code that switches the tab this way has to
// show the matching page itself.
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_GETCURFOCUS (TCM_FIRST + 47)
#define TCM_SETCURFOCUS (TCM_FIRST + 48)
#define TCM_GETITEM TCM_GETITEMA
#define TCM_SETITEM TCM_SETITEMA
#define TCM_INSERTITEM TCM_INSERTITEMA
#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_PARAM 0x0008
#define TCIF_STATE 0x0010
#define TCN_FIRST (0U - 550)
#define TCN_KEYDOWN (TCN_FIRST - 0)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)
typedef struct tagTCITEMA {
  // Says which members count. With TCIF_TEXT in a query the caller supplies pszText and
  // cchTextMax; when an item is set, the text ends at its zero and cchTextMax is not needed.
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
} TCITEMA, TCITEM, *LPTCITEMA, *LPTCITEM;
typedef struct tagTCHITTESTINFO {
  POINT pt;
  UINT flags;
} TCHITTESTINFO, *LPTCHITTESTINFO;
#define TCHT_NOWHERE 0x0001
// Two bits, one for the icon and one for the label. Test it with &, since a hit on the label alone
// is 0x0004 and does not equal 0x0006.
#define TCHT_ONITEM 0x0006

// Image lists
struct _IMAGELIST;
typedef struct _IMAGELIST *HIMAGELIST;
// Joined with one colour depth. The depths from ILC_COLOR4 on are bit counts, so 24-bit images
// with a mask are 0x0018 | 0x0001 = 0x0019.
#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020
#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
#define ILD_MASK 0x0010
#define ILD_SELECTED 0x0004
// Both special colours have a nonzero top byte, which RGB() leaves at zero, so neither can be
// mistaken for a real colour.
#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L
W32_API HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
W32_API BOOL ImageList_Destroy(HIMAGELIST list);
W32_API int ImageList_GetImageCount(HIMAGELIST list);
W32_API BOOL ImageList_GetIconSize(HIMAGELIST list, int *cx, int *cy);
// A bitmap wider than one image adds several: 64 pixels with images 16 wide make four, and the
// result is the index of the first, or -1 on failure. The bits are copied, so the caller still has
// to delete its bitmaps.
W32_API int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
W32_API int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor);
// Image lists here take no icons: this fails with -1.
W32_API int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
// Passes -1, which asks for a new image at the end. As the function behind it fails here, the
// result is -1 too and must not be stored as an image index.
#define ImageList_AddIcon(list, icon) ImageList_ReplaceIcon(list, -1, icon)
W32_API BOOL ImageList_Remove(HIMAGELIST list, int index);
W32_API BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
W32_API COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
W32_API COLORREF ImageList_GetBkColor(HIMAGELIST list);

// List view
#define LVM_FIRST 0x1000
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETITEMA (LVM_FIRST + 5)
#define LVM_SETITEMA (LVM_FIRST + 6)
#define LVM_INSERTITEMA (LVM_FIRST + 7)
// Later items move up by one place. To delete several, go from the highest index to the lowest, or
// the remaining indices no longer match.
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
// The search starts after the index given, so begin with -1 to include item 0, then pass each
// result on until -1 comes back.
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_FINDITEMA (LVM_FIRST + 13)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_GETSTRINGWIDTHA (LVM_FIRST + 17)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_GETCOLUMNA (LVM_FIRST + 25)
#define LVM_SETCOLUMNA (LVM_FIRST + 26)
#define LVM_INSERTCOLUMNA (LVM_FIRST + 27)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETTEXTCOLOR (LVM_FIRST + 35)
#define LVM_SETTEXTCOLOR (LVM_FIRST + 36)
#define LVM_GETTEXTBKCOLOR (LVM_FIRST + 37)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_GETITEMTEXTA (LVM_FIRST + 45)
#define LVM_SETITEMTEXTA (LVM_FIRST + 46)
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
// wParam is a mask of the styles to touch and lParam their new state: 0x20 in both turns on full
// row selection and leaves the grid lines alone. A mask of 0 replaces all the extended styles.
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETSELECTIONMARK (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK (LVM_FIRST + 67)
#define LVM_GETITEM LVM_GETITEMA
#define LVM_SETITEM LVM_SETITEMA
#define LVM_INSERTITEM LVM_INSERTITEMA
#define LVM_FINDITEM LVM_FINDITEMA
#define LVM_GETSTRINGWIDTH LVM_GETSTRINGWIDTHA
#define LVM_GETCOLUMN LVM_GETCOLUMNA
#define LVM_SETCOLUMN LVM_SETCOLUMNA
#define LVM_INSERTCOLUMN LVM_INSERTCOLUMNA
#define LVM_GETITEMTEXT LVM_GETITEMTEXTA
#define LVM_SETITEMTEXT LVM_SETITEMTEXTA
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2
#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
// For LVM_GETITEMRECT this choice goes into the left member of the RECT before the call, which
// then overwrites it. A rectangle reused in a loop has to be set again each time.
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)
#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_PARTIAL 0x0008
#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL)
// A marker and not an address of text: it tells the control to ask its parent for the string. Code
// that takes pszText has to compare with it before reading.
#define LPSTR_TEXTCALLBACKA ((LPSTR)-1L)
#define LVN_FIRST (0U - 100)
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_KEYDOWN (LVN_FIRST - 55)
#define LVIF_ALL (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE)
typedef struct tagLVITEMA {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  // Selects which bits of state are applied. To deselect an item use state 0 with stateMask
  // LVIS_SELECTED; with a mask of 0 nothing changes.
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
  int iIndent;
} LVITEMA, LVITEM, *LPLVITEMA, *LPLVITEM, LV_ITEM;
typedef struct tagLVCOLUMNA {
  UINT mask;
  int fmt;
  int cx;
  LPSTR pszText;
  int cchTextMax;
  int iSubItem;
} LVCOLUMNA, LVCOLUMN, *LPLVCOLUMNA, *LPLVCOLUMN, LV_COLUMN;
typedef struct tagLVFINDINFOA {
  UINT flags;
  LPCSTR psz;
  LPARAM lParam;
  POINT pt;
  UINT vkDirection;
} LVFINDINFOA, LVFINDINFO, *LPFINDINFOA;
typedef struct tagLVHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
  int iSubItem;
} LVHITTESTINFO, *LPLVHITTESTINFO;
typedef struct tagNMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  // One click can bring several LVN_ITEMCHANGED. An item has just become selected when uChanged
  // has LVIF_STATE, uNewState has LVIS_SELECTED and uOldState lacks it.
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
} NMLISTVIEW, *LPNMLISTVIEW, NM_LISTVIEW;
// Starts with the members of NMLISTVIEW in the same order and adds uKeyFlags at the end. Keep the
// shared part alike in both structures.
typedef struct tagNMITEMACTIVATE {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
  UINT uKeyFlags;
} NMITEMACTIVATE, *LPNMITEMACTIVATE;
// The first two arguments are the lParam values of the items compared, not their indices, so items
// need distinct data for sorting to tell them apart. The third is the value passed along with
// LVM_SORTITEMS.
typedef int(CALLBACK *PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);

// Date and time picker
#define DTM_FIRST 0x1000
// DTM_FIRST equals LVM_FIRST, so this number is LVM_SETBKCOLOR to a list view. Sent to the wrong
// control, it is taken for a different request instead of being ignored.
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2)
#define DTS_SHORTDATEFORMAT 0x0000
#define DTS_UPDOWN 0x0001
#define DTS_SHOWNONE 0x0002
#define DTS_LONGDATEFORMAT 0x0004
// Contains the DTS_UPDOWN bit: 0x0008 + 0x0001. Compare the whole value, because a test with &
// also succeeds for a date picker that merely has the up-down arrows.
#define DTS_TIMEFORMAT 0x0009
#define GDT_ERROR (-1)
#define GDT_VALID 0
#define GDT_NONE 1
#define DTN_FIRST (0U - 760)
// Counts up from its base where other blocks count down: 0U - 759, or 0xFFFFFD09.
#define DTN_DATETIMECHANGE (DTN_FIRST + 1)
typedef struct tagNMDATETIMECHANGE {
  NMHDR nmhdr;
  // GDT_VALID is 0, so compare explicitly and do not test for nonzero. With GDT_NONE the time in
  // st is not to be used.
  DWORD dwFlags;
  SYSTEMTIME st;
} NMDATETIMECHANGE, *LPNMDATETIMECHANGE;

// Tooltips
#define TOOLTIPS_CLASS "tooltips_class32"
#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
// Lets the tooltip watch the tool's mouse messages itself. Without it the program has to pass them
// on with TTM_RELAYEVENT, or the tip does not appear.
#define TTF_SUBCLASS 0x0010
#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_ADDTOOLA (WM_USER + 4)
#define TTM_DELTOOLA (WM_USER + 5)
#define TTM_NEWTOOLRECTA (WM_USER + 6)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLINFOA (WM_USER + 8)
#define TTM_UPDATETIPTEXTA (WM_USER + 12)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_POP (WM_USER + 28)
#define TTM_ADDTOOL TTM_ADDTOOLA
#define TTM_DELTOOL TTM_DELTOOLA
#define TTM_NEWTOOLRECT TTM_NEWTOOLRECTA
#define TTM_GETTOOLINFO TTM_GETTOOLINFOA
#define TTM_UPDATETIPTEXT TTM_UPDATETIPTEXTA
#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3
#define TTN_FIRST (0U - 520)
#define TTN_GETDISPINFOA (TTN_FIRST - 0)
// This and the next two names all resolve to TTN_GETDISPINFOA, so a switch can have a case for one
// of them only.
#define TTN_NEEDTEXTA TTN_GETDISPINFOA
#define TTN_NEEDTEXT TTN_NEEDTEXTA
#define TTN_GETDISPINFO TTN_GETDISPINFOA
#define TTN_SHOW (TTN_FIRST - 1)
#define TTN_POP (TTN_FIRST - 2)
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKA
typedef struct tagTOOLINFOA {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  // A window handle when uFlags has TTF_IDISHWND, otherwise a number chosen by the program.
  // Together with hwnd it identifies the tool in later messages, so both must be repeated exactly.
  UINT_PTR uId;
  RECT rect;
  HINSTANCE hinst;
  LPSTR lpszText;
  LPARAM lParam;
} TOOLINFOA, TOOLINFO, TTTOOLINFOA, *LPTOOLINFOA, *LPTOOLINFO;
typedef struct tagNMTTDISPINFOA {
  NMHDR hdr;
  LPSTR lpszText;
  // Room for 79 bytes and the terminating zero. For a longer text point lpszText at a buffer that
  // stays valid after the handler returns.
  char szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
} NMTTDISPINFOA, NMTTDISPINFO, TOOLTIPTEXTA, TOOLTIPTEXT, *LPNMTTDISPINFOA, *LPTOOLTIPTEXT;

// ---------------------------------------------------------------------------
// Menus
#define MF_INSERT 0x00000000L
// Numbers are shared between operations and item flags: 0x80 is also MF_HILITE and MF_END, 0x100
// MF_OWNERDRAW, 0x200 MF_USECHECKBITMAPS and 0x1000 MF_DEFAULT. What a bit means depends on the
// call or structure it appears in.
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
// Zero, like MF_BYCOMMAND, MF_UNCHECKED and MF_STRING. Such a flag cannot be found with &; test
// that its opposites are absent.
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_END 0x00000080L
#define MFT_STRING MF_STRING
#define MFT_BITMAP MF_BITMAP
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_RADIOCHECK 0x00000200L
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RIGHTJUSTIFY MF_RIGHTJUSTIFY
// Both MF_GRAYED and MF_DISABLED. MFS_DISABLED is the same value, while MF_DISABLED alone blocks
// an item without greying it.
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_DEFAULT MF_DEFAULT
#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_CHECKMARKS 0x00000008
#define MIIM_TYPE 0x00000010
#define MIIM_DATA 0x00000020
#define MIIM_STRING 0x00000040
#define MIIM_BITMAP 0x00000080
#define MIIM_FTYPE 0x00000100
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_NONOTIFY 0x0080L
// Makes the result of TrackPopupMenu the id of the chosen command, or 0 for none, although the
// function is declared BOOL. Do not compare it with TRUE.
#define TPM_RETURNCMD 0x0100L
// Answers to WM_MENUCHAR: the code goes in the high word and an item's position in the low word.
// Running the item at position 3 is 0x00020003.
#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3

typedef struct tagMENUITEMINFOA {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPSTR dwTypeData;
  // On a query this is the buffer's size going in and the text's length coming out. A loop over
  // items has to set it again before each call, or later texts are cut to the length of earlier
  // ones.
  UINT cch;
  HBITMAP hbmpItem;
} MENUITEMINFOA, MENUITEMINFO, *LPMENUITEMINFOA, *LPMENUITEMINFO;
typedef const MENUITEMINFOA *LPCMENUITEMINFOA, *LPCMENUITEMINFO;
typedef struct tagTPMPARAMS {
  UINT cbSize;
  RECT rcExclude;
} TPMPARAMS, *LPTPMPARAMS;

W32_API HMENU CreateMenu();
W32_API HMENU CreatePopupMenu();
W32_API BOOL DestroyMenu(HMENU menu);
W32_API BOOL IsMenu(HMENU menu);
W32_API HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
W32_API HMENU LoadMenuIndirectA(const void *tmpl);
#define LoadMenu LoadMenuA
#define LoadMenuIndirect LoadMenuIndirectA
// With MF_POPUP in flags idOrPopup is a menu handle, hence its pointer-sized type. The popup then
// belongs to this menu and is destroyed with it.
W32_API BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR item);
W32_API BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item);
W32_API BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item);
W32_API BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
W32_API BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info);
W32_API BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
#define AppendMenu AppendMenuA
#define InsertMenu InsertMenuA
#define ModifyMenu ModifyMenuA
#define InsertMenuItem InsertMenuItemA
#define GetMenuItemInfo GetMenuItemInfoA
#define SetMenuItemInfo SetMenuItemInfoA
W32_API BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// Detaches a submenu but leaves it alive for the caller to reuse or destroy, whereas DeleteMenu
// destroys it as well.
W32_API BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
W32_API int GetMenuItemCount(HMENU menu);
// Gives 0xFFFFFFFF for an item that opens a submenu, since such an item has no command id.
W32_API UINT GetMenuItemID(HMENU menu, int position);
W32_API HMENU GetSubMenu(HMENU menu, int position);
// For an item that opens a submenu the low byte holds the flags and the next byte the number of
// its items: 0x0510 is a popup with five. 0xFFFFFFFF means there is no such item.
W32_API UINT GetMenuState(HMENU menu, UINT item, UINT flags);
W32_API int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int size, UINT flags);
#define GetMenuString GetMenuStringA
W32_API DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
W32_API BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// Returns the previous state in spite of the BOOL type, and -1 when the item does not exist. A
// result of 0 says the item was enabled, not that the call failed.
W32_API BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
W32_API BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
W32_API BOOL DrawMenuBar(HWND hwnd);
W32_API HMENU GetSystemMenu(HWND hwnd, BOOL revert);
W32_API BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT *rect);
W32_API BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
W32_API BOOL EndMenu();

// ---------------------------------------------------------------------------
// Accelerators
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10
// An entry with fVirt FVIRTKEY | FCONTROL = 0x09 and key 0x53 stands for Ctrl+S. Without FVIRTKEY
// the key is a character code, and case matters.
typedef struct tagACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
} ACCEL, *LPACCEL;
W32_API HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
W32_API HACCEL CreateAcceleratorTableA(LPACCEL entries, int count);
W32_API BOOL DestroyAcceleratorTable(HACCEL table);
W32_API int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count);
// Nonzero means the key was turned into a command; the loop then has to leave out TranslateMessage
// and DispatchMessage for it.
W32_API int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg);
#define LoadAccelerators LoadAcceleratorsA
#define CreateAcceleratorTable CreateAcceleratorTableA
#define CopyAcceleratorTable CopyAcceleratorTableA
#define TranslateAccelerator TranslateAcceleratorA

// ---------------------------------------------------------------------------
// Message boxes
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
// Has the bits of MB_ICONHAND and MB_ICONQUESTION together, so icons are values and not flags.
// Mask first: MB_YESNO | MB_ICONWARNING is 0x34, whose MB_TYPEMASK part is 4 and MB_ICONMASK part
// 0x30.
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONMASK 0x000000F0L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFMASK 0x00000F00L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
W32_API int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
#define MessageBox MessageBoxA

// Extensions of this platform: answering and recording message boxes. The hook is called when a message box
// is asked for, before anything is shown; it returns the button to answer with (IDOK, IDYES ...), or 0 to let
// the box show (on a display) or take its default button (headless). Every box asked for is recorded.
typedef int (*W32MessageBoxHook)(HWND owner, const char *text, const char *caption, UINT type, void *context);
W32_API void W32SetMessageBoxHook(W32MessageBoxHook hook, void *context);
struct W32MessageBoxRecord {
  std::string text;
  std::string caption;
  UINT type;
  int answer;
};
// Number of boxes recorded since the last clear, and one of them (FALSE past the end).
W32_API int W32MessageBoxCount();
W32_API BOOL W32GetMessageBoxRecord(int index, W32MessageBoxRecord *record);
W32_API void W32ClearMessageBoxRecords();
// The box MessageBoxA shows for these arguments, made modeless and hidden, as it would show (for checks of
// its layout, headless too); the caller destroys it. Nothing is recorded and no hook is asked.
W32_API HWND W32MakeMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// ---------------------------------------------------------------------------
// Common dialogs: file open and save
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000
typedef UINT_PTR(CALLBACK *LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef struct tagOFNA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  // Pairs of description and pattern, each ended by a zero, with one more zero after the last
  // pair. A missing final zero lets the reader run past the list.
  LPCSTR lpstrFilter;
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  // Counts filter pairs from 1, not 0, and holds the user's choice on return.
  DWORD nFilterIndex;
  // Read as well as written: it supplies the name first shown, so a fresh buffer needs a zero in
  // its first byte. nMaxFile is its full size, including the terminating zero.
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  // Offset of the file name within lpstrFile, and nFileExtension that of the extension after its
  // dot. For /home/a.txt they are 6 and 8.
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
} OPENFILENAMEA, OPENFILENAME, *LPOPENFILENAMEA, *LPOPENFILENAME;
typedef struct _OFNOTIFYA {
  NMHDR hdr;
  LPOPENFILENAMEA lpOFN;
  LPSTR pszFile;
} OFNOTIFYA, OFNOTIFY, *LPOFNOTIFYA, *LPOFNOTIFY;
#define CDN_FIRST (0U - 601)
#define CDN_INITDONE (CDN_FIRST - 0)
#define CDN_SELCHANGE (CDN_FIRST - 1)
#define CDN_FOLDERCHANGE (CDN_FIRST - 2)
#define CDN_FILEOK (CDN_FIRST - 5)
#define CDN_TYPECHANGE (CDN_FIRST - 6)
#define CDM_FIRST (WM_USER + 100)
#define CDM_GETSPEC (CDM_FIRST + 0)
// The same number as UDM_SETRANGE, WM_USER + 101. It is meant for the file dialog itself, which is
// the parent of the window a hook procedure receives.
#define CDM_GETFILEPATH (CDM_FIRST + 1)
#define CDM_GETFOLDERPATH (CDM_FIRST + 2)
#define CDM_SETCONTROLTEXT (CDM_FIRST + 4)
#define CDM_HIDECONTROL (CDM_FIRST + 5)
#define CDM_SETDEFEXT (CDM_FIRST + 6)
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_FINDRESFAILURE 0x0006
#define FNERR_BUFFERTOOSMALL 0x3003
#define FNERR_INVALIDFILENAME 0x3002
#define PDERR_NODEFAULTPRN 0x1008
// Control ids of the file dialog (children of the dialog that holds the custom template).
#define stc3 0x0442  // "File name:" label
// These short lower-case names are macros too: any later variable or member called edt1 or cmb1
// turns into a number.
#define edt1 0x0480  // file name
#define lst1 0x0460  // files and folders
#define cmb1 0x0470  // file types
#define stc4 0x0443  // folder shown
#define stc32 0x045f  // where a custom template's stc32 control asks the standard controls to go
W32_API BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn);
W32_API BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn);
// The dialogs return FALSE both for cancel and for failure. This gives 0 after a cancel and a
// CDERR_, FNERR_ or PDERR_ code after a failure, so ask it before reporting an error.
W32_API DWORD CommDlgExtendedError();
// Success is 0 here, unlike the BOOL functions around it. A negative result is an invalid name and
// a positive one the buffer size needed.
W32_API short GetFileTitleA(LPCSTR file, LPSTR title, WORD size);
#define GetOpenFileName GetOpenFileNameA
#define GetSaveFileName GetSaveFileNameA
#define GetFileTitle GetFileTitleA

// Print and print setup
#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_RETURNDC 0x00000100
#define PD_RETURNIC 0x00000200
// Gives the default printer's settings without showing a dialog; hDevMode and hDevNames have to be
// null on entry.
#define PD_RETURNDEFAULT 0x00000400
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_USEDEVMODECOPIESANDCOLLATE 0x00040000
#define PD_HIDEPRINTTOFILE 0x00100000
typedef UINT_PTR(CALLBACK *LPPRINTHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK *LPSETUPHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef struct tagPDA {
  DWORD lStructSize;
  HWND hwndOwner;
  // The dialog may replace this block and hDevNames, so take the handles from the structure again
  // afterwards. The caller frees both.
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  HDC hDC;
  DWORD Flags;
  WORD nFromPage;
  WORD nToPage;
  WORD nMinPage;
  WORD nMaxPage;
  WORD nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
  LPPRINTHOOKPROC lpfnPrintHook;
  LPSETUPHOOKPROC lpfnSetupHook;
  LPCSTR lpPrintTemplateName;
  LPCSTR lpSetupTemplateName;
  HGLOBAL hPrintTemplate;
  HGLOBAL hSetupTemplate;
} PRINTDLGA, PRINTDLG, *LPPRINTDLGA, *LPPRINTDLG;
typedef struct tagDEVNAMES {
  // Offsets count from the start of the structure, whose four WORDs take 8 bytes. With the strings
  // packed in member order behind it, "winspool" starts at 8, "PDF Printer" at 17 and "PDF:" at
  // 29.
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
} DEVNAMES, *LPDEVNAMES;
#define DN_DEFAULTPRN 0x0001
W32_API BOOL PrintDlgA(LPPRINTDLGA pd);
#define PrintDlg PrintDlgA
// The printer this platform offers: the PDF printer of the drawing library.
#define W32_PDF_PRINTER_NAME "PDF Printer"
#define W32_PDF_PRINTER_DRIVER "winspool"
#define W32_PDF_PRINTER_PORT "PDF:"
// The colour dialog: a choice among basic colours, the caller's 16 custom
// colours and red, green and blue values typed in.
typedef struct tagCHOOSECOLORA {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  // Must point to 16 values, which the dialog reads and may overwrite. Keep the array between
  // calls if the user's custom colours are to last.
  COLORREF *lpCustColors;
  DWORD Flags;
  LPARAM lCustData;
  void *lpfnHook;
  LPCSTR lpTemplateName;
} CHOOSECOLORA, CHOOSECOLOR, *LPCHOOSECOLORA, *LPCHOOSECOLOR;
#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SHOWHELP 0x00000008
#define CC_SOLIDCOLOR 0x00000080
#define CC_ANYCOLOR 0x00000100
W32_API BOOL ChooseColorA(LPCHOOSECOLORA cc);
#define ChooseColor ChooseColorA
// Control ids of the colour dialog: the three values, the current colour, the
// add-to-custom button, the first of the 48 basic and of the 16 custom swatches.
#define COLOR_RED 706
#define COLOR_GREEN 707
#define COLOR_BLUE 708
#define COLOR_CURRENT 709
#define COLOR_ADD 712
// The 48 basic swatches take 0x0800 to 0x082F and the 16 custom ones 0x0840 to 0x084F. Sixteen ids
// lie free between them, so the basic block can grow to 64 before the two collide.
#define COLOR_BASIC_FIRST 0x0800
#define COLOR_CUSTOM_FIRST 0x0840
// Control ids of the print and print-setup dialogs.
#define rad1 0x0420  // portrait
#define rad2 0x0421  // landscape
#define edt3 0x0482  // copies

// ---------------------------------------------------------------------------
// Extensions of this platform for tests and other pieces.

// Applies the dialog-initialisation data (RT_DLGINIT resource named like the dialog template) to the
// dialog's controls: list and combo strings are added in order. FALSE when the module has no such resource.
W32_API BOOL W32ExecuteDlgInit(HWND dialog, HINSTANCE instance, LPCSTR templateName);
// The template a dialog of this manager was made from: *intId is its integer resource id (0 when the
// template was named by a string, which goes to *name). FALSE for other windows and for dialogs made from
// a template in memory.
W32_API BOOL W32GetDialogTemplateId(HWND dialog, UINT *intId, std::string *name);
// The room a control of the Button or Static class gives its own text (client coordinates) and the size of
// the pixels that text covers as the control draws it (the whole text, before any end ellipsis, unclipped);
// when some fall outside the room, the size of the room and those pixels together, so that the text fits
// exactly when *needed is no larger than the room. FALSE for controls that draw no text of their own.
W32_API BOOL W32GetControlTextFit(HWND control, RECT *room, SIZE *needed);
// The box of the pixels a Button or Static control's own text covers as the control draws it (client
// coordinates, clipped to the client area). FALSE for controls that draw no text of their own; an empty box
// for an empty text.
W32_API BOOL W32GetControlTextInk(HWND control, RECT *ink);
// The innermost popup window of the calling thread's open menu (TrackPopupMenu or the menu bar); NULL when
// no menu is open.
W32_API HWND W32GetActiveMenuWindow();
