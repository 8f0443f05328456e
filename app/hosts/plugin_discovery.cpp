/*
 * Turns description files into COM objects for a host, one file at a time and in the order given.
 * A file that cannot be read or used does not stop the ones after it.
 */
#include "plugin_discovery.h"

#include "plugin_folder.h"

#include <tqlog.h>
#include <win32/kernel.h>

void DiscoverPlugins(CHostServices& services, const std::string& folder, const std::vector<std::string>& files,
                     const char* logName, REFIID iid, const std::function<void(DiscoveredPlugin&)>& take) {
  for (const std::string& name : files) {
    DiscoveredPlugin plugin;
    plugin.path = folder + name;
    if (!ReadPluginDescription(plugin.path.c_str(), plugin.description)) {
      _log(128, "%s: can't read file \"%s\"\n", logName, plugin.path.c_str());
      services.ReportUnreadableFile(plugin.path.c_str());
      continue;
    }
    if (!plugin.description.IsUsable()) continue;
    plugin.library = W32LibraryFilePath((folder + plugin.description.file).c_str());
    // Registration comes before CoCreateInstance, which may find the class only through what it
    // registers.
    if (plugin.description.reg) services.RegisterLibrary((folder + plugin.description.file).c_str());
    void* object = nullptr;
    HRESULT hr = CoCreateInstance(plugin.description.clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, iid,
                                  &object);
    // The pointer is really of the interface iid names, kept as IUnknown; Take casts it back, so
    // the host must ask for that same interface. After a failure take still runs, with a null
    // object.
    if (SUCCEEDED(hr)) plugin.object = ComPtr<IUnknown>(static_cast<IUnknown*>(object));
    take(plugin);
  }
}

void ReportPluginNotLoaded(CHostServices& services, const char* logName, const std::string& text) {
  _log(1, "%s: %s\n", logName, text.c_str());
  services.HostMessageBox(text.c_str(), MB_OK);
}

std::vector<std::string> DescriptionFiles(const std::string& folder, const char* pattern) {
  std::vector<std::string> names;
  for (const FolderEntry& entry : ListFolder(folder, pattern))
    if (!entry.isFolder) names.push_back(entry.name);
  return names;
}
