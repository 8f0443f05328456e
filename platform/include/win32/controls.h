// Declarations of dialogs, standard and common controls, menus, accelerators, message boxes, common dialogs.
#pragma once

#include <win32/types.h>
