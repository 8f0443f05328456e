// The colour dialog: 48 basic colours, the caller's 16 custom colours and the
// red, green and blue values of the current choice, which "Add to Custom
// Colors" stores in the next custom slot.
#include "common_dialog_error.h"
#include "dialog_internal.h"
#include "template_writer.h"

#include <win32/gdi.h>

#include <cstdio>

namespace w32c {
namespace {

// Runs a modal colour dialog from a template built in memory and hands the choice back through the
// caller's structure. ChooseColorA copies the caller's colours into a ColorState on its stack, and
// ColorProc reaches it through DWLP_USER until the dialog ends. A click on a swatch sets the
// current colour and fills the three edits, while OK and Add go the other way and parse the edits
// into the current colour. The caller's structure is written only after OK, so Cancel also
// discards custom colours added meanwhile.
constexpr int kBasicCount = 48, kCustomCount = 16, kColumns = 8;

constexpr COLORREF kBasic[kBasicCount] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255)};

struct ColorState {
  CHOOSECOLORA *cc;
  COLORREF current = 0;
  // A working copy, so that slots filled in the dialog reach the caller's array only on OK.
  COLORREF custom[kCustomCount] = {};
  // The slot the next Add overwrites. It starts at 0 each time the dialog opens and returns to 0
  // after slot 15.
  int nextCustom = 0;
};

void ShowValues(HWND dlg, ColorState *st) {
  SetDlgItemInt(dlg, COLOR_RED, GetRValue(st->current), FALSE);
  SetDlgItemInt(dlg, COLOR_GREEN, GetGValue(st->current), FALSE);
  SetDlgItemInt(dlg, COLOR_BLUE, GetBValue(st->current), FALSE);
  // The preview is owner-drawn from the current colour, so it needs a repaint whenever that colour
  // changes.
  InvalidateRect(GetDlgItem(dlg, COLOR_CURRENT), nullptr, TRUE);
}

// The typed values; false (with a message) when one is not 0 to 255.
bool ReadValues(HWND dlg, ColorState *st) {
  int v[3];
  const int ids[3] = {COLOR_RED, COLOR_GREEN, COLOR_BLUE};
  for (int i = 0; i < 3; ++i) {
    BOOL ok = FALSE;
    UINT n = GetDlgItemInt(dlg, ids[i], &ok, FALSE);
    // The ok flag is false for an empty edit or text that is not a number, which the returned 0
    // alone could not tell from a typed 0.
    if (!ok || n > 255) {
      MessageBoxA(dlg, "Enter a value between 0 and 255.", "Color", MB_OK | MB_ICONEXCLAMATION);
      SetFocus(GetDlgItem(dlg, ids[i]));
      return false;
    }
    v[i] = static_cast<int>(n);
  }
  // Assigned only once all three values have passed, so a rejected entry leaves the current colour
  // as it was.
  st->current = RGB(v[0], v[1], v[2]);
  return true;
}

// Maps a control ID to its colour. An ID outside both swatch ranges, such as COLOR_CURRENT, yields
// the current colour.
COLORREF SwatchColor(ColorState *st, int id) {
  if (id >= COLOR_BASIC_FIRST && id < COLOR_BASIC_FIRST + kBasicCount) return kBasic[id - COLOR_BASIC_FIRST];
  if (id >= COLOR_CUSTOM_FIRST && id < COLOR_CUSTOM_FIRST + kCustomCount) return st->custom[id - COLOR_CUSTOM_FIRST];
  return st->current;
}

void DrawSwatch(ColorState *st, const DRAWITEMSTRUCT *item) {
  RECT r = item->rcItem;
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(item->hDC, &r, face);
  DeleteObject(face);
  // The two-pixel margin of button face leaves room for the focus rectangle, which is drawn on the
  // item's outer edge.
  InflateRect(&r, -2, -2);
  HBRUSH fill = CreateSolidBrush(SwatchColor(st, static_cast<int>(item->CtlID)));
  FillRect(item->hDC, &r, fill);
  DeleteObject(fill);
  DrawEdge(item->hDC, &r, EDGE_SUNKEN, BF_RECT);
  if (item->itemState & ODS_FOCUS) {
    RECT f = item->rcItem;
    DrawFocusRect(item->hDC, &f);
  }
}

