// IDispatch from a table of members.
#include <win32/dispatch_table.h>

#include <vector>

#include "com_internal.h"

namespace {

// The arguments of one call in declared order. An argument given with
// exactly its declared type is passed as it is (the caller keeps it, and an
// interface pointer is not even touched: callers may pass plain in-process
// pointers as VT_UNKNOWN); converted ones are owned by the call.
class Arguments {
 public:
  explicit Arguments(UINT count) : values_(count), owned_(count, false) {
    for (VARIANT& v : values_) VariantInit(&v);
  }
  ~Arguments() {
    for (size_t i = 0; i < values_.size(); ++i)
      if (owned_[i]) VariantClear(&values_[i]);
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;
  VARIANT* data() { return values_.data(); }

  // Brings the argument given for parameter i to its declared type.
  HRESULT Set(UINT i, VARTYPE declared, const VARIANT& given) {
    if (given.vt == declared || (declared == VT_VARIANT && !(given.vt & VT_BYREF))) {
      if ((declared & VT_BYREF) && !given.byref) return DISP_E_TYPEMISMATCH;
      values_[i] = given;
      return S_OK;
    }
    // A by-reference parameter takes exactly its type.
    if (declared & VT_BYREF) return DISP_E_TYPEMISMATCH;
    owned_[i] = true;
    if (declared == VT_VARIANT) return VariantCopyInd(&values_[i], &given);
    HRESULT hr = VariantChangeType(&values_[i], &given, 0, declared);
    if (hr == DISP_E_OVERFLOW) return hr;
    return FAILED(hr) ? DISP_E_TYPEMISMATCH : S_OK;
  }

 private:
  std::vector<VARIANT> values_;
  std::vector<bool> owned_;
};

}  // namespace

const W32DispMember* W32DispatchTable::Find(DISPID id) const {
  for (UINT i = 0; i < count_; ++i)
    if (members_[i].dispid == id) return &members_[i];
  return nullptr;
}

const W32DispMember* W32DispatchTable::Find(const OLECHAR* name) const {
  if (!name) return nullptr;
  std::string wanted = W32Utf8FromUtf16(name);
  for (UINT i = 0; i < count_; ++i)
    if (members_[i].name && W32ComSameNameNoCase(members_[i].name, wanted)) return &members_[i];
  return nullptr;
}

HRESULT W32DispatchTable::GetTypeInfoCount(UINT* count) const {
  if (!count) return E_INVALIDARG;
  *count = 0;
  return S_OK;
}

HRESULT W32DispatchTable::GetTypeInfo(UINT, ITypeInfo** info) const {
  if (!info) return E_INVALIDARG;
  *info = nullptr;
  return DISP_E_BADINDEX;  // no type information: every index is out of range
}

HRESULT W32DispatchTable::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, DISPID* ids) const {
  if (!IsEqualGUID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (!names || !ids || count == 0) return E_INVALIDARG;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  const W32DispMember* member = Find(names[0]);
  if (!member) return DISP_E_UNKNOWNNAME;
  ids[0] = member->dispid;
  return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;  // parameters have no names here
}

HRESULT W32DispatchTable::Invoke(void* object, DISPID id, REFIID riid, WORD flags, DISPPARAMS* params,
                                 VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) const {
  if (!IsEqualGUID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (!params || (params->cArgs && !params->rgvarg) || params->cNamedArgs > params->cArgs ||
      (params->cNamedArgs && !params->rgdispidNamedArgs))
    return E_INVALIDARG;
  const W32DispMember* member = Find(id);
  if (!member) return DISP_E_MEMBERNOTFOUND;

  // What is asked of the member, and with which declared parameters.
  W32DispHandler handler = nullptr;
  const VARTYPE* types = member->params;
  UINT expected = 0;
  bool put = false;
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    if (member->kind != W32_DISP_PROPERTY || !member->put) return DISP_E_MEMBERNOTFOUND;
    handler = member->put;
    types = &member->type;
    expected = 1;
    put = true;
  } else if ((flags & DISPATCH_PROPERTYGET) && member->kind == W32_DISP_PROPERTY) {
    if (!member->get) return DISP_E_MEMBERNOTFOUND;
    handler = member->get;
  } else if ((flags & DISPATCH_METHOD) && member->kind == W32_DISP_METHOD) {
    handler = member->method;
    expected = member->paramCount;
  } else {
    return DISP_E_MEMBERNOTFOUND;
  }
  if (!handler) return DISP_E_MEMBERNOTFOUND;

  if (put) {
    if (params->cNamedArgs == 0) return DISP_E_PARAMNOTOPTIONAL;
    if (params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) return DISP_E_NONAMEDARGS;
  } else if (params->cNamedArgs != 0) {
    return DISP_E_NONAMEDARGS;
  }
  if (params->cArgs != expected) return DISP_E_BADPARAMCOUNT;

  Arguments args(expected);
  for (UINT i = 0; i < expected; ++i) {
    UINT position = expected - 1 - i;  // rgvarg holds the last parameter first
    HRESULT hr = args.Set(i, types[i], params->rgvarg[position]);
    if (FAILED(hr)) {
      if (argErr) *argErr = position;
      return hr;
    }
  }

  VARIANT value;
  VariantInit(&value);
  W32DispCall call{args.data(), expected, &value, excepInfo};
  HRESULT hr = handler(object, call);
  if (FAILED(hr)) {
    VariantClear(&value);
    return hr;
  }
  if (!put && member->type != VT_EMPTY && value.vt != member->type && member->type != VT_VARIANT) {
    HRESULT converted = VariantChangeType(&value, &value, 0, member->type);
    if (FAILED(converted)) {
      VariantClear(&value);
      return converted;
    }
  }
  if (result)
    *result = value;  // the caller's VARIANT is empty or holds nothing of its own
  else
    VariantClear(&value);
  return hr;
}

HRESULT W32DispRaise(EXCEPINFO* info, SCODE code, const char* source, const char* description) {
  if (info) {
    W32ClearExcepInfo(info);
    info->scode = code;
    info->bstrSource = W32BstrFromUtf8(source);
    info->bstrDescription = W32BstrFromUtf8(description);
  }
  return DISP_E_EXCEPTION;
}
