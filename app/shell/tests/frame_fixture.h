// A main frame with its document and view, made the way the document template
// makes it, on an application object with default settings, the manual clock
// and plug-in hosts that record what the frame asks of them.
#pragma once

#include "KaApp.h"
#include "MainFrame.h"
#include "MainFrameHosts.h"
#include <katesting/process_registry.h>

#include <KaDoc.h>
#include <KaView.h>
#include <afx/AfxOle.h>
#include <win32/com.h>
#include <afx/CCreateContext.h>
#include <gtest/gtest.h>
#include <katesting/ui_driver.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The application object with its message boxes recorded rather than shown.
// The plug-in hosts look for plug-ins in programFolder when it is set.
class FrameTestApp : public CKaApp {
public:
  std::vector<std::string> shown;
  // Answers of the next message boxes, in order; answer once they are used up.
  std::vector<int> answers;
  std::string programFolder;
  int answer = IDOK;  // what every message box answers after the queued ones
  int colorDepthWarnings = 0;  // colour-depth warnings shown, answered "show again"
  // Runs while a message box is open, as a real box's message loop runs the
  // program's timers and messages under it.
  std::function<void()> whileBoxOpen;

  // Runs once in the next PumpMessages (code that serves messages from inside its own work): `before` as it
  // begins, then the messages are served, then `after` with what it returns.
  struct PumpHook {
    std::function<void()> before;
    std::function<void(int)> after;
  } nextPump;

  const char* ProgramFolder() override { return programFolder.empty() ? CKaApp::ProgramFolder() : programFolder.c_str(); }
  int PumpMessages(UINT first, UINT last, bool leaveInput = false) override {
    PumpHook hook = std::exchange(nextPump, PumpHook{});
    if (hook.before) hook.before();
    const int result = CKaApp::PumpMessages(first, last, leaveInput);
    if (hook.after) hook.after(result);
    return result;
  }

protected:
  int RunColorDepthWarning() override {
    ++colorDepthWarnings;
    return 0;
  }
  int ShowMessageBox(const char* text, UINT) override {
    shown.push_back(text);
    if (whileBoxOpen) whileBoxOpen();
    if (answers.empty()) return answer;
    const int next = answers.front();
    answers.erase(answers.begin());
    return next;
  }
};

// Whether a frame enables a command (its update handler, as a menu asks).
inline bool FrameEnablesCommand(CCmdTarget* frame, UINT id) {
  struct Probe : CCmdUI {
    bool enabled = true;
    void Enable(BOOL on) override { enabled = on != 0; }
  } probe;
  probe.m_nID = id;
  probe.DoUpdate(frame, FALSE);
  return probe.enabled;
}

// The frame with its view updates counted and the commands it was given recorded.
class TestFrame : public CMainFrame {
public:
  int viewUpdates = 0;
  std::vector<UINT> commands;

  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override {
    if (code == CN_COMMAND && !extra && !handlerInfo) commands.push_back(id);
    return CMainFrame::OnCmdMsg(id, code, extra, handlerInfo);
  }

protected:
  void UpdateViewNow() override { ++viewUpdates; }
};

// Plug-in hosts that record every call.
class RecordingHosts : public CFrameHosts {
public:
  std::vector<std::string> calls;
  std::vector<WORD> periods;
  std::list<ExternalDevice>* devices = nullptr;
  std::list<SwitcherDevice>* switchers = nullptr;
  DeviceBarButton* buttons = nullptr;
  BOOL deviceTypes = FALSE, switcherTypes = FALSE;

