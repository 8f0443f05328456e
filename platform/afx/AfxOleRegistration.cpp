/*
 * Writes and removes the registry records of type libraries, controls and property pages. Type
 * library descriptions are first added to a shared list, and registering a library looks its GUID
 * up there for the name, version and interfaces to record. Control and page classes do not use the
 * list: their records come from the arguments, the module's path and its string resources.
 */
#include <afx/AfxOleRegistration.h>
#include <win32/com_registration.h>
#include <win32/resources.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex g_lock;
// Built on first use, so descriptions can be added from static constructors in other source files,
// whatever their order. It holds bare pointers: a description must outlive its entry. Callers hold
// g_lock.
std::vector<const AFX_TYPELIB_DESC*>& Descriptions() {
  static std::vector<const AFX_TYPELIB_DESC*> list;
  return list;
}

// The lock is released on return, so the description found must stay valid while the caller goes
// on reading it.
const AFX_TYPELIB_DESC* Find(REFGUID tlid) {
  std::lock_guard<std::mutex> hold(g_lock);
  for (const AFX_TYPELIB_DESC* d : Descriptions())
    if (IsEqualGUID(*d->libid, tlid)) return d;
  return nullptr;
}

// A missing string gives an empty name; one longer than 255 characters is cut to fit the buffer.
std::string TypeName(HINSTANCE instance, UINT id) {
  char text[256] = "";
  if (::LoadString(instance, id, text, sizeof text) <= 0) return std::string();
  return text;
}

}  // namespace

void AfxOleAddTypeLib(const AFX_TYPELIB_DESC* desc) {
  std::lock_guard<std::mutex> hold(g_lock);
  Descriptions().push_back(desc);
}

void AfxOleRemoveTypeLib(const AFX_TYPELIB_DESC* desc) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto& list = Descriptions();
  // Removes every entry equal to desc, so one added twice goes completely, and an unknown one
  // changes nothing.
  list.erase(std::remove(list.begin(), list.end(), desc), list.end());
}

BOOL AfxOleRegisterTypeLib(HINSTANCE instance, REFGUID tlid, LPCTSTR fileName, LPCTSTR helpDir) {
  const AFX_TYPELIB_DESC* d = Find(tlid);
  if (!d) return FALSE;
  // Without a file name, the library is taken to be inside the module itself.
  std::string path = fileName ? fileName : W32ModulePathOf(reinterpret_cast<const void*>(instance));
  if (path.empty()) return FALSE;
  if (FAILED(W32RegisterTypeLib(tlid, d->major, d->minor, d->name, path.c_str(), helpDir))) return FALSE;
  for (UINT i = 0; i < d->interfaceCount; ++i)
    if (FAILED(W32RegisterDispInterface(*d->interfaces[i].iid, d->interfaces[i].name, tlid, d->major, d->minor)))
      return FALSE;
  return TRUE;
}

BOOL AfxOleUnregisterTypeLib(REFGUID tlid, WORD major, WORD minor) {
  if (const AFX_TYPELIB_DESC* d = Find(tlid)) {
    for (UINT i = 0; i < d->interfaceCount; ++i) W32UnregisterInterface(*d->interfaces[i].iid);
    // The description's version wins over the caller's, because registration used it too; the
    // arguments count only when no description is found.
    major = d->major;
    minor = d->minor;
  }
  return SUCCEEDED(W32UnregisterTypeLib(tlid, major, minor));
}

BOOL AfxOleRegisterControlClass(HINSTANCE instance, REFCLSID clsid, LPCTSTR progId, UINT idTypeName, UINT idBitmap,
                                int regFlags, DWORD miscStatus, REFGUID tlid, WORD major, WORD minor) {
  std::string name = TypeName(instance, idTypeName);
  const void* module = reinterpret_cast<const void*>(instance);
  std::string path = W32ModulePathOf(module);
  if (path.empty()) return FALSE;
  char misc[16], version[16];
  std::snprintf(misc, sizeof misc, "%u", static_cast<unsigned>(miscStatus));
  std::snprintf(version, sizeof version, "%u.%u", static_cast<unsigned>(major), static_cast<unsigned>(minor));
  // The module path and the resource number: "C:\a.ocx" with idBitmap 101 gives "C:\a.ocx, 101".
  std::string bitmap = path + ", " + std::to_string(idBitmap);
  std::string libid = W32GuidToText(tlid);
  // The chain stops at the first failure, and records written before it stay. The Insertable and
  // ProgID steps count as done when the flag or progId is absent.
  bool ok = SUCCEEDED(W32RegisterClass(clsid, name.c_str())) &&
            SUCCEEDED(W32RegisterInprocServer(clsid, module,
                                              (regFlags & afxRegApartmentThreading) ? "Apartment" : nullptr)) &&
            SUCCEEDED(W32RegisterClassKey(clsid, "Control", nullptr)) &&
            SUCCEEDED(W32RegisterClassKey(clsid, "MiscStatus", "0")) &&
            SUCCEEDED(W32RegisterClassKey(clsid, "MiscStatus\\1", misc)) &&
            SUCCEEDED(W32RegisterClassKey(clsid, "ToolboxBitmap32", bitmap.c_str())) &&
            SUCCEEDED(W32RegisterClassKey(clsid, "TypeLib", libid.c_str())) &&
            SUCCEEDED(W32RegisterClassKey(clsid, "Version", version)) &&
            (!(regFlags & afxRegInsertable) || SUCCEEDED(W32RegisterClassKey(clsid, "Insertable", nullptr))) &&
            (!progId || SUCCEEDED(W32RegisterProgID(progId, name.c_str(), clsid)));
  return ok ? TRUE : FALSE;
}

BOOL AfxOleRegisterPropertyPageClass(HINSTANCE instance, REFCLSID clsid, UINT idTypeName, int regFlags) {
  std::string name = TypeName(instance, idTypeName);
  return SUCCEEDED(W32RegisterClass(clsid, name.c_str())) &&
         SUCCEEDED(W32RegisterInprocServer(clsid, reinterpret_cast<const void*>(instance),
                                           (regFlags & afxRegApartmentThreading) ? "Apartment" : nullptr));
}

BOOL AfxOleUnregisterClass(REFCLSID clsid, LPCTSTR progId) {
  HRESULT hr = W32UnregisterClass(clsid);
  // The ProgID is removed even when removing the class failed; only the class result is returned.
  if (progId) W32UnregisterProgID(progId);
  return SUCCEEDED(hr);
}
