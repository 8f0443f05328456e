// The White EQ panel in the plug-in's EQ window, headless, against the
// simulated unit: what it shows for the selected filter or edge, and what its
// edits, type list and buttons change on the unit.
#include <gtest/gtest.h>

#include <control_state.h>
#include <katesting/dialog_driver.h>
#include <white_convert.h>
#include <win32/controls.h>

#include <cstring>

#include "white_dialog_ids.h"
#include "white_rig.h"

namespace {

using namespace white;
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

uint32_t Bits(float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  return v;
}

class WhitePanel : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    rig.unit.AddObject(3, kParametric, 2000, 14, Bits(GainToDevice(6.0, kKindParametric)));
    rig.unit.AddObject(3, kLowShelf, 100, Bits(2.0f), 0);
    rig.unit.AddObject(3, kLowPass, 8000, 4, 0);
    rig.unit.AddObject(3, kCrossHighPass, 80, 4, 3);
    rig.unit.AddObject(3, kGraphic, 1000, 14, Bits(1.0f));
    rig.unit.Model().image.outputs[1].mute = 1;
  }
  HWND Open() {
    EXPECT_TRUE(rig.OpenAndRead());
    EXPECT_EQ(rig.device->CreatePanel(nullptr), S_OK);
    EXPECT_EQ(rig.device->ShowPanel(1), S_OK);
    rig.unit.ClearReceived();
    HWND w = rig.device->EqWindow().m_hWnd;
    SetFocus(GetDlgItem(w, IDC_WHITE_NEW));  // no field is being typed in
    return w;
  }
  // Frequency, bandwidth and its label, gain ("ro" read-only, "-" disabled), the type chosen, the name.
  static std::string Shown(HWND w) {
    auto box = [w](int id) {
      HWND c = GetDlgItem(w, id);
      std::string s = plugin::ControlText(c);
      if (!IsWindowEnabled(c)) s += "-";
      else if (GetWindowLongA(c, GWL_STYLE) & ES_READONLY) s += "ro";
      return s;
    };
    const LRESULT type = SendDlgItemMessageA(w, IDC_WHITE_TYPE, CB_GETCURSEL, 0, 0);
    char typeText[32] = "";
    if (type >= 0) SendDlgItemMessageA(w, IDC_WHITE_TYPE, CB_GETLBTEXT, type, reinterpret_cast<LPARAM>(typeText));
    return box(IDC_WHITE_FREQ) + "|" + box(IDC_WHITE_BANDWIDTH) + " " + katesting::ItemText(w, IDC_WHITE_BANDWIDTH_LABEL) +
           "|" + box(IDC_WHITE_GAIN) + "|" + typeText + "|" + katesting::ItemText(w, IDC_WHITE_FILTER_NAME);
  }
  static void TypeAndLeave(HWND w, int id, const std::string& text) {
    katesting::SetItemText(w, id, text);  // takes the focus first
    SetFocus(GetDlgItem(w, IDC_WHITE_NEW));
  }
  static void Click(HWND w, int id) {
    SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(w, id)));
  }
  static void Choose(HWND w, int index) {
    SendDlgItemMessageA(w, IDC_WHITE_TYPE, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(w, WM_COMMAND, MAKEWPARAM(IDC_WHITE_TYPE, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(w, IDC_WHITE_TYPE)));
  }
  const DspObject& UnitObject(int handle) {
    return rig.unit.Model().image.objects[HandleObject(rig.device->Model().image, 3, handle)];
  }
  WhiteRig rig;
};

TEST_F(WhitePanel, ShowsTheSelectionAsItsKindAllows) {
  HWND w = Open();
  EXPECT_EQ(katesting::ItemText(w, IDC_WHITE_CHANNEL_NAME), "Output B");
  EXPECT_EQ(Shown(w), "| Oct|||No Filter Selected");
  struct Case {
    int handle;
    const char* shown;
  } cases[] = {
      {0, "2000|1.010 Oct|6.0|Parametric|EQ 1 (91 free)"},
      {1, "100| Oct|6.0|Low Shelf|EQ 2 (91 free)"},
      {2, "8000|24 dB/oct||Low Pass|EQ 3 (91 free)"},
      {3, "1000ro|1.010ro Oct|0.0|Graphic|EQ 4 (91 free)"},
      {kLowEdge, "80| Oct||L-R 24|Low Edge"},
  };
  for (const Case& c : cases) {
    rig.device->SelectFilter(c.handle);
    EXPECT_EQ(Shown(w), c.shown) << c.handle;
    // A graphic band's frequency and width do not step.
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(w, IDC_WHITE_FREQ_SPIN)) != FALSE, c.handle != 3) << c.handle;
  }
  // Outputs E and F are not on this unit; output B is muted.
  EXPECT_EQ(IsDlgButtonChecked(w, IDC_WHITE_MUTE_A + 1), BST_CHECKED);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(w, IDC_WHITE_MUTE_A + 3)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(w, IDC_WHITE_MUTE_A + 4)));
}

