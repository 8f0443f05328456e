// The switcher host's records: a loaded switcher plug-in (SwitcherType) and a
// configured switcher (SwitcherDevice).
#pragma once

#include <afx/CString.h>
#include <plugins/switcher.h>
#include <win32/com_ptr.h>

#include <list>

class CSwitchHost;
class CHostServices;

struct SwitcherType {
  ComPtr<ISwitcher> switcher;  // one reference, released at CSwitchHost::Term
};

class SwitcherDevice {
public:
  SwitcherDevice() = default;
  // Runs the plug-in's configuration (which may rename the switcher); 1 accepted, 0 not.
  int Configure(CSwitchHost& host);
  // The numbers (1-100) of the system presets that name this switcher, joined by ", ".
  CString GetPresetUsage(CHostServices& services) const;

  SwitcherType* type = nullptr;
  CString typeName;
  char config[kSwitcherConfigSize] = "";
  int flags = 0;
  char name[kSwitcherNameSize] = "";
};

// The switcher host's lists; elements never move (switcher handles are their addresses).
using SwitcherTypeList = std::list<SwitcherType>;
using SwitcherDeviceList = std::list<SwitcherDevice>;
