// Making dialogs from templates, the dialog window procedure and modal loops.
#include "dialog_internal.h"
#include "dialog_template.h"

#include <win32/control_texts.h>
#include <win32/kernel.h>
#include <win32/modal_close.h>
#include <win32/modal_opener.h>
#include <win32/resources.h>
#include <win32/dialog_units.h>

#include <cstring>

namespace w32c {

// Dialog base units of a font: the average width of the letters and the character height.
void BaseUnitsOf(HFONT font, int *x, int *y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  // Units that cannot be measured stay 0 and are replaced by 6 by 13 below, so the base units are
  // positive in any case.
  SIZE units{0, 0};
  W32GetFontDialogUnits(dc, &units);
  SelectObject(dc, old);
  DeleteDC(dc);
  *x = units.cx > 0 ? units.cx : 6;
  *y = units.cy > 0 ? units.cy : 13;
}

DialogData *DialogOf(HWND dialog) { return DataOf<DialogData>(dialog); }

namespace {

// The template font in pixels at the screen's 96 dots per inch.
HFONT MakeTemplateFont(const DialogTemplate &t) {
  LOGFONTA lf{};
  // A negative height asks for the character height without internal leading. 9 points give 9 * 96
  // / 72 = 12, so lfHeight is -12; a size of 0 counts as 8 points.
  lf.lfHeight = -Scale(t.pointSize ? t.pointSize : 8, 96, 72);
  lf.lfWeight = t.weight ? t.weight : FW_NORMAL;
  lf.lfItalic = t.italic;
  lf.lfCharSet = t.charset;
  std::string face = t.face;
  if (face == "MS Shell Dlg" || face == "MS Shell Dlg 2") face = "MS Sans Serif";
  // The structure starts zeroed and the last byte is not written, so a face name that is too long
  // is cut but still terminated.
  std::strncpy(lf.lfFaceName, face.c_str(), sizeof lf.lfFaceName - 1);
  return CreateFontIndirect(&lf);
}

// Scales the size by itself and adds it to the scaled corner. With base units 6 by 13, x 8 and cx
// 40 give left 12 and right 72, and cy 8 gives a height of 13.
RECT ToPixels(const DialogData &d, short x, short y, short cx, short cy) {
  RECT r;
  r.left = Scale(x, d.baseX, 4);
  r.top = Scale(y, d.baseY, 8);
  r.right = r.left + Scale(cx, d.baseX, 4);
  r.bottom = r.top + Scale(cy, d.baseY, 8);
  return r;
}

// For a bitmap or icon static the template's title names the picture resource, by number or by
// string, and is no caption.
void ApplyImage(HWND control, HINSTANCE instance, const TemplateItem &item) {
  if (item.className != "Static") return;
  DWORD type = item.style & SS_TYPEMASK;
  if ((type != SS_BITMAP && type != SS_ICON) || (!item.title.ordinal && item.title.text.empty())) return;
  LPCSTR name = item.title.ordinal ? MAKEINTRESOURCE(item.title.ordinal) : item.title.text.c_str();
  if (type == SS_BITMAP) {
    if (HBITMAP b = LoadBitmap(instance, name))
      SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(b));
  } else if (HICON i = LoadIconA(instance, name)) {
    SendMessageA(control, STM_SETICON, reinterpret_cast<WPARAM>(i), 0);
  }
}

// Where a template came from, kept in DialogData for W32GetDialogTemplateId. Either id or name is
// filled; the defaults stand for a template given only as memory.
struct TemplateSource {
  UINT id = 0;
  std::string name;
  bool fromResource = false;
};

// Builds the window hidden, then its controls, then sends WM_INITDIALOG; a modeless dialog is
// shown here, a modal one is left to RunModalLoop. A size of 0 means that the length is unknown.
// The result is null when parsing or creation fails, and also when the dialog was destroyed during
// WM_INITDIALOG.
HWND MakeDialog(HINSTANCE instance, const void *data, size_t size, HWND parent, DLGPROC proc, LPARAM param,
                bool modal, const TemplateSource &source) {
  RegisterControlClasses();
  DialogTemplate t;
  if (!ParseDialogTemplate(data, size, &t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Made before the window, because the window's size depends on the base units of the font.
  auto data_ = std::make_unique<DialogData>();
  DialogData &d = *data_;
  d.modal = modal;
  d.templateId = source.id;
  d.templateName = source.name;
  d.fromResource = source.fromResource;
  if (t.hasFont) {
    d.font = MakeTemplateFont(t);
    d.ownsFont = d.font != nullptr;
  }
  if (!d.font) d.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));  // no DS_SETFONT: the system font
  BaseUnitsOf(d.font, &d.baseX, &d.baseY);

  DWORD style = t.style;
  DWORD exStyle = t.exStyle;
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  // Such a dialog serves as a page inside another one: it loses its caption, and
  // WS_EX_CONTROLPARENT lets DialogControls include its controls in the outer tab order.
  if (style & DS_CONTROL) {
    style &= ~(WS_CAPTION | WS_SYSMENU);
    exStyle |= WS_EX_CONTROLPARENT;
  }
  HMENU menu = nullptr;
  if (!t.menu.empty() && !(style & WS_CHILD))
    menu = LoadMenuA(instance, t.menu.ordinal ? MAKEINTRESOURCE(t.menu.ordinal) : t.menu.text.c_str());

  RECT client = ToPixels(d, t.x, t.y, t.cx, t.cy);
  RECT frame{0, 0, client.right - client.left, client.bottom - client.top};
  // The template gives the size of the client area, so frame, caption and menu bar are added
  // around it.
  AdjustWindowRectEx(&frame, style, menu != nullptr, exStyle);
  int width = frame.right - frame.left, height = frame.bottom - frame.top;
  int x = client.left, y = client.top;
  HWND owner = parent;
  if (!(style & WS_CHILD)) {
    // Only a top-level window can own another, so a control or page passed as parent is replaced
    // by its root window.
    if (owner) owner = GetAncestor(owner, GA_ROOT);
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (style & DS_CENTER) {
      // Centred over a visible owner, otherwise on the screen. An owner from 100 to 700 and a
      // width of 200 give x = 100 + (600 - 200) / 2 = 300.
      if (owner && IsWindowVisible(owner)) GetWindowRect(owner, &area);
      x = area.left + (area.right - area.left - width) / 2;
      y = area.top + (area.bottom - area.top - height) / 2;
    } else if (owner && !(style & DS_ABSALIGN)) {
      // Without DS_ABSALIGN the template's position counts from the owner's client area, so its
      // screen origin is added.
      POINT o{0, 0};
      ClientToScreen(owner, &o);
      x += o.x;
      y += o.y;
    }
  }
  std::string cls = t.windowClass.empty() ? kDialogClass
                    : t.windowClass.ordinal ? std::string(kDialogClass)
                                             : t.windowClass.text;
  bool visible = (style & WS_VISIBLE) != 0;
  // WS_VISIBLE is held back so that the dialog does not appear before its controls exist and
  // WM_INITDIALOG has run.
  HWND dlg = CreateWindowExA(exStyle, cls.c_str(), t.title.c_str(), style & ~WS_VISIBLE, x, y, width, height,
                             (style & WS_CHILD) ? parent : owner, menu, instance, nullptr);
  if (!dlg) {
    // A window takes over its menu only when it is created; after a failure the menu still has to
    // be destroyed here.
    if (menu) DestroyMenu(menu);
    return nullptr;
  }
  // The window owns the data from the next line on and drops it in WM_NCDESTROY, so dd may be used
  // only while the window exists.
  DialogData *dd = data_.get();
  SetData(dlg, std::move(data_));
  // Set after creation, so the dialog procedure does not see the messages sent by CreateWindowExA
  // itself.
  SetWindowLongPtrA(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (t.hasFont) SendMessageA(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(dd->font), FALSE);

  for (const TemplateItem &item : t.items) {
    RECT r = ToPixels(*dd, item.x, item.y, item.cx, item.cy);
    std::string title = item.title.ordinal ? std::string() : item.title.text;
    const void *extra = item.creationData.empty() ? nullptr : item.creationData.data();
    HWND c = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), title.c_str(),
                             item.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top, dlg,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                             const_cast<void *>(extra));
    if (!c) {
      // With DS_NOFAILCREATE a control that cannot be made is left out; otherwise the whole dialog
      // is given up, and destroying it frees its data too.
      if (t.style & DS_NOFAILCREATE) continue;
      DestroyWindow(dlg);
      return nullptr;
    }
    if (t.hasFont) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(dd->font), FALSE);
    ApplyImage(c, instance, item);
    // The first default push button in template order wins. An id of 0 does not count, as 0 means
    // that there is none.
    if (!dd->defaultId && item.className == "Button" && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      dd->defaultId = static_cast<WORD>(item.id);
  }
  HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
  // A nonzero answer asks for the focus to be set here; with FALSE the procedure has dealt with
  // the focus itself.
  if (SendMessageA(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(dlg)) {
    // Looked up again, since the procedure may have hidden, disabled or moved controls.
    first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    if (first) FocusDialogControl(dlg, first);
  }
  // Has to come before dd is touched: if the procedure destroyed the dialog, dd points to freed
  // data.
  if (!IsWindow(dlg)) return nullptr;
  dd->initialised = true;
  // While initialised was false, WM_WINDOWPOSCHANGED only recorded the showing; the notice is made
  // up for now, unless the dialog was hidden again.
  if (dd->shownInInit && IsWindowVisible(dlg)) W32NotifyDialogShown(dlg);
  if (visible && !modal) {
    ShowWindow(dlg, SW_SHOWNORMAL);
    UpdateWindow(dlg);
  }
  return dlg;
}

bool FindTemplate(HINSTANCE instance, LPCSTR name, const void **data, size_t *size) {
  HRSRC res = FindResource(instance, name, RT_DIALOG);
  if (!res) return false;
  HGLOBAL g = LoadResource(instance, res);
  *data = g ? LockResource(g) : nullptr;
  *size = SizeofResource(instance, res);
  return *data != nullptr && *size > 0;  // a size of 0 would read as "size unknown"
}

TemplateSource SourceOf(LPCSTR name) {
  TemplateSource s;
  s.fromResource = true;
  // A numeric name carries its number in the pointer: MAKEINTRESOURCE(101) gives id 101 and an
  // empty name. It must not be read as a string.
  if (IS_INTRESOURCE(name))
    s.id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
  else
    s.name = name;
  return s;
}

// The owner a modal loop disabled is enabled again before the dialog is hidden, so that the activation
// passes back to it.
void EnableOwnerAgain(HWND dlg, DialogData *d) {
  W32EnableOpener(dlg);
  HWND owner = d->ownerToEnable;
  // Cleared before enabling, because EndDialog and the end of RunModalLoop both come here: the
  // second call finds no owner and leaves its state alone.
  d->ownerToEnable = nullptr;
  if (owner) EnableWindow(owner, TRUE);
}

// Makes a modal dialog (make) over parent and runs its loop; what the loop disables takes no input while the
// dialog is being made.
template <class Make>
INT_PTR RunModal(HWND parent, Make make) {
  // Read before the dialog is made, since making it can change the active window.
  HWND openedFrom = GetActiveWindow();
  HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  HWND dlg = nullptr;
  {
    // The hold lasts only for this block; afterwards RunModalLoop does its own disabling.
    W32OpenerInputHold hold(owner, openedFrom);
    dlg = make();
  }
  if (!dlg) return -1;
  return RunModalLoop(dlg, owner, openedFrom);
}

}  // namespace

