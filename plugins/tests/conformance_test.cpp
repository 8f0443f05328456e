// Every built device plug-in, as the program meets it: found through its
// description file, registered, created through COM, asked for every
// interface, names, message size, settings, Configure answered as cancelled,
// released and unloaded.
#include <gtest/gtest.h>

#include <fake_eq_host.h>
#include <katesting/dialog_driver.h>
#include <katesting/message_window.h>
#include <katesting/temp_registry.h>
#include <plugin_description.h>
#include <plugins/eq_device.h>
#include <win32/com.h>
#include <win32/com_registration.h>
#include <win32/kernel.h>
#include <win32/registry.h>

#include <functional>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

std::vector<std::string> BuiltPlugins() {
  std::vector<std::string> names;
  std::stringstream list(KA_PLUGIN_NAMES);
  for (std::string name; std::getline(list, name, ',');)
    if (!name.empty()) names.push_back(name);
  return names;
}

std::string DevicesFolder() { return std::string(KA_BIN_FOLDER) + "/Devices/"; }

class Conformance : public ::testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    ASSERT_TRUE(registry.made());
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
  }
  void TearDown() override { CoUninitialize(); }
  katesting::TempRegistry registry;
};

template <class I>
I* Query(IUnknown* object, REFIID iid) {
  I* face = nullptr;
  return object->QueryInterface(iid, reinterpret_cast<void**>(&face)) == S_OK ? face : nullptr;
}

// The module a device's panel template is loaded from: the device's own library, whose
// state the shared framework works with.
HMODULE PanelTemplateModule(IEqDevice* device) {
  DWORD id = 0;
  HMODULE module = nullptr;
  EXPECT_EQ(device->GetPanelTemplate(&id, &module), S_OK);
  return module;
}

