// What one build of these sources is: its names, class id, logo, the device
// type its processor answers identification with, its running offset and the
// few places where its processor speaks the protocol its own way.
// Each build defines kBuild in builds/<name>.cpp.
#pragma once

#include <device_object.h>
#include <bss_sysex.h>
#include <program_layout.h>
#include <win32/com_core.h>

namespace dms {

struct BuildIdentity {
  plugin::DeviceIdentity names;
  const char* fileName;  // "eqlink12.dll"
  CLSID clsid;
  const char* logoName;  // the bitmap resource is this name followed by "U"
  uint8_t deviceType;
  bss::RunningOffset offset;
  uint8_t idFamily = 0;                     // byte 7 of the identification reply
  uint8_t dumpFunction = bss::kFunctionDump;
  bool dumpCarriesOffset = true;            // the dump's offset byte after the program number
  int threeWayParameter = 146;              // the parameter that selects configuration 1
  const Layout* layout = &kDmsLayout;
  bool crossoverWarning = false;            // Open shows the crossover note until told not to
  bool storeSendsLockFlag = false;          // a store sends image byte 9 as parameters 137, 140, 141
  uint8_t parameterFunction = bss::kFunctionParameter;

  bss::DumpFormat Dump() const {
    bss::DumpFormat format;
    format.function = dumpFunction;
    format.offsetByte = dumpCarriesOffset;
    format.offset = offset;
    format.minBlocks = layout->HeaderBlocks();
    format.maxBlocks = layout->MaxBlocks();
    return format;
  }
};

extern const BuildIdentity kBuild;

}  // namespace dms
