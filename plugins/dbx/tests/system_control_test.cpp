// The dbx System Control window of one build against the simulated unit:
// its pages show the model, typed values wait for Apply and survive a
// refresh meanwhile, values typed on several pages all reach the unit as
// exact frames, check boxes, selections and spins take effect at once.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "dbx_dialog_ids.h"
#include "dbx_rig.h"

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
const bool k480 = dbx::kBuild.traits.is480;

constexpr int kLevelEdit = 1553, kLevelSpin = 1555, kHighPassEdit = 1543, kDelayEdit = 1563, kGraphicBypass = 1517;
constexpr int kRightOffset = 1;
// Row 0 (output 1) of the output, crossover and dynamics pages.
constexpr int kOutputLevel = 1211, kOutputDelaySpin = 1181, kInvert = 1251;
constexpr int kHighFreq = 1301, kHighFreqSpin = 1311, kHighShape = 1321, kHighSlope = 1331, kLowFreq = 1351,
              kLowShape = 1371;
const int kLimiter = k480 ? 1411 : 1405;
constexpr int kThreshold = 1441, kRatio = 1461, kRatioSpin = 1471, kGain = 1481,
              kPeakstop = 1491;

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
      // Output 1 gets a compressor between its equalizer and its output block.
      const uint8_t compressor[6] = {103, 0, 0, 5, 6, 0};
      rig.unit.Image().SetHeader(10, compressor);
      const uint8_t settings[12] = {0, 0, 0, 0, 5, 0, 30, 0, 12, 0, 40, 0};
      rig.unit.Image().SetWords(10, settings, 6);
    }
    ASSERT_TRUE(rig.OpenAndRead());
    rig.unit.ClearReceived();
    ASSERT_EQ(rig.device->OpenSystemControl(), S_OK);
    window = FindWindow();
    ASSERT_NE(window, nullptr);
    tabs = ::GetDlgItem(window, IDC_DBX_SC_TABS);
    for (HWND page = ::GetWindow(tabs, GW_CHILD); page; page = ::GetWindow(page, GW_HWNDNEXT)) {
      if (::GetDlgItem(page, kLevelEdit)) pages.push_back(page);
      if (::GetDlgItem(page, kOutputLevel)) outputPage = page;
      if (::GetDlgItem(page, kHighFreq)) crossoverPage = page;
      if (::GetDlgItem(page, kThreshold)) dynamicsPage = page;
    }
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
  static void Choose(HWND page, int combo, int index) {
    ::SendDlgItemMessageA(page, combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(page, combo)));
  }
  std::string OutputText(int n, dbx::DeviceModel::OutputValue what) {
    std::string text;
    rig.device->Model().GetOutputText(n, what, &text);
    return text;
  }
  std::string EdgeText(int n, int handle) {
    std::string text;
    rig.device->Model().GetEdgeFreqText(n, handle, &text);
    return text;
  }
  bool Enabled(HWND page, int id) { return ::IsWindowEnabled(::GetDlgItem(page, id)) != FALSE; }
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
  HWND outputPage = nullptr, crossoverPage = nullptr, dynamicsPage = nullptr;
};

using V = dbx::DeviceModel::InputValue;

