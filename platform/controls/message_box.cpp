// Message boxes: a modal dialog of text and buttons; answered by a hook or by the default button when
// nothing can show it; every box asked for is recorded.
#include "dialog_internal.h"
#include "message_box_layout.h"
#include "template_writer.h"

#include <win32/message_box_default.h>
#include <win32/modal_close.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace w32c {
namespace {

std::mutex g_mutex;
W32MessageBoxHook g_hook = nullptr;
void *g_hookContext = nullptr;
std::vector<W32MessageBoxRecord> &Records() {
  static auto *r = new std::vector<W32MessageBoxRecord>;
  return *r;
}

struct Button {
  int id;
  const char *text;
};

std::vector<Button> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
  }
  return {{IDOK, "OK"}};
}

// The system's icon for the box's type; none for a box without one.
LPCSTR IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
  }
  return nullptr;
}

struct BoxContext {
  UINT type;
};

// What Escape and the close box answer: Cancel when the box has such a button, OK when it has only OK (or OK
// beside other answers than No), else nothing: the box must be answered with one of its buttons.
int CancelAnswer(HWND dlg) {
  if (GetDlgItem(dlg, IDCANCEL)) return IDCANCEL;
  if (GetDlgItem(dlg, IDOK) && !GetDlgItem(dlg, IDNO)) return IDOK;
  return 0;
}

// What a box answers when the program closes under it: the Cancel answer, else the one that does least
// (No, else Abort).
int CloseAnswer(HWND dlg) {
  if (int cancel = CancelAnswer(dlg)) return cancel;
  return GetDlgItem(dlg, IDNO) ? IDNO : IDABORT;
}

INT_PTR CALLBACK BoxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    auto *ctx = reinterpret_cast<BoxContext *>(lParam);
    if (LPCSTR icon = IconOf(ctx->type))
      SendDlgItemMessageA(dlg, kMessageBoxIconId, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, icon)), 0);
    LayOutMessageBox(dlg);
    HWND def = GetDlgItem(dlg, W32MessageBoxDefaultAnswer(ctx->type));
    SendMessageA(dlg, DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID(def)), 0);
    SetFocus(def);
    // A box that cannot be cancelled (Yes and No, Abort, Retry and Ignore) has its close box greyed.
    if (!CancelAnswer(dlg)) EnableMenuItem(GetSystemMenu(dlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    return FALSE;
  }
  if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    int id = LOWORD(wParam);
    if (id == IDCANCEL) id = W32ModalLoopsEnding() ? CloseAnswer(dlg) : CancelAnswer(dlg);
    if (!id) return TRUE;
    EndDialog(dlg, id);
    return TRUE;
  }
  return FALSE;
}

// The box's template: its controls in provisional places, which LayOutMessageBox replaces with the text's
// measured room as the box is made.
TemplateWriter BoxTemplate(const std::string &text, const std::string &caption, UINT type) {
  std::vector<Button> buttons = ButtonsOf(type);
  const bool icon = IconOf(type) != nullptr;
  short cx = static_cast<short>(std::max<size_t>(buttons.size() * 56 + 14, 120));
  TemplateWriter t(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, caption, 0, 0, cx, 66);
  if (icon) t.add("Static", "", kMessageBoxIconId, SS_ICON, 10, 10, 20, 20);
  t.add("Static", text, kMessageBoxTextId, SS_LEFT | SS_NOPREFIX, icon ? 40 : 10, 10, cx - 50, 20);
  short x = 10;
  for (const Button &b : buttons) {
    t.add("Button", b.text, static_cast<DWORD>(b.id), BS_PUSHBUTTON | WS_TABSTOP, x, 44, 50, 14);
    x = static_cast<short>(x + 56);
  }
  return t;
}

int ShowBox(HWND owner, const std::string &text, const std::string &caption, UINT type) {
  TemplateWriter t = BoxTemplate(text, caption, type);
  BoxContext ctx{type};
  INT_PTR r = DialogBoxIndirectParamA(nullptr, t.get(), owner, BoxProc, reinterpret_cast<LPARAM>(&ctx));
  return r > 0 ? static_cast<int>(r) : 0;
}

}  // namespace
}  // namespace w32c

using namespace w32c;

int W32MessageBoxDefaultAnswer(UINT type) {
  std::vector<Button> b = ButtonsOf(type);
  size_t index = (type & MB_DEFMASK) >> 8;
  return b[std::min(index, b.size() - 1)].id;
}

void W32SetMessageBoxHook(W32MessageBoxHook hook, void *context) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_hook = hook;
  g_hookContext = context;
}

int W32MessageBoxCount() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return static_cast<int>(Records().size());
}

BOOL W32GetMessageBoxRecord(int index, W32MessageBoxRecord *record) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (index < 0 || index >= static_cast<int>(Records().size()) || !record) return FALSE;
  *record = Records()[static_cast<size_t>(index)];
  return TRUE;
}

void W32ClearMessageBoxRecords() {
  std::lock_guard<std::mutex> lock(g_mutex);
  Records().clear();
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  std::string t = text ? text : "";
  std::string c = caption ? caption : "Error";
  W32MessageBoxHook hook;
  void *context;
  size_t slot;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    hook = g_hook;
    context = g_hookContext;
    Records().push_back(W32MessageBoxRecord{t, c, type, 0});
    slot = Records().size() - 1;
  }
  RegisterControlClasses();
  int answer = hook ? hook(owner, t.c_str(), c.c_str(), type, context) : 0;
  if (!answer) {
    // With no screen to show it on (headless, or the X server gone) the box takes its default answer.
    // The debugger's lines name every box, and the answer of one that nobody saw.
    const std::string box = "message box \"" + c + "\"";
    if (std::string(W32DisplayName()) == "headless" || W32DisplayLost()) {
      answer = W32MessageBoxDefaultAnswer(type);
      OutputDebugString((box + " answered " + std::to_string(answer) + " by itself, with no screen to show it on: \"" +
                         t + "\"\n").c_str());
    } else {
      OutputDebugString((box + " shown: \"" + t + "\"\n").c_str());
      answer = ShowBox(owner, t, c, type);
    }
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  if (slot < Records().size()) Records()[slot].answer = answer;
  return answer;
}

HWND W32MakeMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  RegisterControlClasses();
  TemplateWriter t = BoxTemplate(text ? text : "", caption ? caption : "Error", type);
  BoxContext ctx{type};
  return CreateDialogIndirectParamA(nullptr, t.get(), owner, BoxProc, reinterpret_cast<LPARAM>(&ctx));
}
