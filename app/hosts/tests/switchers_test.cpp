// The switcher host's configured switchers and its two dialogs, driven as a
// user drives them, with switcher plug-ins created by COM.
#include "CSwitchHost.h"
#include "CSwitcherRoutingDlg.h"
#include "fake_plugins.h"
#include "fake_services.h"
#include "switcher_dialog_ids.h"

#include <katesting/dialog_driver.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {
// Set while globals are initialised, before main runs, so the choice of display is already in the
// environment when the first test makes a window. SetUp checks the result, because an initialiser
// cannot fail a test itself.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
constexpr CLSID kMatrix = {0x7A11D004, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 1}};

// Reads the first column of each row into copies, so a list taken inside a modal handler can still
// be compared after its dialog has closed.
std::vector<std::string> ListRows(HWND dialog) {
  HWND list = ::GetDlgItem(dialog, IDC_SWITCHER_LIST);
  std::vector<std::string> rows;
  int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // Cleared on each pass, so a row whose text is not delivered comes back empty instead of
    // repeating the row before it.
    char text[128] = "";
    LVITEMA item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    rows.emplace_back(text);
  }
  return rows;
}

void SelectRow(HWND dialog, int row) {
  HWND list = ::GetDlgItem(dialog, IDC_SWITCHER_LIST);
  LVITEMA state{};
  // The mask names the state bits the message may change; with a zero mask the list view would
  // ignore the state set below.
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
}

bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }

class SwitcherHostTest : public ::testing::Test {
protected:
  // The order matters: the COM class, its description file and the stored switchers must all exist
  // before LoadCfg, which turns them into the host's types and switchers.
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    CoInitialize(nullptr);
    matrix.name = "Matrix";
    matrix.defaultConfig = "COM3";
    matrixClass.emplace(kMatrix, FakeClass::kSwitcher, matrix);
    services.WriteFile("Switchers/m.tsw", FakeDescription(kMatrix, "matrix.dll"));
    // Written in the order S2, S1, while the dialog test expects S1 first, so a list that merely
    // follows the order of writing would fail.
    for (const char* name : {"S2", "S1"}) {
      std::string key = std::string("Switchers\\") + name;
      services.config.SetCfgStr(key.c_str(), "type", "Matrix");
      services.config.SetCfgStr(key.c_str(), "Name", name);
    }
    host = std::make_unique<CSwitchHost>(services);
    host->Init();
    host->LoadCfg();
    host->RebuildSwitcherMenu();
  }
  // The host goes first, while the plug-in class it uses is still registered; COM is shut down
  // last.
  void TearDown() override {
    host->Term();
    host.reset();
    matrixClass.reset();
    CoUninitialize();
  }
  // The plug-in knows a switcher by the address of the host's entry, so a handle is good only as
  // long as that entry exists. The fake's links are keyed by the same value.
  SwitcherHandle Handle(const char* name) { return reinterpret_cast<SwitcherHandle>(host->FindSwitcher(name)); }

  // Members are destroyed in reverse order, so the services and the behaviour outlive the class
  // and the host built on them.
  FakeServices services;
  FakeBehaviour matrix;
  std::optional<FakeClass> matrixClass;
  std::unique_ptr<CSwitchHost> host;
};
}  // namespace

TEST_F(SwitcherHostTest, WithoutSwitcherPluginsTheDialogIsRefused) {
  // This host never runs Init or LoadCfg, so it has no switcher types, although the fixture's own
  // host has loaded one.
  CSwitchHost empty(services);
  katesting::ModalHandlers modals;
  empty.ShowSwitcherInfo(nullptr);
  EXPECT_EQ(services.messages, std::vector<std::string>{"No valid switcher DLLs were found."});
  EXPECT_TRUE(modals.seen().empty());
}

