// GUIDs as text, and class ids found by ProgID.
#include <gtest/gtest.h>

#include "com_fixture.h"

namespace {

// Converts one sample GUID to braced text and back, through the system-style calls and the W32
// helpers, and compares both with a fixed spelling. Malformed spellings must be refused without
// touching the output. The last test needs the test server's registry records: it looks up class
// ids by ProgID before and after registering and removes the records at the end.
DEFINE_GUID(kSample, 0x41B86920, 0xD01C, 0x11CF, 0xB2, 0xDA, 0x95, 0x79, 0x8C, 0xF6, 0x8E, 0x4F);
const char kSampleText[] = "{41B86920-D01C-11CF-B2DA-95798CF68E4F}";

TEST(GuidText, FormatsAndParsesTheBracedForm) {
  EXPECT_EQ(W32GuidToText(kSample), kSampleText);
  OLECHAR wide[39];
  // The braced form has 38 characters; with the terminator that makes 39, which is both the size
  // needed and the result.
  ASSERT_EQ(StringFromGUID2(kSample, wide, 39), 39);
  EXPECT_EQ(W32Utf8FromUtf16(wide), kSampleText);
  EXPECT_EQ(StringFromGUID2(kSample, wide, 38), 0) << "a buffer without room for the terminator";

  CLSID parsed{};
  ASSERT_EQ(CLSIDFromString(u"{41b86920-d01c-11cf-b2da-95798cf68e4f}", &parsed), S_OK);  // either case
  EXPECT_TRUE(IsEqualGUID(parsed, kSample));
  // Parses wide again, so the refused call with room for 38 must have left the earlier text
  // usable.
  IID iid{};
  ASSERT_EQ(IIDFromString(wide, &iid), S_OK);
  EXPECT_EQ(iid, kSample);

  LPOLESTR text = nullptr;
  ASSERT_EQ(StringFromCLSID(kSample, &text), S_OK);
  EXPECT_EQ(W32Utf8FromUtf16(text), kSampleText);
  // The text was allocated for the caller, who frees it with CoTaskMemFree.
  CoTaskMemFree(text);
}

TEST(GuidText, RefusesMalformedText) {
  const char16_t* bad[] = {
      u"41B86920-D01C-11CF-B2DA-95798CF68E4F",     // no braces
      u"{41B86920-D01C-11CF-B2DA-95798CF68E4}",    // one digit short
      u"{41B86920-D01C-11CF-B2DA-95798CF68E4F}x",  // trailing text
      u"{41B86920-D01C-11CF-B2DA95798CF68E4F0}",   // hyphen missing
      u"{41B8692G-D01C-11CF-B2DA-95798CF68E4F}",   // not a hex digit
      u"{}",
  };
  for (const char16_t* text : bad) {
    // Set afresh for each text, so a parser that stores fields before it finds the error is
    // caught.
    GUID guid = kSample;
    EXPECT_EQ(IIDFromString(text, &guid), E_INVALIDARG) << W32Utf8FromUtf16(text);
    EXPECT_EQ(guid, kSample) << "left untouched";
    EXPECT_FALSE(W32GuidFromText(W32Utf8FromUtf16(text).c_str(), &guid));
  }
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromString(u"{41B86920-D01C}", &clsid), CO_E_CLASSSTRING);
  // Null text is no error here: it yields the null class id.
  EXPECT_EQ(CLSIDFromString(nullptr, &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_NULL);
}

TEST_F(ComTest, ClassIdsComeFromRegisteredProgIds) {
  CLSID clsid{};
  // Text without braces is looked up as a ProgID, so the same call succeeds once the server is
  // registered.
  EXPECT_EQ(CLSIDFromString(u"COMTEST.Counter.1", &clsid), CO_E_CLASSSTRING) << "not registered yet";
  ASSERT_EQ(CallServerEntry("DllRegisterServer"), S_OK);
  ASSERT_EQ(CLSIDFromString(u"comtest.counter.1", &clsid), S_OK) << "key names ignore case";
  EXPECT_EQ(clsid, CLSID_TestCounter);
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_TestGauge, &progId), S_OK);
  EXPECT_EQ(W32Utf8FromUtf16(progId), TEST_GAUGE_PROGID);
  CoTaskMemFree(progId);
  EXPECT_EQ(CLSIDFromProgID(u"CLSID\\x", &clsid), CO_E_CLASSSTRING) << "a path is no ProgID";
  ASSERT_EQ(CallServerEntry("DllUnregisterServer"), S_OK);
}

}  // namespace