// Runs the dialog until it ends and then destroys it, so the caller must not use dlg afterwards.
// Returns the value given to EndDialog, IDCANCEL if the window was destroyed under the loop, or -1
// if dlg has no dialog data.
INT_PTR RunModalLoop(HWND dlg, HWND owner, HWND openedFrom) {
  DialogData *d = DialogOf(dlg);
  if (!d) return -1;
  // Also covers a dialog that was made modeless: EndDialog enables the owner and wakes the loop
  // only when this is set.
  d->modal = true;
  EndMenu();  // a modal loop closes the menu dropped down first
  // The dialog is shown first, then its owner disabled: shown, it takes the activation from the window the
  // user was in, which remembers its focused control then (a window disabled with the focus loses it).
  if (!d->ended) {
    // Skipped when EndDialog was already called during WM_INITDIALOG; such a dialog never appears
    // through this loop.
    ShowWindow(dlg, SW_SHOWNORMAL);
    UpdateWindow(dlg);
  }
  // An owner that was disabled before stays so at the end, for instance one blocked by another
  // modal dialog.
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) {
    EnableWindow(owner, FALSE);
    d->ownerToEnable = owner;
  }
  W32DisableOpener(dlg, owner, openedFrom);
  W32NotifyModalLoop(dlg, TRUE);
  MSG msg;
  bool quit = false;
  int quitCode = 0;
  // The data is fetched anew each time, since any dispatched message may destroy the window and
  // with it d.
  while (IsWindow(dlg) && !DialogOf(dlg)->ended) {
    if (W32ModalLoopsEnding()) {  // the program closes under the loop
      W32CancelDialogForClose(dlg);
      // Cancelling may have no effect, because the Cancel button is disabled or the procedure
      // ignores it; the dialog is then ended by force so that the loop can finish.
      if (IsWindow(dlg) && !DialogOf(dlg)->ended) EndDialog(dlg, IDCANCEL);
      continue;
    }
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
      quit = true;
      quitCode = static_cast<int>(msg.wParam);
      break;
    }
    if (!IsDialogMessageA(dlg, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // If WM_QUIT broke the loop and EndDialog was not called, this is the initial 0.
  INT_PTR result = IsWindow(dlg) ? DialogOf(dlg)->result : IDCANCEL;
  W32NotifyModalLoop(dlg, FALSE);
  // The owner is enabled before the dialog is destroyed, as a disabled window could not take the
  // activation. If the dialog is already gone, its record of the owner is gone too, and
  // ownerWasEnabled decides.
  if (IsWindow(dlg)) EnableOwnerAgain(dlg, DialogOf(dlg));
  else if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (IsWindow(dlg) && owner && GetActiveWindow() == dlg) SetActiveWindow(owner);
  W32EndOpener(dlg);
  if (IsWindow(dlg)) DestroyWindow(dlg);
  // GetMessageA has removed WM_QUIT from the queue, so it is posted again with its exit code.
  if (quit) PostQuitMessage(quitCode);  // the caller's loop sees the quit request too
  return result;
}

bool IsModalEnded(HWND dialog) {
  DialogData *d = DialogOf(dialog);
  // A window without dialog data, such as a destroyed one, counts as ended, so a caller waiting
  // for the end does not wait forever.
  return !d || d->ended;
}

}  // namespace w32c

