// What a module's own code does to a dialog of its templates as the dialog initialises, as far as the
// walk over the templates needs it: the fonts it sets on controls, and the texts it writes into those.
#pragma once

#include <win32/user.h>

#include <string>

namespace walk {

struct DialogMade {
  std::string module;  // the name the walk gives the module
  std::string dialog;  // the template's name, "#<id>" for a numbered one
};

// A dialog procedure for a template of the module: at WM_INITDIALOG (lParam: the DialogMade) it sets the
// fonts and texts the module's code sets on that dialog's controls.
INT_PTR CALLBACK DialogAsItsCodeInits(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace walk
