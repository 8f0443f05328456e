// VariantChangeType: conversions between the value types.
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include <win32/oleauto.h>

#include "variant_types.h"

namespace {

// A number on its way between types.
struct Number {
  // Tells which member counts: i for integers, d for floating values. Whole numbers stay in
  // int64_t because a double is exact only up to 2^53, so 9007199254740993 would come out as
  // 9007199254740992.
  bool isFloat;
  int64_t i;
  double d;
};

bool IsIntegerType(VARTYPE vt) {
  switch (vt) {
    case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4:
    case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
      return true;
    default:
      return false;
  }
}

bool IsNumericType(VARTYPE vt) { return IsIntegerType(vt) || vt == VT_R4 || vt == VT_R8 || vt == VT_DATE; }

Number FromInteger(int64_t i) { return Number{false, i, static_cast<double>(i)}; }
Number FromFloat(double d) { return Number{true, 0, d}; }

Number NumberOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_I1: return FromInteger(v.cVal);
    case VT_UI1: return FromInteger(v.bVal);
    case VT_I2: return FromInteger(v.iVal);
    case VT_UI2: return FromInteger(v.uiVal);
    case VT_I4: return FromInteger(v.lVal);
    case VT_UI4: return FromInteger(v.ulVal);
    case VT_INT: return FromInteger(v.intVal);
    case VT_UINT: return FromInteger(v.uintVal);
    case VT_I8: return FromInteger(v.llVal);
    // Values above INT64_MAX do not fit the integer member, so they travel as a double and may
    // lose their low digits; smaller ones stay exact.
    case VT_UI8:
      return v.ullVal > static_cast<ULONGLONG>(INT64_MAX) ? FromFloat(static_cast<double>(v.ullVal))
                                                          : FromInteger(static_cast<int64_t>(v.ullVal));
    case VT_R4: return FromFloat(v.fltVal);
    case VT_R8: return FromFloat(v.dblVal);
    case VT_DATE: return FromFloat(v.date);
    // Any nonzero boolVal counts as true and becomes -1, the numeric value of VARIANT_TRUE, not 1.
    case VT_BOOL: return FromInteger(v.boolVal ? -1 : 0);
    default: return FromInteger(0);  // VT_EMPTY
  }
}