TEST_F(SwitcherHostTest, RenamingFollowsIntoPresetsAndLinks) {
  // Preset indexes count from zero but are shown from one: 1 and 6 read "2, 7". The two uses sit
  // in different slots, so the search has to cover more than the first.
  services.presets[1].switchers[0] = "S1";
  services.presets[6].switchers[2] = "S1";
  services.presets[8].switchers[1] = "S2";
  EXPECT_EQ(host->FindSwitcher("S1")->GetPresetUsage(services), "2, 7");
  // S2's link names its partner by text, so renaming S1 has to change it too, or it would point at
  // a name that no longer exists.
  matrix.links[Handle("S2")] = "S1";
  matrix.configureSwitcher = [](char* config, char* name, SwitcherHandle) {
    std::snprintf(config, kSwitcherConfigSize, "COM9");
    std::snprintf(name, kSwitcherNameSize, "S9");
    return S_OK;
  };
  EXPECT_EQ(host->ConfigureSwitcher(Handle("S1")), 0);
  EXPECT_EQ(services.presets[1].switchers[0], "S9");
  EXPECT_EQ(services.presets[6].switchers[2], "S9");
  EXPECT_EQ(services.presets[8].switchers[1], "S2");
  EXPECT_EQ(matrix.links[Handle("S2")], "S9");
  EXPECT_EQ(std::string(host->FindSwitcher("S9")->config), "COM9");
  EXPECT_EQ(services.busy, 0);

  // Names with a backslash or differing only in case survive a restart.
  matrix.configureSwitcher = [](char*, char* name, SwitcherHandle) {
    // One backslash in the stored name. The configuration keys use the same character as their
    // separator, so an unescaped name would split into two levels.
    std::snprintf(name, kSwitcherNameSize, "Rack\\s9");
    return S_OK;
  };
  EXPECT_EQ(host->ConfigureSwitcher(Handle("S2")), 0);
  matrix.configureSwitcher = [](char*, char* name, SwitcherHandle) {
    std::snprintf(name, kSwitcherNameSize, "s9");
    return S_OK;
  };
  EXPECT_NE(host->AddSwitcher(&host->m_types.front()), nullptr);
  // SaveCfg runs with the configuration opened on a different key from the one read back below, so
  // it cannot depend on the key it finds open.
  services.config.Init("DuriRova", services.ProductKey());  // as the application leaves it at exit
  host->SaveCfg();
  services.config.Init("DuriRova\\Test", services.ProductKey());
  CSwitchHost again(services);
  again.Init();
  again.LoadCfg();
  std::vector<std::string> names;
  for (const SwitcherDevice& s : again.m_switchers) names.emplace_back(s.name);
  // Sorting makes the check independent of load order; in byte order R comes before S, and capital
  // S before small s.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Rack\\s9", "S9", "s9"}));
  again.Term();
}

