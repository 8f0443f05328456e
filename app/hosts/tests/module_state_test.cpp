// A plug-in in a library of its own, created through its COM registration:
// its dialog and strings come from its own resources, and its calls back into
// the host run in the program's module state.
#include "CTqeqHost.h"
#include "fake_plugins.h"
#include "fake_services.h"

#include <win32/com_registration.h>
#include <win32/kernel.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
constexpr CLSID kResourcePlugin = {0x7A11D005, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 1}};
}  // namespace

TEST(HostModuleState, PluginResourcesAreThePluginsAndCallbacksTheProgramsState) {
  ASSERT_TRUE(kHeadless);
  CoInitialize(nullptr);
  FakeServices services;
  std::string clsid = W32GuidToText(kResourcePlugin);
  ASSERT_EQ(W32RegSetClassesText(("CLSID\\" + clsid + "\\InprocServer32").c_str(), nullptr, RESOURCE_PLUGIN_PATH),
            S_OK);
  services.WriteFile("Devices/resource.tdv", FakeDescription(kResourcePlugin, "resource_plugin.so"));
  {
    CTqeqHost eq(services);
    eq.Init();
    eq.LoadCfg();
    ASSERT_EQ(eq.m_types.size(), 1u);
    void* library = dlopen(RESOURCE_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    auto behaviour = reinterpret_cast<FakeBehaviour* (*)()>(dlsym(library, "ResourcePluginBehaviour"));
    ASSERT_NE(behaviour, nullptr);
    FakeBehaviour& plugin = *behaviour();

    ASSERT_NE(eq.AddDevice(&eq.m_types.front()), nullptr);
    EXPECT_EQ(plugin.calls, (std::vector<std::string>{"Configure", "string: A string of the plug-in",
                                                      "dialog: Plug-in dialog",
                                                      "after the callback: A string of the plug-in", "Open COM1 255",
                                                      "RequestId", "SetChannelList Resource: Resource"}));
    // The host's message box ran with the program's resources current.
    ASSERT_EQ(services.messageResources.size(), 1u);
    EXPECT_EQ(services.messageResources[0], GetModuleHandle(nullptr));
    // And the program's state is current again once the plug-in returned.
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandle(nullptr));
    dlclose(library);
    eq.Term();
  }
  CoUninitialize();
}
