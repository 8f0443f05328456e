// What one build of the 280 sources is: its names, library file, class id,
// logo, EQ window template, default device-name prefix and the owner value
// and brand marker it writes into stored programs. Each build defines kBuild
// in builds/<name>.cpp.
#pragma once

#include <device_object.h>
#include <win32/com_core.h>

namespace jbl {

struct BuildIdentity {
  plugin::DeviceIdentity names;
  const char* fileName;  // "eqlink28.dll"
  CLSID clsid;
  const char* logoName;
  int windowTemplate;
  const char* namePrefix;
  uint8_t owner[8];
  char marker[4];
};

extern const BuildIdentity kBuild;

}  // namespace jbl
