// The FDS-366's tabbed System Control window in the running program: opened
// through the host on the LLMMHH rack with the link on, its four pages show
// the simulated unit's program, an apply sends what was typed on every page
// as the processor's parameters in page order, locks and linked followers
// disable their fields, and the tab shown is kept with the settings.
#include <fds366_layout.h>
#include <value_tables.h>
#include <win32/controls.h>

#include "variant_host.h"

namespace {

using namespace variant_host;
using Messages = std::vector<std::vector<uint8_t>>;

std::vector<uint8_t> Param(uint8_t code, int number, uint32_t value) {
  std::vector<uint8_t> m = {0xF0, 0x00, 0x20, 0x18, 0x00, 0x0E, code, static_cast<uint8_t>(number & 0x7F),
                            static_cast<uint8_t>(number >> 7)};
  for (int i = 0; i < 4 && (value >> (7 * i)) != 0; ++i) m.push_back(static_cast<uint8_t>((value >> (7 * i)) & 0x7F));
  m.push_back(0xF7);
  return m;
}

uint32_t Count(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]; }
int Word(const uint8_t* p) { return p[0] | (p[1] << 8); }
void SetCount(uint8_t* p, uint32_t count) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(count >> (24 - 8 * i));
}

class Fds366SystemControl : public VariantHost {
protected:
  // The rack opened, its program read, the window opened; its pages found by a control of each.
  bool OpenWindow() {
    if (eq->Open("Rack", "Low") != 1) return false;
    Run(1000);
    if (Device()->OpenSystemControl() != S_OK) return false;
    frame = katesting::WindowWith(nullptr, 1110);
    inputs = katesting::WindowWith(frame, 1318);
    outputs = katesting::WindowWith(frame, 1409);
    limiter = katesting::WindowWith(frame, 1312);
    xover = katesting::WindowWith(frame, 1339);
    return frame && inputs && outputs && limiter && xover;
  }
  bool Enabled(HWND page, int id) const { return IsWindowEnabled(GetDlgItem(page, id)) != 0; }
  void ChooseTab(int index) {
    HWND tabs = GetDlgItem(frame, 1110);
    SendMessageA(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    NMHDR header{tabs, 1110, TCN_SELCHANGE};
    SendMessageA(frame, WM_NOTIFY, 1110, reinterpret_cast<LPARAM>(&header));
  }

  HWND frame = nullptr, inputs = nullptr, outputs = nullptr, limiter = nullptr, xover = nullptr;
};

TEST_F(Fds366SystemControl, PagesShowTheUnitAndOneApplySendsWhatWasTypedOnEveryPage) {
  ASSERT_EQ(configuration, 1);  // LLMMHH: outputs 1 && 2, 3 && 4, 5 && 6
  ASSERT_TRUE(OpenWindow());
  EXPECT_EQ(Device()->IsSystemControlOpen(), S_OK);
  EXPECT_EQ(katesting::WindowText(frame), "FDS-366 System Control Options - Rack");
  EXPECT_EQ(katesting::ItemText(frame, 1086), "CONFIGURATION = LLMMHH");
  EXPECT_EQ(katesting::ItemText(frame, 1087), "1 && 2, 3 && 4, 5 && 6");
  EXPECT_EQ(IsDlgButtonChecked(frame, 1421), BST_CHECKED);
  EXPECT_EQ(katesting::ItemText(frame, 1397), "A+B Post");
  EXPECT_EQ(SendDlgItemMessageA(frame, 1110, TCM_GETITEMCOUNT, 0, 0), 4);
  EXPECT_TRUE(IsWindowVisible(inputs));  // the first tab until another is chosen
  EXPECT_FALSE(IsWindowVisible(outputs));
  EXPECT_FALSE(Enabled(frame, 3));

  // Rows named after the host's channels; the partner's low-pass shown on the XOver page.
  EXPECT_EQ(katesting::ItemText(outputs, 1068), "(1) Other Low");
  EXPECT_EQ(katesting::ItemText(limiter, 1081), "(2) Low");
  EXPECT_EQ(katesting::ItemText(xover, 1082), "(3) ");
  char hz[16];
  std::snprintf(hz, sizeof hz, "%.0f", dms::IndexToFreq(150, L().freqHi));
  EXPECT_EQ(katesting::ItemText(xover, 1345), hz);
  EXPECT_EQ(katesting::ItemText(xover, 1346), "Out");
  EXPECT_EQ(katesting::ItemText(limiter, 1415), "1");
  EXPECT_EQ(katesting::ItemText(outputs, 1322), "In A");

  // Linked pairs: outputs 1, 3 and 5 lead; source and mute stay every output's own.
  for (int k = 0; k < 6; ++k) {
    const bool lead = k % 2 == 0;
    for (int id : {1368, 1328, 1397, 1374}) EXPECT_EQ(Enabled(outputs, id + k), lead) << id + k;
    for (int id : {1403, 1312, 1300, 1306, 1415}) EXPECT_EQ(Enabled(limiter, id + k), lead) << id + k;
    for (int id : {1339, 1380, 1345, 1386, 1351, 1357}) EXPECT_EQ(Enabled(xover, id + k), lead) << id + k;
    EXPECT_TRUE(Enabled(outputs, 1322 + k));
    EXPECT_TRUE(Enabled(outputs, 1409 + k));
  }

  // Values typed on four pages wait, then one Apply sends them page by page, partners moved along.
  unit.ClearReceived();
  katesting::SetItemText(inputs, 1368, "3");       // In A gain +3 dB: index 180
  katesting::SetItemText(outputs, 1328, "10");     // output 1 delay: 960 samples at 96 kHz
  katesting::SetItemText(limiter, 1403, "5");      // output 1 threshold +5 dB: index 150
  katesting::SetItemText(xover, 1347, "20000");    // output 3 low-pass: index 206
  EXPECT_TRUE(Enabled(frame, 3));
  EXPECT_TRUE(unit.Received().empty());
  katesting::PressButton(frame, 3);
  EXPECT_EQ(unit.Received(), (Messages{Param(32, 33, 180), Param(96, 110, 960), Param(97, 110, 960),
                                       Param(96, 107, 150), Param(97, 107, 150), Param(98, 103, 206),
                                       Param(99, 103, 206)}));
  EXPECT_FALSE(Enabled(frame, 3));
  EXPECT_EQ(katesting::ItemText(outputs, 1329), "10");
  EXPECT_EQ(katesting::ItemText(limiter, 1404), "5");
  EXPECT_EQ(katesting::ItemText(xover, 1348), "20000");
  Run(3000);
  const kaunits::BssProgram& p = unit.EditBuffer();
  EXPECT_EQ(Word(p.Input(0) + fds366::kInputGain), 180);
  for (int k : {0, 1}) {
    EXPECT_EQ(Count(p.Output(k)), 960u) << k;
    EXPECT_EQ(Word(p.Output(k) + fds366::kThreshold), 150) << k;
  }
  EXPECT_EQ(p.Output(2)[L().out.upperFreq], 206);
  EXPECT_EQ(p.Output(3)[L().out.upperFreq], 206);

  // A program read while a value waits refreshes the other pages and leaves the typed text.
  unit.EditBuffer().Output(4)[L().out.source] = 3;
  katesting::SetItemText(limiter, 1405, "7");
  ASSERT_EQ(Device()->RequestProgram(), S_OK);
  Run(3000);
  EXPECT_EQ(katesting::ItemText(outputs, 1326), "In C");
  EXPECT_EQ(katesting::ItemText(limiter, 1405), "7");
  unit.ClearReceived();
  katesting::PressButton(frame, 3);
  EXPECT_EQ(unit.Received(), (Messages{Param(98, 107, 170), Param(99, 107, 170)}));

  // A click applies at once: output 6's mute alone, output 5's limiter switch for both.
  unit.ClearReceived();
  ChooseTab(1);
  katesting::ClickButton(outputs, 1414);
  ChooseTab(2);
  katesting::ClickButton(limiter, 1316);
  EXPECT_EQ(unit.Received(), (Messages{Param(101, 116, 1), Param(100, 106, 1), Param(101, 106, 1)}));

  // Out of range: the field's message, nothing sent.
  katesting::MessageBoxes boxes;
  unit.ClearReceived();
  katesting::SetItemText(limiter, 1403, "21");
  katesting::PressButton(frame, 3);
  EXPECT_EQ(boxes.count(), 1);
  EXPECT_TRUE(unit.Received().empty());

  EXPECT_EQ(Device()->CloseSystemControl(), S_OK);
  EXPECT_EQ(Device()->IsSystemControlOpen(), -1);
  eq->Close();
}

TEST_F(Fds366SystemControl, LocksFollowersLinkAndSumTypeAndTheTabKeptForTheNextOpen) {
  kaunits::BssProgram& p = unit.EditBuffer();
  p.image[44] = 1;                  // the second masks count
  p.Output(0)[7] = 0x08;            // output 1: threshold (107, bit 11 of the host-order mask at 6)
  p.Output(0)[29] = 0x20;           // output 1: attack (93, bit 5 of the word at 28 as sent)
  p.Input(3)[6] = 0x02;             // Input C: gain (33, bit 1)
  ASSERT_TRUE(OpenWindow());
  EXPECT_FALSE(Enabled(limiter, 1403));
  EXPECT_FALSE(Enabled(limiter, 1300));
  EXPECT_TRUE(Enabled(limiter, 1306));
  EXPECT_TRUE(Enabled(limiter, 1312));
  EXPECT_FALSE(Enabled(inputs, 1370));
  EXPECT_TRUE(Enabled(inputs, 1320));
  EXPECT_TRUE(Enabled(inputs, 1368));

  // Linked in a stereo configuration, Input B follows Input A; B's own entry is not sent.
  EXPECT_FALSE(Enabled(inputs, 1319));
  unit.ClearReceived();
  katesting::SetItemText(inputs, 1319, "5");
  katesting::SetItemText(inputs, 1318, "1");
  katesting::PressButton(frame, 3);
  EXPECT_EQ(unit.Received(), (Messages{Param(32, 32, 96), Param(33, 32, 96)}));

  // The sum type applies on its choice; the link switch at once, freeing the followers.
  unit.ClearReceived();
  ASSERT_TRUE(katesting::ChooseComboItem(frame, 1397, "A+B Pre"));
  katesting::ClickButton(frame, 1421);
  EXPECT_EQ(unit.Received(), (Messages{Param(1, 24, 2), Param(1, 2, 0)}));
  EXPECT_EQ(IsDlgButtonChecked(frame, 1421), BST_UNCHECKED);
  EXPECT_TRUE(Enabled(outputs, 1369));
  EXPECT_TRUE(Enabled(inputs, 1319));

  // A spin steps the edge at once: output 2's low-pass from Out down to 20 kHz, alone now.
  unit.ClearReceived();
  katesting::StepUpDown(xover, 1387, 1);
  EXPECT_EQ(unit.Received(), (Messages{Param(97, 103, 206)}));
  EXPECT_EQ(katesting::ItemText(xover, 1346), "20000");
  Run(3000);
  EXPECT_EQ(unit.EditBuffer().image[fds366::kSumType], 2);
  EXPECT_EQ(unit.EditBuffer().image[L().link], 0);

  // The tab chosen is shown on the next open and kept with the settings.
  ChooseTab(2);
  EXPECT_TRUE(IsWindowVisible(limiter));
  EXPECT_FALSE(IsWindowVisible(inputs));
  katesting::PressButton(frame, IDCANCEL);
  EXPECT_EQ(Device()->IsSystemControlOpen(), -1);
  ASSERT_EQ(Device()->OpenSystemControl(), S_OK);
  frame = katesting::WindowWith(nullptr, 1110);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(IsWindowVisible(katesting::WindowWith(frame, 1312)));
  eq->SaveCfg();
  EXPECT_EQ(services.Config().GetCfgInt(kBuild.names.shortName, "moreTab", 0), 2);
  eq->Close();
}

// A partner moved along with its leader stays within 635 ms: with output 2 and Input B at 630 ms,
// raising output 1 or Input A by 5.2 ms (the partner to 635.2 ms) sends neither; by 5 ms (exactly
// 635 ms) both.
TEST_F(Fds366SystemControl, ALinkedPartnerMovedAlongStopsAt635Ms) {
  kaunits::BssProgram& p = unit.EditBuffer();
  for (uint8_t* leader : {p.Output(0), p.Input(0)}) SetCount(leader, 0);
  for (uint8_t* partner : {p.Output(1), p.Input(1)}) SetCount(partner, 60480);
  ASSERT_TRUE(OpenWindow());
  struct Case {
    bool output;  // else Input A
    int edit;
    const char* typed;
    Messages sent;
  };
  const Case cases[] = {
      {true, 1328, "5.2", {}},
      {false, 1318, "5.2", {}},
      {true, 1328, "5", {Param(96, 110, 480), Param(97, 110, 60960)}},
      {false, 1318, "5", {Param(32, 32, 480), Param(33, 32, 60960)}},
  };
  for (const Case& c : cases) {
    unit.ClearReceived();
    katesting::SetItemText(c.output ? outputs : inputs, c.edit, c.typed);
    katesting::PressButton(frame, 3);
    EXPECT_EQ(unit.Received(), c.sent) << c.edit << " " << c.typed;
  }
  eq->Close();
}

}  // namespace
