// Module state: a plug-in's exported functions work with its own resources
// and application object, and the caller's state comes back afterwards.
#include <afx/AfxMessageBox.h>
#include <afx/CString.h>
#include <afx/CWinApp.h>
#include <afx/ModuleState.h>
#include <win32/controls.h>
#include <win32/kernel.h>
#include <win32/resources.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace {

std::string testFolder() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string exe(path, n > 0 ? static_cast<size_t>(n) : 0);
  return exe.substr(0, exe.rfind('/'));
}

CString programString(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

class ModuleStateTest : public ::testing::Test {
protected:
  void SetUp() override {
    library = dlopen((testFolder() + "/afx_test_plugin.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    loadString = reinterpret_cast<decltype(loadString)>(dlsym(library, "PluginLoadString"));
    describe = reinterpret_cast<decltype(describe)>(dlsym(library, "PluginDescribe"));
    callBack = reinterpret_cast<decltype(callBack)>(dlsym(library, "PluginCallBack"));
    starts = reinterpret_cast<decltype(starts)>(dlsym(library, "PluginStarts"));
    ASSERT_TRUE(loadString && describe && callBack && starts);
  }
  void TearDown() override {
    if (library) dlclose(library);
  }
  std::string pluginString(UINT id) {
    char text[128];
    loadString(id, text, sizeof text);
    return text;
  }

  void* library = nullptr;
  void (*loadString)(UINT, char*, int) = nullptr;
  void (*describe)(HINSTANCE*, HINSTANCE*, char*, int) = nullptr;
  void (*callBack)(void (*)(char*, int), char*, int) = nullptr;
  int (*starts)(HINSTANCE*) = nullptr;
};

}  // namespace

TEST_F(ModuleStateTest, PluginLoadsItsOwnStringsAndTheProgramsComeBack) {
  CWinApp programApp("program app");
  HINSTANCE program = GetModuleHandle(nullptr);
  EXPECT_EQ(AfxGetResourceHandle(), program);
  EXPECT_EQ(programString(100), "Program text");

  EXPECT_EQ(pluginString(100), "Plug-in text");
  EXPECT_EQ(pluginString(102), "Only in the plug-in");
  EXPECT_EQ(pluginString(110), "");  // the program's strings are not the plug-in's

  EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
  EXPECT_EQ(AfxGetResourceHandle(), program);
  EXPECT_EQ(W32GetResourceModule(), program);
  EXPECT_EQ(programString(100), "Program text");
  EXPECT_EQ(AfxGetApp(), &programApp);
}

TEST_F(ModuleStateTest, EachModuleHasItsInstanceAndApplicationObject) {
  CWinApp programApp("program app");
  HINSTANCE instance = nullptr, resources = nullptr;
  char name[64];
  describe(&instance, &resources, name, sizeof name);
  Dl_info info;
  ASSERT_NE(dladdr(dlsym(library, "PluginDescribe"), &info), 0);
  EXPECT_EQ(instance, static_cast<HINSTANCE>(info.dli_fbase));
  EXPECT_EQ(resources, instance);
  EXPECT_STREQ(name, "plug-in app");
  EXPECT_NE(instance, AfxGetInstanceHandle());
  EXPECT_STREQ(AfxGetApp()->m_pszAppName, "program app");
}

TEST_F(ModuleStateTest, TheProgramsChosenResourceModuleSurvivesAPluginCall) {
  // The program points its resources at the plug-in (as a splash library
  // would be), then a plug-in call comes and goes.
  Dl_info info;
  ASSERT_NE(dladdr(dlsym(library, "PluginLoadString"), &info), 0);
  HINSTANCE plugin = static_cast<HINSTANCE>(info.dli_fbase);
  HINSTANCE before = AfxGetResourceHandle();
  AfxSetResourceHandle(plugin);
  EXPECT_EQ(programString(102), "Only in the plug-in");
  EXPECT_EQ(pluginString(100), "Plug-in text");
  EXPECT_EQ(AfxGetResourceHandle(), plugin);
  EXPECT_EQ(programString(102), "Only in the plug-in");
  AfxSetResourceHandle(before);
  EXPECT_EQ(programString(100), "Program text");
}

TEST_F(ModuleStateTest, ACallbackCanSwitchBackToTheProgram) {
  char text[64];
  callBack(
      [](char* out, int size) {
        CString inPlugin;
        inPlugin.LoadString(100);
        AFX_MANAGE_STATE(AfxGetAppModuleState());
        CString inProgram;
        inProgram.LoadString(100);
        std::snprintf(out, static_cast<size_t>(size), "%s|%s", static_cast<LPCTSTR>(inPlugin),
                      static_cast<LPCTSTR>(inProgram));
      },
      text, sizeof text);
  EXPECT_STREQ(text, "Plug-in text|Program text");
  EXPECT_EQ(programString(100), "Program text");
}

TEST_F(ModuleStateTest, ALibrarysApplicationObjectStartsOnceInItsOwnState) {
  HINSTANCE resources = nullptr;
  EXPECT_EQ(starts(&resources), 0);  // loaded, not entered yet
  EXPECT_EQ(pluginString(100), "Plug-in text");
  EXPECT_EQ(pluginString(100), "Plug-in text");
  EXPECT_EQ(starts(&resources), 1);
  Dl_info info;
  ASSERT_NE(dladdr(dlsym(library, "PluginStarts"), &info), 0);
  EXPECT_EQ(resources, static_cast<HINSTANCE>(info.dli_fbase));

  // After a reload the program's start-up call starts it without an entry.
  dlclose(library);
  SetUp();
  EXPECT_EQ(starts(&resources), 0);
  AfxStartLibraryApps();
  EXPECT_EQ(starts(&resources), 1);
  EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
  EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandle(nullptr));
}

namespace {

// An application object made without a name, as most programs make theirs.
class UnnamedApp : public CWinApp {
public:
  UnnamedApp() : CWinApp(nullptr) {}
  BOOL InitInstance() override {
    nameAtStart = m_pszAppName ? m_pszAppName : "(none)";
    AfxMessageBox("Started", MB_OK);
    return FALSE;
  }
  std::string nameAtStart;
};

}  // namespace

// Named at its start, before InitInstance: by its module's title string (AFX_IDS_APP_TITLE), else by its
// module's file name without the extension; its message boxes carry the name as caption.
TEST_F(ModuleStateTest, AnUnnamedApplicationTakesItsTitleOrItsFileNameAtItsStart) {
  W32ClearMessageBoxRecords();
  {
    UnnamedApp app;
    static char program[] = "afx_core_tests";
    char* argv[] = {program, nullptr};
    AfxWinMain(1, argv);
    EXPECT_EQ(app.nameAtStart, "Core Tests");
    W32MessageBoxRecord shown{};
    ASSERT_TRUE(W32GetMessageBoxRecord(W32MessageBoxCount() - 1, &shown));
    EXPECT_EQ(shown.caption, "Core Tests");
    EXPECT_STREQ(app.m_pszExeName, "afx_core_tests");
  }
  // A module without the title string: the file name (the library's).
  UnnamedApp pluginApp;
  Dl_info info;
  ASSERT_NE(dladdr(dlsym(library, "PluginDescribe"), &info), 0);
  pluginApp.m_hInstance = static_cast<HINSTANCE>(info.dli_fbase);
  pluginApp.SetCurrentHandles();
  EXPECT_STREQ(pluginApp.m_pszAppName, "afx_test_plugin");
  EXPECT_STREQ(pluginApp.m_pszExeName, "afx_test_plugin");
}
