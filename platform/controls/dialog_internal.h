// State of a dialog made by the dialog manager, shared by its files.
#pragma once

#include "controls_internal.h"

#include <string>
#include <vector>

namespace w32c {

struct DialogData : WindowData {
  HFONT font = nullptr;
  bool ownsFont = false;
  int baseX = 0, baseY = 0;  // dialog base units in pixels: 4 horizontal and 8 vertical dialog units
  WORD defaultId = 0;        // the dialog's own default push button (DM_SETDEFID), 0 when none
  bool modal = false;
  HWND ownerToEnable = nullptr;  // the owner the modal loop disabled, until it is enabled again
  bool ended = false;
  INT_PTR result = 0;
  HWND savedFocus = nullptr;
  UINT templateId = 0;
  std::string templateName;
  bool fromResource = false;
  bool initialised = false;   // its WM_INITDIALOG has returned
  bool shownInInit = false;   // it was shown while its WM_INITDIALOG ran
  ~DialogData() override {
    if (ownsFont && font) DeleteObject(font);
  }
};

DialogData *DialogOf(HWND dialog);
// Dialog base units of a font, as templates of that font are laid out: the average width of the letters
// (four horizontal dialog units) and the character height (eight vertical ones).
void BaseUnitsOf(HFONT font, int *x, int *y);
// Controls in tab order: children in z order, looking into children with WS_EX_CONTROLPARENT.
std::vector<HWND> DialogControls(HWND dialog);
// Is this a push button (plain or default)?
bool IsPushButton(HWND hwnd);
// Focus moves to `control` inside `dialog`: a push button that takes the focus shows as the default, and
// the dialog's own default comes back when the focus leaves the push buttons.
void UpdateDefaultButton(HWND dialog, HWND newFocus);
// Moves a top-level dialog inside the screen's work area (a child dialog stays where it is).
void KeepDialogInWorkArea(HWND dialog);
// Sets the focus to a control as the dialog manager does: edits get all their text selected.
void FocusDialogControl(HWND dialog, HWND control);

}  // namespace w32c
