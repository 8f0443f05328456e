// What one build of these sources is: its names, class id, logo, the device
// type its processor answers identification with, and its running offset.
// Each build defines kBuild in builds/<name>.cpp.
#pragma once

#include <device_object.h>
#include <bss_sysex.h>
#include <win32/com_core.h>

namespace dms {

struct BuildIdentity {
  plugin::DeviceIdentity names;
  const char* fileName;  // "eqlink12.dll"
  CLSID clsid;
  const char* logoName;  // the bitmap resource is this name followed by "U"
  uint8_t deviceType;
  bss::RunningOffset offset;
};

extern const BuildIdentity kBuild;

}  // namespace dms
