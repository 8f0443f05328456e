// The rules every text of a dialog keeps as its controls draw it (the pixels of its letters, not the
// rectangles of the template): it lies whole in its control's room (a closed drop-down list's chosen item
// beside the arrow, a list's column headings in their columns and in the list); it stands a blank of its face
// from the text of another control on its line; it keeps a pixel clear of the borders of edits, combo boxes,
// lists and push buttons and of the frame lines of group boxes and frames other than its own caption's; it is
// drawn over by no other control; and it lies inside its dialog or page, as each shown box and frame does
// (but for windows the user sizes or scrolls).
// The walk over the dialog templates and the check of every dialog the tests show share these rules.
#pragma once

#include <win32/user.h>

#include <string>
#include <vector>

namespace katesting {

// Which dialog: the module's name ("program" for the program itself, else the library's file name without
// folder and extension) and the template's ("#<id>", or its name).
struct DialogName {
  std::string module;
  std::string dialog;
};

// A window's rectangle in the client coordinates of the dialog (or box) it lies in.
RECT RectIn(HWND w, HWND dialog);

std::string ModuleName(HINSTANCE module);
// The name of a dialog made from a template of a module's resources; the dialog name is empty for one made
// from a template in memory.
DialogName NameOfDialog(HWND dialog);

struct TextFindings {
  std::vector<std::string> faults;
  std::vector<std::string> passed;  // faults let pass where the layout is the one given for the dialog, with why
};

struct TextRuleOptions {
  // The walk over the templates runs none of the code that shows one of two controls the template lays over
  // each other (the smaller at least half under the larger, or two frames at one place): what one of such a
  // pair finds with the other is let pass there. The check of the dialogs shown sees which the code shows.
  bool overlapPass = false;
};

// Each shown control of the dialog (or page) against the rules; each finding reads
// "<module> dialog <template>: control <id> "<text>" <what>".
TextFindings CheckDialogTexts(HWND dialog, const DialogName &name, const TextRuleOptions &options = {});

}  // namespace katesting
