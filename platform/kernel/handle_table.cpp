// The table of kernel objects, CloseHandle, and ReadFile/WriteFile on any
// object.
#include <win32/handles.h>
#include <win32/kernel.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// Maps handle values to the kernel objects behind them and owns those objects. W32InsertObject
// stores an object under a fresh value, W32LookupObject lends it out, and CloseHandle removes and
// destroys it. ReadFile and WriteFile check their arguments and pass the work to the object's
// virtual Read or Write. One mutex guards the map, the counter and the list of device openers, and
// it is released before openers, destructors or object reads and writes run.
struct HandleTable {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::unique_ptr<W32Object>> objects;
  uintptr_t next = 0x1000;  // multiples of 4, never reused, never NULL or INVALID_HANDLE_VALUE
  std::vector<W32DeviceOpener> openers;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable;  // usable from static destructors
  return *table;
}

}  // namespace

// The answer of an object that does not override Read: nothing transferred and
// ERROR_INVALID_FUNCTION.
BOOL W32Object::Read(void*, DWORD, DWORD* got) {
  if (got) *got = 0;
  SetLastError(ERROR_INVALID_FUNCTION);
  return FALSE;
}

BOOL W32Object::Write(const void*, DWORD, DWORD* put) {
  if (put) *put = 0;
  SetLastError(ERROR_INVALID_FUNCTION);
  return FALSE;
}

// Takes ownership of the object: it must come from new, and the caller must not delete it
// afterwards. The first handle is 0x1000, the next 0x1004.
HANDLE W32InsertObject(W32Object* object) {
  if (!object) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HandleTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  uintptr_t value = t.next;
  t.next += 4;
  t.objects.emplace(value, std::unique_ptr<W32Object>(object));
  return reinterpret_cast<HANDLE>(value);
}

// The pointer is only lent and is valid until the handle is closed; the lock is no longer held
// when it is returned. No error is set here, so callers set their own.
W32Object* W32LookupObject(HANDLE h) {
  HandleTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(h));
  return it == t.objects.end() ? nullptr : it->second.get();
}

void W32RegisterDeviceOpener(W32DeviceOpener opener) {
  if (!opener) return;
  HandleTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  if (std::find(t.openers.begin(), t.openers.end(), opener) == t.openers.end()) t.openers.push_back(opener);
}

// Offers the name to the device openers; nullptr when none claims it.
HANDLE W32OpenDevice(const char* name, DWORD access, DWORD creation, DWORD flags) {
  // Openers are called from a copy, without the lock: one that stores its device with
  // W32InsertObject would otherwise block on the same mutex.
  std::vector<W32DeviceOpener> openers;
  {
    HandleTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    openers = t.openers;
  }
  for (W32DeviceOpener opener : openers) {
    HANDLE h = opener(name, access, creation, flags);
    // Any non-null answer ends the search, INVALID_HANDLE_VALUE included, so an opener can claim a
    // name and still report failure.
    if (h) return h;
  }
  return nullptr;
}

BOOL CloseHandle(HANDLE object) {
  // Declared outside the locked block so that the object outlives the guard.
  std::unique_ptr<W32Object> doomed;
  {
    HandleTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(object));
    if (it == t.objects.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    doomed = std::move(it->second);
    t.objects.erase(it);
  }
  doomed.reset();  // the object's destructor runs outside the table's lock
  return TRUE;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
  if (read) *read = 0;
  W32Object* object = W32LookupObject(file);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A null buffer is accepted only for a count of zero, and that call still reaches the object.
  if (overlapped || (!buffer && toRead > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The object gets a valid place for its count even when the caller passed none; the count is
  // handed on after a failure too.
  DWORD got = 0;
  BOOL ok = object->Read(buffer, toRead, &got);
  if (read) *read = got;
  return ok;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped) {
  if (written) *written = 0;
  W32Object* object = W32LookupObject(file);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (overlapped || (!buffer && toWrite > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD put = 0;
  BOOL ok = object->Write(buffer, toWrite, &put);
  if (written) *written = put;
  return ok;
}
