// Declarations of resources embedded in modules.
//
// Every module (the program, each shared library) that has a resource script
// carries the compiled .res image in its read-only data and registers it at
// load time under its HMODULE, the ELF load base of the module. The functions
// below look resources up in those images; the bytes they hand out are the
// resource data exactly as stored (little-endian Windows resource formats).
#pragma once

#include <win32/kernel.h>
#include <win32/types.h>

#include <string>

// Standard resource types.
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_MESSAGETABLE MAKEINTRESOURCE(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)
#define RT_DLGINCLUDE MAKEINTRESOURCE(17)
#define RT_PLUGPLAY MAKEINTRESOURCE(19)
#define RT_VXD MAKEINTRESOURCE(20)
#define RT_ANICURSOR MAKEINTRESOURCE(21)
#define RT_ANIICON MAKEINTRESOURCE(22)
#define RT_HTML MAKEINTRESOURCE(23)
#define RT_DLGINIT MAKEINTRESOURCE(240)
#define RT_TOOLBAR MAKEINTRESOURCE(241)

// Language identifiers (LANG_NEUTRAL, SUBLANG_DEFAULT and MAKELANGID come
// with the kernel's declarations).
#ifndef PRIMARYLANGID
#define PRIMARYLANGID(lang) ((WORD)(lang) & 0x3ff)
#endif
#ifndef SUBLANGID
#define SUBLANGID(lang) ((WORD)(lang) >> 10)
#endif
#ifndef LANG_ENGLISH
#define LANG_ENGLISH 0x09
#endif
#ifndef SUBLANG_NEUTRAL
#define SUBLANG_NEUTRAL 0x00
#endif
#ifndef SUBLANG_SYS_DEFAULT
#define SUBLANG_SYS_DEFAULT 0x02
#endif
#ifndef SUBLANG_ENGLISH_US
#define SUBLANG_ENGLISH_US 0x01
#endif

// The last-error codes of failed lookups (ERROR_RESOURCE_*_NOT_FOUND) are in kernel.h.

// Memory flags of a resource header (informational here: every resource is
// read-only data of its module).
#define MEMFLAG_MOVEABLE 0x0010
#define MEMFLAG_PURE 0x0020
#define MEMFLAG_PRELOAD 0x0040
#define MEMFLAG_DISCARDABLE 0x1000

// Finding and loading resources.
//
// hModule NULL means the executable (GetModuleHandle(NULL)). A type or name
// is either an integer id (MAKEINTRESOURCE), a string compared without regard
// to ASCII case, or a string "#123" meaning the integer id 123. Strings are
// UTF-8.
// FindResource looks for the program's language (US English) first, then
// language-neutral entries, then takes any language the resource exists in.
// FindResourceEx with a language other than neutral wants exactly that
// language. Both return NULL when the module has no such resource, with the
// last error ERROR_RESOURCE_DATA_NOT_FOUND (the module has no resources at
// all), ERROR_RESOURCE_TYPE_NOT_FOUND, ERROR_RESOURCE_NAME_NOT_FOUND or
// ERROR_RESOURCE_LANG_NOT_FOUND; a NULL or empty type or name fails with
// ERROR_INVALID_PARAMETER.
W32_API HRSRC FindResource(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
W32_API HRSRC FindResourceEx(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage);
// The data of a found resource. The handle is the address of the data; it
// stays valid while the module is loaded. Returns NULL when hResInfo is not a
// resource of hModule (ERROR_INVALID_HANDLE).
W32_API HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
W32_API LPVOID LockResource(HGLOBAL hResData);
// Size of the resource data in bytes; 0 when hResInfo is not a resource of
// hModule (ERROR_INVALID_HANDLE).
W32_API DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
// Resource data needs no freeing; always returns FALSE, as documented.
W32_API BOOL FreeResource(HGLOBAL hResData);

// Calls lpEnumFunc once for every distinct name of the given type in the
// module, in the order they are stored, until it returns FALSE. The name is
// an integer resource or a UTF-8 string valid during the call. Returns FALSE
// when the module has no resource of that type (ERROR_RESOURCE_TYPE_NOT_FOUND
// or ERROR_RESOURCE_DATA_NOT_FOUND), TRUE otherwise, also when the callback
// stopped the enumeration.
typedef BOOL(CALLBACK *ENUMRESNAMEPROC)(HMODULE hModule, LPCSTR lpType, LPSTR lpName, LONG_PTR lParam);
W32_API BOOL EnumResourceNames(HMODULE hModule, LPCSTR lpType, ENUMRESNAMEPROC lpEnumFunc, LONG_PTR lParam);

// String tables.
//
// LoadString copies string uID of the module's string table into lpBuffer as
// UTF-8 with a terminating NUL and returns the number of bytes copied without
// the NUL. A string longer than nBufferMax - 1 bytes is cut at the last whole
// character that fits. Returns 0 when the string does not exist (the last
// error tells why, as for FindResource), and when lpBuffer is NULL or
// nBufferMax is not positive (ERROR_INVALID_PARAMETER; nothing is written).
W32_API int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int nBufferMax);
// The UTF-16 form: copies up to nBufferMax - 1 code units and a NUL and
// returns the number copied. With nBufferMax 0, *(const WCHAR**)lpBuffer
// receives a read-only pointer to the stored text (not NUL-terminated) and the
// return value is its length.
W32_API int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int nBufferMax);
// The whole string uID as UTF-8, whatever its length. FALSE when it does not exist.
W32_API BOOL W32LoadStringText(HINSTANCE hInstance, UINT uID, std::string &text);

// The module that resource lookups of the class library go to by default.
// Process-wide; it is the executable until set. Setting returns the previous
// module; setting NULL returns to the executable.
W32_API HINSTANCE W32GetResourceModule();
W32_API HINSTANCE W32SetResourceModule(HINSTANCE hModule);

// Module registration (used by the code that ka_add_resources generates).
//
// The HMODULE of the module containing address, that is the ELF load base
// dladdr reports for it; NULL for an address in no module.
W32_API HMODULE W32ModuleOfAddress(const void *address);
// Registers a compiled .res image of size bytes for hModule. The image is
// used in place and must stay mapped until it is unregistered; it must start
// on a 4-byte boundary. A damaged image is rejected as a whole: FALSE, and
// nothing of it is registered (the reason goes to the log, mask 1). A module
// may register several images; the first registered wins when two define the
// same resource.
W32_API BOOL W32RegisterResources(HMODULE hModule, const void *image, size_t size);
// Removes an image registered for hModule; FALSE when it was not registered.
W32_API BOOL W32UnregisterResources(HMODULE hModule, const void *image);
