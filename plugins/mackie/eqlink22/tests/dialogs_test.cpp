// The DX8 plug-in's dialogs run headless from its resources: the EQ window's
// fields, the configuration dialog, the memory dialogs and System Control.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <mackie_tables.h>
#include <win32/controls.h>

#include <cstring>
#include <set>
#include <string>

#include "mackie_rig.h"

using namespace mackie;

namespace {

// Runs while the globals are initialised, before any test can create a window, and overrides a
// display set in the environment. The result is checked in SetUp.
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// The host's device names in use.
struct NamesInUse : IEqHost2 {
  std::set<std::string> names;
  STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
  // The fixture owns this object as a member, so references are not counted and a Release destroys
  // nothing.
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(ShowDevicePopup)(LONG, LONG) override { return S_OK; }
  STDMETHOD(IsDeviceNameInUse)(const char* name, EqDeviceHandle) override { return names.count(name) ? 1 : 0; }
};

class MackieDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    rig.device->SetHost2(&inUse);
  }
  // The EQ window, shown, with the device open on channel.
  HWND OpenWindow(DWORD channel) {
    // These are EXPECT and not ASSERT because gtest's ASSERT macros return without a value, which
    // a function returning HWND cannot do.
    EXPECT_TRUE(rig.OpenAndRead(channel));
    EXPECT_EQ(rig.device->CreatePanel(nullptr), S_OK);
    rig.device->ShowPanel(1);
    return rig.device->EqWindow().m_hWnd;
  }
  // Typing into a field and leaving it.
  static void Type(HWND window, int id, const char* text) {
    katesting::SetItemText(window, id, text);
    // Changing the text alone applies nothing; the window takes the value when the field loses
    // focus. SendMessage returns after the message is handled, so the model can be checked at
    // once.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
  }
  MackieRig rig;
  NamesInUse inUse;
};

TEST_F(MackieDialogs, EqWindowShowsTheChannelAndTakesTypedValues) {
  HWND window = OpenWindow(9);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(katesting::ItemText(window, 4419), "Output B");
  // The frequency field stays empty until a filter is selected.
  EXPECT_EQ(katesting::ItemText(window, 4407), "");
  // The word is taken in any case mix tried here: typed as "OFF", it is stored as index 0 and
  // shown as "Off" after the update.
  Type(window, 4420, "OFF");
  EXPECT_EQ(rig.device->Model().At(OutputOffset(1, field::kGain)), kLevelOff);
  rig.device->SelectFilter(31);
  Type(window, 4407, "2000");
  // Handle 31 is parametric band 0, and Output B is output 1. The last argument picks the value: 0
  // for gain, 1 for frequency.
  EXPECT_EQ(rig.device->Model().At(BandOffset(1, 0, 1)), ParametricFreqToIndex(2000.0f));
  Type(window, 4411, "-3");
  EXPECT_EQ(rig.device->Model().At(BandOffset(1, 0, 0)), GainToIndex(-3.0f));
  Type(window, 4411, "");  // an empty gain keeps the gain
  EXPECT_EQ(rig.device->Model().At(BandOffset(1, 0, 0)), GainToIndex(-3.0f));
  rig.device->UpdatePanel();
  EXPECT_EQ(katesting::ItemText(window, 4407), "2000");
  EXPECT_EQ(katesting::ItemText(window, 4420), "Off");
  ASSERT_TRUE(rig.Settle());
  rig.Run(1200);
  EXPECT_EQ(rig.unit.Image().At(OutputOffset(1, field::kGain)), kLevelOff);
  EXPECT_EQ(rig.unit.Image().At(BandOffset(1, 0, 1)), ParametricFreqToIndex(2000.0f));

  // An input: no bypasses, no graphic or parametric boxes, no output gain.
  ASSERT_EQ(rig.device->SetMinorDevice(4), S_OK);
  rig.device->UpdatePanel();
  for (int id : {4402, 4403, 4405, 4406}) {
    EXPECT_EQ(IsDlgButtonChecked(window, id), BST_UNCHECKED) << id;
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, id))) << id;
  }
  // The shelf box is the one that stays enabled, since shelves are the filters an input has.
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, 4404)));
  EXPECT_EQ(katesting::ItemText(window, 4420), "");
  EXPECT_EQ(katesting::ItemText(window, 4419), "Input 5");
}

