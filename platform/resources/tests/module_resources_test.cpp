// Resources embedded in the test program and in a library: each module finds
// its own and only its own, by id, by name and by type name.
#include "test_ids.h"
#include "test_library.h"

#include <win32/resources.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A failed lookup gives an empty string: LoadResource turns a null handle into null data, and
// SizeofResource is then not called.
std::string Bytes(HMODULE module, HRSRC found) {
  const char *data = static_cast<const char *>(LockResource(LoadResource(module, found)));
  return data ? std::string(data, SizeofResource(module, found)) : std::string();
}

// Static objects of a module may use its resources while they are constructed.
std::string TitleAtStartup() {
  std::string title;
  return W32LoadStringText(nullptr, IDS_TITLE, title) ? title : "missing";
}
// Initialised before the tests run, so it holds the right title only if the program's image is
// registered by then.
const std::string titleAtStartup = TitleAtStartup();

TEST(ExecutableResources, AvailableToStaticObjects) { EXPECT_EQ(titleAtStartup, "Program title"); }

TEST(ExecutableResources, FoundThroughNullAndTheExecutableHandle) {
  HMODULE executable = GetModuleHandle(nullptr);
  // Bytes is compiled into the test program, so its address must lead to the same handle that
  // GetModuleHandle gives.
  EXPECT_EQ(W32ModuleOfAddress(reinterpret_cast<void *>(&Bytes)), executable);

  HRSRC table = FindResource(nullptr, MAKEINTRESOURCE(IDR_TABLE), RT_RCDATA);
  ASSERT_NE(table, nullptr);
  // Both spellings reduce to the same integer ids and reach the same entry, so even the handles
  // are equal.
  EXPECT_EQ(table, FindResource(executable, "#131", "#10"));
  EXPECT_EQ(Bytes(nullptr, table), std::string("\x11\x11", 2));
  EXPECT_EQ(Bytes(nullptr, FindResource(nullptr, "ProgramData", RT_RCDATA)), "program");
  EXPECT_EQ(Bytes(nullptr, FindResource(nullptr, "settings", "Config")), "key=value");
}

TEST_F(TestLibrary, EachModuleFindsOnlyItsOwnResources) {
  EXPECT_NE(library, GetModuleHandle(nullptr));
  HMODULE loaded = LoadLibrary(RESOURCES_TESTLIB_PATH);  // the kernel names modules the same way
  EXPECT_EQ(loaded, library);
  // Gives back the reference LoadLibrary took, so that a single dlclose can still unload the
  // library later.
  FreeLibrary(loaded);
  HRSRC table = FindResource(library, MAKEINTRESOURCE(IDR_TABLE), RT_RCDATA);
  // The literal is split because "A" and "B" are hex digits and would be read as part of the last
  // escape. The length is given because the data contains zero bytes.
  EXPECT_EQ(Bytes(library, table), std::string("\x01\x02\x03\x04\x00\x00" "AB", 8));

  // Found despite the lower case, so the null on the next line comes from the module and not from
  // the spelling.
  EXPECT_NE(FindResource(library, "savewithcomment", RT_DIALOG), nullptr);
  EXPECT_EQ(FindResource(nullptr, "SAVEWITHCOMMENT", RT_DIALOG), nullptr);
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(IDB_LOGO), RT_BITMAP), nullptr);
  EXPECT_EQ(FindResource(library, "PROGRAMDATA", RT_RCDATA), nullptr);
  // A valid handle is refused when it is paired with another module.
  EXPECT_EQ(LoadResource(nullptr, table), nullptr);
}

TEST_F(TestLibrary, EnumeratesNamesOfAType) {
  std::vector<std::string> names;
  // The lambda captures nothing so that it can convert to a plain callback pointer; the vector
  // travels through the LONG_PTR.
  auto collect = [](HMODULE, LPCSTR, LPSTR name, LONG_PTR context) -> BOOL {
    auto *out = reinterpret_cast<std::vector<std::string> *>(context);
    // The longest id, "#65535", needs seven bytes with its NUL.
    char id[8];
    std::snprintf(id, sizeof id, "#%u", static_cast<unsigned>(LOWORD(reinterpret_cast<ULONG_PTR>(name))));
    // For a string name the number formatted above is only part of an address, and it is discarded
    // here.
    out->push_back(IS_INTRESOURCE(name) ? id : name);
    return TRUE;
  };
  EXPECT_TRUE(EnumResourceNames(library, RT_DIALOG, collect, reinterpret_cast<LONG_PTR>(&names)));
  EXPECT_EQ(names, (std::vector<std::string>{"#100", "SAVEWITHCOMMENT"}));

  auto stopAtFirst = [](HMODULE, LPCSTR, LPSTR, LONG_PTR context) -> BOOL {
    ++*reinterpret_cast<int *>(context);
    return FALSE;
  };
  int calls = 0;
  EnumResourceNames(library, RT_DIALOG, stopAtFirst, reinterpret_cast<LONG_PTR>(&calls));
  // One call although the type has two names: returning FALSE ends the enumeration.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(EnumResourceNames(nullptr, RT_DIALOG, collect, reinterpret_cast<LONG_PTR>(&names)));
}

TEST_F(TestLibrary, ResourcesLeaveWithTheLibrary) {
  ASSERT_NE(FindResource(library, MAKEINTRESOURCE(IDR_TABLE), RT_RCDATA), nullptr);
  ASSERT_EQ(dlclose(handle), 0);
  // Cleared so that the closed handle is not used again.
  handle = nullptr;
  // RTLD_NOLOAD returns a handle only for a library still in memory, so null proves that the
  // unload took place.
  ASSERT_EQ(dlopen(RESOURCES_TESTLIB_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "library still loaded";
  // The old handle serves only as a key into the table, so it can still be passed after the
  // unload.
  EXPECT_EQ(FindResource(library, MAKEINTRESOURCE(IDR_TABLE), RT_RCDATA), nullptr);
}

TEST_F(TestLibrary, CurrentResourceModule) {
  HMODULE executable = GetModuleHandle(nullptr);
  EXPECT_EQ(W32GetResourceModule(), executable);
  EXPECT_EQ(W32SetResourceModule(library), executable);
  EXPECT_EQ(W32GetResourceModule(), library);
  EXPECT_NE(FindResource(W32GetResourceModule(), "SAVEWITHCOMMENT", RT_DIALOG), nullptr);
  // The setting is shared by the whole process, so it is put back to the default for other tests.
  EXPECT_EQ(W32SetResourceModule(nullptr), library);
  EXPECT_EQ(W32GetResourceModule(), executable);
}

}  // namespace
