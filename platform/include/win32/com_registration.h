// Registry records of servers below HKEY_CLASSES_ROOT: what a server library
// writes in DllRegisterServer and removes in DllUnregisterServer, and what the
// program writes for the classes it serves itself.
//
// Every function returns S_OK, or REGDB_E_WRITEREGDB when the registry refused
// a write (E_INVALIDARG for a missing name). The removing functions return
// S_FALSE when there was nothing to remove, and also remove the parent keys
// ("CLSID", "TypeLib\{libid}", "TypeLib", "Interface") that they leave empty,
// so that registering and then unregistering leaves the registry as it was.
#pragma once

#include <win32/com_core.h>

#include <string>

// The full path of the module (library or program) that holds address, e.g.
// the address of a server's own DllRegisterServer; empty when none.
W32_API std::string W32ModulePathOf(const void* address);

// HKEY_CLASSES_ROOT\<keyPath>: creates the key, and sets the value valueName
// (null or "" is the default value) to text when text is not null.
W32_API HRESULT W32RegSetClassesText(const char* keyPath, const char* valueName, const char* text);
// The text of a REG_SZ value below HKEY_CLASSES_ROOT; false when missing.
W32_API bool W32RegGetClassesText(const char* keyPath, const char* valueName, std::string* text);

// CLSID\{clsid} with the description as default value.
W32_API HRESULT W32RegisterClass(REFCLSID clsid, const char* description);
// CLSID\{clsid}\<subKey>, default value text when not null (e.g. "Control"
// with null, "MiscStatus" with "131473", "ToolboxBitmap32" with "path, 1",
// "TypeLib" with "{libid}", "Version" with "1.0").
W32_API HRESULT W32RegisterClassKey(REFCLSID clsid, const char* subKey, const char* text);
// CLSID\{clsid}\InprocServer32 = the full path of the module holding
// addressInModule, with the value ThreadingModel when threadingModel is set.
W32_API HRESULT W32RegisterInprocServer(REFCLSID clsid, const void* addressInModule, const char* threadingModel);
// CLSID\{clsid}\LocalServer32 = commandLine (the program's path and switch).
W32_API HRESULT W32RegisterLocalServer(REFCLSID clsid, const char* commandLine);
// <progId> = description, <progId>\CLSID = {clsid}, CLSID\{clsid}\ProgID = progId.
W32_API HRESULT W32RegisterProgID(const char* progId, const char* description, REFCLSID clsid);
// TypeLib\{libid}\<major.minor> = name, with \0\win32 = path, \FLAGS = "0" and
// \HELPDIR = helpDir (the folder of path when null). Versions are written in
// hexadecimal.
W32_API HRESULT W32RegisterTypeLib(REFGUID libid, WORD major, WORD minor, const char* name, const char* path,
                                   const char* helpDir);
// Interface\{iid} = name, with \ProxyStubClsid32 (the dispatch marshaller),
// \TypeLib = {libid} and its value Version = "major.minor".
W32_API HRESULT W32RegisterDispInterface(REFIID iid, const char* name, REFGUID libid, WORD major, WORD minor);

W32_API HRESULT W32UnregisterClass(REFCLSID clsid);  // the whole CLSID\{clsid} tree
W32_API HRESULT W32UnregisterProgID(const char* progId);
W32_API HRESULT W32UnregisterTypeLib(REFGUID libid, WORD major, WORD minor);
W32_API HRESULT W32UnregisterInterface(REFIID iid);

// Entries of a server's registration written from a table, as the class
// library's object factories and template servers do. Key and value texts
// may hold placeholders: %1 the class id "{...}", %2 the class name (the
// ProgID), %3 the module path (the program's when modulePath is null), %4
// the short type name, %5 the long type name; "%%" is one '%'. A null value
// creates the key only.
struct W32RegEntry {
  const char* key;
  const char* value;
};
struct W32ServerNames {
  CLSID clsid;
  const char* className;
  const char* shortTypeName;
  const char* longTypeName;
  const char* modulePath;
};
// The text with its placeholders replaced.
W32_API std::string W32ExpandServerText(const W32ServerNames& names, const char* text);
// Writes the entries of ifMissing only where the key has no default value
// yet, and those of overwrite always; both lists end with a null key and
// either may be null.
W32_API HRESULT W32RegisterServerEntries(const W32ServerNames& names, const W32RegEntry* ifMissing,
                                         const W32RegEntry* overwrite);
// Removes the keys of the entries (each with its sub-keys) and the parents
// they leave empty.
W32_API HRESULT W32UnregisterServerEntries(const W32ServerNames& names, const W32RegEntry* entries);

// A dispatch object served by the program itself (an automation object of
// the running program): <className> = long type name, <className>\CLSID,
// CLSID\{clsid} = long type name, \ProgID = className and \LocalServer32 =
// "<program path> /Automation"; existing entries are rewritten.
W32_API HRESULT W32RegisterProgramServer(REFCLSID clsid, const char* progId, const char* description);
W32_API HRESULT W32UnregisterProgramServer(REFCLSID clsid, const char* progId);
