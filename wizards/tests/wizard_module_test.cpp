// The four wizard libraries as in-process servers: the program's menu lists
// them by name; each registers its class, serves only that class and reports
// the program's version.
#include "wizard_fixture.h"

#include <plugins/wizard.h>
#include <win32/kernel.h>
#include <win32/registry.h>

#include <cstdlib>

namespace {

// file is the library's name without ".dll"; name must match both the text registered for the
// class and what GetName returns.
struct WizardLibrary {
  const char* file;
  const char* name;
  CLSID clsid;
};
// The check for a foreign class below takes the next row modulo 4, so a change in the number of
// rows must be carried over there.
const WizardLibrary kLibraries[] = {
    {"rigwizard", "Hardware", {0x61050924, 0xC2B7, 0x11D3, {0x9D, 0x4C, 0xCE, 0x17, 0x4E, 0x04, 0x1E, 0x00}}},
    {"levelwizard", "SPL Measurement", {0xFA2443C0, 0xF67A, 0x11D3, {0x9D, 0x4C, 0x8C, 0x17, 0xEE, 0x6D, 0x83, 0x2A}}},
    {"ripplewizard", "Comb Filter", {0xFA2443C2, 0xF67A, 0x11D3, {0x9D, 0x4C, 0x8C, 0x17, 0xEE, 0x6D, 0x83, 0x2A}}},
    {"resetwizard", "Restore Defaults", {0xFA2443C1, 0xF67A, 0x11D3, {0x9D, 0x4C, 0x8C, 0x17, 0xEE, 0x6D, 0x83, 0x2A}}},
};

using GetClassObjectProc = HRESULT (*)(REFCLSID, REFIID, void**);
using SimpleProc = HRESULT (*)();

// Reads the key's unnamed default value. "<missing>" tells a key that cannot be read from one
// whose value is empty.
std::string DefaultValue(const std::string& key) {
  char value[512] = "";
  LONG size = sizeof value;
  if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return "<missing>";
  return value;
}

class WizardModules : public WizardFixture {};

TEST_F(WizardModules, TheProgramListsEveryWizardByName) {
  StartProgram();
  CMenu* help = frame->GetMenu()->GetSubMenu(CMainFrame::FindMenuItem(frame->GetMenu(), "&Help"));
  ASSERT_TRUE(help);
  int position = CMainFrame::FindMenuItem(help, "&Wizards");
  // Positions count from 0, so Wizards must be the fifth entry of the Help menu.
  ASSERT_EQ(position, 4);
  CMenu* menu = help->GetSubMenu(position);
  std::vector<std::string> names;
  for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
    CString text;
    menu->GetMenuString(i, text, MF_BYPOSITION);
    names.push_back(static_cast<LPCTSTR>(text));
  }
  // The menu is expected in alphabetical order, which differs from the order of kLibraries.
  EXPECT_EQ(names, (std::vector<std::string>{"Comb Filter", "Hardware", "Restore Defaults", "SPL Measurement"}));
  EXPECT_TRUE(app.shown.empty());  // every version matched
}

TEST_F(WizardModules, EachServesItsOwnClassOnlyAndRegistersItsLibrary) {
  // S_FALSE means COM was already initialised on this thread. That call still counts, so it has to
  // be balanced by the CoUninitialize that follows.
  ASSERT_EQ(CoInitialize(nullptr), S_FALSE);  // the fixture's start holds it already
  CoUninitialize();
  const std::string bin = std::getenv("KA_BIN_DIR");
  for (const WizardLibrary& library : kLibraries) {
    SCOPED_TRACE(library.file);
    const std::string path = bin + "/Wizards/" + library.file + ".dll";
    HMODULE module = LoadLibrary(path.c_str());
    ASSERT_TRUE(module);
    // The step through void (*)() keeps compilers from warning about a cast between unlike
    // function types.
    auto getClass = reinterpret_cast<GetClassObjectProc>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetClassObject")));
    auto canUnload = reinterpret_cast<SimpleProc>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllCanUnloadNow")));
    auto reg = reinterpret_cast<SimpleProc>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllRegisterServer")));
    auto unreg = reinterpret_cast<SimpleProc>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllUnregisterServer")));
    ASSERT_TRUE(getClass && canUnload && reg && unreg);

    ASSERT_EQ(reg(), S_OK);
    const std::string key = "CLSID\\" + W32GuidToText(library.clsid);
    EXPECT_EQ(DefaultValue(key), std::string("Quentro wizard:  ") + library.name);
    char modulePath[261] = "";
    GetModuleFileName(module, modulePath, sizeof modulePath);
    // Compared with the path the system reports for the loaded module, not with the path put
    // together above, which may be spelled differently.
    EXPECT_EQ(DefaultValue(key + "\\InprocServer32"), modulePath);

    void* object = nullptr;
    // Asks for the class of the next row, so each library is tried with one it does not serve: row
    // 0 asks for row 1, and row 3 wraps round to row 0 since (3 + 1) % 4 is 0.
    EXPECT_EQ(getClass(kLibraries[(&library - kLibraries + 1) % 4].clsid, IID_IClassFactory, &object),
              CLASS_E_CLASSNOTAVAILABLE);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClass(library.clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    // The factory is still held here, and that alone must keep the library from reporting that it
    // can be unloaded.
    EXPECT_EQ(canUnload(), S_FALSE);
    // Any non-null outer object will do to request aggregation, so the factory itself serves as
    // one.
    IUnknown* outer = factory;
    EXPECT_EQ(factory->CreateInstance(outer, IID_IWizard, &object), CLASS_E_NOAGGREGATION);
    // The outer object is null this time, so the refusal comes from the interface asked for.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &object), E_INVALIDARG);
    IWizard* wizard = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IWizard, reinterpret_cast<void**>(&wizard)), S_OK);
    // From here on the wizard is the only object held, and it has to work without its factory.
    factory->Release();
    char* text = nullptr;
    EXPECT_EQ(wizard->GetVersion(&text), 0);
    EXPECT_STREQ(text, "5.3.0.0");
    EXPECT_EQ(wizard->GetName(&text), 0);
    EXPECT_STREQ(text, library.name);
    EXPECT_EQ(wizard->Reserved6(&text), 0);
    // text still pointed to the name before the call, so null shows that Reserved6 wrote to it.
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(wizard->Reserved8(), 0);
    MSG msg{};
    EXPECT_EQ(wizard->PreTranslateMessage(&msg), -1);  // no page is shown
    EXPECT_EQ(wizard->Release(), 0u);
    // With the factory and the wizard both released nothing is held any more, so the answer
    // changes from S_FALSE to S_OK.
    EXPECT_EQ(canUnload(), S_OK);

    // Unregistering has to come before FreeLibrary, because unreg points into the module. It also
    // takes the class key away again, so the registration does not outlast this pass of the loop.
    ASSERT_EQ(unreg(), S_OK);
    EXPECT_EQ(DefaultValue(key), "<missing>");
    FreeLibrary(module);
  }
}

}  // namespace
