// Registering compiled resource images: lookup rules on a hand-made image,
// and damaged images rejected as a whole without reading out of bounds.
#include "res_image_builder.h"

#include <win32/resources.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Made-up handles that serve as keys only. Numbers lie 0x10000 apart, so 1 gives 0x7e5700010000
// and 2 gives 0x7e5700020000. Each test here uses numbers of its own, so one test's registrations
// cannot answer another's lookups.
HMODULE FakeModule(int n) { return reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x7e5700000000 + n * 0x10000)); }

// Four bytes need no padding to a 4-byte boundary, so the image ends exactly with the payload; the
// truncation and data size cases rely on this.
const std::vector<BYTE> kPayload = {1, 2, 3, 4};

// The leading empty record (32 bytes) and one named RCDATA record.
std::vector<BYTE> ValidImage() { return ResImageBuilder().Add({10, u""}, {0, u"NAMED"}, 0x0409, kPayload).bytes; }

// An exact-size heap copy, so that the sanitizer sees any read past the end.
struct HeapImage {
  // Copies the first size bytes, so a smaller size gives a truncated image; size must not exceed
  // bytes.size(). Size 0 still allocates one byte, but the recorded size stays 0.
  explicit HeapImage(const std::vector<BYTE> &bytes, size_t size) : data(new BYTE[size ? size : 1]), size(size) {
    std::memcpy(data.get(), bytes.data(), size);
  }
  std::unique_ptr<BYTE[]> data;
  size_t size;
};

// Registers for the duration of a test.
struct Registration {
  // Keeps only the pointer, so the image must be declared before the registration and thus be
  // destroyed after it.
  Registration(HMODULE module, const void *image, size_t size)
      : module(module), image(image), ok(W32RegisterResources(module, image, size)) {}
  ~Registration() {
    // A refused registration left nothing to undo.
    if (ok) W32UnregisterResources(module, image);
  }
  HMODULE module;
  const void *image;
  BOOL ok;
};

// Overwrites four existing bytes, lowest first, and never grows the vector; at + 3 must be inside
// it.
void PutLe32(std::vector<BYTE> &bytes, size_t at, DWORD v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<BYTE>(v >> (8 * i));
}

TEST(ResourceImage, LooksUpByIdNameAndLanguage) {
  // The preferred language stands second of three: a lookup that simply took the first or the last
  // match would yield 7 or 0 instead of 9.
  auto bytes = ResImageBuilder()
                   .Add({10, u""}, {0, u"NAMED"}, 0x0407, {7})
                   .Add({10, u""}, {0, u"NAMED"}, 0x0409, {9})
                   .Add({10, u""}, {0, u"NAMED"}, 0x0000, {0})
                   .Add({0, u"CONFIG"}, {77, u""}, 0x0000, {5, 5})
                   .bytes;
  HMODULE module = FakeModule(1);
  Registration reg(module, bytes.data(), bytes.size());
  ASSERT_TRUE(reg.ok);

  auto firstByte = [&](HRSRC found) { return *static_cast<const BYTE *>(LockResource(LoadResource(module, found))); };
  // The program language is preferred; an explicit language must match exactly.
  EXPECT_EQ(firstByte(FindResource(module, "named", RT_RCDATA)), 9);
  EXPECT_EQ(firstByte(FindResourceEx(module, RT_RCDATA, "Named", 0x0407)), 7);
  // The name exists in three languages, one of them neutral, yet an explicit language has no
  // fallback.
  EXPECT_EQ(FindResourceEx(module, RT_RCDATA, "NAMED", 0x040C), nullptr);

  // "#n" strings mean integer ids, for names and types alike.
  HRSRC config = FindResource(module, "#77", "config");
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config, FindResource(module, MAKEINTRESOURCE(77), "CONFIG"));
  EXPECT_EQ(SizeofResource(module, config), 2u);
  // Text after the digits spoils the number, so this must not be read as id 77. The empty name
  // matches nothing, and the last lookup swaps type and name: 10 is the stored type and 77 the
  // stored name.
  EXPECT_EQ(FindResource(module, "#77x", "CONFIG"), nullptr);
  EXPECT_EQ(FindResource(module, "", RT_RCDATA), nullptr);
  EXPECT_EQ(FindResource(module, "#10", MAKEINTRESOURCE(77)), nullptr);

  // A handle of one module is not accepted for another.
  EXPECT_EQ(LoadResource(FakeModule(2), config), nullptr);
  EXPECT_EQ(SizeofResource(FakeModule(2), config), 0u);
  // FreeResource reports success with FALSE.
  EXPECT_FALSE(FreeResource(LoadResource(module, config)));
}