TEST_F(MackieDialogs, ConfigurationOfANewDeviceProposesNamesFromTheUnitId) {
  // Unit ID 0 would give "DX80"; as the host already uses that name, the dialog moves on to
  // "DX81".
  inUse.names = {"DX80"};
  katesting::ModalHandlers modals;
  katesting::MessageBoxes boxes;
  std::string shown;
  // The handler runs while Configure is still waiting in its modal dialog, so it both records the
  // proposals and works the controls.
  modals.on(354, [&](HWND dialog) {
    shown = katesting::WindowText(dialog) + "|" + katesting::ItemText(dialog, 1019) + "|" +
            katesting::ItemText(dialog, 1012) + "|" + katesting::ItemText(dialog, 1014) + "|";
    for (int id : {1045, 1054, 1051, 1052}) shown += std::to_string(IsDlgButtonChecked(dialog, id));
    katesting::SetItemText(dialog, 1006, "Input 1");
    // Input 2 now bears Input 1's name. OK is refused and the dialog stays open, which lets the
    // next lines correct it and press OK again.
    katesting::PressButton(dialog, IDOK);  // two equal names
    katesting::SetItemText(dialog, 1006, "Keys");
    katesting::SetItemText(dialog, 1003, "7");
    katesting::PressButton(dialog, 1043);
    katesting::PressButton(dialog, IDOK);
  });
  char config[40] = "COM 1, ID 0";
  WORD count = 0;
  MinorDevice* entries = nullptr;
  ASSERT_EQ(rig.device->Configure(config, sizeof config, &count, &entries, 0, 0, nullptr), S_OK);
  EXPECT_EQ(shown, "Mackie DX8 Configuration|DX81|Input 8|Output B|0011");
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_EQ(rig.host.messages[0], "All channel names must be unique.");
  EXPECT_STREQ(config, "COM 3, ID 7");
  // The device itself comes first, with id 255, then the ten channels: entry 1 is Input 1, entry 2
  // is Input 2 and entry 9 is Output A.
  ASSERT_EQ(count, 11u);
  EXPECT_EQ(entries[0].id, 255);
  EXPECT_STREQ(entries[0].name, "DX81");
  EXPECT_STREQ(entries[2].name, "Keys");
  // Flags are 1 for Output A and 0 for Input 1.
  EXPECT_EQ(entries[9].flags, 1);
  EXPECT_EQ(entries[1].flags, 0);
  // The object keeps its port until the host connects with the new description.
  EXPECT_EQ(rig.device->UnitId(), 0);
  char bad[40] = "COM 1";
  EXPECT_EQ(rig.device->Configure(bad, sizeof bad, &count, &entries, 0, 0, nullptr), -1);
}

TEST_F(MackieDialogs, MemoryDialogsRefuseNumbersOutOfRange) {
  ASSERT_TRUE(rig.OpenAndRead(8));
  katesting::ModalHandlers modals;
  std::string name;
  modals.on(351, [&](HWND store) {
    katesting::SetItemText(store, 1202, "17");
    katesting::PressButton(store, 1270);  // refused, the dialog stays
    katesting::SetItemText(store, 1202, "4");
    katesting::SetItemText(store, 1183, "Late");
    katesting::PressButton(store, 1270);
  });
  rig.device->DoStoreDialog();
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_EQ(rig.host.messages[0], "Memory number must be 1 to 16.");
  // The device knows the new name as soon as the dialog ends; the mixer's own preset is checked
  // after the queue has been worked off.
  EXPECT_EQ(rig.device->MemoryName(4), "Late");
  EXPECT_EQ(rig.device->LastMemoryNumber(), 4);
  ASSERT_TRUE(rig.Settle());
  rig.Run(1200);
  EXPECT_EQ(rig.unit.Preset(4).name, "Late");

  modals.on(350, [&](HWND recall) {
    name = katesting::ItemText(recall, 1183);  // the last number's name
    // A step of -1 raises the number, here from the remembered 4 to 5. The spins in System Control
    // turn the same way.
    katesting::StepUpDown(recall, 1108, -1);
    katesting::PressButton(recall, 1107);
  });
  rig.device->DoRecallDialog();
  EXPECT_EQ(name, "Late");
  EXPECT_EQ(rig.device->LastMemoryNumber(), 5);
  EXPECT_EQ(rig.host.busy, 0);
}

