// The component object model: result codes, GUIDs, the interface pattern,
// IUnknown and IClassFactory, and creating objects of in-process servers.
//
// Interfaces are abstract classes of pure virtual functions without a virtual
// destructor, so that the slots of the table are exactly the declared
// functions in declared order (IUnknown's three first). A header declaring an
// interface follows this pattern:
//
//   DEFINE_GUID(IID_IFoo, 0x12345678, 0x1234, 0x1234, 0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0);
//   DECLARE_INTERFACE_(IFoo, IUnknown) {
//     STDMETHOD(QueryInterface)(REFIID riid, void** ppv) PURE;   // slots 0..2, repeated
//     STDMETHOD_(ULONG, AddRef)() PURE;                          // for readers of the
//     STDMETHOD_(ULONG, Release)() PURE;                         // slot numbers
//     STDMETHOD(Bar)(LONG value) PURE;                           // slot 3
//     STDMETHOD_(int, Baz)(const char* text) PURE;               // slot 4
//   };
//   W32_INTERFACE_ID(IFoo, IID_IFoo);   // lets IID_PPV_ARGS(&pFoo) name the IID
//
// Repeating IUnknown's functions is optional (they override the same slots).
// An implementing class defines them with STDMETHODIMP / STDMETHODIMP_(type).
// It deletes itself in Release; to do so without a compiler warning it is
// either final or gives itself a virtual destructor (that slot comes after
// every interface slot).
//
// A server library exports exactly DllGetClassObject, DllCanUnloadNow,
// DllRegisterServer and DllUnregisterServer. They are declared below with
// STDAPI, which gives them C names and makes them visible even in a library
// built with hidden symbol visibility.
#pragma once

#include <win32/types.h>

#include <cstring>
#include <string>
#include <type_traits>

// ---------------------------------------------------------------------------
// Result codes
// ---------------------------------------------------------------------------
typedef LONG SCODE;

#define SEVERITY_SUCCESS 0
#define SEVERITY_ERROR 1
#define FACILITY_NULL 0
#define FACILITY_RPC 1
#define FACILITY_DISPATCH 2
#define FACILITY_STORAGE 3
#define FACILITY_ITF 4
#define FACILITY_WIN32 7
#define FACILITY_WINDOWS 8
#define FACILITY_CONTROL 10

#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#define IS_ERROR(hr) ((((uint32_t)(hr)) >> 31) == SEVERITY_ERROR)
#define HRESULT_CODE(hr) ((hr) & 0xFFFF)
#define SCODE_CODE(sc) ((sc) & 0xFFFF)
#define HRESULT_FACILITY(hr) (((hr) >> 16) & 0x1FFF)
#define SCODE_FACILITY(sc) (((sc) >> 16) & 0x1FFF)
#define HRESULT_SEVERITY(hr) ((((uint32_t)(hr)) >> 31) & 0x1)
#define MAKE_HRESULT(sev, fac, code) \
  ((HRESULT)(((uint32_t)(sev) << 31) | ((uint32_t)(fac) << 16) | ((uint32_t)(code))))
#define MAKE_SCODE(sev, fac, code) ((SCODE)MAKE_HRESULT(sev, fac, code))
#define HRESULT_FROM_WIN32(x) \
  ((HRESULT)(x) <= 0 ? (HRESULT)(x) : (HRESULT)((((uint32_t)(x)) & 0x0000FFFF) | (FACILITY_WIN32 << 16) | 0x80000000u))
#define ResultFromScode(sc) ((HRESULT)(sc))
#define GetScode(hr) ((SCODE)(hr))

#define _HRESULT_TYPEDEF_(v) ((HRESULT)(v))
#define S_OK _HRESULT_TYPEDEF_(0x00000000L)
#define S_FALSE _HRESULT_TYPEDEF_(0x00000001L)
#define NOERROR S_OK
#define E_NOTIMPL _HRESULT_TYPEDEF_(0x80004001L)
#define E_NOINTERFACE _HRESULT_TYPEDEF_(0x80004002L)
#define E_POINTER _HRESULT_TYPEDEF_(0x80004003L)
#define E_ABORT _HRESULT_TYPEDEF_(0x80004004L)
#define E_FAIL _HRESULT_TYPEDEF_(0x80004005L)
#define E_UNEXPECTED _HRESULT_TYPEDEF_(0x8000FFFFL)
#define E_ACCESSDENIED _HRESULT_TYPEDEF_(0x80070005L)
#define E_HANDLE _HRESULT_TYPEDEF_(0x80070006L)
#define E_OUTOFMEMORY _HRESULT_TYPEDEF_(0x8007000EL)
#define E_INVALIDARG _HRESULT_TYPEDEF_(0x80070057L)

