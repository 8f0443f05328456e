// VARIANT values: ownership and conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <win32/com.h>

namespace {

// An object that counts its references; its value property is 42.
class Valued final : public IDispatch {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IDispatch)) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  // Nothing is deleted at zero, because the object lives on the test's stack and its count is read
  // afterwards.
  STDMETHODIMP_(ULONG) Release() override { return --references; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                      UINT*) override {
    // Answers only a read of the default property, which is what a conversion asks an object for.
    if (id != DISPID_VALUE || !(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    result->vt = VT_I4;
    result->lVal = 42;
    return S_OK;
  }
  ULONG references = 1;
};

// Only the type is set; the caller must fill the matching field before the value is read or
// cleared.
VARIANT Value(VARTYPE vt) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  return v;
}
VARIANT I4(LONG x) { VARIANT v = Value(VT_I4); v.lVal = x; return v; }
VARIANT R8(double x) { VARIANT v = Value(VT_R8); v.dblVal = x; return v; }
// VARIANT_TRUE is -1, not 1, which is why the conversions below expect "-1" for true.
VARIANT Bool(bool x) { VARIANT v = Value(VT_BOOL); v.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE; return v; }
// The variant owns the new string, so every value made here needs a VariantClear.
VARIANT Text(const char* x) { VARIANT v = Value(VT_BSTR); v.bstrVal = W32BstrFromUtf8(x); return v; }

TEST(Variant, HasTheSystemLayout) {
  // Eight bytes of type and reserved words come first, then a union of 16 bytes, the size of two
  // pointers on a 64-bit system.
  EXPECT_EQ(sizeof(VARIANT), 24u);
  EXPECT_EQ(offsetof(VARIANT, lVal), 8u);
}

TEST(Variant, ClearAndCopyOwnStringsAndReferences) {
  Valued object;
  VARIANT a = Value(VT_DISPATCH);
  a.pdispVal = &object;
  // Storing the pointer takes no reference by itself; this one belongs to a and is given back when
  // a is cleared.
  object.AddRef();
  VARIANT b = Text("text");
  ASSERT_EQ(VariantCopy(&b, &a), S_OK) << "the old string of b is freed (the sanitizer checks)";
  // One reference each for the test, a and b.
  EXPECT_EQ(object.references, 3u);
  EXPECT_EQ(VariantClear(&a), S_OK);
  EXPECT_EQ(a.vt, VT_EMPTY);
  EXPECT_EQ(VariantClear(&b), S_OK);
  EXPECT_EQ(object.references, 1u);

  VARIANT text = Text("deep");
  VARIANT copy = Value(VT_EMPTY);
  ASSERT_EQ(VariantCopy(&copy, &text), S_OK);
  // The copy has its own string, so clearing both variants frees two separate blocks.
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_EQ(W32Utf8FromBstr(copy.bstrVal), "deep");
  VariantClear(&text);
  VariantClear(&copy);

  SHORT target = 5;
  VARIANT ref = Value(VT_I2 | VT_BYREF);
  ref.piVal = &target;
  VARIANT value = Value(VT_EMPTY);
  // VariantCopyInd follows the reference: the result is a plain VT_I2 with the value 5, no longer
  // tied to target.
  ASSERT_EQ(VariantCopyInd(&value, &ref), S_OK);
  EXPECT_EQ(value.vt, VT_I2);
  EXPECT_EQ(value.iVal, 5);
  EXPECT_EQ(VariantClear(&ref), S_OK) << "a reference owns nothing";
  EXPECT_EQ(target, 5);

  // Arrays are not supported, and the type is refused before the unset field could be used.
  VARIANT odd = Value(VT_ARRAY | VT_I4);
  EXPECT_EQ(VariantClear(&odd), DISP_E_BADVARTYPE);
}

// One row of the table below. The source is owned by the row and cleared after its turn; expected
// stays empty where the conversion must fail.
struct Conversion {
  const char* name;
  VARIANT from;
  VARTYPE to;
  USHORT flags;
  HRESULT result;
  std::string expected;  // the converted value as text
};

// The type is part of the text, so a right number in a wrong type is still a mismatch. Floating
// values are printed with six decimals: 12.5 gives "R8 12.500000".
std::string Describe(const VARIANT& v) {
  switch (v.vt) {
    case VT_EMPTY: return "empty";
    case VT_I2: return "I2 " + std::to_string(v.iVal);
    case VT_I4: return "I4 " + std::to_string(v.lVal);
    case VT_UI1: return "UI1 " + std::to_string(v.bVal);
    case VT_R4: return "R4 " + std::to_string(v.fltVal);
    case VT_R8: return "R8 " + std::to_string(v.dblVal);
    case VT_BOOL: return "BOOL " + std::to_string(v.boolVal);
    case VT_BSTR: return "BSTR " + W32Utf8FromBstr(v.bstrVal);
    default: return "vt " + std::to_string(v.vt);
  }
}

