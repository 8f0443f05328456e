// The units a dialog's font lays its controls out in. A platform extension, for the dialog manager.
#pragma once

#include <win32/types.h>

// The dialog base units of the DC's font: the average width of the 52 letters A-Z a-z, rounded, and the
// character height. The stand-in of a bitmap face gives that face's units, whatever its own letters measure.
W32_API BOOL W32GetFontDialogUnits(HDC hdc, SIZE *units);