#define CLASS_E_NOAGGREGATION _HRESULT_TYPEDEF_(0x80040110L)
#define CLASS_E_CLASSNOTAVAILABLE _HRESULT_TYPEDEF_(0x80040111L)
#define CLASS_E_NOTLICENSED _HRESULT_TYPEDEF_(0x80040112L)
#define REGDB_E_READREGDB _HRESULT_TYPEDEF_(0x80040150L)
#define REGDB_E_WRITEREGDB _HRESULT_TYPEDEF_(0x80040151L)
#define REGDB_E_KEYMISSING _HRESULT_TYPEDEF_(0x80040152L)
#define REGDB_E_INVALIDVALUE _HRESULT_TYPEDEF_(0x80040153L)
#define REGDB_E_CLASSNOTREG _HRESULT_TYPEDEF_(0x80040154L)
#define REGDB_E_IIDNOTREG _HRESULT_TYPEDEF_(0x80040155L)
#define CO_E_NOTINITIALIZED _HRESULT_TYPEDEF_(0x800401F0L)
#define CO_E_ALREADYINITIALIZED _HRESULT_TYPEDEF_(0x800401F1L)
#define CO_E_CLASSSTRING _HRESULT_TYPEDEF_(0x800401F3L)
#define CO_E_IIDSTRING _HRESULT_TYPEDEF_(0x800401F4L)
#define CO_E_APPNOTFOUND _HRESULT_TYPEDEF_(0x800401F5L)
#define CO_E_DLLNOTFOUND _HRESULT_TYPEDEF_(0x800401F8L)
#define CO_E_ERRORINDLL _HRESULT_TYPEDEF_(0x800401F9L)
#define CO_E_OBJNOTREG _HRESULT_TYPEDEF_(0x800401FBL)
#define CO_E_OBJNOTCONNECTED _HRESULT_TYPEDEF_(0x800401FDL)
#define CO_E_SERVER_EXEC_FAILURE _HRESULT_TYPEDEF_(0x80080005L)
#define RPC_E_CHANGED_MODE _HRESULT_TYPEDEF_(0x80010106L)
#define SELFREG_E_TYPELIB _HRESULT_TYPEDEF_(0x80040200L)
#define SELFREG_E_CLASS _HRESULT_TYPEDEF_(0x80040201L)

// ---------------------------------------------------------------------------
// GUIDs
// ---------------------------------------------------------------------------
typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
#define OLESTR(str) u##str

// Defines a GUID constant; usable in headers (one value in every module).
#define DEFINE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
  inline constexpr GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}
#define DEFINE_OLEGUID(name, l, w1, w2) DEFINE_GUID(name, l, w1, w2, 0xC0, 0, 0, 0, 0, 0, 0, 0x46)

constexpr bool IsEqualGUID(REFGUID a, REFGUID b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)
constexpr bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }
constexpr bool operator!=(REFGUID a, REFGUID b) { return !IsEqualGUID(a, b); }

DEFINE_GUID(GUID_NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
#define IID_NULL GUID_NULL
#define CLSID_NULL GUID_NULL
DEFINE_OLEGUID(IID_IUnknown, 0x00000000, 0, 0);
DEFINE_OLEGUID(IID_IClassFactory, 0x00000001, 0, 0);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case digits: 38 characters.
#define W32_GUID_TEXT_LENGTH 38
// Returns the number of characters written including the terminator, or 0
// when the buffer holds fewer than 39.
W32_API int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int cchMax);
// The text in memory from CoTaskMemAlloc; the caller frees it with CoTaskMemFree.
W32_API HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);
W32_API HRESULT StringFromIID(REFIID iid, LPOLESTR* text);
// "{...}" with hexadecimal digits of either case, or (CLSIDFromString only) a
// ProgID registered below HKEY_CLASSES_ROOT. A null text gives GUID_NULL.
// Errors: CO_E_CLASSSTRING (not a GUID and no such ProgID), E_INVALIDARG for
// IIDFromString, E_POINTER for a null output.
W32_API HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
W32_API HRESULT IIDFromString(LPCOLESTR text, LPIID iid);
// HKEY_CLASSES_ROOT\<ProgID>\CLSID and HKEY_CLASSES_ROOT\CLSID\{...}\ProgID.
W32_API HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);
W32_API HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);

// UTF-8 forms for the platform's own callers (registry key names are UTF-8).
W32_API std::string W32GuidToText(REFGUID guid);
// Accepts exactly the braced form; returns false (guid untouched) otherwise.
W32_API bool W32GuidFromText(const char* text, GUID* guid);

// ---------------------------------------------------------------------------
// The interface pattern
// ---------------------------------------------------------------------------
#define interface struct
#define PURE = 0
#define THIS_
#define THIS void
#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODV(method) virtual HRESULT STDMETHODVCALLTYPE method
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#define STDMETHODVCALLTYPE
#define DECLARE_INTERFACE(iface) interface iface
#define DECLARE_INTERFACE_(iface, baseiface) interface iface : public baseiface
#define W32_EXPORT extern "C" __attribute__((visibility("default")))
#define STDAPI W32_EXPORT HRESULT STDAPICALLTYPE
#define STDAPI_(type) W32_EXPORT type STDAPICALLTYPE

// Ties an interface to its IID for IID_PPV_ARGS.
template <class T>
struct W32InterfaceId;
#define W32_INTERFACE_ID(iface, iid) \
  template <>                        \
  struct W32InterfaceId<iface> {     \
    static constexpr const GUID& value = iid; \
  }