TEST(ResourceImage, FailuresSayWhatIsMissing) {
  auto bytes = ValidImage();
  HMODULE module = FakeModule(7);
  Registration reg(module, bytes.data(), bytes.size());
  ASSERT_TRUE(reg.ok);
  // Each case breaks one part of the request, so the error shows which step failed: module, type,
  // name, language or the arguments themselves.
  struct Case {
    HMODULE module;
    LPCSTR type, name;
    WORD language;
    DWORD error;
  } cases[] = {
      {FakeModule(8), RT_RCDATA, "NAMED", 0, ERROR_RESOURCE_DATA_NOT_FOUND},
      {module, RT_DIALOG, "NAMED", 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {module, RT_RCDATA, "OTHER", 0, ERROR_RESOURCE_NAME_NOT_FOUND},
      {module, RT_RCDATA, "NAMED", 0x0407, ERROR_RESOURCE_LANG_NOT_FOUND},
      {module, RT_RCDATA, nullptr, 0, ERROR_INVALID_PARAMETER},
      {module, "", "NAMED", 0, ERROR_INVALID_PARAMETER},
  };
  for (const Case &c : cases) {
    // Clears the code of the case before, which could otherwise pass for this one's.
    SetLastError(0);
    EXPECT_EQ(FindResourceEx(c.module, c.type, c.name, c.language), nullptr) << c.error;
    EXPECT_EQ(GetLastError(), c.error);
  }
  SetLastError(0);
  // The address of the leading empty record lies inside the image but is no handle that a lookup
  // gave out.
  EXPECT_EQ(LoadResource(module, reinterpret_cast<HRSRC>(bytes.data())), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(ResourceImage, RegistrationIsPerImage) {
  auto first = ValidImage();
  // NAMED is in both images with different data, while id 5 is in the second only.
  auto second = ResImageBuilder().Add({10, u""}, {0, u"NAMED"}, 0x0409, {8}).Add({10, u""}, {5, u""}, 0x0409, {6}).bytes;
  HMODULE module = FakeModule(3);
  EXPECT_EQ(FindResource(module, "NAMED", RT_RCDATA), nullptr);
  {
    Registration a(module, first.data(), first.size());
    Registration b(module, second.data(), second.size());
    ASSERT_TRUE(a.ok && b.ok);
    // The same image twice for one module is refused. The call is made without a Registration, so
    // the first entry is still removed just once, by a.
    EXPECT_FALSE(W32RegisterResources(module, first.data(), first.size()));
    // The first image registered wins; the second adds what it alone has.
    HRSRC named = FindResource(module, "NAMED", RT_RCDATA);
    // The data starts after the 32-byte leading record and the 40-byte header, at offset 72.
    // Comparing addresses shows that lookups point into the registered image itself, which must
    // therefore outlive its registration.
    EXPECT_EQ(LoadResource(module, named), first.data() + 32 + 40);
    EXPECT_NE(FindResource(module, MAKEINTRESOURCE(5), RT_RCDATA), nullptr);
  }
  // Both registrations have ended, b before a, so the name is unknown again and a further
  // unregistering has nothing to remove.
  EXPECT_EQ(FindResource(module, "NAMED", RT_RCDATA), nullptr);
  EXPECT_FALSE(W32UnregisterResources(module, first.data()));
}

TEST(ResourceImage, EveryTruncationIsRejectedSafely) {
  const auto bytes = ValidImage();
  // The 40-byte header is two sizes (8), the type id (4), "NAMED" with its NUL (12) and the fixed
  // fields (16). With the payload the image has 76 bytes, so the loop tries 0 to 75.
  ASSERT_EQ(bytes.size(), 32u + 40u + kPayload.size());
  for (size_t size = 0; size < bytes.size(); ++size) {
    HeapImage image(bytes, size);
    Registration reg(FakeModule(4), image.data.get(), image.size);
    // Cut right after the leading empty record, the image is whole but empty.
    EXPECT_EQ(reg.ok, size == 32) << "size " << size;
    EXPECT_EQ(FindResource(FakeModule(4), "NAMED", RT_RCDATA), nullptr);
  }
}

TEST(ResourceImage, DamagedFieldsAreRejected) {
  // Initialised with a constant, so the lambdas below can use it without capturing it; only a
  // lambda without captures converts to the function pointer in Case.
  const size_t record = 32;  // the named record after the leading one
  // Offsets and values follow from the valid image. The true header size is 40, so 44 is aligned
  // and in range but contradicts the name's length. Four data bytes remain, so a size of 5 is one
  // too many. The terminator of the name lies 8 + 4 + 10 bytes into the record, after the sizes,
  // the type and five letters. Byte 10 is the type id of the leading record, which must be 0.
  struct Case {
    const char *what;
    void (*damage)(std::vector<BYTE> &);
  } cases[] = {
      {"header size below the minimum", [](auto &b) { PutLe32(b, record + 4, 28); }},
      {"header size not a multiple of 4", [](auto &b) { PutLe32(b, record + 4, 46); }},
      {"header size past the end", [](auto &b) { PutLe32(b, record + 4, 0x7FFFFFF0); }},
      {"header size disagreeing with the name", [](auto &b) { PutLe32(b, record + 4, 44); }},
      {"data size past the end", [](auto &b) { PutLe32(b, record, 5); }},
      {"huge data size", [](auto &b) { PutLe32(b, record, 0xFFFFFFFC); }},
      {"name without its terminator", [](auto &b) { b[record + 8 + 4 + 10] = 'X'; }},
      {"no leading empty record", [](auto &b) { b[10] = 6; }},
      {"leading record with data", [](auto &b) { PutLe32(b, 0, 4); }},
      {"trailing bytes that are no record", [](auto &b) { b.insert(b.end(), {1, 0, 0, 0, 2, 0}); }},
  };
  for (const Case &c : cases) {
    // A fresh image for each case, so that damage does not add up.
    auto bytes = ValidImage();
    c.damage(bytes);
    HeapImage image(bytes, bytes.size());
    Registration reg(FakeModule(5), image.data.get(), image.size);
    EXPECT_FALSE(reg.ok) << c.what;
    // With the trailing bytes, the NAMED record itself is intact; not finding it shows that no
    // record of a refused image is kept.
    EXPECT_EQ(FindResource(FakeModule(5), "NAMED", RT_RCDATA), nullptr) << c.what;
  }
}

TEST(ResourceImage, BadArgumentsAreRejected) {
  auto bytes = ValidImage();
  // The spare bytes leave room for the copy that starts one byte in, at an odd address.
  std::vector<BYTE> shifted(bytes.size() + 4);
  std::memcpy(shifted.data() + 1, bytes.data(), bytes.size());
  EXPECT_FALSE(W32RegisterResources(FakeModule(6), shifted.data() + 1, bytes.size()));  // misaligned
  EXPECT_FALSE(W32RegisterResources(nullptr, bytes.data(), bytes.size()));
  EXPECT_FALSE(W32RegisterResources(FakeModule(6), nullptr, 0));
  EXPECT_EQ(FindResource(FakeModule(6), "NAMED", RT_RCDATA), nullptr);
  EXPECT_EQ(FindResource(FakeModule(6), nullptr, RT_RCDATA), nullptr);
  EXPECT_EQ(LoadResource(FakeModule(6), nullptr), nullptr);
}

}  // namespace
