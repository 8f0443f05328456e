// The sample application as an automation server of its document: the
// start-up paths a command line selects, a client in this process creating
// the document through the registered class object, the registration
// records, and the program started by the system ending by itself.
#include <gtest/gtest.h>

#include <afx/AfxOleAppControl.h>
#include <afx/AfxOleRegistration.h>
#include <katesting/wait.h>
#include <win32/com.h>
#include <win32/com_registration.h>
#include <win32/kernel.h>
#include <win32/registry.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SampleApp.h"
#include "SampleDoc.h"

namespace {

// Must agree with the class id the sample application registers, since the expected registry keys
// are built from this text.
const std::string kClsid = "{6C1F2B80-3D4E-4A5B-9C6D-7E8F90A1B2C3}";

// The tests share one SampleApp object and one process, so SetUp gives each test its own registry
// file and TearDown puts the application's state back. A test that changes further global state
// must restore it too.
class OleServer : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/afx-server-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    setenv("KA_REGISTRY", (folder + "/registry.db").c_str(), 1);
    // Closes any database already open, so that the next access follows the new KA_REGISTRY path.
    W32RegistryClose();
    SampleApp().m_bOleServer = TRUE;
  }
  void TearDown() override {
    // Class objects are withdrawn first, so no new document can be requested while the window and
    // its document are being taken down.
    COleObjectFactory::RevokeAll();
    if (SampleApp().m_pMainWnd) SampleApp().m_pMainWnd->DestroyWindow();
    MSG m;
    // Empties the queue. A WM_QUIT left behind would make QuitPosted answer true in the next test
    // or end its message loop.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    SampleApp().m_bOleServer = FALSE;
    // An automated start clears this flag, so it is set again for the next test.
    AfxOleSetUserCtrl(TRUE);
    // The database lies inside the folder, so it is closed before the folder is removed.
    W32RegistryClose();
    unsetenv("KA_REGISTRY");
    std::filesystem::remove_all(folder);
  }
  // Puts a program name in front, as in a real argument list, so the switches begin at index 1.
  // The vector is this function's own copy and lives until InitInstance returns, which keeps the
  // pointers valid during parsing.
  static BOOL Start(std::vector<const char*> args) {
    args.insert(args.begin(), "sample");
    AfxSetCommandArguments(static_cast<int>(args.size()), args.data());
    return SampleApp().InitInstance();
  }
  // The marker text separates an absent key from one whose value is empty.
  static std::string Classes(const std::string& key) {
    std::string text;
    return W32RegGetClassesText(key.c_str(), nullptr, &text) ? text : "<missing>";
  }
  // Takes the message out of the queue, so a second call answers false unless another quit has
  // been posted. Other messages are left in place.
  static bool QuitPosted() {
    MSG m;
    return PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
  }

  std::string folder;
};

TEST_F(OleServer, AutomatedStartServesOneDocumentUntilTheClientReleasesIt) {
  ASSERT_TRUE(Start({"/Automation"}));
  EXPECT_EQ(SampleApp().m_pMainWnd, nullptr);
  EXPECT_FALSE(AfxOleGetUserCtrl());
  EXPECT_EQ(Classes("Sample.Document\\CLSID"), "<missing>");  // such a start writes no records

  IDispatch* doc = nullptr;
  // Succeeds within this one process because Start registered the class object; creating the
  // instance is also what makes the document and its hidden main window.
  ASSERT_EQ(CoCreateInstance(CLSID_SampleDocument, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&doc)),
            S_OK);
  EXPECT_FALSE(AfxOleCanExitApp());
  ASSERT_NE(SampleApp().m_pMainWnd, nullptr);
  EXPECT_FALSE(SampleApp().m_pMainWnd->IsWindowVisible());  // made for the client, not shown
  IUnknown* asDocument = nullptr;
  EXPECT_EQ(doc->QueryInterface(DIID_SampleDocument, reinterpret_cast<void**>(&asDocument)), S_OK);
  // Returned at once: one reference left over would keep the final Release from reaching 0 and the
  // server from ending.
  if (asDocument) asDocument->Release();
  IUnknown* other = nullptr;
  EXPECT_EQ(doc->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&other)), E_NOINTERFACE);
  // Several instances: each class object serves one client.
  IDispatch* second = nullptr;
  // The first creation used up the class object, so a second client must be refused, and the
  // refusal must not make the server quit.
  EXPECT_TRUE(FAILED(CoCreateInstance(CLSID_SampleDocument, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                      reinterpret_cast<void**>(&second))));
  EXPECT_FALSE(QuitPosted());

  // The client's last reference closes the document, and the server ends.
  EXPECT_EQ(doc->Release(), 0u);
  EXPECT_TRUE(AfxOleCanExitApp());
  EXPECT_EQ(SampleApp().m_pMainWnd, nullptr);
  EXPECT_TRUE(QuitPosted());
}

