// The modules whose resources the walks over the program folder check: the program itself (its resources
// are linked into the test) and every device plug-in and wizard a description file of the folder names.
#pragma once

#include <win32/kernel.h>

#include <ostream>
#include <string>
#include <vector>

namespace walk {

struct Module {
  std::string name;
  std::string library;  // empty: the program
};

inline void PrintTo(const Module &m, std::ostream *out) { *out << m.name; }

std::string ProgramFolder();
std::vector<Module> Modules();

// The module's handle (loaded for a library), and the library freed again with the object.
class LoadedModule {
 public:
  explicit LoadedModule(const Module &m);
  ~LoadedModule();
  LoadedModule(const LoadedModule &) = delete;
  LoadedModule &operator=(const LoadedModule &) = delete;
  HMODULE get() const { return handle_; }

 private:
  HMODULE handle_ = nullptr;
  bool library_ = false;
};

}  // namespace walk
