// Every text of the string tables of the program, of each device plug-in and of each wizard in the program
// folder, and every message the code writes itself, shown headless through the message box the program's
// and the plug-ins' message boxes all come to: every line of the text shows in the box, the box lies in the
// screen's work area and its buttons stand clear of the text.
#include <gtest/gtest.h>

#include <katesting/text_rules.h>
#include <katesting/ui_driver.h>
#include <win32/controls.h>
#include <win32/kernel.h>
#include <win32/resources.h>
#include <win32/user.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "code_messages.h"
#include "live_input_host.h"
#include "program_modules.h"

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

constexpr int kTextId = 0xFFFF;  // the box's text, as the system numbers it

BOOL CALLBACK CollectBlock(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
  if (IS_INTRESOURCE(name)) reinterpret_cast<std::vector<UINT> *>(list)->push_back(LOWORD(reinterpret_cast<ULONG_PTR>(name)));
  return TRUE;
}

// The module's string table: each string's id and text.
std::vector<std::pair<UINT, std::string>> StringTable(HMODULE module) {
  std::vector<UINT> blocks;
  EnumResourceNames(module, RT_STRING, CollectBlock, reinterpret_cast<LONG_PTR>(&blocks));
  std::vector<std::pair<UINT, std::string>> out;
  for (UINT block : blocks)
    for (UINT id = (block - 1) * 16; id < block * 16; ++id) {
      std::string text;
      if (W32LoadStringText(module, id, text) && !text.empty()) out.emplace_back(id, text);
    }
  return out;
}

using katesting::RectIn;

// The box made for the text with an icon and with three buttons: what of it is wrong (empty: nothing).
std::vector<std::string> CheckBox(HWND owner, const std::string &text) {
  std::vector<std::string> faults;
  for (UINT type : {UINT(MB_OK | MB_ICONEXCLAMATION), UINT(MB_YESNOCANCEL)}) {
    HWND box = W32MakeMessageBox(owner, text.c_str(), "ka", type);
    if (!box) {
      faults.push_back("no box");
      continue;
    }
    std::ostringstream fault;
    HWND shown = GetDlgItem(box, kTextId);
    RECT room{};
    SIZE needed{};
    if (!shown || !W32GetControlTextFit(shown, &room, &needed)) {
      fault << "no text; ";
    } else {
      if (needed.cx > room.right - room.left || needed.cy > room.bottom - room.top)
        fault << "the text needs " << needed.cx << "x" << needed.cy << ", has " << room.right - room.left << "x"
              << room.bottom - room.top << "; ";
      RECT at = RectIn(shown, box), client, both;
      GetClientRect(box, &client);
      if (at.left < 0 || at.top < 0 || at.right > client.right || at.bottom > client.bottom)
        fault << "the text lies outside the box; ";
      for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT b = RectIn(c, box);
        if (c != shown && IntersectRect(&both, &b, &at)) fault << "control " << GetDlgCtrlID(c) << " lies on the text; ";
      }
    }
    RECT work, outer;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(box, &outer);
    if (outer.left < work.left || outer.top < work.top || outer.right > work.right || outer.bottom > work.bottom)
      fault << "the box (" << outer.right - outer.left << "x" << outer.bottom - outer.top << ") leaves the work area; ";
    if (!fault.str().empty()) faults.push_back((type & MB_ICONMASK ? "with an icon: " : "three buttons: ") + fault.str());
    DestroyWindow(box);
  }
  return faults;
}

class MessageTexts : public ::testing::TestWithParam<walk::Module> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    owner = CreateWindowExA(0, "Static", "owner", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
  }
  void TearDown() override {
    DestroyWindow(owner);
    katesting::PumpPending();
  }
  void Check(const std::string &where, const std::string &text, std::vector<std::string> &cut) {
    for (const std::string &f : CheckBox(owner, text)) cut.push_back(where + " \"" + text + "\": " + f);
  }
  static void Expect(const std::vector<std::string> &cut) {
    std::ostringstream all;
    for (const std::string &c : cut) all << "\n  " << c;
    EXPECT_TRUE(cut.empty()) << cut.size() << " texts not shown whole:" << all.str();
  }
  HWND owner = nullptr;
};

TEST_P(MessageTexts, EveryStringOfTheStringTableShowsWholeInAMessageBox) {
  const walk::Module &m = GetParam();
  walk::LoadedModule module(m);
  ASSERT_NE(module.get(), nullptr) << m.library;
  std::vector<std::string> cut;
  for (const auto &[id, text] : StringTable(module.get())) Check(m.name + " string " + std::to_string(id), text, cut);
  Expect(cut);
}

TEST_F(MessageTexts, EveryMessageOfTheCodeShowsWholeInAMessageBox) {
  std::vector<std::string> cut;
  for (const char *text : walk::CodeMessages()) Check("message", text, cut);
  // Past the screen: a text taller than the work area at the box's widest; the box stands in the work area.
  std::string tall;
  for (int i = 0; i < 200; ++i) tall += "Line " + std::to_string(i) + "\n";
  HWND box = W32MakeMessageBox(owner, tall.c_str(), "ka", MB_OK);
  ASSERT_NE(box, nullptr);
  RECT work, outer;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(box, &outer);
  EXPECT_LE(outer.bottom - outer.top, work.bottom - work.top);
  EXPECT_TRUE(outer.top >= work.top && outer.bottom <= work.bottom);
  DestroyWindow(box);
  Expect(cut);
}

// The live input reports a wave-in device that cannot be opened by string ids of the program's table: each
// has its text, with its insert filled in, so that no box comes up empty.
TEST_F(MessageTexts, TheLiveInputsDeviceMessagesHaveTheirTexts) {
  const HMODULE program = GetModuleHandle(nullptr);
  std::vector<std::string> cut;
  for (unsigned id : {kStrDeviceAllocated, kStrDeviceNoMemoryOrFormat, kStrStartRecordingError}) {
    std::string text;
    EXPECT_TRUE(W32LoadStringText(program, id, text) && !text.empty()) << "string " << id << " has no text";
    Check("string " + std::to_string(id), text, cut);
  }
  std::string recording;
  ASSERT_TRUE(W32LoadStringText(program, kStrStartRecordingError, recording));
  EXPECT_EQ(recording, "An error occurred while trying to start wave device recording (%1)");
  std::string format;
  ASSERT_TRUE(W32LoadStringText(program, kStrDeviceNoMemoryOrFormat, format));
  EXPECT_NE(format.find("%1"), std::string::npos) << "the device's name has no place in: " << format;
  Expect(cut);
}

INSTANTIATE_TEST_SUITE_P(ProgramFolder, MessageTexts, ::testing::ValuesIn(walk::Modules()),
                         [](const ::testing::TestParamInfo<walk::Module> &info) { return info.param.name; });

}  // namespace
