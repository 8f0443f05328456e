/*
 * Serves one class id out of values fixed at construction. A class request gets a new ClassFactory
 * around m_create, and the unload question reads the object count of the current module state.
 * Registration and unregistration build the same key text through ClassKey, so what one writes the
 * other finds.
 */
#include "single_class_server.h"

#include <cstdio>
#include <new>

#include <win32/com_ptr.h>
#include <win32/com_registration.h>
#include <win32/kernel.h>
#include <win32/registry.h>

namespace plugin {

namespace {

constexpr DWORD kMaxModulePath = 260;

std::string ClassKey(const CLSID& clsid) { return "CLSID\\" + W32GuidToText(clsid); }

bool SetDefaultValue(HKEY key, const std::string& text) {
  // The size counts the closing null, which REG_SZ data must include: "abc" is written as 4 bytes.
  return RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

}  // namespace

SingleClassServer::SingleClassServer(const CLSID& clsid, std::string description, std::string fileName,
                                     CreateObject create)
    : m_clsid(clsid), m_create(create) {
  // The texts are copied because the parameters end with the constructor. Longer ones are cut to
  // fit with their closing null, at 255 characters here and 63 for the file name.
  std::snprintf(m_description, sizeof m_description, "%s", description.c_str());
  std::snprintf(m_fileName, sizeof m_fileName, "%s", fileName.c_str());
}

HRESULT SingleClassServer::GetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsEqualCLSID(clsid, m_clsid)) return CLASS_E_CLASSNOTAVAILABLE;
  ClassFactory* factory = new (std::nothrow) ClassFactory(m_create);
  if (!factory) return E_OUTOFMEMORY;
  // Held across the query: a factory without the interface is gone again.
  const ComPtr<ClassFactory> held = ComPtr<ClassFactory>::Share(factory);
  // On success the query has added the caller's own reference, so the factory lives on when held
  // lets go of its share.
  const HRESULT hr = held->QueryInterface(iid, out);
  if (FAILED(hr)) {
    *out = nullptr;
    return E_INVALIDARG;
  }
  return S_OK;
}

// Asked through the library's DllCanUnloadNow, with its state current.
HRESULT SingleClassServer::CanUnloadNow() { return ModuleObjectCount(AfxGetModuleState()) == 0 ? S_OK : S_FALSE; }

HRESULT SingleClassServer::RegisterServer() {
  HKEY classKey = nullptr;
  // An existing key is opened rather than refused, so registering again overwrites the old values.
  if (RegCreateKeyEx(HKEY_CLASSES_ROOT, ClassKey(m_clsid).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                     KEY_ALL_ACCESS, nullptr, &classKey, nullptr) != ERROR_SUCCESS)
    return E_UNEXPECTED;
  bool ok = SetDefaultValue(classKey, m_description);
  HKEY serverKey = nullptr;
  if (ok)
    ok = RegCreateKeyEx(classKey, "InprocServer32", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &serverKey, nullptr) == ERROR_SUCCESS;
  if (ok) {
    HMODULE self = GetModuleHandle(m_fileName);
    char path[kMaxModulePath + 1] = {};
    const DWORD length = self ? GetModuleFileName(self, path, kMaxModulePath) : 0;
    // GetModuleFileName returns the given size when the path did not fit, so a length of 260
    // counts as failure and no cut path is registered. A library not found under m_fileName gives
    // 0 and fails too.
    ok = length > 0 && length < kMaxModulePath && SetDefaultValue(serverKey, path);
  }
  if (serverKey) RegCloseKey(serverKey);
  RegCloseKey(classKey);
  return ok ? S_OK : E_UNEXPECTED;
}

HRESULT SingleClassServer::UnregisterServer() {
  const std::string key = ClassKey(m_clsid);
  // The sub-key goes first because RegDeleteKey refuses a key that still has sub-keys. If it is
  // already missing, the call ends here and the class key stays.
  if (RegDeleteKey(HKEY_CLASSES_ROOT, (key + "\\InprocServer32").c_str()) != ERROR_SUCCESS) return E_UNEXPECTED;
  if (RegDeleteKey(HKEY_CLASSES_ROOT, key.c_str()) != ERROR_SUCCESS) return E_UNEXPECTED;
  return S_OK;
}

}  // namespace plugin
