// Automation: strings (BSTR), VARIANT values and IDispatch.
#pragma once

#include <win32/com_core.h>
#include <win32/utf.h>

#include <string>

// ---------------------------------------------------------------------------
// Result codes of automation
// ---------------------------------------------------------------------------
#define DISP_E_UNKNOWNINTERFACE _HRESULT_TYPEDEF_(0x80020001L)
#define DISP_E_MEMBERNOTFOUND _HRESULT_TYPEDEF_(0x80020003L)
#define DISP_E_PARAMNOTFOUND _HRESULT_TYPEDEF_(0x80020004L)
#define DISP_E_TYPEMISMATCH _HRESULT_TYPEDEF_(0x80020005L)
#define DISP_E_UNKNOWNNAME _HRESULT_TYPEDEF_(0x80020006L)
#define DISP_E_NONAMEDARGS _HRESULT_TYPEDEF_(0x80020007L)
#define DISP_E_BADVARTYPE _HRESULT_TYPEDEF_(0x80020008L)
#define DISP_E_EXCEPTION _HRESULT_TYPEDEF_(0x80020009L)
#define DISP_E_OVERFLOW _HRESULT_TYPEDEF_(0x8002000AL)
#define DISP_E_BADINDEX _HRESULT_TYPEDEF_(0x8002000BL)
#define DISP_E_UNKNOWNLCID _HRESULT_TYPEDEF_(0x8002000CL)
#define DISP_E_ARRAYISLOCKED _HRESULT_TYPEDEF_(0x8002000DL)
#define DISP_E_BADPARAMCOUNT _HRESULT_TYPEDEF_(0x8002000EL)
#define DISP_E_PARAMNOTOPTIONAL _HRESULT_TYPEDEF_(0x8002000FL)
#define DISP_E_BADCALLEE _HRESULT_TYPEDEF_(0x80020010L)
#define DISP_E_NOTACOLLECTION _HRESULT_TYPEDEF_(0x80020011L)
#define DISP_E_DIVBYZERO _HRESULT_TYPEDEF_(0x80020012L)
#define TYPE_E_ELEMENTNOTFOUND _HRESULT_TYPEDEF_(0x8002802BL)
#define TYPE_E_REGISTRYACCESS _HRESULT_TYPEDEF_(0x8002801CL)

// ---------------------------------------------------------------------------
// Strings
// ---------------------------------------------------------------------------
// A BSTR points at the first character; the 32-bit length in bytes (without
// the terminator) is stored just before it, and a zero character follows the
// text. A BSTR may hold zero characters inside; a null BSTR is the empty string.
typedef OLECHAR* BSTR;
typedef BSTR* LPBSTR;

// Null text gives a null BSTR. Allocation failure gives null.
W32_API BSTR SysAllocString(const OLECHAR* text);
// len characters from text, or len uninitialised characters when text is null.
W32_API BSTR SysAllocStringLen(const OLECHAR* text, UINT len);
// len bytes from bytes (uninitialised when null); the length is kept in bytes.
W32_API BSTR SysAllocStringByteLen(LPCSTR bytes, UINT len);
// Replace *bstr with a new copy of text; the old string is freed. TRUE on success.
W32_API INT SysReAllocString(BSTR* bstr, const OLECHAR* text);
W32_API INT SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT len);
W32_API void SysFreeString(BSTR bstr);
W32_API UINT SysStringLen(BSTR bstr);
W32_API UINT SysStringByteLen(BSTR bstr);

// UTF-8 and UTF-16 conversions (W32Utf16FromUtf8, W32Utf8FromUtf16): win32/utf.h.
// A new BSTR from UTF-8 text (null gives null), and the UTF-8 text of a BSTR.
W32_API BSTR W32BstrFromUtf8(const char* text);
W32_API std::string W32Utf8FromBstr(BSTR bstr);

// ---------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------
typedef unsigned short VARTYPE;
typedef short VARIANT_BOOL;
typedef LONG DISPID;
typedef DISPID MEMBERID;
typedef double DATE;
typedef DWORD OLE_COLOR;
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

enum VARENUM {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_DECIMAL = 14,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_VOID = 24,
  VT_HRESULT = 25,
  VT_VECTOR = 0x1000,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
  VT_RESERVED = 0x8000,
  VT_ILLEGAL = 0xffff,
  VT_ILLEGALMASKED = 0x0fff,
  VT_TYPEMASK = 0x0fff
};
// A colour travels as a 32-bit integer (OLE_COLOR).
#define VT_COLOR VT_I4

struct IDispatch;
typedef struct tagVARIANT VARIANT;

// The in-memory layout of the system's VARIANT: the type, three reserved
// words, then the value (24 bytes on this target).
struct tagVARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONGLONG llVal;
    LONG lVal;
    BYTE bVal;
    SHORT iVal;
    FLOAT fltVal;
    DOUBLE dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    DATE date;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    BYTE* pbVal;
    SHORT* piVal;
    LONG* plVal;
    LONGLONG* pllVal;
    FLOAT* pfltVal;
    DOUBLE* pdblVal;
    VARIANT_BOOL* pboolVal;
    SCODE* pscode;
    DATE* pdate;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    VARIANT* pvarVal;
    PVOID byref;
    CHAR cVal;
    USHORT uiVal;
    ULONG ulVal;
    ULONGLONG ullVal;
    INT intVal;
    UINT uintVal;
    CHAR* pcVal;
    USHORT* puiVal;
    ULONG* pulVal;
    ULONGLONG* pullVal;
    INT* pintVal;
    UINT* puintVal;
    struct {
      PVOID pvRecord;
      PVOID pRecInfo;
    } record;
  };
};
typedef VARIANT* LPVARIANT;
typedef VARIANT VARIANTARG;
typedef VARIANT* LPVARIANTARG;

