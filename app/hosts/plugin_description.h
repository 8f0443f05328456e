// The description files of plug-ins (".tdv" devices, ".tsw" switchers, ".twz"
// wizards): comment lines start with ";", "clsid " names the class id,
// "file " the library beside the description, and a line beginning "reg"
// asks for the library to be registered first. Keywords ignore letter case;
// the last of repeated lines counts.
#pragma once

#include <win32/com_core.h>

#include <string>

struct PluginDescription {
  CLSID clsid = GUID_NULL;
  bool hasClsid = false;   // a class id line that parsed
  std::string file;        // library file name, relative to the description's folder
  bool reg = false;

  // Usable: a library name and a class id.
  bool IsUsable() const { return hasClsid && !file.empty(); }
};

// Reads a description file; false when it cannot be opened (nothing read).
bool ReadPluginDescription(const char* path, PluginDescription& description);
// Applies one line of a description (exposed for the tests of the grammar).
void ApplyDescriptionLine(const char* line, PluginDescription& description);
