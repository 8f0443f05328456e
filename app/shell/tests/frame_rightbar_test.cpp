// The right bar's groups and the impulse bar's delay presets: the value
// labels show the settings in the forms of each mode, the threshold and the
// presets take and limit new values, and the device-bar context commands
// empty buttons.
#include "frame_fixture.h"
#include "label_ink.h"
#include "SchemeSlots.h"

#include <CBarButton.h>
#include <DeviceBarButton.h>
#include <afx/CMenu.h>
#include <katesting/dialog_driver.h>

#include <string>
#include <vector>

namespace {

// Sends the frame the command and mouse messages that user input produces, then checks the
// application's settings and what the controls show. SetUp() makes the frame and marks the
// application as started before each test. Command() sends one command and lets pending messages
// run. Text() and Enabled() refresh the controls before they read, so a test can set a field and
// look at the label at once, while tests that read pixels must refresh for themselves.
class FrameRightBar : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    MakeFrame();
    app.m_bStarted = 1;
  }
  // SendMessage() returns when the handler is done; the pump then delivers what the handler left
  // in the queue, such as paints.
  void Command(UINT id) {
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    katesting::PumpPending();
  }
  // The refresh has to come first: tests write straight to the application's fields, and the label
  // would otherwise still hold its old text.
  std::string Text(int bar, UINT id) {
    frame->UpdateAllControls();
    CBarButton* control = frame->Control(bar, id);
    if (!control) return "<none>";
    CString text;
    control->GetWindowText(text);
    return static_cast<LPCTSTR>(text);
  }
  // A missing control counts as disabled. A test that expects FALSE should therefore first see
  // TRUE for the same id, as the scale stepper's does.
  bool Enabled(int bar, UINT id) {
    frame->UpdateAllControls();
    CBarButton* control = frame->Control(bar, id);
    return control && control->IsWindowEnabled();
  }
};

TEST_F(FrameRightBar, ValueLabelsShowTheSettingsOfEachMode) {
  app.m_programMode = 1;
  app.m_bImpulse = 0;
  app.m_bNcMode = 0;
  // The position in this table is the value of m_xScale.
  const char* scales[] = {"Log", "Lin", "Oct", "1/3", "1/6", "1/12", "1/24"};
  for (int i = 0; i < 7; ++i) {
    app.m_xScale = i;
    EXPECT_EQ(Text(kRightBar, 1551), scales[i]);
  }
  EXPECT_EQ(Text(kRightBar, 1554), "Scale");
  EXPECT_TRUE(Enabled(kRightBar, 1553));
  app.m_bPowerComparatorMode = 1;  // the power comparator has no scale to step
  EXPECT_FALSE(Enabled(kRightBar, 1553));
  app.m_bPowerComparatorMode = 0;

  // In mode 2 the same value label shows the coherence threshold, and its caption changes from
  // "Scale" to "Coh Th".
  app.m_programMode = 2;
  app.m_cohThreshold = 0;
  EXPECT_EQ(Text(kRightBar, 1551), "Off");
  // The threshold is a fraction shown as a whole percentage: 0.2501 is 25.01 %, printed as "25 %".
  // Zero reads "Off", not "0 %".
  app.m_cohThreshold = 0.2501;
  EXPECT_EQ(Text(kRightBar, 1551), "25 %");
  EXPECT_EQ(Text(kRightBar, 1554), "Coh Th");
  // Entry i above zero stands for 2 * i + 1 points, so 4 gives 9; entry 0 means no smoothing.
  const char* smoothing[] = {"None", "3 Pt", "5 Pt", "7 Pt", "9 Pt"};
  for (short i = 0; i < 5; ++i) {
    app.m_smoothingType = i;
    EXPECT_EQ(Text(kRightBar, 1555), smoothing[i]);
  }

  // With the impulse flag set, the scale text follows m_yStyle, though the mode is still 2 and the
  // coherence threshold is still set.
  app.m_bImpulse = 1;
  app.m_yStyle = 4;
  EXPECT_EQ(frame->ScaleText(), "ETC");
  app.m_yStyle = 1;
  EXPECT_EQ(frame->ScaleText(), "Lin");
  app.m_bImpulse = 0;

  app.m_atPercent = 0;
  EXPECT_EQ(Text(kRightBar, 1562), "Off");
  app.m_atPercent = 7;
  EXPECT_EQ(Text(kRightBar, 1562), "7 %");
  // Another exact tie: 12.25 with one decimal goes to the even digit, 12.2.
  app.m_timeWindow = 12.25;
  EXPECT_EQ(Text(kRightBar, 1433), "12.2 ms");
  EXPECT_EQ(Text(kRightBar, 1622), "None");
  app.m_programMode = 1;
  // The label adds m_engDB to both ends of the range: -30 + 100 = 70 and -66 + 100 = 34, with the
  // upper end first.
  app.m_dynamicMax = -30;
  app.m_dynamicMin = -66;
  app.m_engDB = 100;
  EXPECT_EQ(Text(kRightBar, 1440), "70 to 34 dB");
  app.m_delayPresets[1].m_time = 3.456f;
  app.m_bImpulse = 1;  // the impulse bar is shown
  frame->ShowModeBars();
  EXPECT_EQ(Text(kImpulseBar, 33071), "3.46");
}