TEST_P(Conformance, CreatedFromItsDescriptionAnswersEveryInterfaceAndUnloads) {
  const std::string name = GetParam();
  PluginDescription description;
  ASSERT_TRUE(ReadPluginDescription((DevicesFolder() + name + ".tdv").c_str(), description)) << name;
  ASSERT_TRUE(description.IsUsable());
  EXPECT_TRUE(description.reg);
  ASSERT_EQ(description.file, name + ".dll");

  // Registration, as the host does for a description that asks for it.
  HMODULE library = LoadLibrary((DevicesFolder() + description.file).c_str());
  ASSERT_NE(library, nullptr);
  auto entry = [library](const char* export_) {
    return reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void*>(GetProcAddress(library, export_)));
  };
  ASSERT_EQ(entry("DllRegisterServer")(), S_OK);
  FreeLibrary(library);

  IEqDevice* device = nullptr;
  ASSERT_EQ(CoCreateInstance(description.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IEqDevice,
                             reinterpret_cast<void**>(&device)),
            S_OK);
  IEqPanel* panel = Query<IEqPanel>(device, IID_IEqPanel);
  IEqCrossover* crossover = Query<IEqCrossover>(device, IID_IEqCrossover);
  IEqDevice2* device2 = Query<IEqDevice2>(device, IID_IEqDevice2);
  IUnknown* unknown = Query<IUnknown>(panel, IID_IUnknown);
  ASSERT_TRUE(panel && crossover && unknown);
  EXPECT_EQ(unknown, static_cast<IUnknown*>(device));
  // The panel comes from the plug-in's own resources.
  EXPECT_EQ(PanelTemplateModule(device), GetModuleHandle(description.file.c_str()));
  // An interface not offered: the caller's pointer is cleared.
  void* refused = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(device->QueryInterface(IID_IDispatch, &refused), E_NOINTERFACE);
  EXPECT_EQ(refused, nullptr);

  char longName[64] = "", shortName[32] = "", cut[4] = "xxx";
  ASSERT_EQ(device->GetLongName(longName, sizeof longName), S_OK);
  ASSERT_EQ(device->GetShortName(shortName, sizeof shortName), S_OK);
  EXPECT_GT(strlen(shortName), 0u);
  device->GetLongName(cut, sizeof cut);
  EXPECT_EQ(std::string(cut), std::string(longName).substr(0, 3));
  std::string registered;
  ASSERT_TRUE(W32RegGetClassesText(("CLSID\\" + W32GuidToText(description.clsid)).c_str(), nullptr, &registered));
  // A few plug-ins register a fixed description with their short name.
  EXPECT_TRUE(registered == std::string("Tessra EQ for ") + longName ||
              registered == std::string("Tessra EQ for ") + shortName)
      << registered;

  DWORD size = 0;
  ASSERT_EQ(device->GetMaxMessageSize(&size), S_OK);
  EXPECT_GE(size, 256u);
  char port[64];
  ASSERT_EQ(device->GetDefaultPortDescription(port, sizeof port), S_OK);
  EXPECT_EQ(device->GetDefaultPortDescription(port, static_cast<WORD>(strlen(port))), -1);

  // Settings written, read back and written again give the same values.
  FakeEqHost host;
  ASSERT_EQ(device->Init(&host, 1), S_OK);
  // A device that sends from buffers of its own counts as active only while it is open.
  const HRESULT active = device->IsActive();
  EXPECT_TRUE(active == S_OK || active == -1) << active;
  ASSERT_EQ(panel->SetHost2(nullptr), S_OK);
  ASSERT_EQ(device->SaveSettings("Software\\Test", "Config"), S_OK);
  const std::string first = katesting::DumpRegistryTree(HKEY_CURRENT_USER, "HKCU");
  EXPECT_NE(first.find(shortName), std::string::npos);
  ASSERT_EQ(device->LoadSettings("Software\\Test", "Config", 100), S_OK);
  ASSERT_EQ(device->SaveSettings("Software\\Test", "Config"), S_OK);
  EXPECT_EQ(katesting::DumpRegistryTree(HKEY_CURRENT_USER, "HKCU"), first);
  EXPECT_EQ(device->StorePreset(99), S_OK);
  EXPECT_EQ(device->StorePreset(100), -1);

  char config[256] = "MIDI 1, Mono";
  WORD count = 0;
  MinorDevice* entries = nullptr;
  katesting::ModalHandlers modals;  // a configuration dialog is cancelled
  modals.otherwise([](HWND dialog) { katesting::PressButton(dialog, IDCANCEL); });
  katesting::MessageBoxes boxes;
  EXPECT_EQ(device->Configure(config, sizeof config, &count, &entries, 1, 0, nullptr), -1);
  EXPECT_STREQ(config, "MIDI 1, Mono");
  EXPECT_EQ(device->Reserved41(), -1);
  // The first element in panel order: the first filter, else the first edge, else none.
  EqFilterHandle* filters = nullptr;
  EqFilterHandle* edges = nullptr;
  DWORD filterCount = 0, edgeCount = 0;
  device->GetFilters(&filters, &filterCount);
  device->GetEdges(&edges, &edgeCount);
  const EqFilterHandle firstElement = filterCount ? filters[0] : edgeCount ? edges[0] : EqFilterHandle(-1);
  EqFilterHandle next = 0;
  EXPECT_EQ(device->GetNextFilter(-1, &next), S_OK);
  EXPECT_EQ(next, firstElement);
  EXPECT_EQ(device->IsProgramPending(), S_OK);

  if (device2) device2->Release();
  unknown->Release();
  crossover->Release();
  panel->Release();
  EXPECT_EQ(device->Release(), 0u);
  CoFreeUnusedLibraries();
  EXPECT_EQ(GetModuleHandle(description.file.c_str()), nullptr) << "still loaded";
}

CLSID RegisterPlugin(const std::string& name);

