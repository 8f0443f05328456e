// The discovery loop the three hosts share: each description file is read
// (an unreadable one is logged and reported), an unusable one skipped
// silently, its library registered first when it asks for it, and its object
// created through COM; the host then takes or rejects what was created.
#pragma once

#include "host_services.h"
#include "plugin_description.h"

#include <win32/com_ptr.h>

#include <functional>
#include <string>
#include <vector>

struct DiscoveredPlugin {
  PluginDescription description;
  std::string path;          // the description file
  std::string library;       // the library it names, as this system names the file
  ComPtr<IUnknown> object;   // the interface asked for; null when creation failed

  // Hands the reference on as the interface it was created for; what the host
  // does not take is released when the plug-in's turn ends.
  template <class Interface>
  ComPtr<Interface> Take() {
    return ComPtr<Interface>(static_cast<Interface*>(object.detach()));
  }
};

// folder ends with its separator; files are names in it. logName starts the
// log line of an unreadable file ("CTqeqHost::Init" and so on).
void DiscoverPlugins(CHostServices& services, const std::string& folder, const std::vector<std::string>& files,
                     const char* logName, REFIID iid, const std::function<void(DiscoveredPlugin&)>& take);

// A plug-in that cannot be used: the text goes to the log (mask 1; a run
// without a display shows no box) and to the user. logName starts the log
// line, as for DiscoverPlugins.
void ReportPluginNotLoaded(CHostServices& services, const char* logName, const std::string& text);

// The names of the entries of folder matching pattern that are files.
std::vector<std::string> DescriptionFiles(const std::string& folder, const char* pattern);