template <class T>
inline void** W32PpvArg(T** pp) {
  return reinterpret_cast<void**>(pp);
}
#define IID_PPV_ARGS(pp) W32InterfaceId<std::remove_pointer_t<std::remove_pointer_t<decltype(pp)>>>::value, W32PpvArg(pp)

DECLARE_INTERFACE(IUnknown) {
  STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) PURE;
  STDMETHOD_(ULONG, AddRef)() PURE;
  STDMETHOD_(ULONG, Release)() PURE;
};
typedef IUnknown* LPUNKNOWN;
W32_INTERFACE_ID(IUnknown, IID_IUnknown);

DECLARE_INTERFACE_(IClassFactory, IUnknown) {
  STDMETHOD(CreateInstance)(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) PURE;
  STDMETHOD(LockServer)(BOOL fLock) PURE;
};
typedef IClassFactory* LPCLASSFACTORY;
W32_INTERFACE_ID(IClassFactory, IID_IClassFactory);

// ---------------------------------------------------------------------------
// The library
// ---------------------------------------------------------------------------
typedef enum tagCOINIT {
  COINIT_MULTITHREADED = 0x0,
  COINIT_APARTMENTTHREADED = 0x2,
  COINIT_DISABLE_OLE1DDE = 0x4,
  COINIT_SPEED_OVER_MEMORY = 0x8
} COINIT;

typedef enum tagCLSCTX {
  CLSCTX_INPROC_SERVER = 0x1,
  CLSCTX_INPROC_HANDLER = 0x2,
  CLSCTX_LOCAL_SERVER = 0x4,
  CLSCTX_REMOTE_SERVER = 0x10
} CLSCTX;
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

typedef enum tagREGCLS {
  REGCLS_SINGLEUSE = 0,
  REGCLS_MULTIPLEUSE = 1,
  REGCLS_MULTI_SEPARATE = 2,
  REGCLS_SUSPENDED = 4,
  REGCLS_SURROGATE = 8
} REGCLS;

// Each thread that uses the library initialises it first. The first call on a
// thread returns S_OK, further calls S_FALSE (each needs its CoUninitialize);
// a call asking for the other concurrency model fails with RPC_E_CHANGED_MODE.
W32_API HRESULT CoInitialize(LPVOID reserved);
W32_API HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
// The last CoUninitialize of a thread revokes the class objects the thread
// registered, and when no thread is left initialised, frees every server
// library that agrees to be unloaded (DllCanUnloadNow); a library that still
// has live objects stays loaded rather than pulling code from under them.
W32_API void CoUninitialize();
// OLE on top of the library: the same as CoInitializeEx with
// COINIT_APARTMENTTHREADED, and CoUninitialize (nothing else of OLE needs
// setting up on this system: no clipboard formats or drag and drop here).
W32_API HRESULT OleInitialize(LPVOID reserved);
W32_API void OleUninitialize();

// Finds the class: first among the class objects this process registered with
// CoRegisterClassObject (for CLSCTX_LOCAL_SERVER or CLSCTX_INPROC_SERVER), then
// through HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32, whose default value
// names the library (a full path, or a name in the program folder). The
// library is loaded once and kept until CoFreeUnusedLibraries or the last
// CoUninitialize frees it. Errors: CO_E_NOTINITIALIZED, REGDB_E_CLASSNOTREG
// (no such class, or no server of the asked kinds: local servers of other
// processes cannot be started on this system), CO_E_DLLNOTFOUND,
// CO_E_ERRORINDLL (no DllGetClassObject), E_POINTER, and whatever the
// library's DllGetClassObject returns.
W32_API HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsContext, LPVOID serverInfo, REFIID riid, LPVOID* ppv);
W32_API HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD clsContext, REFIID riid, LPVOID* ppv);
// Asks each loaded server library DllCanUnloadNow and frees those that answer S_OK.
W32_API void CoFreeUnusedLibraries();
// Class objects made available to this process (the program's own servers).
W32_API HRESULT CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN unknown, DWORD clsContext, DWORD flags,
                                      LPDWORD cookie);
W32_API HRESULT CoRevokeClassObject(DWORD cookie);
// Makes the class objects registered with REGCLS_SUSPENDED available.
W32_API HRESULT CoResumeClassObjects();

// Task memory: the memory that crosses interfaces (strings handed out and freed
// by the receiver). Free of a null pointer does nothing.
W32_API LPVOID CoTaskMemAlloc(SIZE_T bytes);
W32_API LPVOID CoTaskMemRealloc(LPVOID memory, SIZE_T bytes);
W32_API void CoTaskMemFree(LPVOID memory);

// The entry points of a server library.
typedef HRESULT (*LPFNGETCLASSOBJECT)(REFCLSID, REFIID, LPVOID*);
typedef HRESULT (*LPFNCANUNLOADNOW)();
typedef HRESULT (*LPFNREGISTERSERVER)();
STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
STDAPI DllCanUnloadNow();
STDAPI DllRegisterServer();
STDAPI DllUnregisterServer();