TEST_F(OleServer, ADocumentClosedUnderItsClientLeavesItDisconnected) {
  ASSERT_TRUE(Start({"/Embedding"}));
  IDispatch* doc = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_SampleDocument, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&doc)),
            S_OK);
  // A second reference, so that the two releases at the end can be followed from 2 to 1 to 0 after
  // the document has gone.
  doc->AddRef();
  ASSERT_NE(SampleApp().m_pMainWnd, nullptr);
  auto* frame = dynamic_cast<CFrameWnd*>(SampleApp().m_pMainWnd);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetActiveDocument(), nullptr);
  frame->GetActiveDocument()->OnCloseDocument();  // the server side closes it
  EXPECT_TRUE(AfxOleCanExitApp());
  DISPPARAMS none{};
  // The client's pointer remains valid after the document closes, but calls through it answer that
  // the object is disconnected.
  EXPECT_EQ(doc->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(doc->Release(), 1u);
  EXPECT_EQ(doc->Release(), 0u);  // the interface goes with the client's last reference
}

TEST_F(OleServer, EmbeddedStartWithoutAClientEndsWhenTheLoopBegins) {
  ASSERT_TRUE(Start({"/Embedding"}));
  EXPECT_EQ(SampleApp().m_pMainWnd, nullptr);
  IClassFactory* factory = nullptr;
  // Shows that the class object is available, without creating a document. The factory is released
  // again, so no client remains when Run starts.
  EXPECT_EQ(CoGetClassObject(CLSID_SampleDocument, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            S_OK);
  if (factory) factory->Release();
  EXPECT_EQ(SampleApp().Run(), 0);  // returns: the start ended by itself
}

TEST_F(OleServer, UserStartWritesTheServerRecordsAndClientsGetTheDocumentedFailure) {
  ASSERT_TRUE(Start({}));
  ASSERT_NE(SampleApp().m_pMainWnd, nullptr);
  EXPECT_TRUE(AfxOleGetUserCtrl());
  char program[4096] = "";
  ASSERT_GT(GetModuleFileName(nullptr, program, sizeof program), 0u);
  EXPECT_EQ(Classes("Sample.Document"), "Sample Document Type");
  EXPECT_EQ(Classes("Sample.Document\\CLSID"), kClsid);
  EXPECT_EQ(Classes("CLSID\\" + kClsid), "Sample Document Type");
  EXPECT_EQ(Classes("CLSID\\" + kClsid + "\\ProgID"), "Sample.Document");
  // The recorded command line carries the switch, so a start by the system takes the automated
  // path tested above.
  EXPECT_EQ(Classes("CLSID\\" + kClsid + "\\LocalServer32"), std::string(program) + " /Automation");
  // No class object runs and no server process can be started here.
  IDispatch* doc = nullptr;
  // A user start registers no class object in this process, so COM turns to the recorded server
  // program and reports that it could not be run.
  EXPECT_EQ(CoCreateInstance(CLSID_SampleDocument, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&doc)),
            CO_E_SERVER_EXEC_FAILURE);
  EXPECT_TRUE(SampleApp().m_server.Unregister());
  EXPECT_EQ(Classes("Sample.Document"), "<missing>");
  EXPECT_EQ(Classes("CLSID\\" + kClsid), "<missing>");
}