TEST_F(WhitePanel, EditsAndButtonsChangeTheUnit) {
  HWND w = Open();
  rig.device->SelectFilter(0);
  TypeAndLeave(w, IDC_WHITE_FREQ, "1000.456");
  TypeAndLeave(w, IDC_WHITE_GAIN, "-3.2549");
  TypeAndLeave(w, IDC_WHITE_CHANNEL_GAIN, "4.04");
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(UnitObject(0).params[0], 1000u);
  EXPECT_FLOAT_EQ(UnitObject(0).ParamFloat(2), GainToDevice(-3.3, kKindParametric));
  EXPECT_NEAR(ChannelGainToDb(rig.unit.Model().image.channels[3].gain, 3), 4.0, 1e-9);

  // Parametric to low shelf keeps the gain; low pass to high pass keeps the order.
  Choose(w, kKindLowShelf);
  rig.device->SelectFilter(2);
  Choose(w, kKindHighPass);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(UnitObject(0).type, kLowShelf);
  EXPECT_NEAR(GainFromDevice(UnitObject(0).ParamFloat(1), kKindLowShelf), -3.3, 1e-6);
  EXPECT_EQ(UnitObject(2).type, kHighPass);
  EXPECT_EQ(UnitObject(2).params[1], 4u);

  // "Out" on a filter switches it out; on an edge it changes nothing. "Delete" on an edge frees it.
  Click(w, IDC_WHITE_OUT);
  EXPECT_EQ(UnitObject(2).out, 0);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(UnitObject(2).out, 1);
  rig.device->SelectFilter(kLowEdge);
  const int edgeObject = HandleObject(rig.device->Model().image, 3, kLowEdge);
  Click(w, IDC_WHITE_OUT);
  Click(w, IDC_WHITE_DELETE);
  Click(w, IDC_WHITE_MUTE_A);
  Click(w, IDC_WHITE_MASTER_MUTE);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Model().image.outputs[1].hasLowEdge, 0u);
  EXPECT_FALSE(rig.unit.Model().image.objects[edgeObject].inUse);
  EXPECT_EQ(rig.unit.Model().image.outputs[0].mute, 1);
  EXPECT_EQ(rig.unit.Model().image.masterMute, 1);
  EXPECT_EQ(rig.unit.CountOf(kObjectOut), 1);

  // "New" adds a 1000 Hz filter at 0 dB.
  Click(w, IDC_WHITE_NEW);
  ASSERT_TRUE(rig.Settle());
  ASSERT_EQ(rig.unit.Model().image.channels[3].filterCount, 5);
  const DspObject& added = rig.unit.Model().image.objects[rig.unit.Model().image.channels[3].filters[4]];
  EXPECT_EQ(added.params[0], 1000u);
  EXPECT_FLOAT_EQ(added.ParamFloat(2), 0.0f);
}

TEST_F(WhitePanel, GraphicBandsFillTheChannelWithinCapacity) {
  HWND w = Open();
  katesting::ModalHandlers modals;
  modals.on(IDD_WHITE_NEW_GRAPHIC, [&](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, IDC_WHITE_WIDTH), "0.444");
    katesting::SetItemText(dialog, IDC_WHITE_LOW_HZ, "20001");
    katesting::PressButton(dialog, IDOK);  // refused by the range check
    katesting::SetItemText(dialog, IDC_WHITE_LOW_HZ, "100");
    SendDlgItemMessageA(dialog, IDC_WHITE_SPACING, CB_SETCURSEL, 3, 0);  // one octave
    katesting::PressButton(dialog, IDOK);
  });
  Click(w, IDC_WHITE_GRAPHIC);
  SetFocus(GetDlgItem(w, IDC_WHITE_NEW));
  ASSERT_TRUE(rig.Settle());
  const WhiteImage& image = rig.unit.Model().image;
  ASSERT_EQ(image.channels[3].filterCount, 4 + 8);  // four filters and eight octave bands from 125 Hz
  EXPECT_EQ(image.objects[image.channels[3].filters[4]].params[0], 125u);
  EXPECT_EQ(image.objects[image.channels[3].filters[11]].params[0], 16000u);
  EXPECT_EQ(rig.host.busy, 0);

  // At the limit a shape that costs more is refused and the edge stays as it was.
  for (int i = 0; i < 100; ++i) rig.device->AddFilter(500, 0, 1);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.device->GetDspUsage(0.0), 100);
  rig.host.messages.clear();
  rig.device->SelectFilter(kLowEdge);
  Choose(w, 10);  // Butterworth 48 costs twice a 24 dB edge
  EXPECT_EQ(rig.host.messages, (std::vector<std::string>{"Insufficient DSP Capacity."}));
  EXPECT_EQ(rig.device->Model().image.objects[HandleObject(rig.device->Model().image, 3, kLowEdge)].params[1], 4u);
  Choose(w, 3);  // Bessel 12 costs less
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(UnitObject(kLowEdge).params[1], 2u);
  EXPECT_EQ(UnitObject(kLowEdge).params[2], 2u);
}

}  // namespace
