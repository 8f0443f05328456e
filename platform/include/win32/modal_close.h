// Modal loops and a close of the program under them.
#pragma once

#include <win32/user.h>

// WM_CLOSE for a window that a running modal loop of its thread depends on (a window above the modal window
// or the popup menu: its owners and parents; the window it was opened from and those above that) does not
// reach the window under the loop: every modal loop of the thread ends, the innermost first as each gets
// control back, and the close is posted again once the last has ended. Meanwhile W32ModalLoopsEnding() is
// TRUE: a modal loop ends at its next pass (a dialog as its Cancel button ends it, or with IDCANCEL when it
// does not end so; a message box with Cancel, No or Abort; a menu with nothing chosen), and one that starts
// ends at once.
W32_API BOOL W32ModalLoopsEnding();

// A modal dialog whose loop ends so is sent the Cancel that its close box gives (WM_COMMAND IDCANCEL; not
// while its Cancel button is disabled), so that it ends as it ends for the user; the loop ends it with
// IDCANCEL when it is still running after that. (Of the dialog piece.)
W32_API void W32CancelDialogForClose(HWND dialog);