TEST_F(OleServer, ServerClassRecordsFollowTheKindAndTheCallersLists) {
  CLSID clsid{};
  ASSERT_TRUE(W32GuidFromText(kClsid.c_str(), &clsid));
  // Written beforehand so that the first list, which fills in only absent values, has something to
  // leave alone.
  W32RegSetClassesText("Chart.1\\Kept", nullptr, "old");
  // In each entry the embedded zero byte parts the key from its value, and a null pointer ends the
  // list. %2 stands for the ProgID and %4 for the short name, so "%4 of %2" becomes "Chart of
  // Chart.1".
  LPCTSTR ifMissing[] = {"Chart.1\\Kept\0new", "Chart.1\\Fresh\0%4 of %2", nullptr};
  // This list replaces existing values. %1 is the class id and %3 the program path, so "%3,1"
  // becomes the path followed by ",1". The second entry has nothing after its zero byte and so
  // writes an empty value.
  LPCTSTR overwrite[] = {"CLSID\\%1\\DefaultIcon\0%3,1", "CLSID\\%1\\Empty\0", nullptr};
  ASSERT_TRUE(AfxOleRegisterServerClass(clsid, "Chart.1", "Chart", "Sample Chart", OAT_INPLACE_SERVER, ifMissing,
                                        overwrite));
  char program[4096] = "";
  ASSERT_GT(GetModuleFileName(nullptr, program, sizeof program), 0u);
  struct Case {
    std::string key, value;
  } cases[] = {
      {"Chart.1", "Sample Chart"},
      {"Chart.1\\Insertable", ""},
      {"Chart.1\\protocol\\StdFileEditing\\server", program},
      {"CLSID\\" + kClsid + "\\LocalServer32", program},  // a server's line has no switch
      {"CLSID\\" + kClsid + "\\AuxUserType\\2", "Chart"},
      {"CLSID\\" + kClsid + "\\Verb\\1", "&Open,0,2"},
      {"Chart.1\\Kept", "old"},
      {"Chart.1\\Fresh", "Chart of Chart.1"},
      {"CLSID\\" + kClsid + "\\DefaultIcon", std::string(program) + ",1"},
      {"CLSID\\" + kClsid + "\\Empty", ""},
  };
  for (const Case& c : cases) {
    std::string text = "<missing>";
    HKEY key = nullptr;
    // The key is opened first because some expected values are empty: a key that exists starts
    // from an empty text, while an absent one keeps the marker and fails the comparison.
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, c.key.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
      text.clear();
      W32RegGetClassesText(c.key.c_str(), nullptr, &text);
      RegCloseKey(key);
    }
    EXPECT_EQ(text, c.value) << c.key;
  }
  // An empty ProgID is refused.
  EXPECT_FALSE(AfxOleRegisterServerClass(clsid, "", "Chart", "Sample Chart", OAT_SERVER));
  EXPECT_TRUE(AfxOleUnregisterServerClass(clsid, "Chart.1", "Chart", "Sample Chart", OAT_INPLACE_SERVER));
  EXPECT_EQ(Classes("Chart.1"), "<missing>");
  EXPECT_EQ(Classes("CLSID\\" + kClsid + "\\LocalServer32"), "<missing>");
}

// The sample program itself, headless, with this test's registry.
class SampleProgram : public OleServer {
protected:
  // Returns the program's exit code, 128 if a signal ended it, or -1 if it was still running at
  // the time limit and had to be killed. The argument quitAfter sets KA_QUIT_AFTER for the child;
  // null removes it, so an inherited value cannot end the program early and hide a hang.
  int Run(const std::vector<std::string>& args, const char* quitAfter) {
    std::string program = std::string(std::getenv("KA_BIN_DIR")) + "/afx_sample";
    std::string registry = folder + "/registry.db";
    pid_t pid = fork();
    if (pid == 0) {
      setenv("KA_DISPLAY", "headless", 1);
      setenv("KA_REGISTRY", registry.c_str(), 1);
      if (quitAfter) setenv("KA_QUIT_AFTER", quitAfter, 1);
      else unsetenv("KA_QUIT_AFTER");
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      // Reached only if execv fails. _exit leaves without running the exit handlers or flushing
      // the buffers copied from the test process.
      _exit(127);
    }
    int status = 0;
    // Polls without blocking, so that a program that never ends cannot hang the test.
    if (katesting::WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, {}, katesting::WaitLimitMs(), 50))
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    kill(pid, SIGKILL);
    // Collects the killed child so that it does not remain as a zombie.
    waitpid(pid, nullptr, 0);
    return -1;  // still running
  }
};

TEST_F(SampleProgram, StartedByTheSystemItEndsInsteadOfRunningInvisiblyForEver) {
  EXPECT_EQ(Run({"/Embedding"}, nullptr), 0);
  EXPECT_EQ(Run({"-Automation"}, nullptr), 0);
  // The child wrote to the registry file from its own process; closing it here makes the next read
  // open the file afresh.
  W32RegistryClose();
  EXPECT_EQ(Classes("Sample.Document"), "<missing>");
}

TEST_F(SampleProgram, StartedByTheUserItRegistersItselfAsTheServer) {
  // A program started by the user would keep running, so it is told to quit after a short time.
  EXPECT_EQ(Run({}, "0.2"), 0);
  W32RegistryClose();
  EXPECT_EQ(Classes("Sample.Document\\CLSID"), kClsid);
  EXPECT_EQ(Classes("CLSID\\" + kClsid + "\\LocalServer32"),
            std::string(std::getenv("KA_BIN_DIR")) + "/afx_sample /Automation");
}

}  // namespace
