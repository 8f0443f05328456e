// The Sony System Control window and its four pages, headless, against the
// simulated unit: fields from the model, edits as exact frames, the pending
// state, link groups and the compressor's enables.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <katesting/layout.h>
#include <win32/controls.h>

#include <algorithm>
#include <cstring>

#include "sony_rig.h"
#include "sony_system_control.h"

namespace {

using namespace sony;
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
enum { kInputPage, kOutputPage, kCrossoverPage, kCompressorPage };

MinorDevice Record(BYTE id, const char* name) {
  MinorDevice m{};
  m.id = id;
  std::strncpy(m.name, name, sizeof m.name - 1);
  return m;
}

class SystemControl : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    rig.host.minorDevices = {Record(255, "Rack"), Record(2, "Main L"), Record(0, "Mix")};
    SonyImage& s = rig.unit.Setup();
    s[OutputAt(1) + kOutputGain] = 171;  // Output B at -5 dB
    s[OutputAt(0) + kLowCutFreq] = 25;
    ASSERT_TRUE(rig.OpenAndRead());
    ASSERT_EQ(dev().OpenSystemControl(), S_OK);
    ASSERT_NE(dev().SystemControl(), nullptr);
    rig.unit.ClearReceived();
  }
  void TearDown() override { dev().CloseSystemControl(); }
  CMyeq& dev() { return *rig.device; }
  HWND Window() { return dev().SystemControl()->m_hWnd; }
  HWND Page(int index) { return dev().SystemControl()->Page(index)->m_hWnd; }
  void ChooseTab(int index) {
    HWND tabs = GetDlgItem(Window(), 1044);
    SendMessageA(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    NMHDR change{tabs, 1044, TCN_SELCHANGE};
    SendMessageA(Window(), WM_NOTIFY, 1044, reinterpret_cast<LPARAM>(&change));
  }
  // A key as the host's message loop hands it to the plug-in: 0 when taken.
  HRESULT Key(HWND target, WPARAM key) {
    MSG message{target, WM_KEYDOWN, key, 0, 0, {0, 0}};
    return dev().PreTranslateMessage(&message);
  }
  bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != 0; }
  bool ApplyEnabled() { return Enabled(Window(), 3); }
  SonyRig rig;
};

