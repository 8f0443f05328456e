// IDispatch from a table of members, and calling a dispatch interface.
//
// A server describes its automation members in a table:
//
//   class Gauge : public IDispatch {
//     short GetLevel();  void SetLevel(short);  LONG Add(LONG a, short* out);
//     static const W32DispMember kMembers[];
//     ...
//     STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* p, VARIANT* r,
//                         EXCEPINFO* e, UINT* a) override {
//       return W32DispatchTable(kMembers).Invoke(this, id, riid, flags, p, r, e, a);
//     }
//   };
//   const W32DispMember Gauge::kMembers[] = {
//     W32DispProperty<&Gauge::GetLevel, &Gauge::SetLevel>("Level", 1),
//     W32DispFunction<&Gauge::Add>("Add", 2),
//   };
//
// Names are matched without regard to ASCII letter case. Properties take no
// parameters (there are no indexed properties), and parameters are not
// optional and have no names. Parameters arrive
// converted to their declared types (VariantChangeType); by-reference
// parameters (pointer types) must be passed with exactly their type and point
// into the caller's storage. Errors of Invoke: DISP_E_MEMBERNOTFOUND (no such
// id, or a get/put/call the member does not offer), DISP_E_BADPARAMCOUNT,
// DISP_E_TYPEMISMATCH / DISP_E_OVERFLOW with *puArgErr naming the argument
// (its index in rgvarg), DISP_E_NONAMEDARGS, DISP_E_PARAMNOTOPTIONAL (a put
// without its DISPID_PROPERTYPUT argument), DISP_E_UNKNOWNINTERFACE (riid not
// IID_NULL), E_INVALIDARG (inconsistent DISPPARAMS); a handler's own failure
// is passed on (DISP_E_EXCEPTION with its EXCEPINFO).
#pragma once

#include <win32/oleauto.h>

#include <cstdarg>
#include <string>
#include <type_traits>
#include <utility>

// One call as a member's handler sees it.
struct W32DispCall {
  VARIANT* args;         // the parameters in declared order, each of its declared type
  UINT count;
  VARIANT* result;       // VT_EMPTY on entry; the handler stores its result here
  EXCEPINFO* excepInfo;  // may be null; filled by a handler that returns DISP_E_EXCEPTION
};
typedef HRESULT (*W32DispHandler)(void* object, W32DispCall& call);

enum W32DispKind : WORD { W32_DISP_METHOD = 1, W32_DISP_PROPERTY = 2 };

struct W32DispMember {
  const char* name;
  DISPID dispid;
  W32DispKind kind;
  VARTYPE type;           // a method's result type (VT_EMPTY: none), a property's type
  const VARTYPE* params;  // a method's parameter types in declared order
  UINT paramCount;
  W32DispHandler method;  // a method
  W32DispHandler get;     // a property's getter (null: write-only)
  W32DispHandler put;     // a property's setter, called with one argument (null: read-only)
};

class W32_API W32DispatchTable {
 public:
  W32DispatchTable(const W32DispMember* members, UINT count) : members_(members), count_(count) {}
  template <UINT N>
  explicit W32DispatchTable(const W32DispMember (&members)[N]) : members_(members), count_(N) {}

  const W32DispMember* Find(DISPID id) const;
  const W32DispMember* Find(const OLECHAR* name) const;
  // IDispatch::GetTypeInfoCount/GetTypeInfo: the table offers no type information.
  HRESULT GetTypeInfoCount(UINT* count) const;
  HRESULT GetTypeInfo(UINT index, ITypeInfo** info) const;
  // IDispatch::GetIDsOfNames: names[0] is the member; further names
  // (parameter names) are not known and come back as DISPID_UNKNOWN with
  // DISP_E_UNKNOWNNAME.
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, DISPID* ids) const;
  // IDispatch::Invoke on object (the pointer the handlers receive).
  HRESULT Invoke(void* object, DISPID id, REFIID riid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) const;

 private:
  const W32DispMember* members_;
  UINT count_;
};

// Fills an EXCEPINFO for a handler that fails with DISP_E_EXCEPTION.
W32_API HRESULT W32DispRaise(EXCEPINFO* info, SCODE code, const char* source, const char* description);

