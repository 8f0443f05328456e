// Registry records of controls and their type libraries, for the
// UpdateRegistry of control factories and for DllRegisterServer.
//
// A type library is described in code (AFX_TYPELIB_DESC, added by a static
// AfxOleTypeLibEntry of the module); registering it writes
// TypeLib\{libid}\<major.minor> with the module's path and one
// Interface\{iid} record per dispatch interface it lists.
#pragma once

#include <win32/com_core.h>

// Self-registration failures of a server's DllRegisterServer.
#define SELFREG_E_TYPELIB _HRESULT_TYPEDEF_(0x80040200L)
#define SELFREG_E_CLASS _HRESULT_TYPEDEF_(0x80040201L)

// Flags of AfxOleRegisterControlClass.
#define afxRegDefault 0x0000
#define afxRegInsertable 0x0001
#define afxRegApartmentThreading 0x0002

// Status bits of a control (the MiscStatus record).
#define OLEMISC_RECOMPOSEONRESIZE 0x00000001
#define OLEMISC_CANTLINKINSIDE 0x00000010
#define OLEMISC_INSIDEOUT 0x00000080
#define OLEMISC_ACTIVATEWHENVISIBLE 0x00000100
#define OLEMISC_SETCLIENTSITEFIRST 0x00020000

struct AFX_TYPELIB_INTERFACE {
  const IID* iid;
  const char* name;
};
struct AFX_TYPELIB_DESC {
  const GUID* libid;
  WORD major;
  WORD minor;
  const char* name;
  const AFX_TYPELIB_INTERFACE* interfaces;
  UINT interfaceCount;
};
// Makes a description known (for as long as it lives).
W32_API void AfxOleAddTypeLib(const AFX_TYPELIB_DESC* desc);
W32_API void AfxOleRemoveTypeLib(const AFX_TYPELIB_DESC* desc);
struct AfxOleTypeLibEntry {
  explicit AfxOleTypeLibEntry(const AFX_TYPELIB_DESC* d) : desc(d) { AfxOleAddTypeLib(d); }
  ~AfxOleTypeLibEntry() { AfxOleRemoveTypeLib(desc); }
  const AFX_TYPELIB_DESC* desc;
};

// Registers the described type library tlid of module instance (fileName:
// the path to record, the module's when null; helpDir: its folder when null).
// FALSE when it is not described or a write failed.
W32_API BOOL AfxOleRegisterTypeLib(HINSTANCE instance, REFGUID tlid, LPCTSTR fileName = nullptr,
                                   LPCTSTR helpDir = nullptr);
W32_API BOOL AfxOleUnregisterTypeLib(REFGUID tlid, WORD major = 1, WORD minor = 0);

// CLSID\{clsid} = the type name (string idTypeName of instance), with
// InprocServer32 (the module's path; ThreadingModel "Apartment" with
// afxRegApartmentThreading), ProgID, Control, Insertable (afxRegInsertable
// only), MiscStatus\1, ToolboxBitmap32 ("path, idBitmap"), TypeLib and
// Version; and <progId> = type name with its CLSID.
W32_API BOOL AfxOleRegisterControlClass(HINSTANCE instance, REFCLSID clsid, LPCTSTR progId, UINT idTypeName,
                                        UINT idBitmap, int regFlags, DWORD miscStatus, REFGUID tlid, WORD major,
                                        WORD minor);
// The class of a property page: CLSID\{clsid} = type name, InprocServer32, ProgID.
W32_API BOOL AfxOleRegisterPropertyPageClass(HINSTANCE instance, REFCLSID clsid, UINT idTypeName, int regFlags = 0);
W32_API BOOL AfxOleUnregisterClass(REFCLSID clsid, LPCTSTR progId);

// The kinds of OLE application whose server class AfxOleRegisterServerClass
// writes.
enum OLE_APPTYPE {
  OAT_UNKNOWN = -1,
  OAT_INPLACE_SERVER = 0,  // a server with the full in-place user interface
  OAT_SERVER = 1,          // a server that only embeds
  OAT_CONTAINER = 2,       // a container that links to embeddings
  OAT_DISPATCH_OBJECT = 3, // an object answering IDispatch
  OAT_DOC_OBJECT_SERVER = 4,
  OAT_DOC_OBJECT_CONTAINER = 5,
};

// A server class of the program: the records of its kind (for every kind
// <className> = long type name with \CLSID, and CLSID\{clsid} = long type
// name with \ProgID and \LocalServer32 = the program's path; a dispatch
// object's local server line adds " /Automation"; the servers add
// Insertable, AuxUserType\2 = short type name, the verbs and the
// StdFileEditing protocol), always rewritten, then the caller's lists:
// registerIfMissing only where a key has no value yet, overwrite always.
// Each list entry is "key\0value" (an empty value makes the key only) with
// the placeholders %1 class id, %2 class name, %3 program path, %4 short and
// %5 long type name; a list ends with a null pointer. FALSE when the class
// name is empty or a write failed.
// The records are real, but no other process can start or call this program
// as a server: calls between processes do not exist on this system.
W32_API BOOL AfxOleRegisterServerClass(REFCLSID clsid, LPCTSTR className, LPCTSTR shortTypeName,
                                       LPCTSTR longTypeName, OLE_APPTYPE appType = OAT_SERVER,
                                       LPCTSTR* registerIfMissing = nullptr, LPCTSTR* overwrite = nullptr);
// Removes what AfxOleRegisterServerClass wrote for the kind (the caller's
// own keys are not known and stay).
W32_API BOOL AfxOleUnregisterServerClass(REFCLSID clsid, LPCTSTR className, LPCTSTR shortTypeName,
                                         LPCTSTR longTypeName, OLE_APPTYPE appType = OAT_SERVER);
