// Creating objects of a registered in-process server, reference counts and
// unloading the server library.
#include <gtest/gtest.h>

#include "com_fixture.h"

namespace {

// Registers the test server in the fresh registry before each test by loading it, calling its
// entry point and freeing it. The server must be out of memory again afterwards: the tests read
// ServerLoaded() as proof that activation loaded it, or that an unload took place, which a
// leftover load would spoil.
class Activation : public ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    ASSERT_EQ(CallServerEntry("DllRegisterServer"), S_OK);
    ASSERT_FALSE(ServerLoaded());
  }
};

TEST_F(Activation, TheServerExportsOnlyItsEntryPoints) {
  HMODULE module = LoadLibrary(COMTEST_SERVER_PATH);
  ASSERT_NE(module, nullptr);
  for (const char* name : {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})
    EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
  EXPECT_EQ(GetProcAddress(module, "comtest_live_objects"), nullptr) << "hidden visibility";
  // Balances the LoadLibrary above, so this test leaves no load behind.
  FreeLibrary(module);
}

TEST_F(Activation, CreatesByClassIdAndAnswersOnlyItsInterfaces) {
  ITestCounter* counter = nullptr;
  ASSERT_EQ(Create(CLSID_TestCounter, &counter), S_OK);
  ASSERT_NE(counter, nullptr);
  EXPECT_TRUE(ServerLoaded());
  EXPECT_EQ(counter->Increment(), 1);

  // QueryInterface adds a reference, so the object now has two, one for each pointer held here.
  ITestReset* reset = nullptr;
  ASSERT_EQ(counter->QueryInterface(IID_PPV_ARGS(&reset)), S_OK);
  ASSERT_EQ(reset->Reset(40), S_OK);
  EXPECT_EQ(counter->Increment(), 41) << "one object behind both interfaces";

  // COM compares objects by their IUnknown pointer. The two interface pointers themselves may
  // differ, since each can point at its own table.
  IUnknown* a = nullptr;
  IUnknown* b = nullptr;
  ASSERT_EQ(counter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a)), S_OK);
  ASSERT_EQ(reset->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b)), S_OK);
  EXPECT_EQ(a, b) << "IUnknown gives the object's identity";
  a->Release();
  b->Release();

  for (const GUID* iid : {&IID_IDispatch, &IID_IClassFactory, &IID_IConnectionPointContainer, &CLSID_TestCounter}) {
    // Starts as a non-null value, so the null check below shows that a refused query clears the
    // out pointer.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(counter->QueryInterface(*iid, &p), E_NOINTERFACE) << W32GuidToText(*iid);
    EXPECT_EQ(p, nullptr);
  }

  // Here the class exists but the first interface asked for does not, so creation as a whole must
  // fail and clear the pointer.
  ITestCounter* refused = reinterpret_cast<ITestCounter*>(1);
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&refused)),
            E_NOINTERFACE);
  EXPECT_EQ(refused, nullptr);

  // Two references were left, from Create and from the query for reset. Getting 1 here also shows
  // that the refused queries took none.
  EXPECT_EQ(reset->Release(), 1u);
  EXPECT_EQ(counter->AddRef(), 2u);
  EXPECT_EQ(counter->Release(), 1u);
  EXPECT_EQ(counter->Release(), 0u);
}

// Slots 0 to 2 belong to IUnknown and the interface's own functions follow from 3. Reordering or
// inserting a function in the interface would break callers that were built against these numbers.
TEST_F(Activation, InterfaceSlotsAreTheDeclaredFunctionsInOrder) {
  ITestCounter* counter = nullptr;
  ASSERT_EQ(Create(CLSID_TestCounter, &counter), S_OK);
  // Called through the table as a caller that knows only slot numbers does.
  void** table = *reinterpret_cast<void***>(counter);
  using CountCall = ULONG (*)(ITestCounter*);
  using ValueCall = LONG (*)(ITestCounter*);
  EXPECT_EQ(reinterpret_cast<CountCall>(table[1])(counter), 2u);  // AddRef
  EXPECT_EQ(reinterpret_cast<ValueCall>(table[3])(counter), 1);   // Increment
  EXPECT_EQ(reinterpret_cast<ValueCall>(table[3])(counter), 2);
  EXPECT_EQ(reinterpret_cast<ValueCall>(table[4])(counter), 2);   // Count
  EXPECT_EQ(reinterpret_cast<CountCall>(table[2])(counter), 1u);  // Release
  // The AddRef and Release through the table cancel out, so this gives back the reference from
  // Create.
  counter->Release();
}

