// Kernel objects: anything a HANDLE can name (files, directory searches,
// processes, serial ports ...). The handle table owns every object.
#pragma once

#include <win32/types.h>

struct W32_API W32Object {
  virtual ~W32Object() = default;
  // Both fail with ERROR_INVALID_FUNCTION unless the object overrides them.
  virtual BOOL Read(void* buf, DWORD n, DWORD* got);
  virtual BOOL Write(const void* buf, DWORD n, DWORD* put);
};

// Takes ownership; CloseHandle deletes the object. Returns NULL (and
// ERROR_INVALID_PARAMETER) for a null object.
W32_API HANDLE W32InsertObject(W32Object* object);
// nullptr when h names nothing.
W32_API W32Object* W32LookupObject(HANDLE h);

// CreateFile offers every name to the registered openers first, in the
// order they were registered (an opener registered twice counts once). An opener returns a handle, INVALID_HANDLE_VALUE with the last error
// set (its name, but it failed), or nullptr (not its name).
typedef HANDLE (*W32DeviceOpener)(const char* name, DWORD access, DWORD creation, DWORD flags);
W32_API void W32RegisterDeviceOpener(W32DeviceOpener opener);