TEST_F(MackieDialogs, SystemControlAppliesTypedValuesAndSteps) {
  ASSERT_TRUE(rig.OpenAndRead(8));
  // Gives the two outputs different ratios to show: Output A at index 0 reads 1.0:1, Output B at
  // the top index 87 reads 20.0:1.
  rig.device->EditModel().At(OutputOffset(1, field::kRatio)) = kRatioTop;
  ASSERT_EQ(rig.device->OpenSystemControl(), S_OK);
  HWND control = katesting::WindowWith(nullptr, 1044);
  ASSERT_NE(control, nullptr);
  // The pages are child windows of the control window, each found by a control it contains.
  HWND mixer = katesting::WindowWith(control, 1421);
  HWND compressor = katesting::WindowWith(control, 1311);
  ASSERT_NE(mixer, nullptr);
  ASSERT_NE(compressor, nullptr);
  EXPECT_EQ(katesting::ItemText(compressor, 1341), "1.0:1");
  EXPECT_EQ(katesting::ItemText(compressor, 1342), "20.0:1");

  // Apply (Enter) with nothing changed writes nothing and reads back soon.
  ASSERT_TRUE(rig.Settle());
  // Everything still due has to go out first, or the empty queue below would prove nothing about
  // Apply.
  rig.Run(1200);
  rig.unit.ClearReceived();
  SendMessageA(control, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_EQ(rig.device->RefreshTimer(), CMyeq::kSoonMs);
  EXPECT_TRUE(rig.device->Queue().empty());

  // A spin on Input 3's Output B fader applies the typed threshold first.
  katesting::SetItemText(compressor, 1321, "-30");
  // Any spin first applies what has been typed elsewhere in the window, so the threshold is stored
  // before this fader moves from 0 to 1.
  katesting::StepUpDown(mixer, 1453, -1);
  EXPECT_EQ(rig.device->Model().At(OutputOffset(0, field::kThreshold)), ThresholdToIndex(-30.0f));
  EXPECT_EQ(rig.device->Model().At(FaderOffset(2, 1)), 1);
  // The ratio moves by its spin only.
  katesting::StepUpDown(compressor, 1351, -1);
  EXPECT_EQ(rig.device->Model().At(OutputOffset(0, field::kRatio)), 1);
  EXPECT_EQ(katesting::ItemText(compressor, 1341), "1.1:1");
  katesting::PressButton(compressor, 1312);
  EXPECT_TRUE(rig.device->Model().Flag(OutputOffset(1, field::kCompressorOn)));
  ASSERT_TRUE(rig.Settle());
  rig.Run(1200);
  const auto edits = rig.unit.Edits();
  // The threshold leads the edits, which shows on the line that the typed value was applied before
  // the spun fader.
  EXPECT_EQ(edits.front(), (std::array<uint8_t, 4>{kCompressor, 1, 2, static_cast<uint8_t>(ThresholdToIndex(-30.0f))}));
  EXPECT_EQ(rig.unit.Image().At(FaderOffset(2, 1)), 1);
  EXPECT_TRUE(rig.unit.Image().Flag(OutputOffset(1, field::kCompressorOn)));

  // While the window is open every burst reads every value.
  rig.device->RequestProgram();
  // 12 compressor values, 16 faders and 10 mutes make 38. It is a lower bound, because the
  // channel's filter values come on top.
  EXPECT_GE(rig.device->Queue().size(), 12u + 16 + 10);
  EXPECT_EQ(rig.device->CloseSystemControl(), S_OK);
  EXPECT_EQ(rig.device->IsSystemControlOpen(), -1);
}

}  // namespace