TEST_F(SwitcherHostTest, InformationDialogListsAddsEditsAndRemoves) {
  services.presets[1].switchers[0] = "S1";
  services.presets[6].switchers[1] = "S1";
  services.buttons[0] = {"S2", "", "Two", 0};
  // Same name as the switcher's button but a different last field, so removing S2 must tell the
  // two kinds apart and not match on the name alone.
  services.buttons[1] = {"S2", "Ch", "A device named S2", 1};
  int menus = services.switcherMenus;
  // The config text is left alone, so S3 must keep the plug-in's default, COM3.
  matrix.configureSwitcher = [](char*, char* name, SwitcherHandle) {
    std::snprintf(name, kSwitcherNameSize, "S3");
    return S_OK;
  };

  katesting::ModalHandlers modals;
  std::vector<std::vector<std::string>> lists;
  // Both start opposite to what is expected, so a handler that never runs fails the test.
  bool editEnabledBefore = true, editEnabledAfter = false;
  modals.on(IDD_ADD_SWITCHER, [](HWND add) {
    EXPECT_EQ(katesting::ItemText(add, IDC_SWITCHER_TYPE), "Matrix");
    katesting::PressButton(add, IDOK);
  });
  // Pressing Add opens the second dialog from within this handler and returns once its own handler
  // has closed it, so the next list already shows S3.
  modals.on(IDD_SWITCHER_INFO, [&](HWND dialog) {
    lists.push_back(ListRows(dialog));
    editEnabledBefore = Enabled(dialog, IDC_SWITCHER_EDIT);
    EXPECT_TRUE(Enabled(dialog, IDC_SWITCHER_REMOVE_ALL));
    katesting::PressButton(dialog, IDC_SWITCHER_ADD);
    lists.push_back(ListRows(dialog));
    SelectRow(dialog, 1);  // "S2"
    editEnabledAfter = Enabled(dialog, IDC_SWITCHER_EDIT);
    katesting::PressButton(dialog, IDC_SWITCHER_ASSIGN);
    katesting::PressButton(dialog, IDC_SWITCHER_REMOVE);
    lists.push_back(ListRows(dialog));
    ::SendMessageA(::GetDlgItem(dialog, IDC_SWITCHER_SHOW_BAR), BM_CLICK, 0, 0);
    katesting::PressButton(dialog, IDOK);
  });
  host->ShowSwitcherInfo(nullptr);
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0], (std::vector<std::string>{"S1 (2, 7)", "S2"}));
  EXPECT_EQ(lists[1], (std::vector<std::string>{"S1 (2, 7)", "S2", "S3"}));
  EXPECT_EQ(lists[2], (std::vector<std::string>{"S1 (2, 7)", "S3"}));
  EXPECT_FALSE(editEnabledBefore);
  EXPECT_TRUE(editEnabledAfter);
  EXPECT_EQ(services.assigned, std::vector<std::string>{"S2"});
  EXPECT_EQ(std::string(host->FindSwitcher("S3")->config), "COM3");
  ASSERT_EQ(matrix.removed.size(), 1u);
  EXPECT_EQ(services.buttons[0].name, "");  // the switcher button went with its switcher
  EXPECT_EQ(services.buttons[1].name, "S2");
  EXPECT_TRUE(services.deviceBarSetting);
  EXPECT_TRUE(services.barShown);
  EXPECT_GE(services.switcherMenus, menus + 2);
  EXPECT_EQ(services.busy, 0);

  // Remove All asks first, then clears the switcher buttons and hides the bar.
  services.answers = {IDNO, IDYES};
  services.buttons[2] = {"S1", "", "One", 0};
  modals.on(IDD_SWITCHER_INFO, [&](HWND dialog) {
    katesting::PressButton(dialog, IDC_SWITCHER_REMOVE_ALL);
    lists.push_back(ListRows(dialog));
    katesting::PressButton(dialog, IDC_SWITCHER_REMOVE_ALL);
    lists.push_back(ListRows(dialog));
    EXPECT_FALSE(Enabled(dialog, IDC_SWITCHER_REMOVE_ALL));
    katesting::PressButton(dialog, IDOK);
  });
  host->ShowSwitcherInfo(nullptr);
  EXPECT_EQ(lists[3].size(), 2u);
  EXPECT_TRUE(lists[4].empty());
  EXPECT_TRUE(host->m_switchers.empty());
  EXPECT_EQ(services.buttons[2].name, "");
  EXPECT_EQ(services.buttons[1].name, "S2");
  EXPECT_FALSE(services.barShown);
  EXPECT_EQ(matrix.removed.size(), 1u);  // Remove All does not tell the plug-in
}

TEST_F(SwitcherHostTest, AddingACancelledSwitcherLeavesNothing) {
  // No configureSwitcher is set here, and the add must return null and leave just the two
  // switchers from SetUp.
  EXPECT_EQ(host->AddSwitcher(&host->m_types.front()), nullptr);
  EXPECT_EQ(host->m_switchers.size(), 2u);
}

