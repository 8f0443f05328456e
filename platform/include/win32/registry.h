// Declarations of the registry.
//
// HKEY_CLASSES_ROOT, HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE live in one
// database file shared by every process of the user: $KA_REGISTRY when set,
// else $XDG_CONFIG_HOME/quentro/registry.db (~/.config/quentro/registry.db).
// Names are UTF-8 text (TCHAR is char); key and value names compare without
// regard to ASCII letter case and keep the case they were created with.
// Every call returns its error code (ERROR_SUCCESS on success); none of them
// sets the thread's last error.
#pragma once

#include <win32/types.h>
#include <win32/kernel.h>

#include <string>

typedef LONG LSTATUS;
typedef DWORD ACCESS_MASK;
typedef ACCESS_MASK REGSAM;

// Error codes the registry calls return besides the kernel's (kernel.h).
#define ERROR_REGISTRY_CORRUPT 1015
#define ERROR_REGISTRY_IO_FAILED 1016

// Standard access rights; the generic rights are the kernel's (kernel.h).
#define DELETE 0x00010000
#define READ_CONTROL 0x00020000
#define WRITE_DAC 0x00040000
#define WRITE_OWNER 0x00080000
#define SYNCHRONIZE 0x00100000
#define STANDARD_RIGHTS_REQUIRED 0x000F0000
#define STANDARD_RIGHTS_READ READ_CONTROL
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#define STANDARD_RIGHTS_EXECUTE READ_CONTROL
#define STANDARD_RIGHTS_ALL 0x001F0000
#define MAXIMUM_ALLOWED 0x02000000

// Predefined keys. HKEY_USERS, HKEY_PERFORMANCE_DATA and HKEY_CURRENT_CONFIG
// are not kept on this system: calls on them return ERROR_INVALID_HANDLE.
#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))
#define HKEY_PERFORMANCE_DATA ((HKEY)(ULONG_PTR)((LONG)0x80000004))
#define HKEY_CURRENT_CONFIG ((HKEY)(ULONG_PTR)((LONG)0x80000005))

// Key access rights.
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ ((STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY) & ~SYNCHRONIZE)
#define KEY_WRITE ((STANDARD_RIGHTS_WRITE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY) & ~SYNCHRONIZE)
#define KEY_EXECUTE (KEY_READ & ~SYNCHRONIZE)
#define KEY_ALL_ACCESS                                                                           \
  ((STANDARD_RIGHTS_ALL | KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY |                 \
    KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY | KEY_CREATE_LINK) & ~SYNCHRONIZE)

// Value types.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_RESOURCE_LIST 8
#define REG_QWORD 11
#define REG_QWORD_LITTLE_ENDIAN 11

// Options of RegCreateKeyEx and RegOpenKeyEx.
#define REG_OPTION_RESERVED 0x00000000
#define REG_OPTION_NON_VOLATILE 0x00000000
#define REG_OPTION_VOLATILE 0x00000001
#define REG_OPTION_CREATE_LINK 0x00000002
#define REG_OPTION_BACKUP_RESTORE 0x00000004
#define REG_OPTION_OPEN_LINK 0x00000008

// Dispositions reported by RegCreateKeyEx.
#define REG_CREATED_NEW_KEY 0x00000001
#define REG_OPENED_EXISTING_KEY 0x00000002

// Opening and creating keys. Volatile keys, links and backup semantics are
// not kept on this system: RegCreateKeyEx refuses those options with
// ERROR_INVALID_PARAMETER.
W32_API LONG RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                          PHKEY phkResult);
W32_API LONG RegOpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
W32_API LONG RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
                            DWORD dwOptions, REGSAM samDesired,
                            const LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                            LPDWORD lpdwDisposition);
W32_API LONG RegCreateKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
W32_API LONG RegCloseKey(HKEY hKey);

// Values. Data is kept byte for byte as given, with its type.
W32_API LONG RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                             LPBYTE lpData, LPDWORD lpcbData);
W32_API LONG RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                           const BYTE *lpData, DWORD cbData);
W32_API LONG RegQueryValue(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, PLONG lpcbData);
W32_API LONG RegSetValue(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD cbData);
W32_API LONG RegDeleteValue(HKEY hKey, LPCSTR lpValueName);

// Enumeration. Sub-keys come in the order of their names without regard to
// case, values in the order they were first set; both orders are stable.
// Keys carry no class text: class outputs are empty.
W32_API LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName,
                          LPDWORD lpReserved, LPSTR lpClass, LPDWORD lpcchClass,
                          PFILETIME lpftLastWriteTime);
W32_API LONG RegEnumKey(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName);
W32_API LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                          LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
W32_API LONG RegQueryInfoKey(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                             LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen,
                             LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                             LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                             LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime);

// Deleting. RegDeleteKey refuses (ERROR_ACCESS_DENIED) a key that has
// sub-keys; RegDeleteTree removes a key with everything below it.
W32_API LONG RegDeleteKey(HKEY hKey, LPCSTR lpSubKey);
W32_API LONG RegDeleteTree(HKEY hKey, LPCSTR lpSubKey);

// Every write is already safe against a crash of the process when its call
// returns. RegFlushKey also forces it to the disk, so that it survives a
// crash of the machine; it costs a disk synchronisation.
W32_API LONG RegFlushKey(HKEY hKey);

// --- The store behind the calls (not part of the documented interface) ---

// Opens the registry file now rather than at the first call. Returns
// ERROR_SUCCESS, or ERROR_CANTOPEN when the file or its folder cannot be
// created or opened, or ERROR_BADDB when the file was written by a newer
// version of the program (it is then left untouched).
W32_API LONG W32RegistryOpen();

// Closes the registry file; every open key handle becomes invalid. The next
// call opens the file again, looking at $KA_REGISTRY afresh (tests use this).
W32_API void W32RegistryClose();

// The path of the registry file in use, or the one the next call will open.
W32_API std::string W32RegistryPath();

// What RegCreateKeyEx and RegSetValueEx answer for these names alone, before
// they touch the store: ERROR_BAD_PATHNAME for a sub-key path that begins with
// '\\' or holds an empty key name, ERROR_INVALID_PARAMETER for a key name or
// value name too long, else ERROR_SUCCESS. Either may be null (not checked).
// A reader of a settings file checks a whole file with it before writing.
W32_API LONG W32RegistryCheckNames(LPCSTR lpSubKey, LPCSTR lpValueName);

// When the registry file found at start-up was not a settings database of
// ours (damaged, cut short, another program's file), it is moved aside to a
// kept copy (<file>.bad-<date>-<time>), a fresh file is started and one line
// is logged. This returns the sentence to show the user about it (naming the
// kept copy) once, and an empty string when there is nothing to tell. The
// program shows it in a message box when its main window is up.
W32_API std::string W32RegistryTakeStartupNotice();

// A child made with fork() must not use the registry connection of its
// parent: start it with exec, or let the child open the registry only when
// the parent had not opened it.
