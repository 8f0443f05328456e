// The pictures of the system's icons, those LoadIcon(NULL, IDI_...) gives.
#pragma once

#include "display.h"

namespace w32u {

// Whether `id` names one of the system's icons (IDI_APPLICATION to IDI_WINLOGO).
bool IsSystemIcon(uintptr_t id);

// The sizes the system's icons are drawn at, smallest first.
const std::vector<int> &SystemIconSizes();

// The system icon `id` drawn `size` pixels square, as ARGB with a clear background around it; false for an
// id that names no system icon.
bool SystemIconPixels(uintptr_t id, int size, w32d::WindowIcon *out);

}  // namespace w32u
