// Window message and control notification numbers the class library's
// message maps use. The window system's headers own them; each is defined
// here only when those headers have not, with its documented value. Also the
// class library's own private messages and codes.
#pragma once

#include <win32/controls.h>
#include <win32/user.h>

// Window messages.
#ifndef WM_CREATE
#define WM_CREATE 0x0001
#endif
#ifndef WM_DESTROY
// The guard sees macros only and tests the name, not the value. The two includes must therefore
// stay above these blocks: a system header read later would define the name a second time, and one
// that declared it as an enumerator or constant would go unnoticed here and have its name replaced
// by the macro.
#define WM_DESTROY 0x0002
#endif
#ifndef WM_MOVE
#define WM_MOVE 0x0003
#endif
#ifndef WM_SIZE
#define WM_SIZE 0x0005
#endif
#ifndef WM_ACTIVATE
#define WM_ACTIVATE 0x0006
#endif
#ifndef WM_SETFOCUS
#define WM_SETFOCUS 0x0007
#endif
#ifndef WM_KILLFOCUS
#define WM_KILLFOCUS 0x0008
#endif
#ifndef WM_ENABLE
#define WM_ENABLE 0x000A
#endif
#ifndef WM_SETTEXT
#define WM_SETTEXT 0x000C
#endif
#ifndef WM_GETTEXT
#define WM_GETTEXT 0x000D
#endif
#ifndef WM_PAINT
#define WM_PAINT 0x000F
#endif
#ifndef WM_CLOSE
#define WM_CLOSE 0x0010
#endif
#ifndef WM_QUIT
// WM_QUIT ends the message loop by making GetMessage return 0 and is not dispatched to a window,
// so a message map entry for it is not reached through the normal loop.
#define WM_QUIT 0x0012
#endif
#ifndef WM_ERASEBKGND
#define WM_ERASEBKGND 0x0014
#endif
#ifndef WM_SHOWWINDOW
#define WM_SHOWWINDOW 0x0018
#endif
#ifndef WM_SETCURSOR
#define WM_SETCURSOR 0x0020
#endif
#ifndef WM_GETMINMAXINFO
#define WM_GETMINMAXINFO 0x0024
#endif
#ifndef WM_DRAWITEM
#define WM_DRAWITEM 0x002B
#endif
#ifndef WM_MEASUREITEM
#define WM_MEASUREITEM 0x002C
#endif
#ifndef WM_SETFONT
#define WM_SETFONT 0x0030
#endif
#ifndef WM_GETFONT
#define WM_GETFONT 0x0031
#endif
#ifndef WM_NOTIFY
#define WM_NOTIFY 0x004E
#endif
#ifndef WM_CONTEXTMENU
#define WM_CONTEXTMENU 0x007B
#endif
#ifndef WM_NCDESTROY
// The last message a window receives, after WM_DESTROY and after its child windows are gone. State
// that handlers still need during destruction has to live until this one.
#define WM_NCDESTROY 0x0082
#endif
#ifndef WM_NCHITTEST
#define WM_NCHITTEST 0x0084
#endif
#ifndef WM_GETDLGCODE
#define WM_GETDLGCODE 0x0087
#endif
#ifndef WM_KEYDOWN
#define WM_KEYDOWN 0x0100
#endif
#ifndef WM_KEYUP
#define WM_KEYUP 0x0101
#endif
#ifndef WM_CHAR
#define WM_CHAR 0x0102
#endif
#ifndef WM_SYSKEYDOWN
#define WM_SYSKEYDOWN 0x0104
#endif
#ifndef WM_SYSKEYUP
#define WM_SYSKEYUP 0x0105
#endif
#ifndef WM_INITDIALOG
#define WM_INITDIALOG 0x0110
#endif
#ifndef WM_COMMAND
// The number also feeds the reflected form: a WM_COMMAND sent back to its control arrives as
// WM_REFLECT_BASE + 0x0111 = 0xBD11.
#define WM_COMMAND 0x0111
#endif
#ifndef WM_SYSCOMMAND
// The low four bits of wParam are used by the system, so a handler masks it with 0xFFF0 before
// comparing it with an SC_ command.
#define WM_SYSCOMMAND 0x0112
#endif
#ifndef WM_TIMER
#define WM_TIMER 0x0113
#endif
#ifndef WM_HSCROLL
#define WM_HSCROLL 0x0114
#endif
#ifndef WM_VSCROLL
#define WM_VSCROLL 0x0115
#endif
#ifndef WM_CTLCOLORMSGBOX
// The seven colour messages run from here to 0x0138 in the same order as the CTLCOLOR_ kinds, so
// the kind is the message minus WM_CTLCOLORMSGBOX. WM_CTLCOLORSTATIC gives 0x0138 - 0x0132 = 6,
// which is CTLCOLOR_STATIC. Changing a number in one series breaks that match.
#define WM_CTLCOLORMSGBOX 0x0132
#endif
#ifndef WM_CTLCOLOREDIT
#define WM_CTLCOLOREDIT 0x0133
#endif
#ifndef WM_CTLCOLORLISTBOX
#define WM_CTLCOLORLISTBOX 0x0134
#endif
#ifndef WM_CTLCOLORBTN
#define WM_CTLCOLORBTN 0x0135
#endif
#ifndef WM_CTLCOLORDLG
#define WM_CTLCOLORDLG 0x0136
#endif
#ifndef WM_CTLCOLORSCROLLBAR
#define WM_CTLCOLORSCROLLBAR 0x0137
#endif
#ifndef WM_CTLCOLORSTATIC
#define WM_CTLCOLORSTATIC 0x0138
#endif
#ifndef WM_MOUSEMOVE
#define WM_MOUSEMOVE 0x0200
#endif
#ifndef WM_LBUTTONDOWN
#define WM_LBUTTONDOWN 0x0201
#endif
#ifndef WM_LBUTTONUP
#define WM_LBUTTONUP 0x0202
#endif
#ifndef WM_LBUTTONDBLCLK
#define WM_LBUTTONDBLCLK 0x0203
#endif
#ifndef WM_RBUTTONDOWN
#define WM_RBUTTONDOWN 0x0204
#endif
#ifndef WM_RBUTTONUP
#define WM_RBUTTONUP 0x0205
#endif
#ifndef WM_RBUTTONDBLCLK
#define WM_RBUTTONDBLCLK 0x0206
#endif
#ifndef WM_MBUTTONDOWN
#define WM_MBUTTONDOWN 0x0207
#endif
#ifndef WM_MBUTTONUP
#define WM_MBUTTONUP 0x0208
#endif
#ifndef WM_MBUTTONDBLCLK
#define WM_MBUTTONDBLCLK 0x0209
#endif
#ifndef WM_ENTERMENULOOP
#define WM_ENTERMENULOOP 0x0211
#endif
#ifndef WM_EXITMENULOOP
#define WM_EXITMENULOOP 0x0212
#endif
#ifndef WM_MOUSELEAVE
#define WM_MOUSELEAVE 0x02A3
#endif
#ifndef WM_USER
#define WM_USER 0x0400
#endif

