// In-process server libraries: found through the registry, loaded once,
// freed when they agree to be unloaded.
#include <mutex>
#include <vector>

#include <win32/kernel.h>

#include <tqlog.h>

#include "com_internal.h"

namespace {

struct Library {
  HMODULE module;
  LPFNGETCLASSOBJECT getClassObject;
  LPFNCANUNLOADNOW canUnloadNow;  // null: the library never says it can go
};

struct Libraries {
  std::mutex lock;
  std::vector<Library> loaded;
};

Libraries& State() {
  static Libraries* state = new Libraries;
  return *state;
}

// An export of a module, as a plain address to cast to its real type.
void* Symbol(HMODULE module, const char* name) { return reinterpret_cast<void*>(GetProcAddress(module, name)); }

// Loads the library at path, or finds it among those already loaded.
HRESULT Load(const std::string& path, Library* library) {
  HMODULE module = LoadLibrary(path.c_str());
  if (!module) {
    _log(1, "COM: cannot load the server library \"%s\" (error %u)\n", path.c_str(),
         static_cast<unsigned>(GetLastError()));
    return CO_E_DLLNOTFOUND;
  }
  Libraries& s = State();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    for (const Library& known : s.loaded) {
      if (known.module != module) continue;
      *library = known;
      module = nullptr;
      break;
    }
  }
  if (!module) {  // already held once; drop the extra load
    FreeLibrary(library->module);
    return S_OK;
  }
  auto get = reinterpret_cast<LPFNGETCLASSOBJECT>(Symbol(module, "DllGetClassObject"));
  if (!get) {
    _log(1, "COM: \"%s\" exports no DllGetClassObject\n", path.c_str());
    FreeLibrary(module);
    return CO_E_ERRORINDLL;
  }
  auto canUnload = reinterpret_cast<LPFNCANUNLOADNOW>(Symbol(module, "DllCanUnloadNow"));
  *library = Library{module, get, canUnload};
  std::lock_guard<std::mutex> guard(s.lock);
  s.loaded.push_back(*library);
  return S_OK;
}

// Frees the libraries that agree (DllCanUnloadNow returns S_OK); with
// freeSilent, also those that have no DllCanUnloadNow.
void FreeLibraries(bool freeSilent) {
  Libraries& s = State();
  std::vector<Library> snapshot;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    snapshot = s.loaded;
  }
  for (const Library& library : snapshot) {
    // Asked outside the lock: the library may call back into the library.
    bool unload = library.canUnloadNow ? library.canUnloadNow() == S_OK : freeSilent;
    if (!unload) continue;
    bool owned = false;
    {
      std::lock_guard<std::mutex> guard(s.lock);
      for (auto it = s.loaded.begin(); it != s.loaded.end(); ++it) {
        if (it->module != library.module) continue;
        s.loaded.erase(it);
        owned = true;
        break;
      }
    }
    if (owned) FreeLibrary(library.module);
  }
}

}  // namespace

HRESULT W32ComGetInprocClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  std::string key = "CLSID\\" + W32GuidToText(clsid) + "\\InprocServer32";
  std::string path;
  if (!W32RegGetClassesText(key.c_str(), nullptr, &path)) return REGDB_E_CLASSNOTREG;
  if (path.empty()) return CO_E_DLLNOTFOUND;
  Library library;
  HRESULT hr = Load(path, &library);
  if (FAILED(hr)) return hr;
  return library.getClassObject(clsid, riid, ppv);
}

void CoFreeUnusedLibraries() { FreeLibraries(false); }

void W32ComReleaseAllLibraries() { FreeLibraries(true); }