// Each shape list of the crossover page is wide enough for its longest shape, which it shows whole beside
// its button ("-12dB Linkwitz-Riley", not "-18dB Butte").
TEST_F(SystemControl, CrossoverShapeListsShowTheirShapesWhole) {
  HWND page = Page(kCrossoverPage);
  for (int id : {1284, 1285, 1286, 1287, 1288, 1289, 1314, 1315, 1316, 1317, 1318, 1319}) {
    HWND list = GetDlgItem(page, id);
    ASSERT_NE(list, nullptr) << id;
    RECT client;
    GetClientRect(list, &client);
    const int room = client.right - GetSystemMetrics(SM_CXVSCROLL) - 8;  // frame, button and margins
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
    const int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(count, 12) << id;
    for (int i = 0; i < count; ++i) {
      char text[64] = "";
      SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      SIZE size{};
      GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
      EXPECT_LE(size.cx, room) << id << " \"" << text << "\"";
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
  }
}

TEST_F(SystemControl, OpensOnTheOutputPageWithTheModelsValuesAndTheHostsNames) {
  char caption[64];
  GetWindowTextA(Window(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Sony System Control Options");
  EXPECT_EQ(dev().SystemControl()->ShownPage(), kOutputPage);
  EXPECT_TRUE(IsWindowVisible(Page(kOutputPage)));
  EXPECT_FALSE(IsWindowVisible(Page(kInputPage)));
  EXPECT_FALSE(ApplyEnabled());
  EXPECT_EQ(katesting::ItemText(Page(kOutputPage), 1104), "(A) Main L");
  EXPECT_EQ(katesting::ItemText(Page(kOutputPage), 1105), "(B) ");
  EXPECT_EQ(katesting::ItemText(Page(kInputPage), 1100), "(1) Mix");
  EXPECT_EQ(katesting::ItemText(Page(kOutputPage), 1135), "-5.0");
  EXPECT_EQ(katesting::ItemText(Page(kOutputPage), 1195), "IN-1");  // output B's source by default
  EXPECT_EQ(katesting::ItemText(Page(kCrossoverPage), 1264), "80.0");
  EXPECT_EQ(katesting::ItemText(Page(kCrossoverPage), 1294), "Off");
  EXPECT_EQ(dev().IsSystemControlOpen(), S_OK);
  // Opening again only focuses the window.
  CSystemControlDlg* open = dev().SystemControl();
  EXPECT_EQ(dev().OpenSystemControl(), S_OK);
  EXPECT_EQ(dev().SystemControl(), open);
}

TEST_F(SystemControl, TypedValuesWaitAndGoOutOnTabChangeClicksGoOutAtOnce) {
  HWND output = Page(kOutputPage);
  katesting::SetItemText(output, 1134, "-3");
  EXPECT_TRUE(ApplyEnabled());
  EXPECT_TRUE(dev().SystemControl()->Pending());
  // A reply meanwhile leaves the typed text alone.
  dev().RequestProgram();
  rig.Settle();
  EXPECT_EQ(katesting::ItemText(output, 1134), "-3");
  rig.unit.ClearReceived();
  const int updates = rig.host.statusUpdates;
  ChooseTab(kCrossoverPage);  // applies the page left
  EXPECT_EQ(dev().SystemControl()->ShownPage(), kCrossoverPage);
  EXPECT_EQ(rig.host.statusUpdates, updates + 1);  // one notification for the whole apply
  EXPECT_EQ(katesting::ItemText(output, 1134), "-3.0");
  rig.Run(300);
  ASSERT_FALSE(rig.Frames().empty());
  EXPECT_EQ(rig.Frames()[0], "(01$0490175");
  EXPECT_EQ(rig.unit.Setup()[OutputAt(0) + kOutputGain], 175);

  // A mute box is written at once, without Apply.
  ChooseTab(kOutputPage);
  rig.unit.ClearReceived();
  katesting::PressButton(output, 1116);
  EXPECT_EQ(dev().Image()[OutputAt(2) + kOutputOn], 0);
  rig.Run(300);
  ASSERT_FALSE(rig.Frames().empty());
  EXPECT_EQ(rig.Frames()[0], "(01$0532000");

  // A spin applies what was typed first, then steps.
  katesting::SetItemText(output, 1154, "1");
  rig.unit.ClearReceived();
  katesting::StepUpDown(output, 1164, -1);
  rig.Settle();
  EXPECT_EQ(dev().Image().U32(OutputAt(0) + kOutputDelay), 97u);
  EXPECT_EQ(katesting::ItemText(output, 1154), "1.01");
  std::vector<std::string> delays;
  for (const std::string& f : rig.Frames())
    if (f.compare(0, 7, "(01$051") == 0) delays.push_back(f);
  EXPECT_EQ(delays, (std::vector<std::string>{"(01$0510000096", "(01$0510000097"}));
}

TEST_F(SystemControl, EnterAppliesAndStaysEscapeClosesAndDropsTheEdit) {
  HWND output = Page(kOutputPage);
  katesting::MessageBoxes boxes;
  katesting::SetItemText(output, 1154, "abc");  // no number: the class library's message, nothing written
  EXPECT_EQ(Key(GetDlgItem(output, 1154), VK_RETURN), S_OK);
  EXPECT_EQ(boxes.count(), 1);
  EXPECT_TRUE(dev().SystemControl()->Pending());
  katesting::SetItemText(output, 1154, "2");
  EXPECT_EQ(Key(GetDlgItem(output, 1154), VK_RETURN), S_OK);
  ASSERT_NE(dev().SystemControl(), nullptr);
  EXPECT_FALSE(dev().SystemControl()->Pending());
  EXPECT_EQ(dev().Image().U32(OutputAt(0) + kOutputDelay), 192u);
  katesting::SetItemText(output, 1134, "-10");
  EXPECT_EQ(Key(GetDlgItem(output, 1134), VK_ESCAPE), S_OK);
  EXPECT_EQ(dev().SystemControl(), nullptr);
  EXPECT_EQ(dev().IsSystemControlOpen(), -1);
  EXPECT_EQ(dev().Image()[OutputAt(0) + kOutputGain], 181);
  // Config... asks the host for the configuration, which then offers System Control.
  ASSERT_EQ(dev().OpenSystemControl(), S_OK);
  SendMessageA(Window(), WM_COMMAND, MAKEWPARAM(1092, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(Window(), 1092)));
  EXPECT_EQ(rig.host.configureRequests, 1);
  EXPECT_TRUE(dev().ConfigFromPanel());
}

// A text that is no number in a page's field (a slip of the keys) leaves the setting as it is: Return
// applies the page, nothing is written to the unit and the field shows the value again.
TEST_F(SystemControl, ASlipInAFieldKeepsItsValueAndWritesNothing) {
  const struct {
    int page, id;
  } fields[] = {
      {kInputPage, 1322},      {kOutputPage, 1135},      {kOutputPage, 1174},      {kCrossoverPage, 1264},
      {kCrossoverPage, 1294},  {kCompressorPage, 1376},  {kCompressorPage, 1380},
  };
  for (const auto& f : fields) {
    ChooseTab(f.page);
    rig.Settle();
    rig.unit.ClearReceived();
    HWND page = Page(f.page);
    const std::string shown = katesting::ItemText(page, f.id);
    for (const char* slip : {"abc", "-", ""}) {
      katesting::SetItemText(page, f.id, slip);
      EXPECT_EQ(Key(GetDlgItem(page, f.id), VK_RETURN), S_OK);
      EXPECT_EQ(katesting::ItemText(page, f.id), shown) << f.id << " \"" << slip << "\"";
    }
    rig.Run(300);
    for (const std::string& frame : rig.Frames()) EXPECT_EQ(frame.find('$'), std::string::npos) << f.id << ": " << frame;
  }
}

TEST(SonyLinkGroups, RowsBecomeMasksAndMasksShowInOrderOfFirstAppearance) {
  // Rows as clicked: A and C in group 3, B in 1, D in 6, E in 2, F in 4.
  bool rows[kOutputs][kOutputs] = {};
  const int rowOf[kOutputs] = {2, 0, 2, 5, 1, 3};
  for (int k = 0; k < kOutputs; ++k) rows[rowOf[k]][k] = true;
  int masks[kOutputs] = {};
  CSonyOutputPage::RadiosToLinkMasks(rows, masks);
  EXPECT_EQ(std::vector<int>(masks, masks + kOutputs), (std::vector<int>{40, 16, 40, 4, 2, 1}));
  // Shown again: A and C in group 1, B in 2, D in 3, E in 4, F in 5.
  bool shown[kOutputs][kOutputs] = {};
  CSonyOutputPage::LinkMasksToRadios(masks, shown);
  const int groupOf[kOutputs] = {0, 1, 0, 2, 3, 4};
  for (int k = 0; k < kOutputs; ++k)
    for (int g = 0; g < kOutputs; ++g) EXPECT_EQ(shown[g][k], groupOf[k] == g) << k << "," << g;
}

TEST_F(SystemControl, LinkGroupClickWritesEveryMaskOnceAndRenumbersTheRows) {
  HWND output = Page(kOutputPage);
  katesting::PressButton(output, 1200 + 2);  // C into A's group
  const int expected[kOutputs] = {40, 16, 40, 4, 2, 1};
  for (int k = 0; k < kOutputs; ++k) EXPECT_EQ(dev().Image()[OutputAt(k) + kLinkGroups], expected[k]) << k;
  EXPECT_TRUE(IsDlgButtonChecked(output, 1200 + 6 * 2 + 3));  // D now shows in group 3
  rig.Settle();
  EXPECT_EQ(std::count_if(rig.Frames().begin(), rig.Frames().end(),
                          [](const std::string& f) { return f.compare(0, 7, "(01$054") == 0; }),
            1);
  EXPECT_EQ(rig.unit.Setup()[OutputAt(2) + kLinkGroups], 40);
}

TEST_F(SystemControl, InputPageModeButtonsActAtOnceAndLevelSpinsStepTheirOwnEq) {
  ChooseTab(kInputPage);
  HWND input = Page(kInputPage);
  EXPECT_TRUE(Enabled(input, 1322));
  EXPECT_FALSE(Enabled(input, 1332));
  rig.unit.ClearReceived();
  katesting::PressButton(input, 1345);  // PEQ + Compressor
  EXPECT_EQ(dev().Image()[kEqMode], 1);
  EXPECT_FALSE(Enabled(input, 1322));
  EXPECT_TRUE(Enabled(input, 1332));
  EXPECT_TRUE(Enabled(input, 1334));
  katesting::StepUpDown(input, 1334, -1);  // PEQ level of Input 1 up one step
  rig.Settle();
  EXPECT_EQ(dev().Image()[kPeqLevel], 182);
  EXPECT_EQ(dev().Image()[kGeqLevel], 181);
  ASSERT_GE(rig.Frames().size(), 2u);
  EXPECT_EQ(rig.Frames()[0], "(01$010001");
  EXPECT_EQ(rig.Frames()[1], "(01$0251182");
}

// A page that goes takes the keyboard with it: after a click on the Input page's EQ mode button and a
// click on the Compressor tab, the focus is on nothing hidden and Space sends nothing to the unit.
TEST_F(SystemControl, TabClickTakesTheFocusOffThePageLeft) {
  ChooseTab(kInputPage);
  HWND input = Page(kInputPage);
  auto clickMiddle = [](HWND control, RECT r) {
    katesting::Click(control, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  RECT r;
  GetClientRect(GetDlgItem(input, 1345), &r);
  clickMiddle(GetDlgItem(input, 1345), r);  // PEQ + Compressor
  ASSERT_EQ(dev().Image()[kEqMode], 1);
  ASSERT_EQ(GetFocus(), GetDlgItem(input, 1345));
  rig.Settle();
  rig.unit.ClearReceived();
  HWND tabs = GetDlgItem(Window(), 1044);
  SendMessageA(tabs, TCM_GETITEMRECT, kCompressorPage, reinterpret_cast<LPARAM>(&r));
  clickMiddle(tabs, r);
  ASSERT_TRUE(IsWindowVisible(Page(kCompressorPage)));
  ASSERT_FALSE(IsWindowVisible(input));
  HWND focus = GetFocus();
  EXPECT_TRUE(focus == nullptr || IsWindowVisible(focus));
  katesting::PressKey(VK_SPACE);
  rig.Settle();
  for (const std::string& f : rig.Frames()) EXPECT_EQ(f.find('$'), std::string::npos) << f;  // no parameter written
}

TEST_F(SystemControl, CompressorControlsFollowTheLinkModeAndTheSideEqType) {
  ChooseTab(kCompressorPage);
  HWND page = Page(kCompressorPage);
  SonyImage& image = dev().EditImage();
  const struct {
    int eqMode, link;
    bool input1, input2, linkList;
  } cases[] = {
      {1, 2, true, false, true},   // LINK(IN-1): Input 2 follows
      {1, 3, false, true, true},   // LINK(IN-2): Input 1 follows
      {1, 0, true, true, true},    // INDIVIDUAL
      {0, 0, false, false, false}, // GEQ mode: nothing
  };
  for (const auto& c : cases) {
    image[kEqMode] = static_cast<uint8_t>(c.eqMode);
    image[kCompLinkMode] = static_cast<uint8_t>(c.link);
    dev().SystemControl()->RefreshPages();
    EXPECT_EQ(Enabled(page, 1352), c.input1) << c.link;
    EXPECT_EQ(Enabled(page, 1355), c.input2) << c.link;
    EXPECT_EQ(Enabled(page, 1397), c.input2) << c.link;
    EXPECT_EQ(Enabled(page, 1398), c.linkList) << c.link;
  }
  // A side EQ that is off has its values and spins disabled; peaking enables them.
  image[kEqMode] = 1;
  image[SideEqAt(0) + kFilterType] = 0;
  dev().SystemControl()->RefreshPages();
  for (int id : {1380, 1382, 1384, 1390, 1392, 1394}) EXPECT_FALSE(Enabled(page, id)) << id;
  rig.unit.ClearReceived();
  katesting::ChooseComboItem(page, 1396, "Peaking");
  for (int id : {1380, 1382, 1384, 1390, 1392, 1394}) EXPECT_TRUE(Enabled(page, id)) << id;
  rig.Settle();
  ASSERT_FALSE(rig.Frames().empty());
  EXPECT_EQ(rig.Frames()[0].substr(0, 11), "(01$0281001");  // Input 1, type Peaking, then the record
  EXPECT_EQ(rig.unit.Setup()[SideEqAt(0) + kFilterType], 1);
  // The ratio changes only with its spins.
  EXPECT_NE(GetWindowLongA(GetDlgItem(page, 1372), GWL_STYLE) & ES_READONLY, 0);
  const uint8_t ratio = image[kCompRatio];
  katesting::StepUpDown(page, 1374, -1);
  EXPECT_EQ(image[kCompRatio], ratio + 1);
}

TEST_F(SystemControl, CompressorPageShowsAZeroThresholdAsZeroAndTheSideEqHeadingsUnderTheGainRow) {
  ChooseTab(kCompressorPage);
  HWND page = Page(kCompressorPage);
  for (const auto& [index, shown] : {std::pair<uint8_t, const char*>{3, "-1.5"}, {0, "0"}}) {
    dev().EditImage()[kCompThreshold] = index;
    dev().SystemControl()->RefreshPages();
    EXPECT_EQ(katesting::ItemText(page, 1364), shown);
  }
  for (int heading : {1101, 1103})
    for (int id : {1376, 1377, 1378, 1379})
      EXPECT_FALSE(katesting::Overlap(katesting::RectInParent(GetDlgItem(page, heading)),
                                      katesting::RectInParent(GetDlgItem(page, id))))
          << heading << " over " << id;
}

}  // namespace
