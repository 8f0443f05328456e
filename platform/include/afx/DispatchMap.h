// Dispatch maps: the automation members of a command target.
//
// A class with DECLARE_DISPATCH_MAP() lists its members between
// BEGIN_DISPATCH_MAP(Class, Base) and END_DISPATCH_MAP():
//
//   DISP_PROPERTY_EX(CGaugeCtrl, "Level", GetLevel, SetLevel, VT_I2)
//   DISP_PROPERTY_NOTIFY(CGaugeCtrl, "Peak", m_peak, OnPeakChanged, VT_I2)
//   DISP_FUNCTION(CGaugeCtrl, "ClearPeak", ClearPeak, VT_EMPTY, VTS_NONE)
//   DISP_STOCKPROP_BACKCOLOR()
//
// A member's DISPID is its position in its class's map (the first is 1),
// with the map's level in the high word (0 for the object's own class, 1 for
// its base's map, ...); stock members keep their fixed negative DISPIDs.
// Parameter and result types come from the member functions' signatures
// (win32/dispatch_table.h lists how C++ types travel); the VT_/VTS_ arguments
// of the macros document them. Names match without regard to letter case.
#pragma once

#include <afx/CCmdTarget.h>
#include <win32/dispatch_table.h>

// Stock DISPIDs.
#ifndef DISPID_BACKCOLOR
#define DISPID_AUTOSIZE (-500)
#define DISPID_BACKCOLOR (-501)
#define DISPID_BACKSTYLE (-502)
#define DISPID_BORDERCOLOR (-503)
#define DISPID_FONT (-512)
#define DISPID_FORECOLOR (-513)
#define DISPID_ENABLED (-514)
#define DISPID_HWND (-515)
#define DISPID_TEXT (-517)
#define DISPID_CAPTION (-518)
#define DISPID_REFRESH (-550)
#define DISPID_DOCLICK (-551)
#define DISPID_ABOUTBOX (-552)
#define DISPID_CLICK (-600)
#define DISPID_DBLCLICK (-601)
#define DISPID_KEYDOWN (-602)
#define DISPID_KEYPRESS (-603)
#define DISPID_KEYUP (-604)
#define DISPID_MOUSEDOWN (-605)
#define DISPID_MOUSEMOVE (-606)
#define DISPID_MOUSEUP (-607)
#endif

// Parameter lists of the class library's dispatch calls: one byte per
// parameter, its VARTYPE, with 0x40 marking a by-reference parameter.
#define VTS_NONE nullptr
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"  // a UTF-8 const char*
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_UI1 "\x11"
#define VTS_COLOR VTS_I4
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR4 "\x44"
#define VTS_PR8 "\x45"
#define VTS_PBSTR "\x48"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"
#define VTS_PUI1 "\x51"
// The VARTYPEs of such a list (nullptr: none).
W32_API std::basic_string<VARTYPE> AfxVarTypesOf(const BYTE* params);

struct AFX_DISPMAP_ENTRY {
  W32DispMember member;  // dispid used only when positional is FALSE
  BOOL positional;
  void* (*pfnThis)(CCmdTarget*);  // the object as the member's class; null: as the map's class
};

struct AFX_DISPMAP {
  const AFX_DISPMAP* (*pfnGetBaseMap)();
  void* (*pfnThis)(CCmdTarget*);
  const AFX_DISPMAP_ENTRY* entries;
  UINT count;
};

// A found member: its entry, DISPID and the object its handlers receive.
struct AFX_DISPMAP_HIT {
  const AFX_DISPMAP_ENTRY* entry = nullptr;
  DISPID dispid = DISPID_UNKNOWN;
  void* object = nullptr;
};
W32_API BOOL AfxFindDispatchMember(CCmdTarget* target, DISPID dispid, AFX_DISPMAP_HIT* hit);
W32_API BOOL AfxFindDispatchMember(CCmdTarget* target, const OLECHAR* name, AFX_DISPMAP_HIT* hit);
// IDispatch::GetIDsOfNames and Invoke answered from the target's dispatch map.
W32_API HRESULT AfxDispatchGetIDsOfNames(CCmdTarget* target, REFIID riid, LPOLESTR* names, UINT count, DISPID* ids);
W32_API HRESULT AfxDispatchInvoke(CCmdTarget* target, DISPID dispid, REFIID riid, WORD flags, DISPPARAMS* params,
                                  VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr);

