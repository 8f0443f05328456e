// Has a display control (any of its interfaces) draw itself into a device
// context through the container's interface (IAfxOleControl::Draw).
#pragma once

#include <win32/com.h>
#include <win32/gdi.h>

HRESULT DrawControl(IUnknown* control, HDC dc, const RECT& bounds);
