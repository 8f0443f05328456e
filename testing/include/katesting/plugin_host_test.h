// A device plug-in library as the program drives it, for tests: COM, a
// hidden main window whose queue takes the host's MIDI input, the program's
// services faked on the manual clock, and the program's device host over
// them. A test installs its library, configures its devices and starts the
// host; the host's timer then ticks the device while the simulated unit
// answers in between.
#pragma once

#include <gtest/gtest.h>

#include "CTqeqHost.h"
#include <afx/MessageMap.h>
#include "fake_services.h"
#include <katesting/message_window.h>

#include <katesting/dialog_driver.h>
#include <katesting/plugin_install.h>
#include <katesting/run_until.h>
#include <katesting/ui_driver.h>
#include <kaunits/pty_peer.h>
#include <kaunits/serial_registry.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace katesting {

// The main frame's reduced accelerator table, which a panel edit takes while
// it has the focus: restoring it succeeds only after it was taken, as in the
// program, so that typed values are applied when the field is left.
class AccelServices : public FakeServices {
public:
  int UseAccelTable(int) override {
    reduced = true;
    return 0;
  }
  int RestoreAccelTable() override {
    const bool was = reduced;
    reduced = false;
    return was ? 0 : -1;
  }
  bool reduced = false;
};

template <class Services = FakeServices>
class PluginHostTest : public ::testing::Test {
protected:
  void SetUp() override {
    CoInitialize(nullptr);
    services.mainWindow = katesting::MakeMessageWindow();
  }
  void TearDown() override {
    if (eq) eq->Term();
    eq.reset();
    if (services.mainWindow) DestroyWindow(services.mainWindow);
    services.mainWindow = nullptr;
    CoUninitialize();
  }
  // The plug-in library of build installed into the program folder and
  // configured as the host's device number index.
  void Install(const PluginBuild& build, const char* portText, std::initializer_list<HostChannel> channels,
               int index = 0) {
    ASSERT_TRUE(InstallPlugin(services.ProgramFolder(), build.path, build.file, build.clsid));
    ConfigureDevice(services.Config(), build.type, portText, channels, index);
  }
  // A unit on a pseudo-terminal entered as serial port com; it answers between the host's ticks.
  template <class Line>
  void OnSerialLine(int com, Line& line) {
    ASSERT_TRUE(kaunits::RegisterSerialPort(com, line.DevicePath()));
    m_line = [&line](int waitMs) { return line.Pump(waitMs); };
  }
  // The host made over the services, initialised and its settings read.
  void StartHost() {
    eq = std::make_unique<CTqeqHost>(services);
    HostMade();
    ASSERT_EQ(eq->Init(), 1);
    eq->LoadCfg();
  }
  // The host's timer ticks the device for ms in 50 ms steps; before each
  // step the unit answers and the MIDI input in the main window's queue
  // goes to the host.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 50) {
      PumpUnit();
      HandMidiInput();
      W32ClockAdvance(50);
      eq->TickDevice(50);
    }
    RunEnded();
  }
  // Runs as Run does for atLeastMs, then on until done() holds or limitMs
  // more pass; whether it held. atLeastMs is the span a unit answering at
  // once needs for all that follows from it (the whole read after the
  // identification, say); done() is what the test waits for.
  template <class Done>
  bool RunUntil(Done&& done, int limitMs = 20000, int atLeastMs = 0) {
    if (atLeastMs > 0) Run(atLeastMs);
    return katesting::RunUntil([this](int ms) { Run(ms); }, done, limitMs);
  }
  void HandMidiInput() {
    for (const MSG& m : katesting::TakeMessages(services.mainWindow, MM_MIM_LONGDATA, MM_MIM_LONGDATA))
      eq->ProcessExclusive(reinterpret_cast<MIDIHDR*>(m.lParam));
  }
  IEqDevice* Device() { return eq && eq->m_pCurrentType ? eq->m_pCurrentType->device.get() : nullptr; }
  // The current device's filter handles (or its edges), as the view asks for them.
  std::vector<EqFilterHandle> Handles(bool edges) {
    EqFilterHandle* handles = nullptr;
    DWORD count = 0;
    edges ? Device()->GetEdges(&handles, &count) : Device()->GetFilters(&handles, &count);
    return std::vector<EqFilterHandle>(handles, handles + count);
  }

  // The program's device bar as the host builds it: a dialog made from the
  // current device's panel template (or templateId), its commands and its
  // controls' notifications (an up-down's step, say) routed back through the
  // device's OnCmdMsg as the class library routes them; barHandled holds the
  // device's answer to the last one.
  HWND MakeBar(UINT templateId = 0) {
    HMODULE module = nullptr;
    DWORD barTemplate = 0;
    barDevice = Device();
    if (!barDevice || barDevice->GetPanelTemplate(&barTemplate, &module) != S_OK) return nullptr;
    barHandled = 0;
    auto proc = [](HWND bar, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
      if (message == WM_COMMAND && barDevice)
        barDevice->OnCmdMsg(bar, LOWORD(wParam), HIWORD(wParam), nullptr, nullptr, &barHandled);
      if (message == WM_NOTIFY && barDevice && lParam) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        LRESULT result = 0;
        AFX_NOTIFY notify{&result, header};
        barDevice->OnCmdMsg(bar, static_cast<UINT>(header->idFrom), static_cast<int>(MAKELONG(header->code, WM_NOTIFY)),
                            &notify, nullptr, &barHandled);
        SetWindowLongPtrA(bar, DWLP_MSGRESULT, result);
        return TRUE;
      }
      return FALSE;
    };
    return CreateDialogParamA(module, MAKEINTRESOURCEA(templateId ? templateId : barTemplate), services.mainWindow,
                              proc, 0);
  }
  // A control's notification to its dialog, as the control sends it.
  static void Notify(HWND dialog, int id, int code) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
  // A value typed into an edit field of dialog, applied when the field loses the focus.
  static void Type(HWND dialog, int id, const std::string& text) {
    Notify(dialog, id, EN_SETFOCUS);
    SetWindowTextA(GetDlgItem(dialog, id), text.c_str());
    Notify(dialog, id, EN_KILLFOCUS);
  }
  // The current device's EQ window, made over the main window and shown: the top-level window
  // holding control id, or nullptr.
  HWND ShowEqWindow(int id) {
    const bool shown = WithEqPanel([this](IEqPanel* panel) {
      return panel->CreatePanel(services.mainWindow) == S_OK && panel->ShowPanel(1) == S_OK;
    });
    return shown ? katesting::WindowWith(nullptr, id) : nullptr;
  }
  // What use(panel) answers of the current device's IEqPanel; false without one.
  template <class Use>
  bool WithEqPanel(Use&& use) {
    IEqPanel* panel = nullptr;
    if (Device()->QueryInterface(IID_IEqPanel, reinterpret_cast<void**>(&panel)) != S_OK || !panel) return false;
    const bool answer = use(panel);
    panel->Release();
    return answer;
  }
  // Store On Device from the device bar's Store button, refused: the store dialog (351) is given
  // number and name in its fields and its store button pressed; it stays open after the refusal
  // and is cancelled. The refusal is among the messages the device showed.
  // name nullptr: the dialog has no name field; staysOpen false: the dialog may close after the refusal.
  void StoreRefusedFromBar(const char* number, const char* name, const std::string& refusal, bool staysOpen = true) {
    katesting::ModalHandlers modals;
    modals.on(351, [&](HWND dialog) {
      katesting::SetItemText(dialog, 1181, number);
      if (name) katesting::SetItemText(dialog, 1183, name);
      katesting::PressButton(dialog, 1265);
      if (staysOpen) {
        EXPECT_TRUE(IsWindow(dialog));
      }
      if (IsWindow(dialog)) katesting::PressButton(dialog, IDCANCEL);
    });
    HWND bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(Device()->SetDialogBar(bar), S_OK);
    Notify(bar, 34404, BN_CLICKED);
    DestroyWindow(bar);
    EXPECT_NE(std::find(services.messages.begin(), services.messages.end(), refusal), services.messages.end());
  }
  // A value typed into field of the device's EQ window (filled first for the selection) with the
  // keyboard there and taken with Return, then Return pressed once more, each handed to the device
  // as the program hands it keys (PreTranslateMessage) at the control that has the keyboard. After
  // each the keyboard is in the field or on the window itself, never on a button that the next
  // Return would press.
  void TypeAndPressReturnTwice(HWND window, int field, const char* text) {
    HWND edit = GetDlgItem(window, field);
    ASSERT_NE(edit, nullptr);
    WithEqPanel([](IEqPanel* panel) { return panel->UpdatePanel() == S_OK; });
    SetFocus(edit);
    ASSERT_EQ(GetFocus(), edit);
    SetWindowTextA(edit, text);
    for (int press = 1; press <= 2; ++press) {
      MSG enter{GetFocus(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
      EXPECT_EQ(Device()->PreTranslateMessage(&enter), S_OK);
      HWND focus = GetFocus();
      char caption[64] = "";
      if (focus) GetWindowTextA(focus, caption, sizeof caption);
      EXPECT_TRUE(focus == window || focus == edit) << "Return " << press << " left the keyboard on \"" << caption << "\"";
    }
  }
  // The items of a combo box, in order.
  static std::vector<std::string> ComboItems(HWND dialog, int id) {
    std::vector<std::string> items;
    const LRESULT count = SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char text[128] = "";
      if (SendDlgItemMessageA(dialog, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(sizeof text))
        continue;
      SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      items.push_back(text);
    }
    return items;
  }
  static inline IEqDevice* barDevice = nullptr;
  static inline DWORD barHandled = 0;

  // Whether the current device's program is marked changed (the headline's "*").
  bool ProgramMarked() {
    char name[128] = "";
    WORD modified = 0;
    Device()->GetProgramName(name, sizeof name, &modified);
    return modified != 0;
  }
  // The current device's filter gain changed to editedGain and the program marked changed: its gain
  // before, 0 when any of it fails.
  float EditGainBeforeRecall(EqFilterHandle filter, float editedGain) {
    float before = 0;
    if (Device()->GetGain(&before, filter) != S_OK || Device()->SetGain(filter, editedGain) != S_OK) return 0;
    EXPECT_TRUE(RunUntil([&] { return ProgramMarked(); }));
    return before;
  }
  // A memory recalled with the bar's Recall button: its dialog (350) given the memory's number, the
  // note asking to store the changed program first answered No, the note on a recall's time declined.
  // Any other modal window is cancelled, so that a test meeting one fails instead of waiting on it.
  void RecallFromBar(HWND bar, int button, int numberField, int recallButton, const char* memory) {
    katesting::ModalHandlers modals;
    modals.on(136, [](HWND note) {
      if (GetDlgItem(note, 3)) {
        katesting::PressButton(note, 3);
      } else {
        katesting::ClickButton(note, 1028);
        katesting::PressButton(note, IDOK);
      }
    });
    modals.otherwise([](HWND modal) { katesting::PressButton(modal, IDCANCEL); });
    modals.on(350, [&](HWND dialog) {
      katesting::SetItemText(dialog, numberField, memory);
      katesting::PressButton(dialog, recallButton);
    });
    Notify(bar, button, BN_CLICKED);
    const std::vector<UINT> seen = modals.seen();
    EXPECT_NE(std::find(seen.begin(), seen.end(), 350u), seen.end());
    for (UINT id : seen) EXPECT_TRUE(id == 136 || id == 350) << "modal window " << id;
  }
  // A memory has been recalled on the unit while filter's gain was editedGain, the memory's being
  // memoryGain: once readBack() holds the unit's settings have come back, and the program is the
  // memory's, not marked changed and not marked later on; an edit marks it and setting the gain back
  // clears the mark again.
  template <class ReadBack>
  void ExpectRecalledProgramUnmarked(EqFilterHandle filter, float memoryGain, float editedGain, ReadBack&& readBack) {
    IEqDevice* device = Device();
    float gain = 0;
    EXPECT_TRUE(RunUntil([&] { return readBack() && device->GetGain(&gain, filter) == S_OK && gain == memoryGain; }));
    Run(3000);  // the mark does not come
    EXPECT_FALSE(ProgramMarked());
    ASSERT_EQ(device->SetGain(filter, editedGain), S_OK);
    EXPECT_TRUE(RunUntil([&] { return ProgramMarked(); }));
    ASSERT_EQ(device->SetGain(filter, memoryGain), S_OK);
    EXPECT_TRUE(RunUntil([&] { return !ProgramMarked(); }));
  }

  // A serial unit answers here what reached it (the line of OnSerialLine by
  // default); a MIDI unit answers by itself.
  virtual void PumpUnit() {
    if (m_line) kaunits::PumpLineInRealTime([this] { return m_line(0); });
  }
  virtual void RunEnded() {}
  virtual void HostMade() {}

  ManualClock clock;
  Services services;
  std::unique_ptr<CTqeqHost> eq;

private:
  std::function<int(int)> m_line;
};

}  // namespace katesting
