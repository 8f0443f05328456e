// Class objects a process makes available to itself (CoRegisterClassObject).
#include <mutex>
#include <thread>
#include <vector>

#include "com_internal.h"

namespace {

// One registration. It owns a reference on object, and thread records who registered it, so that
// the thread's last CoUninitialize can withdraw it.
struct Entry {
  DWORD cookie;
  CLSID clsid;
  IUnknown* object;
  DWORD context;
  DWORD flags;
  bool used;
  std::thread::id thread;
};

// The lock covers both the entries and the cookie counter. It is not recursive, so no object may
// be released while it is held.
struct Table {
  std::mutex lock;
  std::vector<Entry> entries;
  DWORD nextCookie = 1;
};

Table& Classes() {
  // Never destroyed, so the table stays usable while static objects are torn down at exit.
  static Table* table = new Table;
  return *table;
}

}  // namespace

HRESULT CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN unknown, DWORD clsContext, DWORD flags, LPDWORD cookie) {
  if (!unknown || !cookie) return E_INVALIDARG;
  *cookie = 0;
  if (!W32ComThreadInitialized()) return CO_E_NOTINITIALIZED;
  if ((clsContext & (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER)) == 0) return E_INVALIDARG;
  // The reference that the table entry will own; revoking the entry gives it back.
  unknown->AddRef();
  Table& t = Classes();
  std::lock_guard<std::mutex> guard(t.lock);
  // A multiple-use local class is also available in-process.
  if ((flags & 3) == REGCLS_MULTIPLEUSE && (clsContext & CLSCTX_LOCAL_SERVER)) clsContext |= CLSCTX_INPROC_SERVER;
  t.entries.push_back(Entry{t.nextCookie, clsid, unknown, clsContext, flags, false, std::this_thread::get_id()});
  *cookie = t.nextCookie++;
  return S_OK;
}

HRESULT CoResumeClassObjects() {
  Table& t = Classes();
  std::lock_guard<std::mutex> guard(t.lock);
  // Applies to the entries of every thread, not only the caller's. Until then a suspended entry is
  // passed over by lookups.
  for (Entry& e : t.entries) e.flags &= ~static_cast<DWORD>(REGCLS_SUSPENDED);
  return S_OK;
}

// Any thread may revoke a cookie; the registering thread is not checked.
HRESULT CoRevokeClassObject(DWORD cookie) {
  IUnknown* object = nullptr;
  {
    Table& t = Classes();
    std::lock_guard<std::mutex> guard(t.lock);
    for (auto it = t.entries.begin(); it != t.entries.end(); ++it) {
      if (it->cookie != cookie) continue;
      object = it->object;
      t.entries.erase(it);
      break;
    }
  }
  if (!object) return CO_E_OBJNOTREG;
  object->Release();  // outside the lock: the object may call back
  return S_OK;
}

IUnknown* W32ComFindRegisteredClassObject(REFCLSID clsid, DWORD clsContext) {
  Table& t = Classes();
  std::lock_guard<std::mutex> guard(t.lock);
  for (Entry& e : t.entries) {
    if (!IsEqualGUID(e.clsid, clsid) || (e.context & clsContext) == 0) continue;
    if (e.flags & REGCLS_SUSPENDED) continue;
    // The low two bits hold the use mode. REGCLS_SINGLEUSE is 0, so it has to be compared and
    // cannot be tested as a flag. Such an entry is handed out once and then skipped, though it
    // stays registered until revoked.
    if ((e.flags & 3) == REGCLS_SINGLEUSE && e.used) continue;
    e.used = true;
    // Taken under the lock; otherwise another thread could revoke the entry and drop the last
    // reference before the caller has one.
    e.object->AddRef();
    return e.object;
  }
  return nullptr;
}

void W32ComRevokeThreadClassObjects() {
  // Entries are removed under the lock, but their objects are collected here and released after
  // it, since a Release may call back into these functions.
  std::vector<IUnknown*> released;
  {
    Table& t = Classes();
    std::lock_guard<std::mutex> guard(t.lock);
    auto self = std::this_thread::get_id();
    for (auto it = t.entries.begin(); it != t.entries.end();) {
      if (it->thread == self) {
        released.push_back(it->object);
        it = t.entries.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (IUnknown* object : released) object->Release();
}