// Goes through the things that keep a server in memory, a live object and a server lock, and
// checks after each that CoFreeUnusedLibraries leaves it loaded. It unloads only once
// DllCanUnloadNow returns S_OK.
TEST_F(Activation, FreesTheLibraryOnlyWhenNothingHoldsIt) {
  ITestCounter* first = nullptr;
  ITestCounter* second = nullptr;
  ASSERT_EQ(Create(CLSID_TestCounter, &first), S_OK);
  ASSERT_EQ(Create(CLSID_TestCounter, &second), S_OK);
  EXPECT_NE(first, second);
  first->Release();
  CoFreeUnusedLibraries();
  EXPECT_TRUE(ServerLoaded()) << "the second object is alive";
  EXPECT_EQ(second->Increment(), 1);
  second->Release();

  IClassFactory* factory = nullptr;
  ASSERT_EQ(CoGetClassObject(CLSID_TestCounter, CLSCTX_INPROC_SERVER, nullptr, IID_PPV_ARGS(&factory)), S_OK);
  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  // Only the lock is left now: the factory pointer is given back and both objects are gone.
  factory->Release();
  CoFreeUnusedLibraries();
  EXPECT_TRUE(ServerLoaded()) << "locked";
  // The earlier factory pointer was released, so a new one is needed to undo the lock. The lock
  // counts for the server, not for one factory pointer.
  ASSERT_EQ(CoGetClassObject(CLSID_TestCounter, CLSCTX_INPROC_SERVER, nullptr, IID_PPV_ARGS(&factory)), S_OK);
  factory->LockServer(FALSE);
  factory->Release();

  CoFreeUnusedLibraries();
  EXPECT_FALSE(ServerLoaded());

  ASSERT_EQ(Create(CLSID_TestCounter, &first), S_OK) << "loaded again on demand";
  EXPECT_EQ(first->Increment(), 1);
  first->Release();
  CoFreeUnusedLibraries();
  EXPECT_FALSE(ServerLoaded());
}

TEST_F(Activation, ReportsTheDocumentedFailures) {
  constexpr GUID kUnknownClass = {0x12345678, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}};
  ITestCounter* counter = nullptr;
  EXPECT_EQ(Create(kUnknownClass, &counter), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_LOCAL_SERVER, IID_PPV_ARGS(&counter)),
            REGDB_E_CLASSNOTREG)
      << "no local server registered";
  // With nowhere to put the result, the call has to fail before it creates anything.
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_ITestCounter, nullptr),
            E_POINTER);

  // Any non-null outer object asks for aggregation, which this class refuses, so a made-up pointer
  // will do.
  IUnknown* outer = reinterpret_cast<IUnknown*>(&counter);  // never called
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&counter)),
            CLASS_E_NOAGGREGATION);

  // A library that is missing, and one that is no server.
  ASSERT_EQ(W32RegSetClassesText(("CLSID\\" + W32GuidToText(kUnknownClass) + "\\InprocServer32").c_str(), nullptr,
                                 (folder_ + "/missing.so").c_str()),
            S_OK);
  EXPECT_EQ(Create(kUnknownClass, &counter), CO_E_DLLNOTFOUND);
  // The module that holds GetTickCount loads well but exports no DllGetClassObject, so the failure
  // comes after loading, unlike the missing file above.
  ASSERT_EQ(W32RegSetClassesText(("CLSID\\" + W32GuidToText(kUnknownClass) + "\\InprocServer32").c_str(), nullptr,
                                 W32ModulePathOf(reinterpret_cast<const void*>(&GetTickCount)).c_str()),
            S_OK);
  EXPECT_EQ(Create(kUnknownClass, &counter), CO_E_ERRORINDLL);

  // Ends the fixture's own initialisation, so that Create runs in a thread without COM.
  CoUninitialize();
  EXPECT_EQ(Create(CLSID_TestCounter, &counter), CO_E_NOTINITIALIZED);
  EXPECT_EQ(counter, nullptr);
  // From here the calls must balance: three succeed (S_OK, S_FALSE, S_FALSE) and two are undone
  // below, which leaves one for TearDown. The refused change of mode does not count.
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
  OleUninitialize();
  CoUninitialize();
}