// The boxes under the input meters as drawn, at each switch of the active input by a click on a box:
// "Active" stands in the plot colour on the active input's trace colour, and the other box is all plot
// colour, its word unseen.
TEST_F(FrameRightBar, ActiveReadsUnderTheActiveInputOnly) {
  app.m_programMode = 1;
  app.m_bImpulse = 0;
  app.m_bRunning = 1;
  const COLORREF plot = app.m_pCurrentScheme->m_colors[scheme_slot::kPlot];
  const COLORREF traces[2] = {app.m_pCurrentScheme->m_colors[scheme_slot::kTrace0],
                              app.m_pCurrentScheme->m_colors[scheme_slot::kTrace1]};
  // If a trace colour equalled the plot colour, an active box could not be told from an inactive
  // one, and the pixel checks would mean nothing.
  ASSERT_NE(traces[0], plot);
  ASSERT_NE(traces[1], plot);
  // Goes to input 1, back to 0 and to 1 again, so each box is seen both gaining and losing the
  // active state.
  for (int active : {1, 0, 1}) {
    Command(active ? bar_id::kActive1 : bar_id::kActive0);
    ASSERT_EQ(app.m_liveChannel, active);
    // Refresh first, then pump: the boxes must be repainted before their pixels are read.
    frame->UpdateAllControls();
    katesting::PumpPending();
    for (int channel = 0; channel < 2; ++channel) {
      CBarButton* box = frame->Control(kRightBar, channel ? bar_id::kActive1 : bar_id::kActive0);
      ASSERT_TRUE(box && box->IsWindowEnabled());
      SCOPED_TRACE("active input " + std::to_string(active) + ", box of input " + std::to_string(channel));
      // The point is near the corner, to read the box's fill and not a letter of the word.
      EXPECT_EQ(katesting::WindowPixel(box->m_hWnd, 3, 3), channel == active ? traces[channel] : plot);
      // Adds up the ink found in each row of the box. A word drawn in its own background colour
      // leaves none, so the sum must be 0 for the other input.
      const LabelInk ink(box);
      int inkedRows = 0;
      for (int y = 0; y < ink.Height(); ++y) inkedRows += ink.Row(y);
      if (channel == active)
        EXPECT_GE(inkedRows, 4) << "the word does not show under the active input";
      else
        EXPECT_EQ(inkedRows, 0) << "a word shows under the input that is not active";
    }
  }
}

