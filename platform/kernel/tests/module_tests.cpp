#include <win32/kernel.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

#include "temp_folder.h"

namespace {

typedef int (*AnswerFn)();

TEST(Modules, DllNamesLoadTheSharedObjectFromTheProgramFolder) {
  HMODULE a = LoadLibrary("w32k_testmod.dll");
  ASSERT_NE(a, nullptr) << GetLastError();
  HMODULE b = LoadLibrary("W32K_TESTMOD");  // no extension, other case
  EXPECT_EQ(a, b);
  auto answer = reinterpret_cast<AnswerFn>(reinterpret_cast<void*>(GetProcAddress(a, "TestModuleAnswer")));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);

  // The handle is the module's load base, as dladdr reports it.
  Dl_info info;
  ASSERT_NE(dladdr(reinterpret_cast<void*>(answer), &info), 0);
  EXPECT_EQ(info.dli_fbase, static_cast<void*>(a));

  char path[MAX_PATH];
  DWORD n = GetModuleFileName(a, path, sizeof path);
  EXPECT_EQ(std::string(path, n), W32ModuleFolder() + "/w32k_testmod.so");
  EXPECT_EQ(GetModuleHandle("w32k_testmod.dll"), a);
  char tiny[5];
  EXPECT_EQ(GetModuleFileName(a, tiny, sizeof tiny), 5u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(strlen(tiny), 4u);

  // Reference counted: loaded twice, freed twice.
  EXPECT_TRUE(FreeLibrary(a));
  EXPECT_EQ(GetModuleHandle("w32k_testmod.dll"), a);
  EXPECT_TRUE(FreeLibrary(b));
  EXPECT_FALSE(FreeLibrary(a));
  EXPECT_EQ(GetModuleHandle("w32k_testmod.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(Modules, MissingLibrariesAndProcedures) {
  EXPECT_EQ(LoadLibrary("no_such_module.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  // Bare names are never looked for along a search path.
  EXPECT_EQ(LoadLibrary("libc.so.6"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  TempFolder dir;
  dir.Write("broken.so", "not a library");
  EXPECT_EQ(LoadLibrary((dir.path() + "\\BROKEN.DLL").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));

  HMODULE m = LoadLibrary((W32ModuleFolder() + "/w32k_testmod.dll").c_str());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetProcAddress(m, "NoSuchEntry"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // Only the module's own exports, not those of the libraries it uses.
  EXPECT_EQ(GetProcAddress(m, "malloc"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(1)), nullptr);
  FreeLibrary(m);
}

TEST(Modules, TheExecutable) {
  HMODULE exe = GetModuleHandle(nullptr);
  ASSERT_NE(exe, nullptr);
  char path[4096];
  DWORD n = GetModuleFileName(nullptr, path, sizeof path);
  ASSERT_GT(n, 0u);
  std::string file(path, n);
  EXPECT_EQ(file.substr(0, file.rfind('/')), W32ModuleFolder());
  EXPECT_EQ(file.substr(file.rfind('/') + 1), "w32kernel_tests");
  EXPECT_EQ(GetModuleHandle("w32kernel_tests.exe"), exe);
  char again[4096];
  n = GetModuleFileName(exe, again, sizeof again);
  EXPECT_EQ(std::string(again, n), file);

  // A library loaded with the program is found by name, and its handle is
  // its load base too.
  Dl_info info;
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&GetTickCount), &info), 0);
  EXPECT_EQ(static_cast<void*>(GetModuleHandle("LIBW32KERNEL.SO")), info.dli_fbase);
  EXPECT_EQ(GetModuleHandle("nothing_loaded.dll"), nullptr);
}

}  // namespace
