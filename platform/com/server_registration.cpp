// The registry records of servers: classes, in-process and local servers,
// ProgIDs, type libraries and dispatch interfaces.
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>

#include <win32/com.h>
#include <win32/kernel.h>

#include "com_internal.h"

namespace {

// Registering and unregistering a class both build the key here, which keeps them on the same
// record.
std::string ClassKey(REFCLSID clsid) { return "CLSID\\" + W32GuidToText(clsid); }

// Both parts are hexadecimal, as type library keys require: version 1.10 gives "1.a". The longest
// result, "ffff.ffff", fits the buffer with room to spare.
std::string VersionText(WORD major, WORD minor) {
  char text[16];
  snprintf(text, sizeof text, "%x.%x", major, minor);
  return text;
}

std::string TypeLibKey(REFGUID libid, WORD major, WORD minor) {
  return "TypeLib\\" + W32GuidToText(libid) + "\\" + VersionText(major, minor);
}

// One key name: no empty name and no path separator.
bool IsKeyName(const char* name) { return name && *name && !strchr(name, '\\'); }

}  // namespace

// Uses the load base that dladdr reports as the module handle. An unknown address, a failed lookup
// or a path that does not fit the buffer gives an empty string, which callers must test for.
std::string W32ModulePathOf(const void* address) {
  Dl_info info;
  if (!address || dladdr(address, &info) == 0 || !info.dli_fbase) return std::string();
  char buffer[PATH_MAX];
  DWORD n = GetModuleFileName(static_cast<HMODULE>(info.dli_fbase), buffer, sizeof buffer);
  if (n == 0 || n >= sizeof buffer) return std::string();
  return std::string(buffer, n);
}

HRESULT W32RegisterClass(REFCLSID clsid, const char* description) {
  // A missing description is written as empty text, so a null pointer is not passed on as the
  // value.
  return W32RegSetClassesText(ClassKey(clsid).c_str(), nullptr, description ? description : "");
}

// The subkey may hold backslashes and so name a deeper key. Unlike the description above, a null
// text is handed on as null.
HRESULT W32RegisterClassKey(REFCLSID clsid, const char* subKey, const char* text) {
  if (!subKey || !*subKey) return E_INVALIDARG;
  return W32RegSetClassesText((ClassKey(clsid) + "\\" + subKey).c_str(), nullptr, text);
}

// The address can be that of any function or object inside the server library; it only serves to
// find the library's file. A null threading model writes no such value and leaves one already
// there as it is.
HRESULT W32RegisterInprocServer(REFCLSID clsid, const void* addressInModule, const char* threadingModel) {
  std::string path = W32ModulePathOf(addressInModule);
  if (path.empty()) return E_INVALIDARG;
  std::string key = ClassKey(clsid) + "\\InprocServer32";
  HRESULT hr = W32RegSetClassesText(key.c_str(), nullptr, path.c_str());
  if (SUCCEEDED(hr) && threadingModel) hr = W32RegSetClassesText(key.c_str(), "ThreadingModel", threadingModel);
  return hr;
}

HRESULT W32RegisterLocalServer(REFCLSID clsid, const char* commandLine) {
  if (!commandLine || !*commandLine) return E_INVALIDARG;
  return W32RegSetClassesText((ClassKey(clsid) + "\\LocalServer32").c_str(), nullptr, commandLine);
}

// Links the two records both ways: the ProgID names the class and the class names the ProgID. The
// first failure skips the later writes, but those already made stay.
HRESULT W32RegisterProgID(const char* progId, const char* description, REFCLSID clsid) {
  if (!IsKeyName(progId)) return E_INVALIDARG;
  std::string id = W32GuidToText(clsid);
  HRESULT hr = W32RegSetClassesText(progId, nullptr, description ? description : "");
  if (SUCCEEDED(hr)) hr = W32RegSetClassesText((std::string(progId) + "\\CLSID").c_str(), nullptr, id.c_str());
  if (SUCCEEDED(hr)) hr = W32RegSetClassesText((ClassKey(clsid) + "\\ProgID").c_str(), nullptr, progId);
  return hr;
}

HRESULT W32RegisterTypeLib(REFGUID libid, WORD major, WORD minor, const char* name, const char* path,
                           const char* helpDir) {
  if (!path || !*path) return E_INVALIDARG;
  std::string key = TypeLibKey(libid, major, minor);
  std::string folder = helpDir ? helpDir : path;
  // Without a help folder, the folder of the library itself is used: "/opt/app/gauge.tlb" gives
  // "/opt/app", and a bare "gauge.tlb" gives an empty folder.
  if (!helpDir) {
    size_t slash = folder.find_last_of("/\\");
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
  }
  HRESULT hr = W32RegSetClassesText(key.c_str(), nullptr, name ? name : "");
  // The 0 level is the locale, here the neutral one.
  if (SUCCEEDED(hr)) hr = W32RegSetClassesText((key + "\\0\\win32").c_str(), nullptr, path);
  if (SUCCEEDED(hr)) hr = W32RegSetClassesText((key + "\\FLAGS").c_str(), nullptr, "0");
  if (SUCCEEDED(hr)) hr = W32RegSetClassesText((key + "\\HELPDIR").c_str(), nullptr, folder.c_str());
  return hr;
}

// The interface is marshalled by the system's dispatch proxy, so it needs no proxy library of its
// own.
HRESULT W32RegisterDispInterface(REFIID iid, const char* name, REFGUID libid, WORD major, WORD minor) {
  std::string key = "Interface\\" + W32GuidToText(iid);
  HRESULT hr = W32RegSetClassesText(key.c_str(), nullptr, name ? name : "");
  if (SUCCEEDED(hr))
    hr = W32RegSetClassesText((key + "\\ProxyStubClsid32").c_str(), nullptr, W32GuidToText(CLSID_PSDispatch).c_str());
  if (SUCCEEDED(hr)) hr = W32RegSetClassesText((key + "\\TypeLib").c_str(), nullptr, W32GuidToText(libid).c_str());
  // The version goes through VersionText like the key in TypeLibKey; the two must match for the
  // type library to be found from the interface.
  if (SUCCEEDED(hr))
    hr = W32RegSetClassesText((key + "\\TypeLib").c_str(), "Version", VersionText(major, minor).c_str());
  return hr;
}

HRESULT W32UnregisterClass(REFCLSID clsid) { return W32RemoveClassesTree(ClassKey(clsid), 1); }

HRESULT W32UnregisterProgID(const char* progId) {
  // A backslash would point the removal at a key below some other one.
  if (!IsKeyName(progId)) return E_INVALIDARG;
  // Removes the ProgID's side of the link only; the ProgID subkey under the class belongs to the
  // class record.
  return W32RemoveClassesTree(progId, 0);
}

HRESULT W32UnregisterTypeLib(REFGUID libid, WORD major, WORD minor) {
  // The key names one version of the library, and the 2 matches its two separators, as 1 and 0 do
  // in the other removals.
  return W32RemoveClassesTree(TypeLibKey(libid, major, minor), 2);
}

HRESULT W32UnregisterInterface(REFIID iid) { return W32RemoveClassesTree("Interface\\" + W32GuidToText(iid), 1); }