  void TickDevice(WORD ms) override { Note("device", ms); }
  void TickSwitchers(WORD ms) override { Note("switchers", ms); }
  void NotifyWizard(WORD ms) override { Note("wizard", ms); }
  void ProcessShort(BYTE status, BYTE data1, BYTE data2) override {
    char text[48];
    std::snprintf(text, sizeof text, "short %02X %02X %02X", status, data1, data2);
    calls.emplace_back(text);
  }
  void ProcessExclusive(MIDIHDR* header) override {
    calls.push_back("exclusive " + std::string(header && header->lpData ? header->lpData : ""));
  }
  void CreatePanels(HWND) override { calls.emplace_back("create panels"); }
  BOOL ShowPanel(BOOL show) override {
    calls.emplace_back(show ? "show panel" : "hide panel");
    return TRUE;
  }
  BOOL UpdatePanel() override {
    calls.emplace_back("update panel");
    return TRUE;
  }
  void CloseHosts() override { calls.emplace_back("close hosts"); }
  const std::list<ExternalDevice>* Devices() override { return devices; }
  BOOL HasDeviceTypes() override { return deviceTypes; }
  void SelectDevice(const char* device, const char* channel) override {
    calls.push_back(std::string("select ") + device + "/" + channel);
  }
  std::list<SwitcherDevice>* Switchers() override { return switchers; }
  BOOL HasSwitcherTypes() override { return switcherTypes; }
  void ShowSwitcherPanel(SwitcherDevice*, HWND) override { calls.emplace_back("switcher panel"); }
  void ConfigureSwitchers(HWND) override { calls.emplace_back("configure switchers"); }
  void RunWizard(int number) override { calls.push_back("wizard " + std::to_string(number)); }
  DeviceBarButton* DeviceButtons() override { return buttons; }
  void ValidateDeviceButtons() override { calls.emplace_back("validate buttons"); }

  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }

private:
  void Note(const char* what, WORD ms) {
    calls.emplace_back(what);
    periods.push_back(ms);
  }
};

class FrameFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // The main window's class, as start-up registers it.
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = kMainWindowClass;
    ::RegisterClassA(&wc);  // fails harmlessly when an earlier test registered it
    AfxEnableControlContainer();  // as start-up does: the bars hold display controls
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    app.SelectConfig(nullptr);
    app.m_config.RemoveSubKey(nullptr, "DuriRova");
    app.InitSettings();
    // The level meter and the lights, registered as "kareg.txt" has them
    // registered: without them the frame makes none of its bars.
    const std::string bin = TestProgramFolder();
    ASSERT_FALSE(bin.empty()) << "no program folder: set KA_BIN_DIR";
    app.registerFile((bin + "/tqgauge.so").c_str());
    app.registerFile((bin + "/tqlamp.so").c_str());
    // The texture files are in the program folder, not beside the test.
    for (CColorScheme* s = app.m_pSchemes; s; s = s->m_pNext)
      if (!s->m_sBitmap.IsEmpty()) {
        std::string path = static_cast<LPCTSTR>(s->m_sBitmap);
        path = bin + "\\Backgrounds\\" + path.substr(path.find_last_of("\\/") + 1);
        s->m_sBitmap = path.c_str();
      }
  }
  // The program folder: $KA_BIN_DIR as the test runner sets it, else bin/
  // beside the tests' own folder (a test executable started by hand).
  static std::string TestProgramFolder() {
    if (const char* bin = std::getenv("KA_BIN_DIR"); bin && *bin) return bin;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path bin = self.parent_path().parent_path() / "bin";
    return std::filesystem::exists(bin / "tqgauge.so", error) ? bin.string() : std::string();
  }
  void TearDown() override {
    if (frame && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
    frame = nullptr;
    katesting::DiscardQuit();  // the destroyed main window asked the program to quit
    CoFreeUnusedLibraries();
    CoUninitialize();
  }

  // Makes the frame (the recording hosts installed before creation, or with
  // appHosts the application's own) and shows it at the given size.
  void MakeFrame(int width = 1024, int height = 768) {
    frame = new TestFrame;
    if (!appHosts) frame->SetHosts(&hosts);
    auto* doc = new CKaDoc;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CKaView);
    context.m_pCurrentDoc = doc;
    ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW, nullptr, &context));
    app.m_pMainWnd = frame;
    frame->InitialUpdateFrame(doc, FALSE);
    frame->OnGraphSetup();  // as start-up does once the frame exists
    frame->MoveWindow(0, 0, width, height, TRUE);
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    katesting::PumpPending();
  }

  katesting::ManualClock clock;
  FrameTestApp app;
  RecordingHosts hosts;
  bool appHosts = false;
  TestFrame* frame = nullptr;
};
