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

// Where the file part of the library's last segment ends.
std::uintmax_t SegmentsEnd(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  ElfW(Ehdr) header{};
  in.read(reinterpret_cast<char*>(&header), sizeof header);
  std::uintmax_t end = 0;
  for (int i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment{};
    in.seekg(static_cast<std::streamoff>(header.e_phoff + i * sizeof segment));
    in.read(reinterpret_cast<char*>(&segment), sizeof segment);
    end = std::max<std::uintmax_t>(end, segment.p_offset + segment.p_filesz);
  }
  return end;
}

bool Mapped(const std::string& path) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(path) != std::string::npos) return true;
  return false;
}

// What an interrupted copy or a stray file in a plug-in folder leaves: each is
// refused before the loader sees it (a cut library once ended the program with
// SIGBUS, a FIFO hung it), and nothing of it is mapped.
TEST(Modules, FilesThatAreNoWholeLibraryAreRefusedUnmapped) {
  TempFolder dir;
  const std::string whole = W32ModuleFolder() + "/w32k_testmod.so";
  const auto size = std::filesystem::file_size(whole);
  auto cutCopy = [&](const std::string& name, std::uintmax_t keep) {
    std::filesystem::copy_file(whole, dir / name);
    std::filesystem::resize_file(dir / name, keep);
  };
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    DWORD error;
  } cases[] = {
      {"half.so", [&](const std::string& n) { cutCopy(n, size / 2); }, ERROR_BAD_EXE_FORMAT},
      {"short.so", [&](const std::string& n) { cutCopy(n, SegmentsEnd(whole) - 1); }, ERROR_BAD_EXE_FORMAT},
      {"header.so", [&](const std::string& n) { cutCopy(n, 64); }, ERROR_BAD_EXE_FORMAT},
      {"empty.so", [&](const std::string& n) { cutCopy(n, 0); }, ERROR_BAD_EXE_FORMAT},
      {"fifo.so", [&](const std::string& n) { ASSERT_EQ(mkfifo((dir / n).c_str(), 0600), 0); }, ERROR_BAD_EXE_FORMAT},
      {"folder.so", [&](const std::string& n) { std::filesystem::create_directory(dir / n); }, ERROR_BAD_EXE_FORMAT},
      {"loop.so",
       [&](const std::string& n) {
         std::filesystem::create_symlink(dir / "other.so", dir / n);
         std::filesystem::create_symlink(dir / n, dir / "other.so");
       },
       ERROR_BAD_EXE_FORMAT},
      {"dangling.so", [&](const std::string& n) { std::filesystem::create_symlink(dir / "gone.so", dir / n); },
       ERROR_MOD_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(c.name);
    SetLastError(0);
    EXPECT_EQ(LoadLibrary((dir / c.name).c_str()), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_FALSE(Mapped(dir / c.name));
  }
  // A copy that keeps every segment loads, even without what follows them.
  ASSERT_LT(SegmentsEnd(whole), size);
  cutCopy("segments.so", SegmentsEnd(whole));
  HMODULE copy = LoadLibrary((dir / "segments.so").c_str());
  ASSERT_NE(copy, nullptr) << GetLastError();
  EXPECT_TRUE(FreeLibrary(copy));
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