// A modal dialog of a plug-in leaves nothing behind it usable: the window the user opened it from (a window
// of the host's main window) and that window's owner are both disabled while it runs, whatever parent the
// plug-in names; afterwards both work again and the keyboard is back where it was.
TEST_P(Conformance, ModalDialogsDisableTheWindowOpenedFromAndItsOwner) {
  IEqDevice* device = nullptr;
  ASSERT_EQ(CoCreateInstance(RegisterPlugin(GetParam()), nullptr, CLSCTX_INPROC_SERVER, IID_IEqDevice,
                             reinterpret_cast<void**>(&device)),
            S_OK);
  FakeEqHost host;
  ASSERT_EQ(device->Init(&host, 1), S_OK);
  HWND main = katesting::MakeShownWindow(nullptr, 10);
  HWND opener = katesting::MakeShownWindow(main, 400);
  ASSERT_TRUE(main && opener);
  struct Seen {
    int dialogs = 0;
    bool mainEnabled = false, openerEnabled = false;
  } seen;
  katesting::ModalHandlers modals;
  modals.otherwise([&](HWND dialog) {
    if (seen.dialogs++ == 0) {
      seen.mainEnabled = IsWindowEnabled(main) != FALSE;
      seen.openerEnabled = IsWindowEnabled(opener) != FALSE;
    }
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  katesting::MessageBoxes boxes;
  char config[256] = "";
  ASSERT_EQ(device->GetDefaultPortDescription(config, sizeof config), S_OK);
  WORD count = 0;
  MinorDevice* entries = nullptr;
  const std::pair<const char*, std::function<void()>> runs[] = {
      {"Configure", [&] { device->Configure(config, sizeof config, &count, &entries, 1, 0, main); }},
      {"About", [&] { device->About(); }},
  };
  for (const auto& [name, run] : runs) {
    SetActiveWindow(opener);
    ASSERT_EQ(GetActiveWindow(), opener);
    seen = Seen{};
    run();
    EXPECT_GE(seen.dialogs, 1) << name;
    EXPECT_FALSE(seen.mainEnabled) << name;
    EXPECT_FALSE(seen.openerEnabled) << name;
    EXPECT_TRUE(IsWindowEnabled(main) && IsWindowEnabled(opener)) << name;
    EXPECT_EQ(GetActiveWindow(), opener) << name;
  }
  DestroyWindow(opener);
  DestroyWindow(main);
  EXPECT_EQ(device->Release(), 0u);
  CoFreeUnusedLibraries();
}

// Registers a plug-in through its entry point, as the host does; its class id.
CLSID RegisterPlugin(const std::string& name) {
  PluginDescription description;
  EXPECT_TRUE(ReadPluginDescription((DevicesFolder() + name + ".tdv").c_str(), description)) << name;
  HMODULE library = LoadLibrary((DevicesFolder() + description.file).c_str());
  EXPECT_NE(library, nullptr) << name;
  if (!library) return description.clsid;
  auto registerServer = reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void*>(GetProcAddress(library, "DllRegisterServer")));
  EXPECT_EQ(registerServer(), S_OK) << name;
  FreeLibrary(library);
  return description.clsid;
}

// The framework's libraries are shared by the plug-ins built on them: one plug-in is
// unloaded while another stays, whose panel still comes from its own library; the first
// loads again beside it.
TEST_F(Conformance, OnePluginUnloadsWhileAnotherBuiltOnTheSameFrameworkGoesOn) {
  const std::vector<std::string> names = BuiltPlugins();
  ASSERT_GE(names.size(), 2u);
  const std::string first = names.front(), second = names.back();
  const CLSID firstClass = RegisterPlugin(first), secondClass = RegisterPlugin(second);
  auto create = [](const CLSID& clsid) {
    IEqDevice* device = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IEqDevice, reinterpret_cast<void**>(&device)),
              S_OK);
    return device;
  };
  IEqDevice* kept = create(secondClass);
  IEqDevice* dropped = create(firstClass);
  ASSERT_TRUE(kept && dropped);
  FakeEqHost host;
  ASSERT_EQ(kept->Init(&host, 1), S_OK);
  ASSERT_EQ(dropped->Init(&host, 2), S_OK);
  EXPECT_EQ(PanelTemplateModule(kept), GetModuleHandle((second + ".dll").c_str()));
  EXPECT_EQ(PanelTemplateModule(dropped), GetModuleHandle((first + ".dll").c_str()));
  ASSERT_NE(GetModuleHandle("libplugin_framework.so"), nullptr);

  EXPECT_EQ(dropped->Release(), 0u);
  CoFreeUnusedLibraries();
  EXPECT_EQ(GetModuleHandle((first + ".dll").c_str()), nullptr) << "still loaded";
  ASSERT_NE(GetModuleHandle((second + ".dll").c_str()), nullptr);
  EXPECT_NE(GetModuleHandle("libplugin_framework.so"), nullptr);
  EXPECT_EQ(PanelTemplateModule(kept), GetModuleHandle((second + ".dll").c_str()));
  char name[32] = "";
  EXPECT_EQ(kept->GetShortName(name, sizeof name), S_OK);
  EXPECT_GT(strlen(name), 0u);

  dropped = create(firstClass);
  ASSERT_NE(dropped, nullptr);
  ASSERT_EQ(dropped->Init(&host, 2), S_OK);
  EXPECT_EQ(PanelTemplateModule(dropped), GetModuleHandle((first + ".dll").c_str()));
  EXPECT_EQ(dropped->Release(), 0u);
  EXPECT_EQ(kept->Release(), 0u);
  CoFreeUnusedLibraries();
  EXPECT_EQ(GetModuleHandle((first + ".dll").c_str()), nullptr) << "still loaded";
  EXPECT_EQ(GetModuleHandle((second + ".dll").c_str()), nullptr) << "still loaded";
}

INSTANTIATE_TEST_SUITE_P(EveryBuiltPlugin, Conformance, ::testing::ValuesIn(BuiltPlugins()),
                         [](const auto& info) { return info.param; });

}  // namespace
