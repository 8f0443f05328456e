// The server entry points one declaration gives a library: class factory,
// unload answer, self-registration and its undoing.
#include <gtest/gtest.h>

#include <katesting/temp_registry.h>
#include <win32/com.h>
#include <win32/com_registration.h>
#include <win32/kernel.h>
#include <win32/registry.h>

#include <filesystem>
#include <memory>

#include "module_test_ids.h"

namespace {

using Entry = HRESULT (*)();
using GetClassObject = HRESULT (*)(REFCLSID, REFIID, LPVOID*);

// Each test loads the server library at run time and reaches its entry points by exported name.
// Both the registry and the library are in place before a test body runs, because a fatal failure
// in SetUp skips the body.
class ModuleTest : public ::testing::Test {
protected:
  void SetUp() override {
    registry_ = std::make_unique<katesting::TempRegistry>();
    ASSERT_TRUE(registry_->made());
    module_ = LoadLibrary(MODULE_TEST_SERVER_PATH);
    ASSERT_NE(module_, nullptr);
  }
  // Undoes SetUp in reverse, so the temporary registry outlasts the library that may have written
  // to it.
  void TearDown() override {
    FreeLibrary(module_);
    registry_.reset();
  }
  // F must match the export's real signature, since the casts check nothing; the step through
  // void* converts between unrelated function pointer types without a compiler warning.
  template <class F>
  F EntryPoint(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }
  HRESULT Call(const char* name) { return EntryPoint<Entry>(name)(); }
  // Hands the caller a reference to release; one kept too long makes DllCanUnloadNow go on
  // answering S_FALSE. The check is EXPECT because ASSERT cannot be used in a function that
  // returns a value, so callers may get null.
  IClassFactory* Factory() {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(EntryPoint<GetClassObject>("DllGetClassObject")(CLSID_ModuleTestObject, IID_IClassFactory,
                                                              reinterpret_cast<void**>(&factory)),
              S_OK);
    return factory;
  }
  // A failed read becomes a text of its own, so a test can compare for absence and content alike.
  static std::string ClassesText(const std::string& key) {
    std::string text;
    return W32RegGetClassesText(key.c_str(), nullptr, &text) ? text : "(missing)";
  }

  std::unique_ptr<katesting::TempRegistry> registry_;
  HMODULE module_ = nullptr;
};

TEST_F(ModuleTest, FactoryServesItsOwnClassOnlyAndCountsObjectsAndLocks) {
  // Starts as a non-null dummy, so finding null afterwards proves that the refusal itself cleared
  // it.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(EntryPoint<GetClassObject>("DllGetClassObject")(CLSID_OtherObject, IID_IClassFactory, &out),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(EntryPoint<GetClassObject>("DllGetClassObject")(CLSID_ModuleTestObject, IID_IDispatch, &out),
            E_INVALIDARG);
  // The two refused requests must leave nothing counted.
  EXPECT_EQ(Call("DllCanUnloadNow"), S_OK);

  IClassFactory* factory = Factory();
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(Call("DllCanUnloadNow"), S_FALSE);

  IUnknown* object = reinterpret_cast<IUnknown*>(1);
  // The factory serves here merely as some non-null outer object; asking to be aggregated is what
  // gets refused.
  EXPECT_EQ(factory->CreateInstance(factory, IID_IUnknown, reinterpret_cast<void**>(&object)), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&object)), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
  // With the factory released, the object alone must hold the library.
  factory->Release();
  EXPECT_EQ(Call("DllCanUnloadNow"), S_FALSE);  // the object lives
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(Call("DllCanUnloadNow"), S_OK);

  // The lock must outlast the reference it was taken through: it still holds after that Release,
  // and a factory fetched anew can undo it.
  factory = Factory();
  factory->LockServer(TRUE);
  factory->Release();
  EXPECT_EQ(Call("DllCanUnloadNow"), S_FALSE);
  factory = Factory();
  factory->LockServer(FALSE);
  factory->Release();
  EXPECT_EQ(Call("DllCanUnloadNow"), S_OK);
}

// The module code is one library shared by every server built on it; each server still
// counts its own objects, and one unloads while another lives on.
TEST_F(ModuleTest, EachLibraryCountsItsOwnObjectsAndUnloadsWhileAnotherLives) {
  // The handles must differ, or both names would reach one library and the separate counts would
  // prove nothing.
  HMODULE other = LoadLibrary(MODULE_TEST_SERVER_2_PATH);
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other, module_);
  auto otherCall = [&other](const char* name) {  // the library may come back at another place
    return reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(other, name)))();
  };
  IClassFactory* otherFactory = nullptr;
  ASSERT_EQ(reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(other, "DllGetClassObject")))(
                CLSID_ModuleTestObject, IID_IClassFactory, reinterpret_cast<void**>(&otherFactory)),
            S_OK);
  IUnknown* otherObject = nullptr;
  ASSERT_EQ(otherFactory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&otherObject)), S_OK);
  otherFactory->Release();
  EXPECT_EQ(otherCall("DllCanUnloadNow"), S_FALSE);
  EXPECT_EQ(Call("DllCanUnloadNow"), S_OK);  // the other library's object is not this one's

  // Now each library holds one object; releasing the other's must bring only that library's count
  // to zero.
  IClassFactory* factory = Factory();
  ASSERT_NE(factory, nullptr);
  IUnknown* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
  factory->Release();
  EXPECT_EQ(otherObject->Release(), 0u);
  EXPECT_EQ(otherCall("DllCanUnloadNow"), S_OK);
  EXPECT_EQ(Call("DllCanUnloadNow"), S_FALSE);

  ASSERT_TRUE(FreeLibrary(other));
  // GetModuleHandle adds no reference, so asking does not itself keep the library loaded.
  EXPECT_EQ(GetModuleHandle("module_test_server_2.dll"), nullptr) << "still loaded";
  // This library goes on, its count untouched; a new one starts from nothing.
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(Call("DllCanUnloadNow"), S_OK);
  other = LoadLibrary(MODULE_TEST_SERVER_2_PATH);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(otherCall("DllCanUnloadNow"), S_OK);
  FreeLibrary(other);
}

TEST_F(ModuleTest, RegistrationWritesDescriptionAndPathAndUnregistrationNeedsBothKeys) {
  EXPECT_EQ(Call("DllUnregisterServer"), E_UNEXPECTED);
  ASSERT_EQ(Call("DllRegisterServer"), S_OK);
  const std::string key = "CLSID\\" + W32GuidToText(CLSID_ModuleTestObject);
  EXPECT_EQ(ClassesText(key), "Tessra EQ for Module Test");
  // Both paths are made canonical, so links or relative parts cannot make the same file look
  // different.
  EXPECT_EQ(std::filesystem::canonical(ClassesText(key + "\\InprocServer32")),
            std::filesystem::canonical(MODULE_TEST_SERVER_PATH));

  // Created through the records, as the host creates plug-ins.
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  IUnknown* object = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_ModuleTestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  // Released before CoUninitialize, which may unload the library holding the object's code.
  object->Release();
  CoUninitialize();

  EXPECT_EQ(Call("DllUnregisterServer"), S_OK);
  EXPECT_EQ(ClassesText(key), "(missing)");
  // Fails as it did before registration, which shows that the first call left nothing to undo.
  EXPECT_EQ(Call("DllUnregisterServer"), E_UNEXPECTED);
}

}  // namespace