// Control-colour kinds, control notification codes (WM_COMMAND) and
// common-control notification codes (WM_NOTIFY).
#ifndef CTLCOLOR_MSGBOX
#define CTLCOLOR_MSGBOX 0
#endif
#ifndef CTLCOLOR_EDIT
#define CTLCOLOR_EDIT 1
#endif
#ifndef CTLCOLOR_LISTBOX
#define CTLCOLOR_LISTBOX 2
#endif
#ifndef CTLCOLOR_BTN
#define CTLCOLOR_BTN 3
#endif
#ifndef CTLCOLOR_DLG
#define CTLCOLOR_DLG 4
#endif
#ifndef CTLCOLOR_SCROLLBAR
#define CTLCOLOR_SCROLLBAR 5
#endif
#ifndef CTLCOLOR_STATIC
#define CTLCOLOR_STATIC 6
#endif
#ifndef BN_CLICKED
// Zero is also the code a menu choice carries in WM_COMMAND, and it equals CN_COMMAND below, so a
// button and a menu item with the same id can share one command handler.
#define BN_CLICKED 0
#endif
#ifndef BN_PAINT
#define BN_PAINT 1
#endif
#ifndef BN_HILITE
#define BN_HILITE 2
#endif
#ifndef BN_UNHILITE
#define BN_UNHILITE 3
#endif
#ifndef BN_DISABLE
#define BN_DISABLE 4
#endif
#ifndef BN_DOUBLECLICKED
#define BN_DOUBLECLICKED 5
#endif
#ifndef BN_DBLCLK
// A second name for BN_DOUBLECLICKED. A switch with a case for both does not compile.
#define BN_DBLCLK 5
#endif
#ifndef BN_SETFOCUS
#define BN_SETFOCUS 6
#endif
#ifndef BN_KILLFOCUS
#define BN_KILLFOCUS 7
#endif
#ifndef EN_SETFOCUS
#define EN_SETFOCUS 0x0100
#endif
#ifndef EN_KILLFOCUS
#define EN_KILLFOCUS 0x0200
#endif
#ifndef EN_CHANGE
#define EN_CHANGE 0x0300
#endif
#ifndef EN_UPDATE
#define EN_UPDATE 0x0400
#endif
#ifndef EN_ERRSPACE
#define EN_ERRSPACE 0x0500
#endif
#ifndef EN_MAXTEXT
#define EN_MAXTEXT 0x0501
#endif
#ifndef EN_HSCROLL
#define EN_HSCROLL 0x0601
#endif
#ifndef EN_VSCROLL
#define EN_VSCROLL 0x0602
#endif
#ifndef CBN_ERRSPACE
// WM_COMMAND carries the code in a 16-bit half of wParam, so -1 arrives there as 0xFFFF. It
// matches this macro only after conversion to a signed 16-bit type.
#define CBN_ERRSPACE (-1)
#endif
#ifndef CBN_SELCHANGE
#define CBN_SELCHANGE 1
#endif
#ifndef CBN_DBLCLK
#define CBN_DBLCLK 2
#endif
#ifndef CBN_SETFOCUS
#define CBN_SETFOCUS 3
#endif
#ifndef CBN_KILLFOCUS
#define CBN_KILLFOCUS 4
#endif
#ifndef CBN_EDITCHANGE
#define CBN_EDITCHANGE 5
#endif
#ifndef CBN_EDITUPDATE
#define CBN_EDITUPDATE 6
#endif
#ifndef CBN_DROPDOWN
#define CBN_DROPDOWN 7
#endif
#ifndef CBN_CLOSEUP
#define CBN_CLOSEUP 8
#endif
#ifndef CBN_SELENDOK
#define CBN_SELENDOK 9
#endif
#ifndef CBN_SELENDCANCEL
#define CBN_SELENDCANCEL 10
#endif
#ifndef LBN_ERRSPACE
#define LBN_ERRSPACE (-2)
#endif
#ifndef LBN_SELCHANGE
// Notification codes are unique only within one kind of control: 1 is also CBN_SELCHANGE, BN_PAINT
// and STN_DBLCLK. List and combo boxes agree on 1 and 2 but part at 3, which is LBN_SELCANCEL here
// and CBN_SETFOCUS there, so the tables can't be interchanged.
#define LBN_SELCHANGE 1
#endif
#ifndef LBN_DBLCLK
#define LBN_DBLCLK 2
#endif
#ifndef LBN_SELCANCEL
#define LBN_SELCANCEL 3
#endif
#ifndef LBN_SETFOCUS
#define LBN_SETFOCUS 4
#endif
#ifndef LBN_KILLFOCUS
#define LBN_KILLFOCUS 5
#endif
#ifndef STN_CLICKED
#define STN_CLICKED 0
#endif
#ifndef STN_DBLCLK
#define STN_DBLCLK 1
#endif
#ifndef STN_ENABLE
#define STN_ENABLE 2
#endif
#ifndef STN_DISABLE
#define STN_DISABLE 3
#endif
#ifndef NM_FIRST
// Unsigned zero, so that the codes below wrap round to the top of the 32-bit range instead of
// turning negative: NM_CLICK is 0xFFFFFFFE. This suits the unsigned code field of NMHDR, and a
// comparison needs no cast.
#define NM_FIRST (0U - 0U)
#endif
#ifndef NM_CLICK
#define NM_CLICK (NM_FIRST - 2)
#endif
#ifndef NM_DBLCLK
#define NM_DBLCLK (NM_FIRST - 3)
#endif
#ifndef NM_RETURN
#define NM_RETURN (NM_FIRST - 4)
#endif
#ifndef NM_RCLICK
#define NM_RCLICK (NM_FIRST - 5)
#endif
#ifndef NM_SETFOCUS
#define NM_SETFOCUS (NM_FIRST - 7)
#endif
#ifndef NM_KILLFOCUS
#define NM_KILLFOCUS (NM_FIRST - 8)
#endif
#ifndef NM_CUSTOMDRAW
#define NM_CUSTOMDRAW (NM_FIRST - 12)
#endif
#ifndef UDN_FIRST
// Each common control counts down from its own base, which keeps the ranges apart. This one is
// 0xFFFFFD2F, and UDN_DELTAPOS, one lower, is -722 when read as signed.
#define UDN_FIRST (0U - 721U)
#endif
#ifndef UDN_DELTAPOS
#define UDN_DELTAPOS (UDN_FIRST - 1)
#endif
#ifndef TCN_FIRST
#define TCN_FIRST (0U - 550U)
#endif
#ifndef TCN_SELCHANGE
#define TCN_SELCHANGE (TCN_FIRST - 1)
#endif
#ifndef TCN_SELCHANGING
// Sent before the tab changes, although its offset comes after that of TCN_SELCHANGE. A handler
// that returns TRUE keeps the current tab.
#define TCN_SELCHANGING (TCN_FIRST - 2)
#endif
#ifndef LVN_FIRST
#define LVN_FIRST (0U - 100U)
#endif
#ifndef LVN_ITEMCHANGING
// The offset is 0, so this code equals LVN_FIRST itself, 0xFFFFFF9C.
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#endif
#ifndef LVN_ITEMCHANGED
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#endif