// A click on the level gauge at the top of the right bar, in the frame made as the program makes it: the bar
// is too low for the gauge's columns, so it shows the inputs in rows; its upper row makes the first input
// active, its lower row the second, and the boxes under the inputs follow.
TEST_F(FrameRightBar, LevelGaugeColumnClickedMakesItsInputActive) {
  app.m_programMode = 1;
  app.m_bImpulse = 0;
  app.m_bRunning = 1;
  HWND gauge = ::GetDlgItem(frame->Bar(kRightBar).m_hWnd, CTextureDialogBar::kLevelMeterId);
  ASSERT_NE(gauge, nullptr);
  RECT r{};
  ::GetClientRect(gauge, &r);
  // Half the width is used for each click, since with the inputs in rows only the height decides
  // which one is meant.
  const int x = r.right / 2;
  // The client area ends just before r.bottom, so r.bottom - 3 lies within the lower row and 2
  // within the upper one. Starting with input 1 and then alternating makes each later click change
  // the active input.
  for (auto [y, channel] : {std::pair<int, int>{r.bottom - 3, 1}, {2, 0}, {r.bottom - 3, 1}}) {
    SCOPED_TRACE("click at y " + std::to_string(y) + " of " + std::to_string(r.bottom));
    ::SendMessageA(gauge, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageA(gauge, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    katesting::PumpPending();
    EXPECT_EQ(app.m_liveChannel, channel);
    // The box colour is checked as well as the setting, so the boxes are refreshed after the click
    // has been handled.
    frame->UpdateAllControls();
    CBarButton* box = frame->Control(kRightBar, channel ? bar_id::kActive1 : bar_id::kActive0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(katesting::WindowPixel(box->m_hWnd, 3, 3),
              app.m_pCurrentScheme->m_colors[channel ? scheme_slot::kTrace1 : scheme_slot::kTrace0]);
  }
}

TEST_F(FrameRightBar, MagnitudeThresholdStepsAndEntryStayWithinZeroToHundred) {
  app.m_atPercent = 100;
  // Command 1563 steps up and 1565 steps down by one; at 100 and at 0 the step outwards leaves the
  // value alone.
  Command(1563);
  EXPECT_EQ(app.m_atPercent, 100);
  Command(1565);
  EXPECT_EQ(app.m_atPercent, 99);
  app.m_atPercent = 0;
  Command(1565);
  EXPECT_EQ(app.m_atPercent, 0);
  struct Case {
    const char* typed;
    // Entries are limited to 0 to 100, and decimals are cut off: 42.7 is stored as 42, not 43.
    int stored;
  } cases[] = {{"-5", 0}, {"250", 100}, {"42.7", 42}};
  for (const Case& c : cases) {
    katesting::ModalHandlers modals;
    std::string title;
    // The handler must be registered before the command is sent: the command opens a modal dialog
    // and does not return until the handler has pressed OK.
    modals.on(440, [&](HWND dialog) {
      char text[32] = "";
      GetWindowTextA(dialog, text, sizeof text);
      title = text;
      katesting::SetItemText(dialog, 1627, c.typed);
      katesting::PressButton(dialog, IDOK);
    });
    Command(1562);
    EXPECT_EQ(title, "Mag Th");
    EXPECT_EQ(app.m_atPercent, c.stored) << c.typed;
    // The busy flag must be down again once the dialog has closed.
    EXPECT_FALSE(app.m_bBusy);
  }
  // Depends on the order of the cases: 42 is what the last one stored.
  EXPECT_EQ(Text(kRightBar, 1562), "42 %");
}

TEST_F(FrameRightBar, DelayPresetsToggleTakeATimeAndALabel) {
  // Starts from a known state, since the command flips the flag instead of setting it.
  app.m_delayPresets[0].m_bShown = 0;
  Command(33065);
  EXPECT_EQ(app.m_delayPresets[0].m_bShown, 1);
  Command(33065);
  EXPECT_EQ(app.m_delayPresets[0].m_bShown, 0);

  // The time is stored to two decimals, 12.345 as 12.35, and assigning it also makes the preset
  // shown.
  EXPECT_EQ(frame->AssignDelayPreset(2, 12.345), 1);
  EXPECT_FLOAT_EQ(app.m_delayPresets[2].m_time, 12.35f);
  EXPECT_EQ(app.m_delayPresets[2].m_bShown, 1);
  // The upper limit itself is accepted. The two refused values after it each report a message and
  // leave the stored 750 as it was.
  EXPECT_EQ(frame->AssignDelayPreset(3, 750.0), 1);
  EXPECT_EQ(frame->AssignDelayPreset(3, 750.01), 0);
  EXPECT_EQ(frame->AssignDelayPreset(3, -0.5), 0);
  EXPECT_FLOAT_EQ(app.m_delayPresets[3].m_time, 750.0f);
  ASSERT_EQ(app.shown.size(), 2u);
  EXPECT_EQ(app.shown[0], "The delay time must be at least 0 ms, and at most 750 ms.");

  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  // With TRUE the menu gains the assign entry in front, so it has three items instead of two.
  // Preset 2 belongs to F8, and its label command is 36301 + 2 = 36303.
  EXPECT_EQ(frame->FillDelayPresetMenu(&menu, 2, TRUE), 3);
  CString text;
  menu.GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_STREQ(text, "Assign Locked Cursor Time To F8");
  EXPECT_EQ(menu.GetMenuItemID(0), 36216u);
  EXPECT_EQ(menu.GetMenuItemID(1), 36303u);
  menu.DestroyMenu();
  // The menu was destroyed above, so a new one is needed; it also keeps the item count free of the
  // earlier entries.
  ASSERT_TRUE(menu.CreatePopupMenu());
  EXPECT_EQ(frame->FillDelayPresetMenu(&menu, 0, FALSE), 2);
  menu.GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_STREQ(text, "Label This Delay...");
  menu.GetMenuString(1, text, MF_BYPOSITION);
  EXPECT_STREQ(text, "Delay Options...");
  menu.DestroyMenu();

  app.m_delayPresets[4].m_label = "Sub";
  std::string shown;
  katesting::ModalHandlers modals;
  // Reads the field before typing over it, which shows that the dialog opens with the preset's
  // present label.
  modals.on(453, [&](HWND dialog) {
    shown = katesting::ItemText(dialog, 1657);
    katesting::SetItemText(dialog, 1657, "Delay tower");
    katesting::PressButton(dialog, IDOK);
  });
  // 36301 + 4 is the label command of preset 4, the one given "Sub" above.
  Command(36305);
  EXPECT_EQ(shown, "Sub");
  EXPECT_STREQ(app.m_delayPresets[4].m_label, "Delay tower");
}

TEST_F(FrameRightBar, DeviceBarCommandsEmptyTheButtonUnderTheMenu) {
  DeviceBarButton buttons[kDeviceButtons];
  for (int i = 0; i < kDeviceButtons; ++i) {
    buttons[i].name = "Dev";
    buttons[i].label = "L";
    buttons[i].isExternalDevice = 1;
  }
  // The host works on this local array, so the test sees directly what the commands change.
  hosts.buttons = buttons;
  // Counts from here on, because making the frame may already have validated the buttons.
  const int validated = hosts.Count("validate buttons");
  // With -1 there is no button under the menu, and the command must do nothing, not even validate.
  frame->m_contextButton = -1;
  Command(33080);
  EXPECT_EQ(hosts.Count("validate buttons"), validated);
  frame->m_contextButton = 3;
  Command(33080);
  EXPECT_TRUE(buttons[3].name.IsEmpty());
  EXPECT_EQ(buttons[3].isExternalDevice, 0);
  // The neighbour keeps its name: only the button at m_contextButton is emptied.
  EXPECT_STREQ(buttons[4].name, "Dev");
  EXPECT_EQ(hosts.Count("validate buttons"), validated + 1);
  // Empties every button, whatever m_contextButton says, with one validation for the whole set and
  // not one for each button.
  Command(33081);
  for (const DeviceBarButton& b : buttons) EXPECT_TRUE(b.name.IsEmpty() && b.label.IsEmpty());
  EXPECT_EQ(hosts.Count("validate buttons"), validated + 2);
}

}  // namespace
