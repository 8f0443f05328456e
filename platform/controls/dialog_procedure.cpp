// DefDlgProc: the dialog window's own handling around the application's dialog procedure.
#include "dialog_internal.h"

#include <win32/control_texts.h>
#include <win32/modal_opener.h>

namespace w32c {
namespace {

// Messages whose answer is the dialog procedure's return value itself rather than DWLP_MSGRESULT.
bool AnswersDirectly(UINT msg) {
  switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_INITDIALOG:
      return true;
  }
  return false;
}

void SetDefaultId(HWND dlg, DialogData *d, WORD id) {
  WORD old = d->defaultId;
  d->defaultId = id;
  HWND focus = GetFocus();
  bool focusOnPush = focus && IsChild(dlg, focus) && IsPushButton(focus);
  if (old && old != id) {
    HWND b = GetDlgItem(dlg, old);
    if (b && IsPushButton(b) && !(focusOnPush && b == focus)) SendMessageA(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
  if (id && !focusOnPush) {
    HWND b = GetDlgItem(dlg, id);
    if (b && IsPushButton(b)) SendMessageA(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
}

// The control a dialog gives the focus back to when it is activated or focused again: the one that had it
// last, while the user can still reach it (a control of the dialog, shown, with no disabled window between
// it and the dialog), else the first tab stop. A page hidden or a button disabled since keeps no keys.
HWND FocusToRestore(HWND dlg, DialogData *d) {
  HWND f = d ? d->savedFocus : nullptr;
  bool reachable = f && IsWindow(f) && IsChild(dlg, f) && IsWindowVisible(f);
  for (HWND w = f; reachable && w && w != dlg; w = GetParent(w)) reachable = IsWindowEnabled(w) != FALSE;
  return reachable ? f : GetNextDlgTabItem(dlg, nullptr, FALSE);
}

LRESULT DefaultHandling(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogData *d = DialogOf(dlg);
  switch (msg) {
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      HBRUSH b = reinterpret_cast<HBRUSH>(SendMessageA(dlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dlg)));
      if (!b) b = GetSysColorBrush(COLOR_BTNFACE);
      RECT r;
      GetClientRect(dlg, &r);
      FillRect(dc, &r, b);
      return TRUE;
    }
    case WM_SETFONT:
      if (d) d->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT: return d ? reinterpret_cast<LRESULT>(d->font) : 0;
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dlg, IDCANCEL);
      if (!cancel || IsWindowEnabled(cancel))
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_ACTIVATE:
      if (!d) break;
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND f = GetFocus();
        if (f && IsChild(dlg, f)) d->savedFocus = f;
      } else {
        HWND f = FocusToRestore(dlg, d);
        // Activated for the first time (a dialog is made hidden, so its first field gets the keyboard only
        // now), a field takes it with its text selected, as when the keys move to it; later activations give
        // the keyboard back to the control as the user left it.
        const bool field = f && (SendMessageA(f, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL);
        if (field && !d->savedFocus) FocusDialogControl(dlg, f);
        else if (f) SetFocus(f);
        else SetFocus(dlg);
      }
      return 0;
    case WM_SETFOCUS: {
      HWND f = FocusToRestore(dlg, d);
      if (f && f != dlg) FocusDialogControl(dlg, f);
      return 0;
    }
    case WM_SHOWWINDOW:
      if (wParam) {
        KeepDialogInWorkArea(dlg);
      } else if (d) {
        HWND f = GetFocus();
        if (f && IsChild(dlg, f)) d->savedFocus = f;
      }
      break;
    case WM_DISABLEMODAL:
      return d && d->modal && !d->ended;  // a modal dialog stays usable when its frame disables the rest
    case DM_GETDEFID:
      if (d && d->defaultId) return MAKELONG(d->defaultId, DC_HASDEFID);
      return 0;
    case DM_SETDEFID:
      if (d) SetDefaultId(dlg, d, LOWORD(wParam));
      return TRUE;
    case DM_REPOSITION:
      KeepDialogInWorkArea(dlg);
      return 0;
    case WM_NEXTDLGCTL: {
      HWND target = nullptr;
      if (LOWORD(lParam))
        target = reinterpret_cast<HWND>(wParam);
      else
        target = GetNextDlgTabItem(dlg, GetFocus(), wParam != 0);
      if (target) FocusDialogControl(dlg, target);
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      const auto *pos = reinterpret_cast<const WINDOWPOS *>(lParam);
      if (!pos || !(pos->flags & SWP_SHOWWINDOW)) break;
      LRESULT r = DefWindowProcA(dlg, msg, wParam, lParam);
      if (d && !d->initialised) d->shownInInit = true;
      else if (IsWindow(dlg)) W32NotifyDialogShown(dlg);
      return r;
    }
    case WM_GETDLGCODE: return 0;
    case WM_NCDESTROY: {
      LRESULT r = DefWindowProcA(dlg, msg, wParam, lParam);
      DropData(dlg);
      return r;
    }
  }
  return DefWindowProcA(dlg, msg, wParam, lParam);
}

}  // namespace
}  // namespace w32c

using namespace w32c;

LRESULT DefDlgProcA(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  DLGPROC proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dlg, DWLP_DLGPROC));
  if (proc) {
    SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc(dlg, msg, wParam, lParam);
    if (!IsWindow(dlg)) return handled;
    if (handled) return AnswersDirectly(msg) ? handled : GetWindowLongPtrA(dlg, DWLP_MSGRESULT);
  }
  if (msg == WM_INITDIALOG) return proc ? FALSE : TRUE;
  return DefaultHandling(dlg, msg, wParam, lParam);
}