TEST_F(DbxSystemControl, TypedValuesOnSeveralPagesSurviveRefreshesAndAllReachTheUnit) {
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
  ASSERT_TRUE(rig.Settle());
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

// While a typed value waits, the output level changes elsewhere (the EQ bar, a read): the apply sends
// the value typed and leaves the level as it is now, not as its field showed it before.
TEST_F(DbxSystemControl, AnApplySendsOnlyTheFieldTypedNotOneChangedMeanwhile) {
  ASSERT_NE(outputPage, nullptr);
  const std::string shown = katesting::ItemText(outputPage, kOutputLevel);
  katesting::SetItemText(pages[0], kLevelEdit, "-6");
  ASSERT_TRUE(rig.device->EditModel().SetOutputText(0, dbx::DeviceModel::OutputValue::kLevel, shown == "-3.0" ? "-4" : "-3"));
  const std::string level = OutputText(0, dbx::DeviceModel::OutputValue::kLevel);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(katesting::ItemText(outputPage, kOutputLevel), shown);  // the typed value waits
  katesting::PressButton(window, IDC_DBX_SC_APPLY);
  EXPECT_EQ(InputText(0, V::kLevel), "-6.0");
  EXPECT_EQ(OutputText(0, dbx::DeviceModel::OutputValue::kLevel), level);
  EXPECT_EQ(katesting::ItemText(outputPage, kOutputLevel), level);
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
  ASSERT_TRUE(rig.Settle());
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

using O = dbx::DeviceModel::OutputValue;

TEST_F(DbxSystemControl, OffTextsOfTheLevelsAreTakenInAnyCase) {
  HWND first = pages.at(0);
  for (const char* typed : {"inf", "INF", "-inf", " -INF", "-Inf"}) {
    SCOPED_TRACE(typed);
    katesting::SetItemText(first, kLevelEdit, "-6");
    katesting::SetItemText(outputPage, kOutputLevel, "-3");
    katesting::PressButton(window, IDC_DBX_SC_APPLY);
    ASSERT_EQ(InputText(0, V::kLevel), "-6.0");
    katesting::SetItemText(first, kLevelEdit, typed);
    katesting::SetItemText(outputPage, kOutputLevel, typed);
    katesting::PressButton(window, IDC_DBX_SC_APPLY);
    EXPECT_EQ(InputText(0, V::kLevel), "-Inf");
    EXPECT_EQ(OutputText(0, O::kLevel), "-Inf");
    EXPECT_EQ(katesting::ItemText(first, kLevelEdit), "-Inf");
  }
  ASSERT_TRUE(rig.Settle());
  const auto writes = Writes();
  ASSERT_FALSE(writes.empty());
  for (const std::vector<int>& w : writes) {
    if (w.size() == 3 && w[0] == 148) {
      EXPECT_EQ(rig.unit.Image().Word(w[1], w[2]), rig.device->Model().Image().Word(w[1], w[2]));
    }
  }
}

TEST_F(DbxSystemControl, ValuesTypedOnEveryPageAreAllWrittenThoughAnEdgeRefreshesTheWindowMidway) {
  const std::vector<std::string> tabNames =
      k480 ? std::vector<std::string>{"Inputs 1 + 2", "Inputs 3 + 4", "Output", "Crossover", "Compressor"}
           : std::vector<std::string>{"Input", "Output", "Crossover", "Dynamics"};
  ASSERT_EQ(::SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(tabNames.size()));
  for (size_t i = 0; i < tabNames.size(); ++i) EXPECT_EQ(katesting::TabText(tabs, static_cast<int>(i)), tabNames[i]);
  ASSERT_NE(outputPage, nullptr);
  ASSERT_NE(crossoverPage, nullptr);
  ASSERT_NE(dynamicsPage, nullptr);
  // Every page lies within the tab control (the 240's window is wider for its wider pages).
  RECT tabArea{}, pageArea{};
  ::GetWindowRect(tabs, &tabArea);
  for (HWND page : {outputPage, crossoverPage, dynamicsPage}) {
    ::GetWindowRect(page, &pageArea);
    EXPECT_LE(pageArea.right, tabArea.right);
    EXPECT_LE(pageArea.bottom, tabArea.bottom);
  }
  EXPECT_EQ(katesting::ItemText(outputPage, 1101), "(1) ");
  EXPECT_EQ(katesting::ItemText(crossoverPage, kHighFreq), EdgeText(0, dbx::kLowerEdge));
  EXPECT_EQ(katesting::ItemText(dynamicsPage, kThreshold), OutputText(0, O::kThreshold));

  // One value on each page; the crossover edge's write refreshes the window
  // before the dynamics page is written.
  katesting::SetItemText(pages[0], kLevelEdit, "-6");
  katesting::SetItemText(outputPage, kOutputLevel, "-3");
  katesting::SetItemText(crossoverPage, kHighFreq, "200");
  katesting::SetItemText(dynamicsPage, kThreshold, "-5");
  rig.Run(1500);  // replies meanwhile leave typed values alone
  EXPECT_EQ(katesting::ItemText(dynamicsPage, kThreshold), "-5");
  const int updates = rig.host.statusUpdates;
  katesting::PressButton(window, IDC_DBX_SC_APPLY);
  EXPECT_EQ(rig.host.statusUpdates, updates + 1);
  EXPECT_EQ(InputText(0, V::kLevel), "-6.0");
  EXPECT_EQ(OutputText(0, O::kLevel), "-3.0");
  EXPECT_EQ(EdgeText(0, dbx::kLowerEdge), "200");
  EXPECT_EQ(OutputText(0, O::kThreshold), "-5");
  EXPECT_EQ(katesting::ItemText(dynamicsPage, kThreshold), "-5");
  ASSERT_TRUE(rig.Settle());
  const int outputBlock = k480 ? 6 : 8, crossover = 4, dynamics = k480 ? 10 : 6;
  const int edgeWord = k480 ? 2 : 5;
  const auto writes = Writes();
  for (const std::vector<int>& w : {std::vector<int>{148, 0, 0}, {148, outputBlock, 1}, {148, crossover, edgeWord},
                                    {148, dynamics, 3}})
    EXPECT_NE(std::find(writes.begin(), writes.end(), w), writes.end()) << w[1] << "," << w[2];
  EXPECT_EQ(rig.unit.Image().Word(dynamics, 3), 35);  // -5 dBu
  EXPECT_EQ(rig.unit.Image().Word(crossover, edgeWord), k480 ? 40 : 41);  // 200 Hz
}

TEST_F(DbxSystemControl, OutputAndCrossoverClicksSelectionsAndSpinsWriteOneValueEach) {
  // Invert of output 2: that one word, one notice to the host.
  const int updates = rig.host.statusUpdates;
  katesting::PressButton(outputPage, kInvert + 1);
  EXPECT_EQ(rig.host.statusUpdates, updates + 1);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(Writes(), (std::vector<std::vector<int>>{{148, k480 ? 8 : 10, 3}}));
  rig.unit.ClearReceived();
  // The delay spin of output 1: the 240's has a delay block, the 480's none (nothing changes).
  Spin(outputPage, kOutputDelaySpin, -1);
  EXPECT_EQ(katesting::ItemText(outputPage, 1171), k480 ? "0.00" : "0.01");
  // A shape chosen: L-R (480, from Butterworth) or Bessel (240, from L-R) converts the orders.
  Choose(crossoverPage, kHighShape, k480 ? 2 : 0);
  EXPECT_EQ(katesting::ItemText(crossoverPage, kHighSlope), "24");  // orders 3 and 1 at their shapes' steps
  // The HPF frequency spin steps output 1's edge one entry.
  const std::string before = EdgeText(0, dbx::kLowerEdge);
  Spin(crossoverPage, kHighFreqSpin, -1);
  EXPECT_NE(EdgeText(0, dbx::kLowerEdge), before);
  EXPECT_EQ(katesting::ItemText(crossoverPage, kHighFreq), EdgeText(0, dbx::kLowerEdge));
  ASSERT_TRUE(rig.Settle());
  const auto writes = Writes();
  if (!k480) {
    EXPECT_EQ(writes.front(), (std::vector<int>{145, 7}));
  }
  EXPECT_NE(std::find(writes.begin(), writes.end(), std::vector<int>{145, 4}), writes.end());
  EXPECT_EQ(rig.unit.Image().Word(4, k480 ? 3 : 4), k480 ? 2 : 0);
  if (k480) {
    // Output 1 has no low-pass edge: its controls are disabled and its shape list empty.
    EXPECT_FALSE(Enabled(crossoverPage, kLowFreq));
    EXPECT_EQ(::SendDlgItemMessageA(crossoverPage, kLowShape, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(::SendDlgItemMessageA(crossoverPage, kHighShape, CB_GETCOUNT, 0, 0), 3);
  } else {
    // The 240's band-pass filter type of output 1.
    EXPECT_EQ(::SendDlgItemMessageA(crossoverPage, 1395, CB_GETCURSEL, 0, 0), 3);
  }
}

TEST_F(DbxSystemControl, TheLimiterHidesRatioAndGainWhichAreNotWrittenWhenItTurns) {
  EXPECT_EQ(katesting::ItemText(dynamicsPage, kRatio), OutputText(0, O::kRatio));
  if (!k480) {
    EXPECT_EQ(katesting::ItemText(dynamicsPage, kPeakstop), " ");
  }
  katesting::PressButton(dynamicsPage, kLimiter);
  EXPECT_EQ(katesting::ItemText(dynamicsPage, kRatio), " ");
  EXPECT_EQ(katesting::ItemText(dynamicsPage, kGain), " ");
  EXPECT_FALSE(Enabled(dynamicsPage, kGain));
  if (!k480) {
    EXPECT_EQ(katesting::ItemText(dynamicsPage, kPeakstop), "Off");
    EXPECT_TRUE(Enabled(dynamicsPage, kPeakstop));
  }
  katesting::PressButton(dynamicsPage, kLimiter);
  EXPECT_EQ(katesting::ItemText(dynamicsPage, kGain), OutputText(0, O::kMakeUp));
  EXPECT_TRUE(Enabled(dynamicsPage, kGain));
  // The ratio walks its labels by its spin only.
  const std::string ratio = OutputText(0, O::kRatio);
  Spin(dynamicsPage, kRatioSpin, -1);
  EXPECT_NE(OutputText(0, O::kRatio), ratio);
  EXPECT_EQ(katesting::ItemText(dynamicsPage, kRatio), OutputText(0, O::kRatio));
  ASSERT_TRUE(rig.Settle());
  const int block = k480 ? 10 : 6;
  EXPECT_EQ(Writes(), (std::vector<std::vector<int>>{{148, block, 1}, {148, block, 1}, {148, block, 4}}));
}

// A click or a spin step that marks the program modified tells the host once, the title with it;
// a spin applies what was typed first, which is a notice of its own.
TEST_F(DbxSystemControl, AnEditThatMarksTheProgramModifiedNotifiesTheHostOnceWithTheTitle) {
  struct Case {
    const char* what;
    std::function<void()> act;
    int notices;
  };
  const Case cases[] = {
      {"invert", [&] { katesting::PressButton(outputPage, kInvert + 1); }, 1},
      {"ratio spin", [&] { Spin(dynamicsPage, kRatioSpin, -1); }, 2},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(rig.Settle());  // the edit's write goes out at once
    rig.device->TakeSnapshot();
    ASSERT_FALSE(rig.device->Modified());
    const int updates = rig.host.statusUpdates, titles = rig.host.titleUpdates;
    c.act();
    EXPECT_TRUE(rig.device->Modified()) << c.what;
    EXPECT_EQ(rig.host.statusUpdates, updates + c.notices) << c.what;
    EXPECT_EQ(rig.host.titleUpdates, titles + 1) << c.what;
  }
}

// Every control a page gives each output (the first of each column, row i at + i) is shown on its
// tab for every output of the build: the 240's templates set some columns four ids apart.
TEST_F(DbxSystemControl, EveryRowPageShowsEachColumnForEveryOutput) {
  struct Page {
    int tab;
    std::vector<int> firsts;
  };
  const std::vector<int> output = {1101, 1151, 1161, 1171, 1181, 1191, 1201, 1211, 1221, 1231, 1241, 1251};
  const std::vector<Page> table =
      k480 ? std::vector<Page>{{2, output},
                               {3, {1101, 1301, 1311, 1321, 1331, 1341, 1351, 1361, 1371, 1381, 1391}},
                               {4, {1101, 1401, 1411, 1421, 1431, 1441, 1451, 1461, 1471, 1481, 1491}}}
           : std::vector<Page>{{1, output},
                               {2, {1101, 1301, 1311, 1321, 1331, 1341, 1351, 1361, 1371, 1381, 1391, 1395}},
                               {3, {1101, 1401, 1405, 1421, 1431, 1441, 1451, 1461, 1471, 1481, 1485, 1491, 1495}}};
  const int outputs = k480 ? 8 : 4;
  for (const Page& page : table) {
    ChooseTab(page.tab);
    HWND shown = page.tab == table[0].tab ? outputPage : page.tab == table[1].tab ? crossoverPage : dynamicsPage;
    for (int first : page.firsts)
      for (int row = 0; row < outputs; ++row)
        EXPECT_TRUE(Visible(shown, first + row)) << katesting::TabText(tabs, page.tab) << ": " << first + row;
  }
}

}  // namespace

namespace layout {
RECT ScreenRect(HWND w) {
  RECT r{};
  ::GetWindowRect(w, &r);
  return r;
}
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}
std::string Named(HWND control) {
  char text[64] = "";
  ::GetWindowTextA(control, text, sizeof text);
  return std::to_string(::GetDlgCtrlID(control)) + " \"" + text + "\"";
}
}  // namespace layout

// Every page lies in the tab control's display area below the tabs, and every control a page shows lies
// in its page; on an input page each control of the left input lies in the left input's group, each of
// the right input's in the right one, and the mixer levels in their "Mixer Levels (dB)" group.
TEST_F(DbxSystemControl, EveryPageAndItsControlsLieInsideTheWindow) {
  RECT display{};
  ::GetClientRect(tabs, &display);
  ::SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  ::MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&display), 2);
  const int count = static_cast<int>(::SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
  ASSERT_EQ(count, k480 ? 5 : 4);
  for (int tab = 0; tab < count; ++tab) {
    ChooseTab(tab);
    HWND page = nullptr;
    for (HWND p = ::GetWindow(tabs, GW_CHILD); p; p = ::GetWindow(p, GW_HWNDNEXT))
      if (::IsWindowVisible(p) && ::GetWindow(p, GW_CHILD)) page = p;
    ASSERT_NE(page, nullptr) << katesting::TabText(tabs, tab);
    EXPECT_TRUE(layout::Inside(layout::ScreenRect(page), display)) << katesting::TabText(tabs, tab) << " runs out of the tabs";
    const RECT pageRect = layout::ScreenRect(page);
    const bool input = std::find(pages.begin(), pages.end(), page) != pages.end();
    for (HWND c = ::GetWindow(page, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
      if (!::IsWindowVisible(c)) continue;
      const RECT r = layout::ScreenRect(c);
      EXPECT_TRUE(layout::Inside(r, pageRect)) << katesting::TabText(tabs, tab) << ": " << layout::Named(c) << " out of its page";
      const int id = ::GetDlgCtrlID(c);
      if (!input || id < 1511) continue;
      const int right = (id - 1511) % 2;  // the right input's ids are one above the left one's
      HWND group = ::GetDlgItem(page, 1501 + right);
      EXPECT_TRUE(layout::Inside(r, layout::ScreenRect(group)))
          << katesting::TabText(tabs, tab) << ": " << layout::Named(c) << " out of " << layout::Named(group);
      HWND mixer = ::GetDlgItem(page, 1571 + right);
      if (id >= 1573 + right && id < 1607 && ::IsWindowVisible(mixer)) {
        EXPECT_TRUE(layout::Inside(r, layout::ScreenRect(mixer)))
            << katesting::TabText(tabs, tab) << ": " << layout::Named(c) << " out of the mixer group";
      }
    }
  }
}
