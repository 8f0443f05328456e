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

// A class served by the program itself (a document or automation object of
// the running program): CLSID\{clsid} = description, \ProgID, \LocalServer32 =
// "<program path> <commandSwitch>" (e.g. "/Automation"), and the ProgID keys.
W32_API HRESULT W32RegisterProgramServer(REFCLSID clsid, const char* progId, const char* description,
                                         const char* commandSwitch);
W32_API HRESULT W32UnregisterProgramServer(REFCLSID clsid, const char* progId);