// The class library's own messages and codes.
// WM_CTLCOLOR: every WM_CTLCOLORxxx message reaches ON_WM_CTLCOLOR handlers
// as this one, with the control-colour kind as a number.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif
#ifndef WM_SETMESSAGESTRING
// The library's private messages here lie below WM_USER (0x0400), so a program that numbers its
// own messages from WM_USER upwards can't collide with them.
#define WM_SETMESSAGESTRING 0x0362
#endif
#ifndef WM_IDLEUPDATECMDUI
#define WM_IDLEUPDATECMDUI 0x0363  // wParam TRUE: disable commands without a handler
#endif
#ifndef WM_INITIALUPDATE
#define WM_INITIALUPDATE 0x0364
#endif
#ifndef WM_COMMANDHELP
#define WM_COMMANDHELP 0x0365
#endif
#ifndef WM_HELPHITTEST
#define WM_HELPHITTEST 0x0366
#endif
#ifndef WM_EXITHELPMODE
#define WM_EXITHELPMODE 0x0367
#endif
#ifndef WM_POPMESSAGESTRING
#define WM_POPMESSAGESTRING 0x0375
#endif
// A message reflected from a parent to the child control that sent it is
// numbered WM_REFLECT_BASE + the original message.
#ifndef WM_REFLECT_BASE
#define WM_REFLECT_BASE 0xBC00
#endif
// Command codes passed to CCmdTarget::OnCmdMsg.
#ifndef CN_COMMAND
#define CN_COMMAND 0
#endif
#ifndef CN_UPDATE_COMMAND_UI
// 0xFFFFFFFF lies outside the 16-bit range of codes taken from WM_COMMAND, so it can't be mistaken
// for one of them. CBN_ERRSPACE cast straight to UINT would equal it, however.
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#endif
#ifndef CN_EVENT
// 0xFFFFFFFE, the same number as NM_CLICK; the next two codes likewise equal NM_DBLCLK and
// NM_RETURN. The bare value therefore doesn't tell a command code from a WM_NOTIFY code, and the
// two sets can't share one switch.
#define CN_EVENT ((UINT)(-2))
#endif
#ifndef CN_OLECOMMAND
#define CN_OLECOMMAND ((UINT)(-3))
#endif
#ifndef CN_OLE_UNREGISTER
#define CN_OLE_UNREGISTER ((UINT)(-4))
#endif