// ---------------------------------------------------------------------------
// Calling a dispatch interface
// ---------------------------------------------------------------------------
// Calls member id with args in declared order (the first parameter first);
// for a DISPATCH_PROPERTYPUT the single argument is the new value and is sent
// as the named DISPID_PROPERTYPUT argument. result may be null. The arguments
// stay the caller's (by-reference ones point at its storage). An exception
// whose description the object defers is filled in before returning.
W32_API HRESULT W32DispInvoke(IDispatch* object, DISPID id, WORD flags, VARIANT* result, const VARIANT* args,
                              UINT count, EXCEPINFO* excepInfo = nullptr, UINT* argErr = nullptr);
// The DISPID of a member name (UTF-8).
W32_API HRESULT W32DispIdOfName(IDispatch* object, const char* name, DISPID* id);

// The same call with C arguments described by their types, for wrappers of
// dispatch interfaces. The variable arguments follow paramTypes, each as C
// passes it: VT_I2, VT_I4 (also colours), VT_UI1, VT_BOOL (a BOOL) and
// VT_ERROR as int; VT_R4 and VT_R8 as double; VT_BSTR as UTF-8 const char*;
// VT_DISPATCH and VT_UNKNOWN as pointers (passed as they are, without a
// reference); VT_VARIANT as const VARIANT*; VT_BYREF types as the pointer.
// The result is converted to resultType and stored at *result: SHORT*,
// LONG*, BYTE*, FLOAT*, DOUBLE*, BOOL*, BSTR* (the caller frees it),
// IDispatch** or IUnknown** (with a reference), VARIANT* (the caller clears
// it); VT_EMPTY wants no result. DISP_E_TYPEMISMATCH when the result does not
// convert, E_INVALIDARG for a type not listed.
W32_API HRESULT W32DispInvokeTyped(IDispatch* object, DISPID id, WORD flags, VARTYPE resultType, void* result,
                                   const VARTYPE* paramTypes, UINT count, ...);
W32_API HRESULT W32DispInvokeTypedV(IDispatch* object, DISPID id, WORD flags, VARTYPE resultType, void* result,
                                    const VARTYPE* paramTypes, UINT count, va_list args, EXCEPINFO* excepInfo,
                                    UINT* argErr);

// ---------------------------------------------------------------------------
// Handlers from member functions
// ---------------------------------------------------------------------------
// How a C++ type travels in a VARIANT. A pointer type is a by-reference
// parameter. bool is VT_BOOL; BOOL is an int and travels as VT_I4 (a VT_BOOL
// argument arrives as -1 or 0); colours (OLE_COLOR, DWORD) travel as VT_I4.
template <class T>
struct W32DispType;

#define W32_DISP_SCALAR(T, VT, field)                               \
  template <>                                                       \
  struct W32DispType<T> {                                           \
    static constexpr VARTYPE vt = VT;                               \
    static T From(VARIANT& v) { return static_cast<T>(v.field); }   \
    static void Store(VARIANT* r, T x) {                            \
      r->vt = VT;                                                   \
      r->field = x;                                                 \
    }                                                               \
  };                                                                \
  template <>                                                       \
  struct W32DispType<T*> {                                          \
    static constexpr VARTYPE vt = VT | VT_BYREF;                    \
    static T* From(VARIANT& v) { return reinterpret_cast<T*>(v.byref); } \
  }
W32_DISP_SCALAR(SHORT, VT_I2, iVal);
W32_DISP_SCALAR(LONG, VT_I4, lVal);
W32_DISP_SCALAR(FLOAT, VT_R4, fltVal);
W32_DISP_SCALAR(DOUBLE, VT_R8, dblVal);
W32_DISP_SCALAR(BYTE, VT_UI1, bVal);
W32_DISP_SCALAR(USHORT, VT_UI2, uiVal);
W32_DISP_SCALAR(BSTR, VT_BSTR, bstrVal);  // a BSTR result passes to the caller
W32_DISP_SCALAR(IUnknown*, VT_UNKNOWN, punkVal);  // a result carries a reference
W32_DISP_SCALAR(IDispatch*, VT_DISPATCH, pdispVal);
#undef W32_DISP_SCALAR

