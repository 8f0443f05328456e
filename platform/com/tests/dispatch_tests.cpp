// IDispatch of a server object built on a dispatch table.
#include <gtest/gtest.h>

#include "com_fixture.h"

namespace {

// Every test talks to one gauge object, created from the freshly registered test server. Most
// calls go through W32DispInvoke or W32DispInvokeTyped, which take arguments in the order of the
// parameters; the raw Invoke calls are there for parameter blocks that these helpers would not
// build.
class Dispatch : public ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    ASSERT_EQ(CallServerEntry("DllRegisterServer"), S_OK);
    ASSERT_EQ(Create(CLSID_TestGauge, &gauge_), S_OK);
  }
  // The gauge goes first, because the base class ends COM, which can unload the library that holds
  // the gauge's code. It is null if SetUp stopped before creating it.
  void TearDown() override {
    if (gauge_) gauge_->Release();
    ComTest::TearDown();
  }

  static VARIANT I2(SHORT x) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I2;
    v.iVal = x;
    return v;
  }
  // The string belongs to the returned variant, so the caller has to clear it with VariantClear.
  static VARIANT Text(const char* x) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = W32BstrFromUtf8(x);
    return v;
  }

  IDispatch* gauge_ = nullptr;
};

TEST_F(Dispatch, FindsMembersByNameWithoutRegardToCase) {
  DISPID id = 0;
  EXPECT_EQ(W32DispIdOfName(gauge_, "level", &id), S_OK);
  EXPECT_EQ(id, kGaugeLevel);
  EXPECT_EQ(W32DispIdOfName(gauge_, "GETPEAKS", &id), S_OK);
  EXPECT_EQ(id, kGaugeGetPeaks);
  // One letter more than a real member: a matching beginning is not enough, and the id is
  // overwritten even on failure.
  EXPECT_EQ(W32DispIdOfName(gauge_, "Levels", &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);

  // GetIDsOfNames takes writable strings, hence the local copies. The first name is the member and
  // the rest are its parameters; the member is still resolved when a parameter is not, though the
  // call as a whole fails.
  std::u16string member = u"Subtract", parameter = u"a";
  LPOLESTR names[] = {member.data(), parameter.data()};
  DISPID ids[2] = {0, 0};
  EXPECT_EQ(gauge_->GetIDsOfNames(IID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], kGaugeSubtract);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
  // The interface id is reserved and must be IID_NULL.
  EXPECT_EQ(gauge_->GetIDsOfNames(IID_IUnknown, names, 1, 0, ids), DISP_E_UNKNOWNINTERFACE);

  // Starts at 9 to show that the zero, meaning no type information, was really written.
  UINT count = 9;
  EXPECT_EQ(gauge_->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
}

TEST_F(Dispatch, GetsAndPutsPropertiesConvertingTheValue) {
  // The property is a short, so the text has to be converted on the way in and comes back as
  // VT_I2.
  VARIANT value = Text("-12");
  ASSERT_EQ(W32DispInvoke(gauge_, kGaugeLevel, DISPATCH_PROPERTYPUT, nullptr, &value, 1), S_OK);
  VariantClear(&value);
  VARIANT result;
  ASSERT_EQ(W32DispInvoke(gauge_, kGaugeLevel, DISPATCH_PROPERTYGET, &result, nullptr, 0), S_OK);
  EXPECT_EQ(result.vt, VT_I2);
  EXPECT_EQ(result.iVal, -12);

  VARIANT colour;
  VariantInit(&colour);
  colour.vt = VT_I4;
  // The top bit makes this a negative LONG; the check below compares it as a DWORD to see the same
  // bits.
  colour.lVal = static_cast<LONG>(0x80000005);  // a system-colour reference
  ASSERT_EQ(W32DispInvoke(gauge_, kGaugeColor, DISPATCH_PROPERTYPUT, nullptr, &colour, 1), S_OK);
  // Callers that cannot tell a property from a method without arguments pass both flags, and the
  // get must still be found.
  ASSERT_EQ(W32DispInvoke(gauge_, kGaugeColor, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &result, nullptr, 0), S_OK);
  EXPECT_EQ(result.vt, VT_COLOR);
  EXPECT_EQ(static_cast<DWORD>(result.lVal), 0x80000005u);

  ASSERT_EQ(W32DispInvoke(gauge_, kGaugeCaption, DISPATCH_PROPERTYGET, &result, nullptr, 0), S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  // The two escaped bytes are one character in UTF-8, so this also checks that text beyond ASCII
  // survives the conversion.
  EXPECT_EQ(W32Utf8FromBstr(result.bstrVal), "Gauge \xC2\xB5");
  VariantClear(&result);
}

TEST_F(Dispatch, CallsMethodsWithValueAndReferenceParameters) {
  VARIANT args[2];
  VariantInit(&args[0]);
  args[0].vt = VT_R8;
  args[0].dblVal = 1000.4;  // converted to LONG 1000
  args[1] = Text("25");     // converted to short 25
  VARIANT result;
  // A value that no call here would report, so any write to it shows.
  UINT argErr = 99;
  ASSERT_EQ(W32DispInvoke(gauge_, kGaugeSubtract, DISPATCH_METHOD, &result, args, 2, nullptr, &argErr), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  // 1000 - 25 = 975; with the arguments swapped it would be -975.
  EXPECT_EQ(result.lVal, 975) << "the first argument is the first parameter";
  EXPECT_EQ(argErr, 99u) << "untouched on success";
  VariantClear(&args[1]);

  SHORT left = 0, right = 0;
  VARIANT refs[2];
  VariantInit(&refs[0]);
  VariantInit(&refs[1]);
  refs[0].vt = refs[1].vt = VT_I2 | VT_BYREF;
  refs[0].piVal = &left;
  refs[1].piVal = &right;
  ASSERT_EQ(W32DispInvoke(gauge_, kGaugeGetPeaks, DISPATCH_METHOD, &result, refs, 2), S_OK);
  // A method without a return value still sets the result, replacing the VT_I4 left by the call
  // before.
  EXPECT_EQ(result.vt, VT_EMPTY);
  EXPECT_EQ(left, 11);
  EXPECT_EQ(right, -7);
}

// Raw values must reach the method untouched. The first argument is really an array of shorts, so
// an AddRef or a conversion by the dispatch code would treat numbers as an object.
TEST_F(Dispatch, PassesArgumentsOfTheDeclaredTypeAsTheyAre) {
  SHORT thresholds[3] = {10, 20, -5};  // a plain pointer in a VT_UNKNOWN, never AddRef'd
  VARIANT args[2];
  VariantInit(&args[0]);
  args[0].vt = VT_UNKNOWN;
  args[0].punkVal = reinterpret_cast<IUnknown*>(thresholds);
  // The number of elements: 10 + 20 - 5 = 25. The arguments are not cleared afterwards, since
  // clearing a VT_UNKNOWN calls Release on its pointer.
  args[1] = I2(3);
  VARIANT result;
  ASSERT_EQ(W32DispInvoke(gauge_, kGaugeSumRaw, DISPATCH_METHOD, &result, args, 2), S_OK);
  EXPECT_EQ(result.lVal, 25);

  VARIANT out;
  VariantInit(&out);
  VARIANT echo[2];
  echo[0] = Text("any value");
  VariantInit(&echo[1]);
  echo[1].vt = VT_VARIANT | VT_BYREF;
  echo[1].pvarVal = &out;
  ASSERT_EQ(W32DispInvoke(gauge_, kGaugeEcho, DISPATCH_METHOD, nullptr, echo, 2), S_OK);
  ASSERT_EQ(out.vt, VT_BSTR);
  EXPECT_EQ(W32Utf8FromBstr(out.bstrVal), "any value");
  // Both variants are cleared, so the echoed string has to be a copy and not the argument's own.
  VariantClear(&out);
  VariantClear(&echo[0]);
}

// The type array tells the call how to read the C arguments that follow, so its entries must match
// them in number, order and type.
TEST_F(Dispatch, TypedCallsPassCArgumentsAndConvertTheResult) {
  const VARTYPE level[] = {VT_I2};
  ASSERT_EQ(W32DispInvokeTyped(gauge_, kGaugeLevel, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, level, 1, 321), S_OK);
  LONG asLong = 0;
  // The property gives a short; the requested VT_I4 has it widened before it is stored in the
  // LONG.
  ASSERT_EQ(W32DispInvokeTyped(gauge_, kGaugeLevel, DISPATCH_PROPERTYGET, VT_I4, &asLong, nullptr, 0), S_OK);
  EXPECT_EQ(asLong, 321);

  const VARTYPE subtract[] = {VT_BSTR, VT_R8};
  LONG difference = 0;
  // A VT_BSTR argument is passed as plain C text. Both values are then converted to the parameter
  // types: 50 - 8 = 42.
  ASSERT_EQ(W32DispInvokeTyped(gauge_, kGaugeSubtract, DISPATCH_METHOD, VT_I4, &difference, subtract, 2, "50", 8.0),
            S_OK);
  EXPECT_EQ(difference, 42);

  const VARTYPE peaks[] = {VT_I2 | VT_BYREF, VT_I2 | VT_BYREF};
  SHORT left = 0, right = 0;
  ASSERT_EQ(W32DispInvokeTyped(gauge_, kGaugeGetPeaks, DISPATCH_METHOD, VT_EMPTY, nullptr, peaks, 2, &left, &right),
            S_OK);
  EXPECT_EQ(left, 11);
  EXPECT_EQ(right, -7);

  const VARTYPE raw[] = {VT_UNKNOWN, VT_I2};
  SHORT values[2] = {4, 5};
  SHORT sum = 0;
  ASSERT_EQ(W32DispInvokeTyped(gauge_, kGaugeSumRaw, DISPATCH_METHOD, VT_I2, &sum, raw, 2,
                               reinterpret_cast<IUnknown*>(values), 2),
            S_OK);
  EXPECT_EQ(sum, 9);

  BSTR caption = nullptr;
  ASSERT_EQ(W32DispInvokeTyped(gauge_, kGaugeCaption, DISPATCH_PROPERTYGET, VT_BSTR, &caption, nullptr, 0), S_OK);
  EXPECT_EQ(W32Utf8FromBstr(caption), "Gauge \xC2\xB5");
  // The caller owns a returned string and frees it.
  SysFreeString(caption);
  // The get itself works, but "Gauge" text cannot become a number, so the failure is in converting
  // the result.
  EXPECT_EQ(W32DispInvokeTyped(gauge_, kGaugeCaption, DISPATCH_PROPERTYGET, VT_I4, &asLong, nullptr, 0),
            DISP_E_TYPEMISMATCH);
  const VARTYPE unsupported[] = {VT_CY};
  EXPECT_EQ(W32DispInvokeTyped(gauge_, kGaugeLevel, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, unsupported, 1, 0),
            E_INVALIDARG);
}

TEST_F(Dispatch, ReportsTheDocumentedErrors) {
  VARIANT one = I2(1);
  VARIANT two[2] = {I2(1), Text("x")};
  SHORT peak = 0;
  // Both arguments are wrong here, and the expected index 1 shows that the first parameter is the
  // one reported.
  VARIANT byValue[2] = {I2(1), I2(2)};
  VARIANT wrongRef[2];
  VariantInit(&wrongRef[0]);
  wrongRef[0].vt = VT_I4 | VT_BYREF;
  // Only lends an address: the call is refused for its type before anything is written through it.
  wrongRef[0].plVal = reinterpret_cast<LONG*>(&peak);
  wrongRef[1] = I2(0);
  VARIANT result;
  // The argument block holds the arguments in reverse, so of two arguments the first has index 1
  // and the last index 0. In "text that is no number" the bad one is the last, hence 0.
  struct Case {
    const char* name;
    DISPID id;
    WORD flags;
    VARIANT* args;
    UINT count;
    HRESULT expected;
    UINT argErr;  // expected index in rgvarg (the last argument is 0), or 99
  } cases[] = {
      {"unknown id", 77, DISPATCH_METHOD, nullptr, 0, DISP_E_MEMBERNOTFOUND, 99},
      {"put of a read-only property", kGaugeCaption, DISPATCH_PROPERTYPUT, &one, 1, DISP_E_MEMBERNOTFOUND, 99},
      {"a property called as a method", kGaugeLevel, DISPATCH_METHOD, nullptr, 0, DISP_E_MEMBERNOTFOUND, 99},
      {"a method got as a property", kGaugeSubtract, DISPATCH_PROPERTYGET, nullptr, 0, DISP_E_MEMBERNOTFOUND, 99},
      {"too few arguments", kGaugeSubtract, DISPATCH_METHOD, &one, 1, DISP_E_BADPARAMCOUNT, 99},
      {"a property get with an argument", kGaugeLevel, DISPATCH_PROPERTYGET, &one, 1, DISP_E_BADPARAMCOUNT, 99},
      {"text that is no number", kGaugeSubtract, DISPATCH_METHOD, two, 2, DISP_E_TYPEMISMATCH, 0},
      {"a value for a reference", kGaugeGetPeaks, DISPATCH_METHOD, byValue, 2, DISP_E_TYPEMISMATCH, 1},
      {"a reference of another type", kGaugeGetPeaks, DISPATCH_METHOD, wrongRef, 2, DISP_E_TYPEMISMATCH, 1},
  };
  for (const Case& c : cases) {
    // Set anew for each case, so an index left by the case before cannot pass for this one.
    UINT argErr = 99;
    EXPECT_EQ(W32DispInvoke(gauge_, c.id, c.flags, &result, c.args, c.count, nullptr, &argErr), c.expected)
        << c.name;
    EXPECT_EQ(argErr, c.argErr) << c.name;
    // A failed call leaves an empty result, not the value of an earlier call.
    EXPECT_EQ(result.vt, VT_EMPTY) << c.name;
  }
  // The only variant here that owns memory.
  VariantClear(&two[1]);

  // Puts need their value as the named DISPID_PROPERTYPUT argument.
  DISPPARAMS unnamed = {&one, nullptr, 1, 0};
  EXPECT_EQ(gauge_->Invoke(kGaugeLevel, IID_NULL, 0, DISPATCH_PROPERTYPUT, &unnamed, nullptr, nullptr, nullptr),
            DISP_E_PARAMNOTOPTIONAL);
  // A named argument is present this time, but its id is not DISPID_PROPERTYPUT, which gives a
  // different error from a missing name.
  DISPID other = 3;
  DISPPARAMS wrongName = {&one, &other, 1, 1};
  EXPECT_EQ(gauge_->Invoke(kGaugeLevel, IID_NULL, 0, DISPATCH_PROPERTYPUT, &wrongName, nullptr, nullptr, nullptr),
            DISP_E_NONAMEDARGS);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  EXPECT_EQ(gauge_->Invoke(kGaugeLevel, IID_IDispatch, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
  // Claims two arguments but has no array; this must be noticed before any argument is read.
  DISPPARAMS broken = {nullptr, nullptr, 2, 0};
  EXPECT_EQ(gauge_->Invoke(kGaugeSubtract, IID_NULL, 0, DISPATCH_METHOD, &broken, &result, nullptr, nullptr),
            E_INVALIDARG);

  // A failure inside the method comes back as DISP_E_EXCEPTION, with the method's own code and
  // text in this structure. Its strings belong to the caller and are freed by W32ClearExcepInfo.
  EXCEPINFO info{};
  EXPECT_EQ(W32DispInvoke(gauge_, kGaugeFail, DISPATCH_METHOD, nullptr, nullptr, 0, &info), DISP_E_EXCEPTION);
  EXPECT_EQ(info.scode, E_FAIL);
  EXPECT_EQ(W32Utf8FromBstr(info.bstrDescription), "The gauge refused.");
  W32ClearExcepInfo(&info);
}

}  // namespace