// A property kept in a member variable; Notify (may be null) runs after each put.
template <auto Member, auto Notify>
struct AfxDispMemberProperty;
template <class C, class T, T C::*Member, auto Notify>
struct AfxDispMemberProperty<Member, Notify> {
  static HRESULT Get(void* object, W32DispCall& c) {
    W32DispType<T>::Store(c.result, static_cast<C*>(object)->*Member);
    return S_OK;
  }
  static HRESULT Put(void* object, W32DispCall& c) {
    if (c.count != 1) return DISP_E_BADPARAMCOUNT;
    C* self = static_cast<C*>(object);
    self->*Member = W32DispType<T>::From(c.args[0]);
    if constexpr (!std::is_same_v<decltype(Notify), std::nullptr_t>) (self->*Notify)();
    return S_OK;
  }
  static constexpr W32DispMember Make(const char* name) {
    return W32DispMember{name, 0, W32_DISP_PROPERTY, W32DispType<T>::vt, nullptr, 0, nullptr, &Get, &Put};
  }
};

// A property from a getter and a setter; a setter without parameters (the
// control's SetNotSupported) makes the property read-only, and a put then
// fails with DISP_E_MEMBERNOTFOUND.
template <auto Get, auto Put>
constexpr W32DispMember AfxDispPropertyEx(const char* name, DISPID id) {
  using G = W32DispThunk<Get>;
  static_assert(G::count == 0, "a getter takes no parameters");
  if constexpr (W32DispThunk<Put>::count == 0) {
    return W32DispMember{name, id, W32_DISP_PROPERTY, G::result, nullptr, 0, nullptr, &G::Call, nullptr};
  } else {
    using P = W32DispThunk<Put>;
    static_assert(P::count == 1 && P::params[0] == G::result, "a setter takes one value of the property's type");
    return W32DispMember{name, id, W32_DISP_PROPERTY, G::result, nullptr, 0, nullptr, &G::Call, &P::Call};
  }
}

#define DECLARE_DISPATCH_MAP()                               \
protected:                                                   \
  static const AFX_DISPMAP* GetThisDispatchMap();            \
                                                             \
public:                                                      \
  const AFX_DISPMAP* GetDispatchMap() const override;

#define BEGIN_DISPATCH_MAP(theClass, baseClass)                                          \
  const AFX_DISPMAP* theClass::GetDispatchMap() const { return GetThisDispatchMap(); } \
  const AFX_DISPMAP* theClass::GetThisDispatchMap() {                                  \
    typedef theClass ThisClass;                                                          \
    typedef baseClass TheBaseClass;                                                      \
    static const AFX_DISPMAP_ENTRY entries[] = {
#define END_DISPATCH_MAP()                                                                                    \
  {W32DispMember{nullptr, 0, W32_DISP_METHOD, VT_EMPTY, nullptr, 0, nullptr, nullptr, nullptr}, FALSE, nullptr} \
  }                                                                                                           \
  ;                                                                                                           \
  static const AFX_DISPMAP map = {&TheBaseClass::GetThisDispatchMap,                                          \
                                  [](CCmdTarget* t) -> void* { return static_cast<ThisClass*>(t); }, entries, \
                                  static_cast<UINT>(sizeof(entries) / sizeof(entries[0]) - 1)};               \
  return &map;                                                                                                \
  }

#define DISP_PROPERTY_EX(theClass, szExternalName, pfnGet, pfnSet, vtPropType) \
  {AfxDispPropertyEx<&theClass::pfnGet, &theClass::pfnSet>(szExternalName, 0), TRUE, nullptr},
#define DISP_PROPERTY_EX_ID(theClass, szExternalName, dispid, pfnGet, pfnSet, vtPropType) \
  {AfxDispPropertyEx<&theClass::pfnGet, &theClass::pfnSet>(szExternalName, dispid), FALSE, nullptr},
#define DISP_PROPERTY(theClass, szExternalName, memberName, vtPropType) \
  {AfxDispMemberProperty<&theClass::memberName, nullptr>::Make(szExternalName), TRUE, nullptr},
#define DISP_PROPERTY_NOTIFY(theClass, szExternalName, memberName, pfnAfterSet, vtPropType) \
  {AfxDispMemberProperty<&theClass::memberName, &theClass::pfnAfterSet>::Make(szExternalName), TRUE, nullptr},
#define DISP_FUNCTION(theClass, szExternalName, pfnMember, vtRetVal, vtsParams) \
  {W32DispFunction<&theClass::pfnMember>(szExternalName, 0), TRUE, nullptr},
#define DISP_FUNCTION_ID(theClass, szExternalName, dispid, pfnMember, vtRetVal, vtsParams) \
  {W32DispFunction<&theClass::pfnMember>(szExternalName, dispid), FALSE, nullptr},