std::string Trimmed(BSTR text) {
  std::string s = W32Utf8FromBstr(text);
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

bool SameNoCase(const std::string& a, const char* b) {
  if (a.size() != strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A number from text, read with a '.' decimal point whatever the locale.
HRESULT ParseNumber(BSTR text, Number* n) {
  std::string s = Trimmed(text);
  // Blank text is a mismatch, whereas VT_EMPTY converts to 0 through NumberOf.
  if (s.empty()) return DISP_E_TYPEMISMATCH;
  const char* begin = s.c_str();
  const char* end = begin + s.size();
  // from_chars takes a leading minus but not a plus, so the plus is stepped over here.
  if (*begin == '+') ++begin;
  int64_t i = 0;
  // An integer is tried first to keep all 64 bits exact. It must use up the whole text: for "12.5"
  // it stops at the point, and the double pass below reads 12.5. A number of twenty nines is out
  // of range for int64_t and also goes on as a double.
  auto ri = std::from_chars(begin, end, i);
  if (ri.ec == std::errc() && ri.ptr == end) {
    *n = FromInteger(i);
    return S_OK;
  }
  double d = 0;
  auto rd = std::from_chars(begin, end, d);
  // Left-over characters are looked at before the range, so "1e999x" is a mismatch while "1e999"
  // is an overflow.
  if (rd.ptr != end || begin == end) return DISP_E_TYPEMISMATCH;
  if (rd.ec == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
  if (rd.ec != std::errc()) return DISP_E_TYPEMISMATCH;
  *n = FromFloat(d);
  return S_OK;
}

// Rounds to the nearest integer, halves to even, and checks the range.
HRESULT ToInteger(const Number& n, int64_t low, int64_t high, int64_t* out) {
  if (!n.isFloat) {
    if (n.i < low || n.i > high) return DISP_E_OVERFLOW;
    *out = n.i;
    return S_OK;
  }
  if (!std::isfinite(n.d)) return DISP_E_OVERFLOW;
  // The range is checked after rounding: 255.4 fits a VT_UI1, but 255.5 becomes 256 and overflows.
  double r = std::nearbyint(n.d);  // the default rounding mode: to nearest, ties to even
  // INT64_MAX as a double rounds up to 2^63, so comparing with high alone would let 2^63 reach the
  // cast below; the middle test stops it. -2^63 is exact and passes when low is INT64_MIN.
  if (r < static_cast<double>(low) || r >= -static_cast<double>(INT64_MIN) || r > static_cast<double>(high))
    return DISP_E_OVERFLOW;
  *out = static_cast<int64_t>(r);
  return S_OK;
}

// Writes n into out as type vt. The type is set before the range is checked, so after a failure
// out carries vt without a converted value and the caller must drop it.
HRESULT StoreNumber(const Number& n, VARTYPE vt, VARIANT* out) {
  int64_t i = 0;
  HRESULT hr = S_OK;
  out->vt = vt;
  switch (vt) {
    case VT_I1: if (SUCCEEDED(hr = ToInteger(n, CHAR_MIN, CHAR_MAX, &i))) out->cVal = static_cast<CHAR>(i); break;
    case VT_UI1: if (SUCCEEDED(hr = ToInteger(n, 0, UCHAR_MAX, &i))) out->bVal = static_cast<BYTE>(i); break;
    case VT_I2: if (SUCCEEDED(hr = ToInteger(n, SHRT_MIN, SHRT_MAX, &i))) out->iVal = static_cast<SHORT>(i); break;
    case VT_UI2: if (SUCCEEDED(hr = ToInteger(n, 0, USHRT_MAX, &i))) out->uiVal = static_cast<USHORT>(i); break;
    case VT_I4:
    case VT_INT: if (SUCCEEDED(hr = ToInteger(n, INT32_MIN, INT32_MAX, &i))) out->lVal = static_cast<LONG>(i); break;
    case VT_UI4:
    case VT_UINT: if (SUCCEEDED(hr = ToInteger(n, 0, UINT32_MAX, &i))) out->ulVal = static_cast<ULONG>(i); break;
    case VT_I8: if (SUCCEEDED(hr = ToInteger(n, INT64_MIN, INT64_MAX, &i))) out->llVal = i; break;
    case VT_UI8: if (SUCCEEDED(hr = ToInteger(n, 0, INT64_MAX, &i))) out->ullVal = static_cast<ULONGLONG>(i); break;
    case VT_R4:
      if (n.isFloat && std::isfinite(n.d) && std::fabs(n.d) > FLT_MAX) return DISP_E_OVERFLOW;
      out->fltVal = static_cast<FLOAT>(n.isFloat ? n.d : static_cast<double>(n.i));
      break;
    case VT_R8: out->dblVal = n.isFloat ? n.d : static_cast<double>(n.i); break;
    case VT_DATE: out->date = n.isFloat ? n.d : static_cast<double>(n.i); break;
    case VT_BOOL: out->boolVal = (n.isFloat ? n.d != 0 : n.i != 0) ? VARIANT_TRUE : VARIANT_FALSE; break;
    default: return DISP_E_TYPEMISMATCH;
  }
  return hr;
}

std::string FloatText(double d, int digits) {
  char text[64];
  // Works like printf's %g in the C locale: at most digits significant digits, no trailing zeros.
  // 1e20 with 15 digits gives "1e+20", which the loop turns into "1E+20".
  auto r = std::to_chars(text, text + sizeof text, d, std::chars_format::general, digits);
  std::string s(text, r.ptr);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

HRESULT ToText(const VARIANT& v, USHORT flags, VARIANT* out) {
  std::string text;
  if (v.vt == VT_EMPTY) {
    text.clear();
  } else if (v.vt == VT_BOOL) {
    bool on = v.boolVal != VARIANT_FALSE;
    text = (flags & VARIANT_ALPHABOOL) ? (on ? "True" : "False") : (on ? "-1" : "0");
  } else if (v.vt == VT_R4) {
    // A FLOAT of 0.1 widens to 0.100000001490116; seven digits bring back "0.1".
    text = FloatText(v.fltVal, 7);
  } else if (v.vt == VT_R8) {
    text = FloatText(v.dblVal, 15);
  } else if (IsIntegerType(v.vt)) {
    text = v.vt == VT_UI8 ? std::to_string(v.ullVal) : std::to_string(NumberOf(v).i);
  } else {
    return DISP_E_TYPEMISMATCH;  // dates, errors and objects have no text here
  }
  std::u16string wide = W32Utf16FromUtf8(text.c_str());
  out->vt = VT_BSTR;
  out->bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  return out->bstrVal ? S_OK : E_OUTOFMEMORY;
}

HRESULT FromText(const VARIANT& v, VARTYPE vt, VARIANT* out) {
  // The words are recognised only for VT_BOOL; other text goes on as a number, so "12" is true and
  // "0" is false.
  if (vt == VT_BOOL) {
    std::string s = Trimmed(v.bstrVal);
    if (SameNoCase(s, "True") || SameNoCase(s, "False")) {
      out->vt = VT_BOOL;
      out->boolVal = SameNoCase(s, "True") ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
  }
  Number n;
  HRESULT hr = ParseNumber(v.bstrVal, &n);
  if (FAILED(hr)) return hr;
  return StoreNumber(n, vt, out);
}

HRESULT ToObject(const VARIANT& v, VARTYPE vt, VARIANT* out) {
  if (v.vt != VT_UNKNOWN && v.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
  // A typed null pointer comes first, so that a failed query leaves something VariantClear can
  // take and a null object converts to a null of the wanted type.
  out->vt = vt;
  out->punkVal = nullptr;
  if (!v.punkVal) return S_OK;
  if (v.vt == vt) {
    v.punkVal->AddRef();
    out->punkVal = v.punkVal;
    return S_OK;
  }
  void* p = nullptr;
  HRESULT hr = v.punkVal->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &p);
  if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
  out->punkVal = static_cast<IUnknown*>(p);
  return S_OK;
}

// The value property of an object.
HRESULT ValueOf(IDispatch* object, VARIANT* value) {
  if (!object) return DISP_E_TYPEMISMATCH;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  HRESULT hr = object->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value,
                              nullptr, nullptr);
  return FAILED(hr) ? DISP_E_TYPEMISMATCH : S_OK;
}

// Converts v (not by reference) into out, which starts empty.
HRESULT Convert(const VARIANT& v, USHORT flags, VARTYPE vt, VARIANT* out, int depth) {
  // VT_VARIANT as the target means any type will do, so the value is copied as it is. Null and
  // error values get through only here or as VT_EMPTY below.
  if (v.vt == vt || vt == VT_VARIANT) return VariantCopy(out, &v);
  if (vt == VT_EMPTY) return S_OK;
  if (v.vt == VT_NULL || vt == VT_NULL || vt == VT_ERROR || v.vt == VT_ERROR) return DISP_E_TYPEMISMATCH;
  if (vt == VT_UNKNOWN || vt == VT_DISPATCH) return ToObject(v, vt, out);
  if (v.vt == VT_DISPATCH) {
    // The value property may itself be an object, so this recurses; depth stops an object that
    // returns itself. Depths 0 to 4 may ask, so at most five objects in a chain are queried.
    if ((flags & VARIANT_NOVALUEPROP) || depth > 4) return DISP_E_TYPEMISMATCH;
    VARIANT value;
    VariantInit(&value);
    HRESULT hr = ValueOf(v.pdispVal, &value);
    if (SUCCEEDED(hr)) hr = Convert(value, flags, vt, out, depth + 1);
    // On success out has its own copy or reference by now, so the intermediate value is released
    // whatever the outcome.
    VariantClear(&value);
    return hr;
  }
  if (v.vt == VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
  if (vt == VT_BSTR) return ToText(v, flags, out);
  if (v.vt == VT_BSTR) return FromText(v, vt, out);
  if (IsNumericType(vt) || vt == VT_BOOL) return StoreNumber(NumberOf(v), vt, out);
  return DISP_E_TYPEMISMATCH;
}

}  // namespace

HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID, USHORT flags, VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  // dest is checked up front because VariantClear refuses an unknown type, and its result is not
  // looked at below.
  if (!W32IsKnownVariantType(src->vt) || !W32IsKnownVariantType(dest->vt)) return DISP_E_BADVARTYPE;
  if ((vt & VT_BYREF) || (vt != VT_VARIANT && !W32IsKnownVariantType(vt))) return DISP_E_BADVARTYPE;
  VARIANT value;  // src read through a reference
  VariantInit(&value);
  HRESULT hr = VariantCopyInd(&value, src);
  if (FAILED(hr)) return hr;
  VARIANT result;
  VariantInit(&result);
  // The work goes into result, so that dest keeps its old value on any failure.
  hr = Convert(value, flags, vt, &result, 0);
  VariantClear(&value);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  VariantClear(dest);  // dest may be src: src's value is no longer needed
  *dest = result;
  return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt) {
  return VariantChangeTypeEx(dest, src, LOCALE_USER_DEFAULT, flags, vt);
}
