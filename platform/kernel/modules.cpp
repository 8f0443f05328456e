// Modules on the dynamic loader. An HMODULE is the load base of the module,
// the same value dladdr reports for any address inside it.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <tqlog.h>
#include <win32/module_unloads.h>

#include "kernel_internal.h"

namespace {

std::atomic<unsigned long> g_unloads{0};

struct Loaded {
  void* dl;
  int count;
};

struct ModuleState {
  std::mutex lock;
  std::map<HMODULE, Loaded> loaded;  // modules loaded through LoadLibrary
  std::string folderOverride;
};

ModuleState& State() {
  static ModuleState* state = new ModuleState;
  return *state;
}

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::string();
  return std::string(buffer, static_cast<size_t>(n));
}

HMODULE BaseOfAddress(const void* address) {
  Dl_info info;
  if (!address || dladdr(address, &info) == 0) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE BaseOfDl(void* dl) {
  link_map* map = nullptr;
  if (dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
  return BaseOfAddress(map->l_ld);
}

HMODULE ExecutableBase() {
  static HMODULE base = [] {
    void* self = dlopen(nullptr, RTLD_NOW);
    HMODULE b = BaseOfDl(self);
    dlclose(self);
    return b;
  }();
  return base;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool EndsWithNoCase(const std::string& s, const char* suffix) {
  size_t n = strlen(suffix);
  return s.size() >= n && W32SameNameNoCase(s.substr(s.size() - n), suffix);
}

// A library file name: "x.dll" names "x.so"; a name without extension gets
// ".so"; a trailing '.' means "no extension" and is dropped.
std::string LibraryFileName(std::string name) {
  std::string base = BaseName(name);
  if (EndsWithNoCase(base, ".dll")) return name.substr(0, name.size() - 4) + ".so";
  if (!base.empty() && base.back() == '.') return name.substr(0, name.size() - 1);
  if (base.find('.') == std::string::npos) return name + ".so";
  return name;
}

// The name the loader knows the module behind base by; empty when base is
// no module.
std::string LoaderName(HMODULE base) {
  Dl_info info;
  if (!base || dladdr(base, &info) == 0 || info.dli_fbase != base || !info.dli_fname) return std::string();
  return info.dli_fname;
}

// Where the module behind base lives; empty when base is no module.
std::string ModulePath(HMODULE base) {
  if (!base) return std::string();
  if (base == ExecutableBase()) return ExecutablePath();
  std::string name = LoaderName(base);
  char real[PATH_MAX];
  return name.empty() || !realpath(name.c_str(), real) ? name : std::string(real);
}

struct Search {
  std::string wanted;
  HMODULE found = nullptr;
};

int MatchObject(dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<Search*>(data);
  std::string file = info->dlpi_name && *info->dlpi_name ? BaseName(info->dlpi_name) : BaseName(ExecutablePath());
  if (!W32SameNameNoCase(file, search->wanted)) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type != PT_LOAD) continue;
    search->found = BaseOfAddress(reinterpret_cast<void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr));
    return search->found ? 1 : 0;
  }
  return 0;
}

}  // namespace

std::string W32ModuleFolder() {
  {
    ModuleState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.folderOverride.empty()) return s.folderOverride;
  }
  std::string exe = ExecutablePath();
  size_t slash = exe.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : exe.substr(0, slash);
}

void W32SetModuleFolder(const char* folder) {
  ModuleState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.folderOverride = folder ? folder : "";
  while (s.folderOverride.size() > 1 && s.folderOverride.back() == '/') s.folderOverride.pop_back();
}

std::string W32LibraryFilePath(LPCSTR name) {
  if (!name || !*name) return std::string();
  std::string file = LibraryFileName(W32SlashPath(name));
  if (file.find('/') == std::string::npos) file = W32ModuleFolder() + "/" + file;  // never a search path
  return W32MapPath(file.c_str());
}

HMODULE LoadLibrary(LPCSTR name) {
  std::string path = W32LibraryFilePath(name);
  if (path.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // The loader would map a cut file past its end, or wait on a FIFO for good.
  DWORD fault = W32CheckLibraryFile(path);
  if (fault != ERROR_SUCCESS) {
    SetLastError(fault);
    return nullptr;
  }
  void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    const char* why = dlerror();
    _log(1, "LoadLibrary, cannot load \"%s\": %s\n", path.c_str(), why ? why : "?");
    if (why && strstr(why, "undefined symbol"))
      SetLastError(ERROR_PROC_NOT_FOUND);
    else if (why && strstr(why, "No such file"))
      SetLastError(ERROR_MOD_NOT_FOUND);
    else
      SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  HMODULE base = BaseOfDl(dl);
  if (!base) {
    dlclose(dl);
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  ModuleState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  auto it = s.loaded.find(base);
  if (it == s.loaded.end())
    s.loaded.emplace(base, Loaded{dl, 1});
  else
    ++it->second.count;  // dlopen counted this load too
  return base;
}

BOOL FreeLibrary(HMODULE module) {
  void* dl = nullptr;
  {
    ModuleState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.loaded.find(module);
    if (it == s.loaded.end()) {
      // Only what LoadLibrary loaded can be freed.
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    dl = it->second.dl;
    if (--it->second.count == 0) s.loaded.erase(it);
  }
  // The count moves on before the unload and again after it: a lookup made
  // by the library's own destructors is not kept past it either.
  g_unloads.fetch_add(1, std::memory_order_acq_rel);
  dlclose(dl);  // outside the lock: the library's destructors may call back in
  g_unloads.fetch_add(1, std::memory_order_acq_rel);
  return TRUE;
}

unsigned long W32ModuleUnloads() { return g_unloads.load(std::memory_order_acquire); }

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  if (!name || IS_INTRESOURCE(name)) {
    SetLastError(ERROR_PROC_NOT_FOUND);  // no ordinals on this system
    return nullptr;
  }
  bool executable = module && module == ExecutableBase();
  std::string loaderName = executable ? std::string() : LoaderName(module);
  if (!executable && loaderName.empty()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void* dl = executable ? dlopen(nullptr, RTLD_NOW) : dlopen(loaderName.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!dl) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void* symbol = dlsym(dl, name);
  dlclose(dl);
  // Only the module's own exports count, not those of its dependencies.
  if (!symbol || BaseOfAddress(symbol) != module) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

HMODULE GetModuleHandle(LPCSTR name) {
  if (!name) return ExecutableBase();
  std::string base = BaseName(W32SlashPath(name));
  Search search;
  search.wanted = LibraryFileName(base);
  dl_iterate_phdr(MatchObject, &search);
  if (!search.found && EndsWithNoCase(base, ".exe")) {
    search.wanted = base.substr(0, base.size() - 4);  // the program itself, named as on the other system
    dl_iterate_phdr(MatchObject, &search);
  }
  if (!search.found) SetLastError(ERROR_MOD_NOT_FOUND);
  return search.found;
}

DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size) {
  std::string path = ModulePath(module ? module : ExecutableBase());
  if (path.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() + 1 > size) {
    memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  memcpy(buffer, path.c_str(), path.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}
