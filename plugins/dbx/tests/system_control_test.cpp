// The dbx System Control window of one build against the simulated unit:
// its input pages show the model, typed values wait for Apply and survive a
// refresh meanwhile, values typed on several pages all reach the unit as
// exact frames, check boxes and spins take effect at once.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <algorithm>
#include <utility>

#include "dbx_dialog_ids.h"
#include "dbx_rig.h"

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
const bool k480 = dbx::kBuild.traits.is480;

constexpr int kLevelEdit = 1553, kLevelSpin = 1555, kHighPassEdit = 1543, kDelayEdit = 1563, kGraphicBypass = 1517;
constexpr int kRightOffset = 1;

// The program read back as the 480 has it, with a third input (block 9) on its own.
class DbxSystemControl : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    if (k480) {
      const uint8_t header[6] = {2, 2, 0, 9, 9, 0};
      rig.unit.Image().SetHeader(9, header);
      const uint8_t words[4] = {30, 0, 0, 0};
      rig.unit.Image().SetWords(9, words, 2);
    }
    ASSERT_TRUE(rig.OpenAndRead());
    rig.unit.ClearReceived();
    ASSERT_EQ(rig.device->OpenSystemControl(), S_OK);
    window = FindWindow();
    ASSERT_NE(window, nullptr);
    tabs = ::GetDlgItem(window, IDC_DBX_SC_TABS);
    for (HWND page = ::GetWindow(tabs, GW_CHILD); page; page = ::GetWindow(page, GW_HWNDNEXT))
      if (::GetDlgItem(page, kLevelEdit)) pages.push_back(page);
  }
  void TearDown() override { rig.device->CloseSystemControl(); }

  static HWND FindWindow() {
    HWND found = nullptr;
    ::EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
          if (!::GetDlgItem(w, IDC_DBX_SC_TABS)) return TRUE;
          *reinterpret_cast<HWND*>(p) = w;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }
  void ChooseTab(int index) {
    ::SendMessageA(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    NMHDR header{tabs, IDC_DBX_SC_TABS, static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageA(window, WM_NOTIFY, IDC_DBX_SC_TABS, reinterpret_cast<LPARAM>(&header));
  }
  static void Spin(HWND page, int id, int delta) {
    NMUPDOWN change{};
    change.hdr.hwndFrom = ::GetDlgItem(page, id);
    change.hdr.idFrom = static_cast<UINT_PTR>(id);
    change.hdr.code = UDN_DELTAPOS;
    change.iDelta = delta;
    ::SendMessageA(page, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&change));
  }
  bool Visible(HWND page, int id) { return ::IsWindowVisible(::GetDlgItem(page, id)) != FALSE; }
  bool ApplyEnabled() { return ::IsWindowEnabled(::GetDlgItem(window, IDC_DBX_SC_APPLY)) != FALSE; }
  std::string InputText(int n, dbx::DeviceModel::InputValue what) {
    std::string text;
    rig.device->Model().GetInputText(n, what, &text);
    return text;
  }
  std::vector<std::vector<int>> Writes() { return rig.Writes(); }

  DbxRig rig{k480 ? 0 : 1};
  HWND window = nullptr, tabs = nullptr;
  std::vector<HWND> pages;
};

using V = dbx::DeviceModel::InputValue;