INT_PTR CALLBACK ColorProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto *st = reinterpret_cast<ColorState *>(GetWindowLongPtrA(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dlg, DWLP_USER, lParam);
      ShowValues(dlg, reinterpret_cast<ColorState *>(lParam));
      return TRUE;
    case WM_DRAWITEM:
      // The state pointer is null until WM_INITDIALOG has stored it.
      if (st) DrawSwatch(st, reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if ((id >= COLOR_BASIC_FIRST && id < COLOR_BASIC_FIRST + kBasicCount) ||
          (id >= COLOR_CUSTOM_FIRST && id < COLOR_CUSTOM_FIRST + kCustomCount)) {
        st->current = SwatchColor(st, id);
        ShowValues(dlg, st);
        return TRUE;
      }
      if (id == COLOR_ADD) {
        if (!ReadValues(dlg, st)) return TRUE;
        st->custom[st->nextCustom] = st->current;
        // This must come before nextCustom advances, since the ID of the slot to repaint is worked
        // out from it.
        InvalidateRect(GetDlgItem(dlg, COLOR_CUSTOM_FIRST + st->nextCustom), nullptr, TRUE);
        st->nextCustom = (st->nextCustom + 1) % kCustomCount;
        // ReadValues may have changed the current colour from the edits, so the preview is
        // repainted as well.
        InvalidateRect(GetDlgItem(dlg, COLOR_CURRENT), nullptr, TRUE);
        return TRUE;
      }
      if (id == IDOK) {
        // A value out of range keeps the dialog open, with the focus in the offending edit.
        if (ReadValues(dlg, st)) EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}

}  // namespace
}  // namespace w32c

using namespace w32c;

BOOL ChooseColorA(LPCHOOSECOLORA cc) {
  SetCommonDialogError(0);
  if (!cc || cc->lStructSize != sizeof(CHOOSECOLORA)) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  ColorState st{cc};
  // The mask keeps the red, green and blue bytes and drops the top one. Without CC_RGBINIT the
  // dialog starts at black.
  if (cc->Flags & CC_RGBINIT) st.current = cc->rgbResult & 0xFFFFFF;
  if (cc->lpCustColors)
    for (int i = 0; i < kCustomCount; ++i) st.custom[i] = cc->lpCustColors[i];

  TemplateWriter t(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER, "Color", 0, 0, 180, 196);
  t.add("Static", "&Basic colors:", 0xFFFF, SS_LEFT, 6, 4, 100, 9);
  // Button 10 falls in column 2 of row 1, at x = 6 + 2 * 21 = 48 and y = 15 + 14 = 29. Only the
  // first button is a tab stop and starts a group, so Tab enters the grid once and the arrow keys
  // move within it.
  for (int i = 0; i < kBasicCount; ++i)
    t.add("Button", "", static_cast<DWORD>(COLOR_BASIC_FIRST + i), BS_OWNERDRAW | (i == 0 ? WS_TABSTOP | WS_GROUP : 0),
          static_cast<short>(6 + (i % kColumns) * 21), static_cast<short>(15 + (i / kColumns) * 14), 19, 12);
  t.add("Static", "&Custom colors:", 0xFFFF, SS_LEFT, 6, 102, 100, 9);
  // WS_GROUP on the first custom button ends the basic colours' group, so the arrow keys do not
  // run from one grid into the other.
  for (int i = 0; i < kCustomCount; ++i)
    t.add("Button", "", static_cast<DWORD>(COLOR_CUSTOM_FIRST + i), BS_OWNERDRAW | (i == 0 ? WS_TABSTOP | WS_GROUP : 0),
          static_cast<short>(6 + (i % kColumns) * 21), static_cast<short>(113 + (i / kColumns) * 14), 19, 12);
  t.add("Static", "&Red:", 0xFFFF, SS_LEFT, 6, 146, 22, 9);
  t.add("Edit", "", COLOR_RED, ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP, 28, 144, 24, 12);
  t.add("Static", "&Green:", 0xFFFF, SS_LEFT, 58, 146, 24, 9);
  t.add("Edit", "", COLOR_GREEN, ES_NUMBER | WS_BORDER | WS_TABSTOP, 82, 144, 24, 12);
  t.add("Static", "Bl&ue:", 0xFFFF, SS_LEFT, 112, 146, 20, 9);
  t.add("Edit", "", COLOR_BLUE, ES_NUMBER | WS_BORDER | WS_TABSTOP, 132, 144, 24, 12);
  // Disabled, so the preview takes neither clicks nor focus, but it is still painted through
  // WM_DRAWITEM.
  t.add("Button", "", COLOR_CURRENT, BS_OWNERDRAW | WS_DISABLED, 160, 144, 14, 12);
  t.add("Button", "&Add to Custom Colors", COLOR_ADD, BS_PUSHBUTTON | WS_TABSTOP, 6, 162, 168, 12);
  t.add("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 66, 178, 50, 14);
  t.add("Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 124, 178, 50, 14);
  INT_PTR r = DialogBoxIndirectParamA(nullptr, t.get(), cc->hwndOwner, ColorProc, reinterpret_cast<LPARAM>(&st));
  // A result of -1 means the dialog could not be created. Cancel also returns FALSE, but leaves
  // the error code at 0.
  if (r == -1) {
    SetCommonDialogError(CDERR_DIALOGFAILURE);
    return FALSE;
  }
  if (r != IDOK) return FALSE;
  cc->rgbResult = st.current;
  if (cc->lpCustColors)
    for (int i = 0; i < kCustomCount; ++i) cc->lpCustColors[i] = st.custom[i];
  return TRUE;
}
