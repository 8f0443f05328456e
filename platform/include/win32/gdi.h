// Declarations of drawing: device contexts, GDI objects, bitmaps, text, printing.
#pragma once

#include <win32/types.h>
