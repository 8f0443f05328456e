// Shared inside the COM library.
#pragma once

#include <win32/com.h>

#include <string>

// Removes HKEY_CLASSES_ROOT\<path> with everything below it, then up to
// emptyParentsToPrune of its parent keys that are left without sub-keys and
// values. S_FALSE when the key did not exist.
HRESULT W32RemoveClassesTree(const std::string& path, int emptyParentsToPrune);

// True when the calling thread has initialised the library.
bool W32ComThreadInitialized();
// Called by the last CoUninitialize of a thread.
void W32ComRevokeThreadClassObjects();
void W32ComReleaseAllLibraries();

// A class object registered by this process for clsid and one of the kinds
// in clsContext (AddRef'd), or null.
IUnknown* W32ComFindRegisteredClassObject(REFCLSID clsid, DWORD clsContext);

// The class object of clsid from the in-process server library named by the
// registry (loaded on first use and kept).
HRESULT W32ComGetInprocClassObject(REFCLSID clsid, REFIID riid, void** ppv);

// Case-insensitive comparison of ASCII letters.
bool W32ComSameNameNoCase(const std::string& a, const std::string& b);
