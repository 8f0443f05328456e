// Colour capabilities of a device context.
#pragma once
#include <win32/gdi.h>

// 1 when the DC is missing or the device shows at most 16 colours.
int IsLowColorDevice(HDC dc);
// Writes the device's colour capabilities to the log (mask 128).
void LogDeviceCaps(HDC dc);
