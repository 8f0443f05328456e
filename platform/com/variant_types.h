// The value types this system's VARIANTs carry.
#pragma once

#include <win32/oleauto.h>

// True for VT_EMPTY, VT_NULL, the numbers, VT_BOOL, VT_ERROR, VT_DATE,
// VT_BSTR, VT_UNKNOWN, VT_DISPATCH, and those (and VT_VARIANT) by reference.
bool W32IsKnownVariantType(VARTYPE vt);
// Reads the value a by-reference variant points at into value (whose vt is
// already the base type). False for a type without a value to read.
bool W32ReadByRef(const VARIANT* ref, VARIANT* value);