TEST_F(DbxSystemControl, TypedValuesOnSeveralPagesSurviveRefreshesAndAllReachTheUnit) {
  EXPECT_EQ(::SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), k480 ? 2 : 1);
  ASSERT_EQ(pages.size(), k480 ? 2u : 1u);
  HWND first = pages[0];
  char caption[64] = "";
  ::GetDlgItemTextA(first, 1501, caption, sizeof caption);
  EXPECT_EQ(std::string(caption), "(1) ");
  // Input 1 has its blocks; input 2 has none, so its controls are hidden.
  EXPECT_TRUE(Visible(first, kLevelEdit));
  EXPECT_FALSE(Visible(first, kLevelEdit + kRightOffset));
  EXPECT_EQ(Visible(first, kHighPassEdit), k480);
  EXPECT_EQ(katesting::ItemText(first, kLevelEdit), InputText(0, V::kLevel));
  EXPECT_FALSE(ApplyEnabled());

  // Typed values wait; a refresh from the unit meanwhile leaves them alone.
  katesting::SetItemText(first, kLevelEdit, "-6");
  EXPECT_TRUE(ApplyEnabled());
  if (k480) katesting::SetItemText(first, kHighPassEdit, "80");
  else katesting::SetItemText(first, kDelayEdit, "10");
  rig.Run(1500);
  EXPECT_EQ(katesting::ItemText(first, kLevelEdit), "-6");
  EXPECT_TRUE(rig.unit.Received().empty());

  if (k480) {
    // The second tab applies what the first holds, then takes input 3's level.
    ChooseTab(1);
    EXPECT_EQ(InputText(0, V::kLevel), "-6.0");
    EXPECT_EQ(InputText(0, V::kHighPass), "80.0");
    ::GetDlgItemTextA(pages[1], 1501, caption, sizeof caption);
    EXPECT_EQ(std::string(caption), "(3) ");
    katesting::SetItemText(pages[1], kLevelEdit, "-12");
    // Values wait on both pages (the first one's behind its tab). Writing a
    // high-pass frequency refreshes the window: the values written after it,
    // on its page and the next, must not fall back to the model's.
    katesting::SetItemText(first, kHighPassEdit, "100");
    katesting::SetItemText(first, kLevelEdit, "-9");
  }
  katesting::PressButton(window, IDC_DBX_SC_APPLY);
  EXPECT_FALSE(ApplyEnabled());
  EXPECT_EQ(InputText(0, V::kLevel), k480 ? "-9.0" : "-6.0");
  if (k480) {
    EXPECT_EQ(InputText(0, V::kHighPass), "100");
    EXPECT_EQ(InputText(2, V::kLevel), "-12.0");
    EXPECT_EQ(katesting::ItemText(pages[1], kLevelEdit), "-12.0");
  } else {
    EXPECT_EQ(InputText(0, V::kDelay), "10.00");
  }
  EXPECT_EQ(katesting::ItemText(first, kLevelEdit), InputText(0, V::kLevel));  // the model's text after the refresh
  rig.Run(1000);
  if (k480) {
    // A write still queued when the same word changes again goes out once, with the newest value.
    const auto writes = Writes();
    for (const std::vector<int>& w : {std::vector<int>{148, 0, 0}, {148, 0, 1}, {148, 9, 0}})
      EXPECT_NE(std::find(writes.begin(), writes.end(), w), writes.end()) << w[1] << "," << w[2];
    for (const auto& [block, word] : {std::pair{0, 0}, {0, 1}, {9, 0}})
      EXPECT_EQ(rig.unit.Image().Word(block, word), rig.device->Model().Image().Word(block, word));
  } else {
    EXPECT_EQ(Writes(), (std::vector<std::vector<int>>{{148, 0, 0}, {145, 3}}));
    for (int word : {0, 1, 2}) EXPECT_EQ(rig.unit.Image().Word(3, word), rig.device->Model().Image().Word(3, word));
  }
}

TEST_F(DbxSystemControl, ChecksAndSpinsTakeEffectAtOnceAndCloseDiscardsTypedValues) {
  HWND first = pages.at(0);
  const std::string before = InputText(0, V::kLevel);
  katesting::PressButton(first, kGraphicBypass);
  int on = -1;
  ASSERT_TRUE(rig.device->Model().GetSectionOn(0, dbx::Slot::kGraphic, &on));
  EXPECT_EQ(on, 0);  // the box was ticked (word 0 was 0): unticking writes 1
  Spin(first, kLevelSpin, -1);
  EXPECT_NE(InputText(0, V::kLevel), before);
  EXPECT_EQ(katesting::ItemText(first, kLevelEdit), InputText(0, V::kLevel));
  rig.Run(1000);
  EXPECT_EQ(Writes(), (std::vector<std::vector<int>>{{148, 1, 0}, {148, 0, k480 ? 0 : 0}}));

  // Opening again only gives the window the focus; Close drops what was typed.
  ASSERT_EQ(rig.device->OpenSystemControl(), S_OK);
  EXPECT_EQ(FindWindow(), window);
  const std::string level = InputText(0, V::kLevel);
  katesting::SetItemText(first, kLevelEdit, "3");
  katesting::PressButton(window, IDCANCEL);
  EXPECT_NE(rig.device->IsSystemControlOpen(), S_OK);
  EXPECT_EQ(InputText(0, V::kLevel), level);
}

}  // namespace
