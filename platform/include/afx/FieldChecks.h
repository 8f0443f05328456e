// A dialog that reads and checks its values when one of its fields loses the focus.
#pragma once

#include <win32/types.h>

// Whether the field of dialog that lost the focus just now is to be checked: yes when the focus went on to
// another of the dialog's controls or to another window; no when it went to the dialog's Cancel button (the
// user leaves without the values, and a refusal would stand in the way) or when the dialog is going (hidden,
// being destroyed). A check already running for the dialog (its refusal's box up, the focus being put back
// into the refused field) is not started again either: CWnd::UpdateData answers FALSE meanwhile.
bool FieldLeftToCheck(HWND dialog);
