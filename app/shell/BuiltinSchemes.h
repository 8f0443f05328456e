// The colours of the schemes created in code, and the defaults of stored schemes.
#pragma once

#include "ColorScheme.h"

// Columns of kSchemeColumns.
enum SchemeColumn {
  kDarkMetallic,
  kLightMetallic,
  kBlackMarble,
  kTessra35,
  kColorDark256,
  kColorLight256,
  kStoredDefault,    // what a stored scheme gets for a missing value
  kPrintingDefault,  // what "Default Printing Colors" gets for a missing value
  kSchemeColumnCount
};

extern const COLORREF kSchemeColumns[kSchemeColors][kSchemeColumnCount];

struct BuiltinScheme {
  const char* name;
  SchemeColumn column;
  const char* bitmap;  // file below the module folder's "Backgrounds", or null
  int buttonType;
  int activeType;
};

// In the order in which they are created.
extern const BuiltinScheme kBuiltinSchemes[6];
