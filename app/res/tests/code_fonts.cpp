// The fonts the wizards' pages set in code: each wizard gives its pages' title control a 14-point and its
// subtitle control a 12-point bold Arial, and the hardware wizard's settings and rate texts the 12-point one.
#include "code_fonts.h"

#include <win32/gdi.h>

#include <map>
#include <vector>

namespace walk {
namespace {

struct CodeFont {
  const char *module;
  const char *dialog;  // nullptr: every template of the module that has the control
  int control;
  int points;
  const char *text;  // the text the code writes into the control, nullptr: the template's
};

// The hardware wizard's drivers page shows "<wave-in device>,  <bits> Bits/Sample", its rate page the
// maximum sample rate.
const CodeFont kCodeFonts[] = {
    {"rigwizard", nullptr, 12015, 14, nullptr},
    {"rigwizard", nullptr, 12020, 12, nullptr},
    {"rigwizard", "#12007", 12005, 12, "Loopback sound card,  16 Bits/Sample"},
    {"rigwizard", "#12011", 12014, 12, "48000"},
    {"levelwizard", nullptr, 12041, 14, nullptr},
    {"levelwizard", nullptr, 12043, 12, nullptr},
    {"ripplewizard", nullptr, 12015, 12, nullptr},
    {"resetwizard", nullptr, 12010, 12, nullptr},
};

// Bold Arial of that many points on the screen, made once.
HFONT WizardFont(int points) {
  static std::map<int, HFONT> fonts;
  HFONT &f = fonts[points];
  if (!f) {
    HDC screen = GetDC(nullptr);
    int height = -(points * GetDeviceCaps(screen, LOGPIXELSY) / 72);
    ReleaseDC(nullptr, screen);
    f = CreateFont(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, 1, 2, 1, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
  }
  return f;
}

}  // namespace

INT_PTR CALLBACK DialogAsItsCodeInits(HWND dialog, UINT msg, WPARAM, LPARAM lParam) {
  if (msg != WM_INITDIALOG) return FALSE;
  const auto *made = reinterpret_cast<const DialogMade *>(lParam);
  if (!made) return TRUE;
  for (const CodeFont &f : kCodeFonts) {
    if (made->module != f.module || (f.dialog && made->dialog != f.dialog)) continue;
    HWND control = GetDlgItem(dialog, f.control);
    if (!control) continue;
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(WizardFont(f.points)), FALSE);
    if (f.text) SetWindowTextA(control, f.text);
  }
  return TRUE;
}

}  // namespace walk
