// The dbx EQ window of one build against the simulated unit: what it shows
// of the model, typed and stepped values, the type combo, bypass and mutes
// as exact frames on the wire, and the 480's section selector.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include "DbxEqPanel.h"
#include "dbx_dialog_ids.h"
#include "dbx_rig.h"

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
const bool k480 = dbx::kBuild.traits.is480;
const int kInputs = dbx::kBuild.traits.inputs;

class DbxPanel : public ::testing::Test {
protected:
  void Open(BYTE channel) {
    ASSERT_TRUE(kHeadless);
    ASSERT_TRUE(rig.OpenAndRead(channel));
    rig.unit.ClearReceived();
    ASSERT_EQ(rig.device->CreatePanel(nullptr), S_OK);
    ASSERT_EQ(rig.device->ShowPanel(1), S_OK);
    ::EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
          if (!::GetDlgItem(w, IDC_DBX_EQ_FREQ)) return TRUE;
          *reinterpret_cast<HWND*>(p) = w;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&window));
    ASSERT_NE(window, nullptr);
    ::SetFocus(::GetDlgItem(window, IDC_DBX_EQ_ALL_FLAT));  // no field is being typed in
  }
  // A typed value takes effect when its field loses the focus.
  void Type(int id, const std::string& text) {
    katesting::SetItemText(window, id, text);
    ::SetFocus(::GetDlgItem(window, IDC_DBX_EQ_TYPE));
    rig.device->UpdatePanel();
  }
  void Choose(int combo, int index) {
    ::SendDlgItemMessageA(window, combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(::GetDlgItem(window, combo)));
    rig.device->UpdatePanel();
  }
  std::string Text(int id) { return katesting::ItemText(window, id); }
  std::string ComboText(int id) {
    HWND combo = ::GetDlgItem(window, id);
    const LRESULT index = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    char text[64] = "";
    if (index >= 0) ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
  }
  float Gain(int handle) {
    float db = -99;
    rig.device->GetGain(&db, handle);
    return db;
  }

  DbxRig rig{k480 ? 0 : 1};
  HWND window = nullptr;
};

// The window holds the build's controls at the build's size: the 480's equalizer selector with its
// label "Show" and eight mutes, the 240's four mutes and no selector.
TEST_F(DbxPanel, WindowHoldsTheBuildsControlsAtTheBuildsSize) {
  Open(0);
  RECT units{0, 0, 81, k480 ? 315 : 299}, client{};
  ::MapDialogRect(window, &units);
  ::GetClientRect(window, &client);
  EXPECT_EQ(client.right, units.right);
  EXPECT_EQ(client.bottom, units.bottom);
  bool showLabel = false;
  for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    char text[32] = "";
    ::GetWindowTextA(child, text, sizeof text);
    showLabel = showLabel || std::string(text) == "Show";
  }
  EXPECT_EQ(showLabel, k480);
  EXPECT_EQ(::GetDlgItem(window, IDC_DBX_EQ_SECTION) != nullptr, k480);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(::GetDlgItem(window, IDC_DBX_EQ_MUTE_FIRST + i) != nullptr, i < dbx::kBuild.traits.outputs) << i;
  // Every control inside the window.
  for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_LE(r.bottom, client.bottom) << ::GetDlgCtrlID(child);
  }
}

