/*
 * Builds the preview's button bar and finds its buttons by their marked letters. Creation takes
 * the program's dialog template if one is found, and otherwise lays out a row of push buttons in
 * memory and creates the bar from those bytes with the same styles and id. The letter lookup reads
 * the texts of the live child windows, so it works the same for either template and follows texts
 * changed later.
 */
#include "PreviewToolBar.h"

#include <afx/CControlBar.h>
#include <afx/ModuleState.h>
#include <afx/afxres_ids.h>
#include <win32/resources.h>

#include "DialogTemplateBuilder.h"

#include <cctype>

namespace afx_internal {

namespace {

// A template in either the resource module or the program's instance counts.
bool ProgramHasTemplate() {
  LPCTSTR name = MAKEINTRESOURCE(AFX_IDD_PREVIEW_TOOLBAR);
  return ::FindResource(AfxGetResourceHandle(), name, RT_DIALOG) != nullptr ||
         ::FindResource(AfxGetInstanceHandle(), name, RT_DIALOG) != nullptr;
}

std::vector<BYTE> OwnTemplate() {
  struct Button {
    WORD id;
    const char* text;
  };
  static const Button buttons[] = {
      {AFX_ID_PREVIEW_PRINT, "&Print..."},  {AFX_ID_PREVIEW_NEXT, "&Next Page"},
      {AFX_ID_PREVIEW_PREV, "Pre&v Page"},  {AFX_ID_PREVIEW_NUMPAGE, "&Two Page"},
      {AFX_ID_PREVIEW_ZOOMIN, "Zoom &In"},  {AFX_ID_PREVIEW_ZOOMOUT, "Zoom &Out"},
      {AFX_ID_PREVIEW_CLOSE, "&Close"},
  };
  const short width = 44, gap = 4, height = 14, top = 3;
  // The bar's width follows from the table: 7 buttons give 4 + 7 * (44 + 4) = 340 units, so a new
  // entry widens it without further changes.
  short count = static_cast<short>(sizeof buttons / sizeof buttons[0]);
  DialogTemplateBuilder builder(WS_CHILD, 0, 0, static_cast<short>(gap + count * (width + gap)), 20, "",
                                "MS Sans Serif", 8);
  short x = gap;
  for (const Button& button : buttons) {
    builder.AddItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, x, top, width, height, button.id, 0x0080,
                    button.text);
    x = static_cast<short>(x + width + gap);
  }
  return builder.Bytes();
}

}  // namespace

BOOL CreatePreviewToolBar(CDialogBar* bar, CWnd* frame) {
  if (ProgramHasTemplate())
    return bar->Create(frame, AFX_IDD_PREVIEW_TOOLBAR, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, AFX_IDW_PREVIEW_BAR);
  std::vector<BYTE> bytes = OwnTemplate();
  return bar->CreateIndirect(frame, bytes.data(), CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, AFX_IDW_PREVIEW_BAR);
}

HWND PreviewButtonByMnemonic(HWND bar, UINT letter) {
  // The texts are compared byte by byte, and toupper is defined only for values an unsigned char
  // can hold.
  if (bar == nullptr || letter > 0xFF) return nullptr;
  const int wanted = std::toupper(static_cast<int>(letter));
  for (HWND c = ::GetWindow(bar, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
    // Skipping a hidden or disabled button lets a later one with the same letter match.
    if (!::IsWindowVisible(c) || !::IsWindowEnabled(c)) continue;
    char text[128] = "";
    ::GetWindowTextA(c, text, sizeof text);
    // Stops before the last character, as a '&' at the very end marks nothing.
    for (const char* p = text; *p != 0 && p[1] != 0; ++p) {
      if (*p != '&') continue;
      if (p[1] == '&') {
        ++p;  // "&&" is a plain '&'
        continue;
      }
      if (std::toupper(static_cast<unsigned char>(p[1])) == wanted) return c;
      // Only the first mark in a text counts; the search goes on with the next button.
      break;
    }
  }
  return nullptr;
}

LPCTSTR PreviewNumPageText(UINT pagesShown) { return pagesShown == 1 ? "&Two Page" : "&One Page"; }

}  // namespace afx_internal