TEST(Variant, ChangeTypeConvertsRoundsAndRefuses) {
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Overflow is an error, not a
  // cut: 70000 lies above the 32767 a short can hold. Text may have blanks around the number but
  // no other characters.
  Conversion cases[] = {
      {"integer to text", I4(-7), VT_BSTR, 0, S_OK, "BSTR -7"},
      {"double to text", R8(0.1), VT_BSTR, 0, S_OK, "BSTR 0.1"},
      {"large double to text", R8(1e20), VT_BSTR, 0, S_OK, "BSTR 1E+20"},
      {"text to double", Text(" 12.5 "), VT_R8, 0, S_OK, "R8 12.500000"},
      {"text to short", Text("-300"), VT_I2, 0, S_OK, "I2 -300"},
      {"half rounds to even", R8(2.5), VT_I2, 0, S_OK, "I2 2"},
      {"other half rounds to even", R8(3.5), VT_I4, 0, S_OK, "I4 4"},
      {"negative half", R8(-2.5), VT_I4, 0, S_OK, "I4 -2"},
      {"true is -1", Bool(true), VT_I4, 0, S_OK, "I4 -1"},
      {"true as text", Bool(true), VT_BSTR, 0, S_OK, "BSTR -1"},
      {"true as word", Bool(true), VT_BSTR, VARIANT_ALPHABOOL, S_OK, "BSTR True"},
      {"word to bool", Text("false"), VT_BOOL, 0, S_OK, "BOOL 0"},
      {"number text to bool", Text("3"), VT_BOOL, 0, S_OK, "BOOL -1"},
      {"empty is zero", Value(VT_EMPTY), VT_I4, 0, S_OK, "I4 0"},
      {"empty is empty text", Value(VT_EMPTY), VT_BSTR, 0, S_OK, "BSTR "},
      {"colour stays 32 bits", I4(static_cast<LONG>(0x80000005)), VT_COLOR, 0, S_OK, "I4 -2147483643"},
      {"short overflow", I4(70000), VT_I2, 0, DISP_E_OVERFLOW, ""},
      {"byte overflow", I4(-1), VT_UI1, 0, DISP_E_OVERFLOW, ""},
      {"float overflow", R8(1e300), VT_R4, 0, DISP_E_OVERFLOW, ""},
      {"not a number", Text("abc"), VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
      {"number with junk", Text("12x"), VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
      {"null has no number", Value(VT_NULL), VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
      {"no by-reference target", I4(1), VT_I4 | VT_BYREF, 0, DISP_E_BADVARTYPE, ""},
  };
  for (Conversion& c : cases) {
    // The 99 is a marker: after a refused conversion it must still be there.
    VARIANT out = I4(99);
    HRESULT hr = VariantChangeType(&out, &c.from, c.flags, c.to);
    EXPECT_EQ(hr, c.result) << c.name;
    if (SUCCEEDED(hr))
      EXPECT_EQ(Describe(out), c.expected) << c.name;
    else
      EXPECT_EQ(Describe(out), "I4 99") << c.name << ": the target is untouched";
    // Frees the string where the result was text; for numbers it only resets the type.
    VariantClear(&out);
    VariantClear(&c.from);
  }
}

TEST(Variant, ChangeTypeReadsThroughReferencesWorksInPlaceAndAsksObjectsForTheirValue) {
  SHORT target = 12;
  VARIANT ref = Value(VT_I2 | VT_BYREF);
  ref.piVal = &target;
  VARIANT out = Value(VT_EMPTY);
  // The source holds just a pointer to target, so the conversion has to fetch the 12 before it can
  // write it as text.
  ASSERT_EQ(VariantChangeType(&out, &ref, 0, VT_BSTR), S_OK);
  EXPECT_EQ(Describe(out), "BSTR 12");
  // Source and target are the same variant: the text must be read before it is freed, and the new
  // value stored after that.
  ASSERT_EQ(VariantChangeType(&out, &out, 0, VT_R4), S_OK) << "in place, freeing the string";
  EXPECT_EQ(Describe(out), "R4 12.000000");

  Valued object;
  VARIANT v = Value(VT_DISPATCH);
  // Borrows the object without AddRef, so v must not be cleared; that would give back a reference
  // it never took.
  v.pdispVal = &object;
  // The object has no number itself. Its default property is read, which gives the VT_I4 value 42,
  // and that is converted on to VT_I2.
  ASSERT_EQ(VariantChangeType(&out, &v, 0, VT_I2), S_OK);
  EXPECT_EQ(Describe(out), "I2 42");
  // With the flag set the default property may not be asked, and nothing else about the object
  // converts to a number.
  EXPECT_EQ(VariantChangeType(&out, &v, VARIANT_NOVALUEPROP, VT_I2), DISP_E_TYPEMISMATCH);
  VARIANT unknown = Value(VT_EMPTY);
  ASSERT_EQ(VariantChangeType(&unknown, &v, 0, VT_UNKNOWN), S_OK);
  EXPECT_EQ(unknown.punkVal, static_cast<IUnknown*>(&object));
  // The result holds a reference of its own, 1 + 1 = 2, which the clear below gives back.
  EXPECT_EQ(object.references, 2u);
  VariantClear(&unknown);
  EXPECT_EQ(object.references, 1u);
}

}  // namespace