// CoFreeUnusedLibraries is not called here, so the unload has to come from CoUninitialize itself.
TEST_F(Activation, TheLastUninitializeFreesIdleLibraries) {
  ITestCounter* counter = nullptr;
  ASSERT_EQ(Create(CLSID_TestCounter, &counter), S_OK);
  counter->Release();
  EXPECT_TRUE(ServerLoaded());
  CoUninitialize();
  EXPECT_FALSE(ServerLoaded());
  // Gives TearDown an initialisation to end.
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
}

// A class object of the program itself.
class LocalFactory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IClassFactory)) {
      *ppv = this;
      // The pointer handed out carries its own reference, which the receiver releases.
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // A bare count: the object lives on the test's stack, so reaching zero must not delete it.
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  STDMETHODIMP_(ULONG) Release() override { return --references; }
  STDMETHODIMP CreateInstance(IUnknown*, REFIID riid, void** ppv) override {
    ++created;
    // Releasing the created object therefore lowers the factory's own count.
    return QueryInterface(riid, ppv);  // the factory stands in for the object
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
  // The first reference is the test's own; a registration adds a second.
  ULONG references = 1;
  int created = 0;
};

TEST_F(ComTest, RegisteredClassObjectsServeThisProcessUntilRevoked) {
  // This class has no registry record, so creating it can succeed only through the class object
  // registered below.
  constexpr GUID kDocument = {0x41B86920, 0xD01C, 0x11CF, {0xB2, 0xDA, 0x95, 0x79, 0x8C, 0xF6, 0x8E, 0x4F}};
  LocalFactory factory;
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kDocument, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  EXPECT_NE(cookie, 0u);
  EXPECT_EQ(factory.references, 2u);
  IUnknown* object = nullptr;
  ASSERT_EQ(CoCreateInstance(kDocument, nullptr, CLSCTX_LOCAL_SERVER, IID_PPV_ARGS(&object)), S_OK);
  object->Release();
  EXPECT_EQ(factory.created, 1);
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  EXPECT_EQ(factory.references, 1u);
  // A cookie is good for one revocation.
  EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
  // Even with every context allowed, nothing is left to serve the class.
  EXPECT_EQ(CoCreateInstance(kDocument, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&object)), REGDB_E_CLASSNOTREG);

  ASSERT_EQ(CoRegisterClassObject(kDocument, &factory, CLSCTX_LOCAL_SERVER, REGCLS_SINGLEUSE, &cookie), S_OK);
  ASSERT_EQ(CoCreateInstance(kDocument, nullptr, CLSCTX_LOCAL_SERVER, IID_PPV_ARGS(&object)), S_OK);
  object->Release();
  EXPECT_EQ(CoCreateInstance(kDocument, nullptr, CLSCTX_LOCAL_SERVER, IID_PPV_ARGS(&object)), REGDB_E_CLASSNOTREG)
      << "a single-use class object serves once";
  CoUninitialize();  // revokes what the thread registered
  // Back to the test's own reference: the created objects were released and the registration no
  // longer holds one.
  EXPECT_EQ(factory.references, 1u);
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
}

}  // namespace