TEST_F(DbxPanel, OutputFieldsTypedAndSteppedValuesTypeBypassAndMutesReachTheUnit) {
  Open(static_cast<BYTE>(kInputs));  // output 1: parametric block 5
  rig.device->SelectFilter(1);
  EXPECT_EQ(Text(IDC_DBX_EQ_CHANNEL), "Output 1");
  EXPECT_EQ(Text(IDC_DBX_EQ_FILTER_NAME), "Parametric EQ 2");
  EXPECT_EQ(Text(IDC_DBX_EQ_FREQ), rig.device->Model().FrequencyText(1));
  EXPECT_EQ(Text(IDC_DBX_EQ_GAIN), "0.0");
  EXPECT_EQ(Text(IDC_DBX_EQ_UNIT), "Oct");
  EXPECT_EQ(ComboText(IDC_DBX_EQ_TYPE), k480 ? "Constant Q" : "L-Bell / H-Bell");
  EXPECT_EQ(Text(IDC_DBX_EQ_CHANNEL_GAIN), "-Inf");  // level word 0
  EXPECT_EQ(Text(IDC_DBX_LOGO), CMyeq::kLogoName);
  const int gainWord = k480 ? 8 : 7;  // filter 1's gain word in the output parametric block

  // Typed gain: a number, then nothing and no number (the gain stays).
  Type(IDC_DBX_EQ_GAIN, "4.5");
  EXPECT_FLOAT_EQ(Gain(1), 4.5f);
  Type(IDC_DBX_EQ_GAIN, "  ");
  EXPECT_FLOAT_EQ(Gain(1), 4.5f);
  EXPECT_EQ(Text(IDC_DBX_EQ_GAIN), "4.5");
  Type(IDC_DBX_EQ_GAIN, "abc");
  EXPECT_FLOAT_EQ(Gain(1), 4.5f);
  // A step of the gain's up-down goes one table entry up and shows at once.
  katesting::StepUpDown(window, IDC_DBX_EQ_GAIN_SPIN, -1);
  rig.device->UpdatePanel();
  EXPECT_EQ(Text(IDC_DBX_EQ_GAIN), "5.0");
  // The channel gain: the output block's level word.
  Type(IDC_DBX_EQ_CHANNEL_GAIN, "-3");
  EXPECT_EQ(Text(IDC_DBX_EQ_CHANNEL_GAIN), "-3.0");
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Image().Word(5, gainWord), 34);  // the 5.0 dB stepped to above
  const int outputBlock = k480 ? 6 : 8;
  EXPECT_EQ(rig.unit.Image().Word(outputBlock, 1), rig.device->Model().Image().Word(outputBlock, 1));
  rig.unit.ClearReceived();

  // The type of the output's filters: shelves at the ends.
  rig.device->SelectFilter(0);
  Choose(IDC_DBX_EQ_TYPE, 2);
  EXPECT_EQ(Text(IDC_DBX_EQ_FILTER_NAME), "Low Shelf (EQ 1)");
  EXPECT_EQ(Text(IDC_DBX_EQ_UNIT), "dB/oct");
  // Bypass All: word 0 of the shown equalizer; a mute: command 184 with the
  // mute bits, and the host rebuilds its title.
  katesting::PressButton(window, IDC_DBX_EQ_BYPASS);
  rig.device->UpdatePanel();
  EXPECT_EQ(::IsDlgButtonChecked(window, IDC_DBX_EQ_BYPASS), BST_CHECKED);
  // The 240's mutes can be switched once the unit has reported them.
  EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(window, IDC_DBX_EQ_MUTE_FIRST + 1)) != FALSE, k480);
  rig.Hand([&] { rig.unit.ReportMutes(); });
  EXPECT_TRUE(rig.RunUntil([&] {
    rig.device->UpdatePanel();
    return ::IsWindowEnabled(::GetDlgItem(window, IDC_DBX_EQ_MUTE_FIRST + 1)) != FALSE;
  }));
  int muted = 0;
  rig.device->Model().GetMuted(1, &muted);
  const int titles = rig.host.titleUpdates;
  katesting::PressButton(window, IDC_DBX_EQ_MUTE_FIRST + 1);
  EXPECT_EQ(rig.host.titleUpdates, titles + 1);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.Writes(), (std::vector<std::vector<int>>{{148, 5, k480 ? 1 : 2},
                                                        {148, 5, 0},
                                                        {184, rig.device->Model().MuteBits()}}));
  EXPECT_EQ(rig.unit.Image().Word(5, k480 ? 1 : 2), 2);
  EXPECT_EQ(rig.unit.Image().Word(5, 0), 1);
  rig.device->UpdatePanel();
  EXPECT_EQ(::IsDlgButtonChecked(window, IDC_DBX_EQ_MUTE_FIRST + 1), muted ? BST_UNCHECKED : BST_CHECKED);

  // "All Flat" drops the selection.
  katesting::PressButton(window, IDC_DBX_EQ_ALL_FLAT);
  rig.device->UpdatePanel();
  EXPECT_EQ(Text(IDC_DBX_EQ_FILTER_NAME), "No Filter Selected");
  EXPECT_EQ(Text(IDC_DBX_EQ_FREQ), " ");
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, IDC_DBX_EQ_GAIN)));
}

TEST_F(DbxPanel, InputShowsItsSectionsAndTheCrossoverEdgeItsSlope) {
  Open(0);
  EXPECT_EQ(Text(IDC_DBX_EQ_CHANNEL), "Input 1");
  if (k480) {
    // Graphic and parametric equalizers: the parametric one is shown until the user picks another.
    EXPECT_EQ(::SendDlgItemMessageA(window, IDC_DBX_EQ_SECTION, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(ComboText(IDC_DBX_EQ_SECTION), "Param.");
    rig.device->SelectFilter(2);
    EXPECT_EQ(ComboText(IDC_DBX_EQ_TYPE), "Constant Q");
    Choose(IDC_DBX_EQ_SECTION, 0);
    EXPECT_EQ(rig.device->Model().SectionCode(), 2);
    rig.device->SelectFilter(2);
    EXPECT_EQ(Text(IDC_DBX_EQ_FILTER_NAME), "Graphic EQ 3");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, IDC_DBX_EQ_TYPE)));  // graphic bands have no type
    rig.device->SendIdRequest();  // the program is read again: the choice stays
    ASSERT_TRUE(rig.SettleRead());
    EXPECT_EQ(rig.device->Model().SectionCode(), 2);
    // The input's high-pass filter: its fixed slope.
    rig.device->SelectFilter(dbx::kLowerEdge);
    EXPECT_EQ(Text(IDC_DBX_EQ_BANDWIDTH), "12");
    EXPECT_EQ(Text(IDC_DBX_EQ_UNIT), "dB/oct");
  } else {
    rig.device->SelectFilter(3);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, IDC_DBX_EQ_TYPE)));
  }
  // The input level is the channel gain.
  std::string level;
  rig.device->Model().GetInputText(0, dbx::DeviceModel::InputValue::kLevel, &level);
  EXPECT_EQ(Text(IDC_DBX_EQ_CHANNEL_GAIN), level);
}

TEST(DbxPanelFields, BandwidthAndGainTexts) {
  EXPECT_FLOAT_EQ(dbx::ReadPanelBandwidth("0.338"), 0.34f);
  EXPECT_FLOAT_EQ(dbx::ReadPanelBandwidth("x"), 0.0f);
  EXPECT_FLOAT_EQ(dbx::ReadPanelGain("", 3.5f), 3.5f);
  EXPECT_FLOAT_EQ(dbx::ReadPanelGain("   -2.25", 3.5f), -2.25f);
  EXPECT_FLOAT_EQ(dbx::ReadPanelGain("nothing", 3.5f), 3.5f);  // no sentinel words here: no number keeps the gain
}

}  // namespace
