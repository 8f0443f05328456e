// Self-registration of both control libraries: class, page and type library
// records, an unregistration that leaves no trace, and the failure code when
// the registry cannot be written.
#include <control_library_test.h>

#include <afx/AfxOleRegistration.h>
#include <tqgauge_ids.h>
#include <tqlamp_ids.h>
#include <win32/com_registration.h>
#include <win32/registry.h>

#include <filesystem>
#include <ostream>

namespace {

// What registration should leave behind for one control library. One row drives each run of the
// tests, so another library needs a new row and no new test code.
struct Library {
  const char* path;
  CLSID control, page;
  GUID libid;
  IID dispatch, events;
  const char *progId, *typeName, *pageName, *libraryText, *dispatchName, *eventsName, *threading;
};

// The last column is the expected ThreadingModel. "(missing)" is what ClassesText returns for an
// absent value, so that row checks that no threading model is written.
const Library kLibraries[] = {
    {TQGAUGE_PATH, CLSID_Tqgauge, CLSID_TqgaugePropPage, LIBID_TQGAUGELib, DIID__DTqgauge, DIID__DTqgaugeEvents,
     TQGAUGE_PROGID, "Tqgauge Control", "Tqgauge Property Page", "tqgauge OLE Control module", "_DTqgauge",
     "_DTqgaugeEvents", "Apartment"},
    {TQLAMP_PATH, CLSID_Tqlamp, CLSID_TqlampPropPage, LIBID_TQLAMPLib, DIID__DTqlamp, DIID__DTqlampEvents,
     TQLAMP_PROGID, "Tqlamp Control", "Tqlamp Property Page", "tqlamp OLE Control module", "_DTqlamp",
     "_DTqlampEvents", "(missing)"},
};

// googletest finds this by its name and argument types, and prints the control's name for a
// failing parameter in place of the raw bytes of the struct.
void PrintTo(const Library& l, std::ostream* out) { *out << l.typeName; }

class Registration : public ControlLibraryTest, public ::testing::WithParamInterface<Library> {
 protected:
  Registration() : ControlLibraryTest(GetParam().path) {}
};

// Registers the library, checks its records, creates the control through them, then unregisters it
// and compares the whole class tree with the dump taken at the start.
TEST_P(Registration, WritesTheControlPageAndTypeLibraryAndUnregistrationRestores) {
  const Library& l = GetParam();
  // An entry the library does not own, so the comparison at the end also shows an unregistration
  // that removes too much.
  RegSetValue(HKEY_CLASSES_ROOT, "Unrelated", REG_SZ, "kept", 4);
  const std::string before = DumpClasses();
  ASSERT_EQ(CallEntry("DllRegisterServer"), S_OK);

  // Paths are compared in canonical form, because the registered spelling may differ from the one
  // the test was given.
  const std::string path = std::filesystem::canonical(library_).string();
  const std::string cls = "CLSID\\" + W32GuidToText(l.control);
  EXPECT_EQ(ClassesText(cls), l.typeName);
  EXPECT_EQ(std::filesystem::canonical(ClassesText(cls + "\\InprocServer32")).string(), path);
  EXPECT_EQ(ClassesText(cls + "\\InprocServer32", "ThreadingModel"), l.threading);
  EXPECT_EQ(ClassesText(cls + "\\ProgID"), l.progId);
  // The sum of the OLEMISC flags: 0x20000 set client site first, 0x100 activate when visible, 0x80
  // inside out, 0x10 cannot link inside and 0x1 recompose on resize.
  EXPECT_EQ(ClassesText(cls + "\\MiscStatus\\1"), "131473");  // 0x20191
  EXPECT_EQ(ClassesText(cls + "\\TypeLib"), W32GuidToText(l.libid));
  EXPECT_EQ(ClassesText(cls + "\\Version"), "1.0");
  EXPECT_EQ(ClassesText(cls + "\\ToolboxBitmap32"), ClassesText(cls + "\\InprocServer32") + ", 1");
  EXPECT_TRUE(ClassesKeyExists(cls + "\\Control"));
  EXPECT_FALSE(ClassesKeyExists(cls + "\\Insertable"));
  EXPECT_EQ(ClassesText(std::string(l.progId) + "\\CLSID"), W32GuidToText(l.control));

  const std::string page = "CLSID\\" + W32GuidToText(l.page);
  EXPECT_EQ(ClassesText(page), l.pageName);
  EXPECT_EQ(std::filesystem::canonical(ClassesText(page + "\\InprocServer32")).string(), path);

  const std::string lib = "TypeLib\\" + W32GuidToText(l.libid) + "\\1.0";
  EXPECT_EQ(ClassesText(lib), l.libraryText);
  EXPECT_EQ(std::filesystem::canonical(ClassesText(lib + "\\0\\win32")).string(), path);
  EXPECT_EQ(ClassesText("Interface\\" + W32GuidToText(l.dispatch)), l.dispatchName);
  EXPECT_EQ(ClassesText("Interface\\" + W32GuidToText(l.events)), l.eventsName);

  // The control is made through the records, and answers its interfaces.
  IUnknown* control = nullptr;
  ASSERT_EQ(CoCreateInstance(l.control, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&control)),
            S_OK);
  // The library's own dispatch interface must be answered as well as the general IDispatch.
  for (const IID& iid : {IID_IDispatch, l.dispatch, IID_IConnectionPointContainer}) {
    IUnknown* found = nullptr;
    EXPECT_EQ(control->QueryInterface(iid, reinterpret_cast<void**>(&found)), S_OK);
    if (found) found->Release();
  }
  // The last reference goes before the libraries are freed, since a library with a live object has
  // to stay loaded.
  control->Release();
  CoFreeUnusedLibraries();

  ASSERT_EQ(CallEntry("DllUnregisterServer"), S_OK);
  EXPECT_EQ(DumpClasses(), before);
  IUnknown* gone = nullptr;
  // With the records gone, COM must no longer find the class.
  EXPECT_EQ(CoCreateInstance(l.control, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&gone)),
            REGDB_E_CLASSNOTREG);
}

TEST_P(Registration, AnUnwritableRegistryFailsAtTheTypeLibraryStep) {
  // A folder where the registry file should be: nothing can be written.
  setenv("KA_REGISTRY", registry_->folder().c_str(), 1);
  // Closes the registry already in use, so that the next access goes by the changed KA_REGISTRY.
  W32RegistryClose();
  // The type library is registered before the classes, so its code is the one returned.
  EXPECT_EQ(CallEntry("DllRegisterServer"), SELFREG_E_TYPELIB);
  W32RegistryClose();
}

INSTANTIATE_TEST_SUITE_P(Controls, Registration, ::testing::ValuesIn(kLibraries),
                         [](const ::testing::TestParamInfo<Library>& info) {
                           // Test names may hold no spaces, so the name is cut at the first one:
                           // "Tqgauge Control" gives "Tqgauge".
                           const std::string name = info.param.typeName;
                           return name.substr(0, name.find(' '));
                         });

}  // namespace