using namespace w32c;

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc, LPARAM param) {
  return MakeDialog(instance, tmpl, 0, parent, proc, param, false, TemplateSource{});
}

HWND W32CreateDialogOfResource(HINSTANCE instance, LPCDLGTEMPLATE tmpl, LPCSTR templateName, HWND parent,
                               DLGPROC proc, LPARAM param) {
  // The template comes from memory, but its resource name is recorded, so W32GetDialogTemplateId
  // works as it does for CreateDialogParamA.
  return MakeDialog(instance, tmpl, 0, parent, proc, param, false, SourceOf(templateName));
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  const void *data;
  size_t size;
  if (!FindTemplate(instance, name, &data, &size)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return MakeDialog(instance, data, size, parent, proc, param, false, SourceOf(name));
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc, LPARAM param) {
  // Capturing by reference is enough, because RunModal calls the function before it returns.
  return RunModal(parent, [&] { return MakeDialog(instance, tmpl, 0, parent, proc, param, true, TemplateSource{}); });
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  const void *data;
  size_t size;
  if (!FindTemplate(instance, name, &data, &size)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  return RunModal(parent, [&] { return MakeDialog(instance, data, size, parent, proc, param, true, SourceOf(name)); });
}

// Only marks a modeless dialog as ended; its window stays. A modal one is hidden here and
// destroyed by RunModalLoop, so the dialog procedure can still use its window after this call.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogData *d = DialogOf(dialog);
  if (!d) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  d->ended = true;
  d->result = result;
  if (d->modal) {
    EnableOwnerAgain(dialog, d);
    ShowWindow(dialog, SW_HIDE);
    // Without a message GetMessageA would keep waiting and the loop would not get to test ended.
    PostMessageA(dialog, WM_NULL, 0, 0);  // wakes the modal loop
  }
  return TRUE;
}

// Acts like a click on Cancel, also when there is no such button; a disabled one blocks it. The
// message is sent, not posted, so RunModalLoop can check right afterwards whether the dialog has
// ended.
void W32CancelDialogForClose(HWND dialog) {
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (!cancel || IsWindowEnabled(cancel))
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

BOOL W32GetDialogTemplateId(HWND dialog, UINT *intId, std::string *name) {
  DialogData *d = DialogOf(dialog);
  // Dialogs made from a bare memory template have no id or name to report. For the others, an id
  // of 0 means that the name identifies the template.
  if (!d || !d->fromResource) return FALSE;
  if (intId) *intId = d->templateId;
  if (name) *name = d->templateName;
  return TRUE;
}
