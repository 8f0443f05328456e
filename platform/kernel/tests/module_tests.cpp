#include <katesting/library_segments.h>
#include <win32/kernel.h>
#include <win32/module_unloads.h>

#include <dlfcn.h>
#include <link.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "temp_folder.h"

namespace {

using katesting::LibrarySegmentsEnd;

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

  // Reference counted: loaded twice, freed twice. Each unload is counted, a
  // refused one is not.
  const unsigned long unloads = W32ModuleUnloads();
  EXPECT_TRUE(FreeLibrary(a));
  EXPECT_EQ(GetModuleHandle("w32k_testmod.dll"), a);
  EXPECT_TRUE(FreeLibrary(b));
  const unsigned long afterBoth = W32ModuleUnloads();
  EXPECT_GE(afterBoth, unloads + 2);
  EXPECT_FALSE(FreeLibrary(a));
  EXPECT_EQ(W32ModuleUnloads(), afterBoth);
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

bool Mapped(const std::string& path) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(path) != std::string::npos) return true;
  return false;
}

// What an interrupted copy or a stray file leaves in place of a library: each
// is made at `at` from the whole library, with the error LoadLibrary gives.
struct Damage {
  const char* name;
  std::function<void(const std::string& whole, const std::string& at)> make;
  DWORD error;
};

std::vector<Damage> Damages() {
  auto cutCopy = [](const std::string& whole, const std::string& at, std::uintmax_t keep) {
    std::filesystem::copy_file(whole, at);
    std::filesystem::resize_file(at, keep);
  };
  return {
      // Half of the loaded part: what follows the segments is no share of the file to count on.
      {"half", [=](const std::string& w, const std::string& at) { cutCopy(w, at, LibrarySegmentsEnd(w) / 2); },
       ERROR_BAD_EXE_FORMAT},
      {"short", [=](const std::string& w, const std::string& at) { cutCopy(w, at, LibrarySegmentsEnd(w) - 1); },
       ERROR_BAD_EXE_FORMAT},
      {"header", [=](const std::string& w, const std::string& at) { cutCopy(w, at, 64); }, ERROR_BAD_EXE_FORMAT},
      {"empty", [=](const std::string& w, const std::string& at) { cutCopy(w, at, 0); }, ERROR_BAD_EXE_FORMAT},
      {"fifo", [](const std::string&, const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
       ERROR_BAD_EXE_FORMAT},
      {"folder", [](const std::string&, const std::string& at) { std::filesystem::create_directory(at); },
       ERROR_BAD_EXE_FORMAT},
      {"loop",
       [](const std::string&, const std::string& at) {
         std::filesystem::create_symlink(at + ".other", at);
         std::filesystem::create_symlink(at, at + ".other");
       },
       ERROR_BAD_EXE_FORMAT},
      {"dangling", [](const std::string&, const std::string& at) { std::filesystem::create_symlink(at + ".gone", at); },
       ERROR_MOD_NOT_FOUND},
  };
}

// Each is refused before the loader sees it (a cut library once ended the
// program with SIGBUS, a FIFO hung it), and nothing of it is mapped.
TEST(Modules, FilesThatAreNoWholeLibraryAreRefusedUnmapped) {
  TempFolder dir;
  const std::string whole = W32ModuleFolder() + "/w32k_testmod.so";
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    const std::string at = dir / (std::string(damage.name) + ".so");
    damage.make(whole, at);
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(at.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), damage.error);
    EXPECT_FALSE(Mapped(at));
  }
  // A copy that keeps every segment loads, even without what follows them.
  ASSERT_LT(LibrarySegmentsEnd(whole), std::filesystem::file_size(whole));
  std::filesystem::copy_file(whole, dir / "segments.so");
  std::filesystem::resize_file(dir / "segments.so", LibrarySegmentsEnd(whole));
  HMODULE copy = LoadLibrary((dir / "segments.so").c_str());
  ASSERT_NE(copy, nullptr) << GetLastError();
  EXPECT_TRUE(FreeLibrary(copy));
}

// The loader maps the libraries a library needs from the folders of its run
// path ("$ORIGIN" first: the program's own libraries beside it) as it maps the
// library itself; a damaged one is refused the same way, before either is mapped.
TEST(Modules, LibrariesWhoseNeededLibraryIsDamagedAreRefusedUnmapped) {
  TempFolder dir;
  const std::string needs = dir / "w32k_needsdep.so", dependency = dir / "w32k_testdep.so";
  std::filesystem::copy_file(W32ModuleFolder() + "/w32k_needsdep.so", needs);
  const std::string whole = W32ModuleFolder() + "/w32k_testdep.so";
  for (const Damage& damage : Damages()) {
    // Where no library is, the loader goes on along the run path (to the build's own copy).
    if (damage.error == ERROR_MOD_NOT_FOUND) continue;
    SCOPED_TRACE(damage.name);
    for (const char* suffix : {"", ".other"}) std::filesystem::remove_all(dependency + suffix);
    damage.make(whole, dependency);
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(needs.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), damage.error);
    EXPECT_FALSE(Mapped(needs));
    EXPECT_FALSE(Mapped(dependency));
  }
  std::filesystem::remove_all(dependency);
  std::filesystem::copy_file(whole, dependency);
  HMODULE loaded = LoadLibrary(needs.c_str());
  ASSERT_NE(loaded, nullptr) << GetLastError();
  auto answer = reinterpret_cast<AnswerFn>(reinterpret_cast<void*>(GetProcAddress(loaded, "NeedsDepAnswer")));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 43);
  EXPECT_TRUE(Mapped(dependency));
  EXPECT_TRUE(FreeLibrary(loaded));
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
