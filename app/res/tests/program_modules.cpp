// The program and the libraries the description files of its folder name.
#include "program_modules.h"

#include <plugin_description.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace walk {

std::string ProgramFolder() {
  const char *bin = std::getenv("KA_BIN_DIR");
  // KA_BIN_DIR overrides the built-in folder; unset or empty, it falls back to KA_BIN_FOLDER.
  return std::string(bin && *bin ? bin : KA_BIN_FOLDER) + "/";
}

std::vector<Module> Modules() {
  std::vector<Module> out{{"program", ""}};
  for (const char *sub : {"Devices", "Wizards"}) {
    std::vector<std::filesystem::path> descriptions;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(ProgramFolder() + sub, ec)) {
      std::string ext = entry.path().extension().string();
      if (ext == ".tdv" || ext == ".twz") descriptions.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting keeps the module order repeatable.
    std::sort(descriptions.begin(), descriptions.end());
    for (const auto &path : descriptions) {
      PluginDescription d;
      // A library is looked up beside its description; an unreadable description or one without a
      // file name adds no module.
      if (ReadPluginDescription(path.c_str(), d) && !d.file.empty())
        out.push_back({path.stem().string(), (path.parent_path() / d.file).string()});
    }
  }
  return out;
}

LoadedModule::LoadedModule(const Module &m) : library_(!m.library.empty()) {
  handle_ = library_ ? LoadLibrary(m.library.c_str()) : GetModuleHandle(nullptr);
}

LoadedModule::~LoadedModule() {
  // GetModuleHandle adds no reference, so the program's own handle must not be freed.
  if (library_ && handle_) FreeLibrary(handle_);
}

}  // namespace walk