TEST_F(SwitcherHostTest, RoutingRowsNeverShareAnInputOrAnOutput) {
  // S1 is the primary with two inputs; S2 a secondary with three outputs, the second unavailable.
  matrix.outputs = 3;
  matrix.inputs = 2;
  matrix.unavailableOutputs = {1};
  CSwitcherRoutingDlg routing(*host, nullptr);
  routing.m_pPrimary = host->FindSwitcher("S1");
  // A row holds switcher, output and input, counted from zero, so this one shows as "Out 1/In 1".
  routing.m_rows[0] = {host->FindSwitcher("S2"), 0, 0};
  katesting::ModalHandlers modals;
  std::vector<std::string> seen;
  modals.on(IDD_SWITCHER_ROUTING, [&](HWND dialog) {
    seen.push_back(katesting::ItemText(dialog, IDC_ROUTING_OUTPUT_A) + "/" +
                   katesting::ItemText(dialog, IDC_ROUTING_INPUT_A));
    // Row B takes the same switcher: the first valid pair skips A's input and output.
    EXPECT_TRUE(katesting::ChooseComboItem(dialog, IDC_ROUTING_SWITCHER_B, "S2"));
    // Output 0 is row A's and 1 is unavailable, leaving 2; input 0 is row A's, leaving 1. The row
    // reads "Out 3/In 2".
    seen.push_back(katesting::ItemText(dialog, IDC_ROUTING_OUTPUT_B) + "/" +
                   katesting::ItemText(dialog, IDC_ROUTING_INPUT_B));
    // A spin step down on row A's output wraps to the last output, which row B uses, then
    // meets the unavailable one: nothing valid, so the index stays.
    NMUPDOWN step{};
    step.hdr.hwndFrom = ::GetDlgItem(dialog, IDC_ROUTING_OUTPUT_SPIN_A);
    step.hdr.idFrom = IDC_ROUTING_OUTPUT_SPIN_A;
    step.hdr.code = UDN_DELTAPOS;
    step.iDelta = 1;
    ::SendMessageA(dialog, WM_NOTIFY, IDC_ROUTING_OUTPUT_SPIN_A, reinterpret_cast<LPARAM>(&step));
    seen.push_back(katesting::ItemText(dialog, IDC_ROUTING_OUTPUT_A));
    // "<NONE>" clears row B and disables its controls.
    EXPECT_TRUE(katesting::ChooseComboItem(dialog, IDC_ROUTING_SWITCHER_B, "<NONE>"));
    seen.push_back(std::to_string(Enabled(dialog, IDC_ROUTING_OUTPUT_B)));
    ::SendMessageA(dialog, WM_NOTIFY, IDC_ROUTING_OUTPUT_SPIN_A, reinterpret_cast<LPARAM>(&step));
    // The same step as before, 0 down to 2, now succeeds because row B no longer holds that
    // output.
    seen.push_back(katesting::ItemText(dialog, IDC_ROUTING_OUTPUT_A));
    katesting::PressButton(dialog, IDOK);
  });
  routing.DoModal();
  EXPECT_EQ(seen, (std::vector<std::string>{"Out 1/In 1", "Out 3/In 2", "Out 1", "0", "Out 3"}));
  EXPECT_EQ(routing.m_rows[1].switcher, nullptr);
  EXPECT_EQ(routing.m_rows[0].output, 2);

  // The same checks without the dialog: a shared input is invalid, indexes wrap.
  CSwitcherRoutingDlg::Row rows[2] = {{host->FindSwitcher("S2"), 0, 1}, {host->FindSwitcher("S2"), 2, 1}};
  // The outputs, 0 and 2, are distinct and available, so the shared input 1 is the reason for the
  // refusal.
  EXPECT_FALSE(routing.Validate(rows));
  // Validate writes the wrapped indexes back into the rows: with three outputs -1 becomes 2, and
  // with two inputs 2 becomes 0, neither of which clashes with row 0.
  rows[1] = {host->FindSwitcher("S2"), -1, 2};
  EXPECT_TRUE(routing.Validate(rows));
  EXPECT_EQ(rows[1].output, 2);
  EXPECT_EQ(rows[1].input, 0);
}