#define V_VT(v) ((v)->vt)
#define V_ISBYREF(v) (V_VT(v) & VT_BYREF)
#define V_I1(v) ((v)->cVal)
#define V_UI1(v) ((v)->bVal)
#define V_I2(v) ((v)->iVal)
#define V_UI2(v) ((v)->uiVal)
#define V_I4(v) ((v)->lVal)
#define V_UI4(v) ((v)->ulVal)
#define V_I8(v) ((v)->llVal)
#define V_UI8(v) ((v)->ullVal)
#define V_INT(v) ((v)->intVal)
#define V_UINT(v) ((v)->uintVal)
#define V_R4(v) ((v)->fltVal)
#define V_R8(v) ((v)->dblVal)
#define V_BOOL(v) ((v)->boolVal)
#define V_ERROR(v) ((v)->scode)
#define V_DATE(v) ((v)->date)
#define V_BSTR(v) ((v)->bstrVal)
#define V_UNKNOWN(v) ((v)->punkVal)
#define V_DISPATCH(v) ((v)->pdispVal)
#define V_BYREF(v) ((v)->byref)
#define V_I2REF(v) ((v)->piVal)
#define V_I4REF(v) ((v)->plVal)
#define V_R4REF(v) ((v)->pfltVal)
#define V_R8REF(v) ((v)->pdblVal)
#define V_BOOLREF(v) ((v)->pboolVal)
#define V_BSTRREF(v) ((v)->pbstrVal)
#define V_VARIANTREF(v) ((v)->pvarVal)

// Flags of VariantChangeType(Ex).
#define VARIANT_NOVALUEPROP 0x01
#define VARIANT_ALPHABOOL 0x02
#define VARIANT_NOUSEROVERRIDE 0x04
#define VARIANT_LOCALBOOL 0x10

W32_API void VariantInit(VARIANTARG* v);
// Frees what v owns (a string, an interface reference) and leaves it VT_EMPTY.
// By-reference values own nothing. DISP_E_BADVARTYPE (v untouched) for a type
// this system does not know (arrays, records, decimals, currency).
W32_API HRESULT VariantClear(VARIANTARG* v);
// Clears dest, then makes it an independent copy of src.
W32_API HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src);
// As VariantCopy, but a by-reference src gives the value it refers to.
W32_API HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src);
// Converts src (by-reference sources are read through) to the type vt into
// dest; dest may be src. Conversions: between VT_EMPTY, the integer types,
// VT_R4, VT_R8, VT_BOOL, VT_ERROR (to itself only) and VT_BSTR; an object
// (VT_DISPATCH) converts through its value property (DISPID_VALUE) unless
// VARIANT_NOVALUEPROP; VT_DISPATCH and VT_UNKNOWN convert to each other through
// QueryInterface. Floating values round to the nearest integer, halves to
// even. Numbers are written and read with a '.' decimal point; booleans are
// written as "-1"/"0", or "True"/"False" with VARIANT_ALPHABOOL, and either
// form is read. Errors: DISP_E_OVERFLOW, DISP_E_TYPEMISMATCH,
// DISP_E_BADVARTYPE, E_INVALIDARG; dest is untouched on failure.
W32_API HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt);
W32_API HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID lcid, USHORT flags, VARTYPE vt);

// ---------------------------------------------------------------------------
// IDispatch
// ---------------------------------------------------------------------------
#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPATCH_PROPERTYPUTREF 0x8

#define DISPID_UNKNOWN (-1)
#define DISPID_VALUE 0
#define DISPID_PROPERTYPUT (-3)
#define DISPID_NEWENUM (-4)
#define DISPID_EVALUATE (-5)
#define DISPID_CONSTRUCTOR (-6)
#define DISPID_DESTRUCTOR (-7)
#define DISPID_COLLECT (-8)

#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_NEUTRAL 0x0000

typedef struct tagDISPPARAMS {
  VARIANTARG* rgvarg;         // the arguments, last one first
  DISPID* rgdispidNamedArgs;  // DISPIDs of the named arguments (the first cNamedArgs of rgvarg)
  UINT cArgs;
  UINT cNamedArgs;
} DISPPARAMS;

typedef struct tagEXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  PVOID pvReserved;
  HRESULT(STDAPICALLTYPE* pfnDeferredFillIn)(struct tagEXCEPINFO*);
  SCODE scode;
} EXCEPINFO, *LPEXCEPINFO;

struct ITypeInfo;  // type information is not offered on this system

DEFINE_OLEGUID(IID_IDispatch, 0x00020400, 0, 0);
DEFINE_OLEGUID(IID_ITypeInfo, 0x00020401, 0, 0);
DEFINE_OLEGUID(IID_ITypeLib, 0x00020402, 0, 0);
// The standard marshaller of dispatch interfaces (registered for interfaces).
DEFINE_OLEGUID(CLSID_PSDispatch, 0x00020420, 0, 0);

DECLARE_INTERFACE_(IDispatch, IUnknown) {
  STDMETHOD(GetTypeInfoCount)(UINT* pctinfo) PURE;
  STDMETHOD(GetTypeInfo)(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) PURE;
  STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) PURE;
  STDMETHOD(Invoke)(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                    VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) PURE;
};
typedef IDispatch* LPDISPATCH;
W32_INTERFACE_ID(IDispatch, IID_IDispatch);

// Frees the strings of an EXCEPINFO and zeroes it.
W32_API void W32ClearExcepInfo(EXCEPINFO* info);