template <>
struct W32DispType<DWORD> {  // OLE_COLOR
  static constexpr VARTYPE vt = VT_I4;
  static DWORD From(VARIANT& v) { return static_cast<DWORD>(v.lVal); }
  static void Store(VARIANT* r, DWORD x) {
    r->vt = VT_I4;
    r->lVal = static_cast<LONG>(x);
  }
};
template <>
struct W32DispType<long> {  // the C type long is 64 bits here; it travels as a 32-bit VT_I4
  static constexpr VARTYPE vt = VT_I4;
  static long From(VARIANT& v) { return v.lVal; }
  static void Store(VARIANT* r, long x) {
    r->vt = VT_I4;
    r->lVal = static_cast<LONG>(x);
  }
};
template <>
struct W32DispType<bool> {
  static constexpr VARTYPE vt = VT_BOOL;
  static bool From(VARIANT& v) { return v.boolVal != VARIANT_FALSE; }
  static void Store(VARIANT* r, bool x) {
    r->vt = VT_BOOL;
    r->boolVal = x ? VARIANT_TRUE : VARIANT_FALSE;
  }
};
template <>
struct W32DispType<std::string> {  // UTF-8 text as VT_BSTR
  static constexpr VARTYPE vt = VT_BSTR;
  static std::string From(VARIANT& v) { return W32Utf8FromBstr(v.bstrVal); }
  static void Store(VARIANT* r, const std::string& x) {
    r->vt = VT_BSTR;
    r->bstrVal = W32BstrFromUtf8(x.c_str());
  }
};
template <>
struct W32DispType<const std::string&> : W32DispType<std::string> {};
template <>
struct W32DispType<const VARIANT&> {  // any value, by value
  static constexpr VARTYPE vt = VT_VARIANT;
  static const VARIANT& From(VARIANT& v) { return v; }
};
template <>
struct W32DispType<VARIANT*> {  // a by-reference VARIANT
  static constexpr VARTYPE vt = VT_VARIANT | VT_BYREF;
  static VARIANT* From(VARIANT& v) { return v.pvarVal; }
};
template <>
struct W32DispType<void> {
  static constexpr VARTYPE vt = VT_EMPTY;
};

template <auto Method>
struct W32DispThunk;

template <class C, class R, class... A>
struct W32DispThunkBase {
  static constexpr UINT count = sizeof...(A);
  static constexpr VARTYPE params[sizeof...(A) + 1] = {W32DispType<A>::vt..., VT_EMPTY};
  static constexpr VARTYPE result = W32DispType<R>::vt;
  template <class F, size_t... I>
  static HRESULT Apply(F&& call, W32DispCall& c, std::index_sequence<I...>) {
    if (c.count != sizeof...(A)) return DISP_E_BADPARAMCOUNT;
    if constexpr (std::is_void_v<R>) {
      call(W32DispType<A>::From(c.args[I])...);
    } else {
      W32DispType<R>::Store(c.result, call(W32DispType<A>::From(c.args[I])...));
    }
    return S_OK;
  }
};

template <class C, class R, class... A, R (C::*Method)(A...)>
struct W32DispThunk<Method> : W32DispThunkBase<C, R, A...> {
  static HRESULT Call(void* object, W32DispCall& c) {
    C* self = static_cast<C*>(object);
    return W32DispThunkBase<C, R, A...>::Apply([self](A... a) -> R { return (self->*Method)(a...); }, c,
                                               std::index_sequence_for<A...>());
  }
};
template <class C, class R, class... A, R (C::*Method)(A...) const>
struct W32DispThunk<Method> : W32DispThunkBase<C, R, A...> {
  static HRESULT Call(void* object, W32DispCall& c) {
    const C* self = static_cast<const C*>(object);
    return W32DispThunkBase<C, R, A...>::Apply([self](A... a) -> R { return (self->*Method)(a...); }, c,
                                               std::index_sequence_for<A...>());
  }
};

// A method member from a member function.
template <auto Method>
constexpr W32DispMember W32DispFunction(const char* name, DISPID id) {
  using T = W32DispThunk<Method>;
  return W32DispMember{name, id, W32_DISP_METHOD, T::result, T::params, T::count, &T::Call, nullptr, nullptr};
}
// A property from a getter (no parameters) and a setter (one parameter of
// the getter's type); Put may be nullptr for a read-only property.
template <auto Get, auto Put>
constexpr W32DispMember W32DispProperty(const char* name, DISPID id) {
  using G = W32DispThunk<Get>;
  static_assert(G::count == 0, "a getter takes no parameters");
  if constexpr (Put == nullptr) {
    return W32DispMember{name, id, W32_DISP_PROPERTY, G::result, nullptr, 0, nullptr, &G::Call, nullptr};
  } else {
    using P = W32DispThunk<Put>;
    static_assert(P::count == 1 && P::params[0] == G::result, "a setter takes one value of the property's type");
    return W32DispMember{name, id, W32_DISP_PROPERTY, G::result, nullptr, 0, nullptr, &G::Call, &P::Call};
  }
}
