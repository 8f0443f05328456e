// What one build of these sources is: its names, class id, logo, the device
// type its processor answers identification with, its running offset and the
// few places where its processor speaks the protocol its own way.
// Each build defines kBuild in builds/<name>.cpp.
#pragma once

#include <device_object.h>
#include <bss_sysex.h>
#include <program_layout.h>
#include <system_control_values.h>
#include <win32/com_core.h>

class CMyeq;
class CTabbedControlDlg;

namespace dms {

// The dialogs of a build that has its own: templates, the configuration
// dialog's combo entries, default channel names and name prefix, and the
// System Control window's scales.
struct BuildDialogs {
  static constexpr int kChannels = 9;  // Input A, Input B, Output 1 to 6, Input C
  unsigned configTemplate, panelTemplate, windowTemplate, systemControlTemplate;
  int choices;
  const char* choiceNames[kMaxConfigurations];
  int choiceConfiguration[kMaxConfigurations];  // the configuration an entry selects
  int configurationChoice[kMaxConfigurations];  // the entry that shows a configuration
  // Per configuration: channel names and whether each is shown in the host's list.
  const char* names[kMaxConfigurations][kChannels];
  bool shown[kMaxConfigurations][kChannels];
  // What the FDS processors share unless a build says otherwise: the name
  // prefix; for System Control the limiter's dBu at index 0 and the highest
  // index a linked partner's limiter may reach, the range of the output gain
  // field, the sources.
  const char* namePrefix = "fds";
  float limiterFloorDbu = -10.0f;
  int linkedLimiterMax = 150;
  float gainLo = -15.0f, gainHi = 15.0f;
  const char* sources[4] = {plugin::kOutputSources[0], plugin::kOutputSources[1], plugin::kOutputSources[2], nullptr};
  // System Control texts per configuration ("CONFIGURATION = ..." and the pairs).
  const char* configurationTexts[kMaxConfigurations];
  const char* pairTexts[kMaxConfigurations];
};

// A build with a tabbed System Control window of its own (in place of the
// one-page window) sets its maker here from its window's sources.
using TabbedControlMaker = CTabbedControlDlg* (*)(CMyeq& device);
TabbedControlMaker& TabbedSystemControl();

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
  const BuildDialogs* dialogs = nullptr;    // null: the DMS 1's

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
