// The eqlink19 library as the program drives it: found by the device host in
// its Devices folder, created through its COM registration, opened as the
// configured device on a serial port that is a pseudo-terminal with the
// simulated Advantage MSP behind it, ticked by the host's timer on the
// manual clock.
#include <gtest/gtest.h>

#include <biamp_model.h>
#include <biamp_tables.h>
#include <biamp_wire.h>
#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <katesting/temp_registry.h>
#include <kaunits/biamp_unit.h>
#include <kaunits/serial_registry.h>

#include <cstdlib>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

// The registry of each test comes first: the host's settings and the serial ports live in it.
struct PrivateRegistry {
  katesting::TempRegistry registry;
};

class BiampHostEndToEnd : private PrivateRegistry, public katesting::PluginHostTest<katesting::AccelServices> {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    PluginHostTest::SetUp();
    OnSerialLine(3, wire);
    Install({EQLINK19_PATH, "eqlink19", "{A4AC9A6E-5C5F-11d3-9D4C-0050046ED4E6}", "Biamp Advantage MSP"},
            "COM 3, SPEED 38400, TYPE 2, ID 1", {{"MSP", 255, 0}, {"Mains", 0, 1}, {"Fills", 1, 1}});
    biamp::ChannelRecord& fills = unit.State().channel[1];
    fills.filterCount = 1;
    fills.filters[0] = {biamp::kParametric, 0, 0, 48, 24, 240, 0};
    fills.filters[biamp::kLowPass].freq = 432;  // 8 kHz
    StartHost();
  }

  // Opens the Mains channel, waits for its first read and hands the device the
  // host's bar; null when any of it fails.
  HWND OpenMainsInTheBar(IEqDevice** device) {
    if (eq->Open("MSP", "Mains") != 1) return nullptr;
    *device = Device();
    if (!*device || !RunUntil([&] { return (*device)->IsProgramPending() != S_OK; }, 20000, 3000)) return nullptr;
    HWND bar = MakeBar();
    if (bar && (*device)->SetDialogBar(bar) != S_OK) return nullptr;
    return bar;
  }

  // Memory 3 holds the 1 kHz band of the Mains at +3 dB; the band is at -6 dB on the unit, the
  // program marked changed, and nothing received kept. The bar; null when any of it fails.
  HWND MainsBeforeRecallOfMemory3(IEqDevice** device) {
    HWND bar = OpenMainsInTheBar(device);
    const biamp::ChannelRecord& mains = unit.State().channel[0];
    if (!bar || (*device)->SetGain(15, 3.0f) != S_OK || !RunUntil([&] { return mains.filterCount == 1u; }, 20000, 1000))
      return nullptr;
    unit.Memory(3) = unit.State();
    if (EditGainBeforeRecall(15, -6.0f) != 3.0f ||
        !RunUntil([&] { return mains.filters[0].gain != unit.Memory(3).channel[0].filters[0].gain; }))
      return nullptr;
    unit.ClearReceived();
    return bar;
  }
  // The requests of a kind the unit received since the recall (-1 before a recall).
  int AfterRecall(int id) const {
    const std::vector<int> ids = unit.ReceivedIds();
    const auto recall = std::find(ids.begin(), ids.end(), biamp::kRecallMemory);
    return recall == ids.end() ? -1 : static_cast<int>(std::count(recall, ids.end(), id));
  }

  kaunits::BiampUnit unit;
  kaunits::BiampSerialUnit wire{unit};
};

TEST_F(BiampHostEndToEnd, ConfiguredUnitIsReadEditedLostAndFound) {
  ASSERT_EQ(eq->Open("MSP", "Mains"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 3000));
  ASSERT_FALSE(unit.Received().empty());
  EXPECT_EQ(unit.Received()[0].text, "8001/");
  char text[64];
  ASSERT_EQ(device->GetLongName(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "Biamp Advantage MSP");
  ASSERT_EQ(device->GetShortName(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "Biamp");

  // The graphic bands of output 1 and its edges, as the view asks for them.
  EXPECT_EQ(Handles(false).size(), 28u);
  EXPECT_EQ(Handles(true), (std::vector<EqFilterHandle>{biamp::kHighPass, biamp::kCrossover, biamp::kLowPass}));
  float hz = 0;
  ASSERT_EQ(device->GetFreq(&hz, 15), S_OK);
  EXPECT_FLOAT_EQ(hz, 1000.0f);

  // Edits from the plot reach the unit.
  ASSERT_EQ(device->SetGain(15, -6.0f), S_OK);
  ASSERT_EQ(device->StepFreq(biamp::kHighPass, 1), S_OK);
  const biamp::ChannelRecord& mains = unit.State().channel[0];
  EXPECT_TRUE(RunUntil([&] {
    return mains.filterCount == 1u && mains.filters[0].gain == -48 && mains.filters[biamp::kHighPass].freq == 31;
  }, 20000, 2500));
  ASSERT_EQ(mains.filterCount, 1u);
  EXPECT_EQ(mains.filters[0].type, biamp::kGraphicBand);
  EXPECT_EQ(mains.filters[0].freq, 15);
  EXPECT_EQ(mains.filters[0].gain, -48);
  EXPECT_EQ(mains.filters[biamp::kHighPass].freq, 31);
  WORD modified = 0;
  device->GetProgramName(text, sizeof text, &modified);
  EXPECT_STREQ(text, "<No Memory>");
  EXPECT_EQ(modified, 1);

  // The unit goes silent: lost after five unanswered sends; found when back.
  unit.SetSilent(true);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == -1 && device->IsProgramPending() == S_OK; }, 20000, 12000));
  unit.SetSilent(false);
  EXPECT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; },
                       20000, 8000));

  // Output 2 shows its own filters and edges.
  ASSERT_EQ(eq->Open("MSP", "Fills"), 1);
  device = Device();
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(RunUntil([&] { return device->IsProgramPending() != S_OK; }, 20000, 3000));
  EXPECT_EQ(Handles(true), (std::vector<EqFilterHandle>{biamp::kHighPass, biamp::kCrossover, biamp::kLowPass}));
  ASSERT_EQ(device->GetFreq(&hz, biamp::kLowPass), S_OK);
  EXPECT_FLOAT_EQ(hz, 8000.0f);

  // System Control: a typed input gain applied with Enter reaches the unit.
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND control = katesting::WindowWith(nullptr, 1070);
  ASSERT_NE(control, nullptr);
  HWND general = katesting::WindowWith(control, 1100);
  ASSERT_NE(general, nullptr);
  katesting::SetItemText(general, 1101, "10");
  MSG enter{GetDlgItem(general, 1101), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  EXPECT_EQ(device->PreTranslateMessage(&enter), S_OK);
  EXPECT_TRUE(RunUntil([&] { return unit.State().channel[1].inputGain == 10; }, 20000, 2000));
  EXPECT_EQ(unit.State().channel[1].inputGain, 10);
  EXPECT_EQ(device->CloseSystemControl(), S_OK);
  EXPECT_EQ(device->IsSystemControlOpen(), -1);

  katesting::ModalHandlers modals;
  std::string version;
  modals.on(355, [&](HWND about) {
    version = katesting::ItemText(about, 1004);
    katesting::PressButton(about, IDOK);
  });
  EXPECT_EQ(device->About(), S_OK);
  EXPECT_EQ(version, "DLL Version 4.0.3");
  eq->Close();
}

TEST_F(BiampHostEndToEnd, PanelInTheHostsBarAndTheEqWindowDriveTheUnit) {
  IEqDevice* device = nullptr;
  HWND bar = OpenMainsInTheBar(&device);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(katesting::ItemText(bar, 4456), "BIAMPLOGO");
  EXPECT_EQ(katesting::ItemText(bar, 4443), "Output 1");
  EXPECT_EQ(katesting::ItemText(bar, 4431), "No Filter Selected\n28 Free");
  EXPECT_EQ(katesting::ItemText(bar, 4421), " ");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(bar, 4421)));
  EXPECT_GE(SendDlgItemMessageA(bar, 4401, CB_GETCOUNT, 0, 0), 1);  // the host's channel names

  // A mute in the bar reaches the unit.
  Notify(bar, 4452, BN_CLICKED);
  EXPECT_EQ(barHandled, 1u);
  EXPECT_TRUE(RunUntil([&] { return unit.State().channel[1].mute == 1u; }, 20000, 1500));
  EXPECT_EQ(unit.State().channel[1].mute, 1u);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(IsDlgButtonChecked(bar, 4452), BST_CHECKED);

  // Parametric mode, a new filter: selected, shown and sent.
  Notify(bar, 4402, BN_CLICKED);
  Notify(bar, 4404, BN_CLICKED);
  EXPECT_TRUE(RunUntil([&] { return unit.State().channel[0].filterCount == 1u; }, 20000, 2000));
  ASSERT_EQ(unit.State().channel[0].filterCount, 1u);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4431), "Parametric\n27 Free");
  EXPECT_EQ(katesting::ItemText(bar, 4421), "1000");
  EXPECT_EQ(katesting::ItemText(bar, 4423), "1.00");
  EXPECT_EQ(SendDlgItemMessageA(bar, 4410, CB_GETCOUNT, 0, 0), 3);
  // The high-pass edge: a slope in place of the bandwidth.
  device->SelectFilter(biamp::kHighPass);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4425), "Slope");
  EXPECT_EQ(katesting::ItemText(bar, 4423), "Bypass");
  DestroyWindow(bar);

  // The EQ window, titled with the host's name of the output: a gain stepped there goes out.
  IEqPanel* panel = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IEqPanel, reinterpret_cast<void**>(&panel)), S_OK);
  ASSERT_EQ(panel->CreatePanel(services.mainWindow), S_OK);
  ASSERT_EQ(panel->ShowPanel(1), S_OK);
  HWND window = katesting::WindowWith(nullptr, 4444);
  ASSERT_NE(window, nullptr);
  char title[32] = "";
  GetWindowTextA(window, title, sizeof title);
  EXPECT_STREQ(title, "Mains");
  device->SelectFilter(0);
  katesting::StepUpDown(window, 4427, -1);
  EXPECT_TRUE(RunUntil([&] { return unit.State().channel[0].filters[0].gain == 2; }, 20000, 1500));
  EXPECT_EQ(unit.State().channel[0].filters[0].gain, 2);
  EXPECT_EQ(katesting::ItemText(window, 4426), "0.25");
  // One slope step up on the high-pass edge.
  device->SelectFilter(biamp::kHighPass);
  katesting::StepUpDown(window, 4424, -1);
  EXPECT_TRUE(RunUntil([&] { return unit.State().channel[0].filters[biamp::kHighPass].order == 1; }, 20000, 1500));
  EXPECT_EQ(unit.State().channel[0].filters[biamp::kHighPass].order, 1);
  EXPECT_EQ(katesting::ItemText(window, 4423), "6 dB");
  panel->Release();
  eq->Close();
}

TEST_F(BiampHostEndToEnd, TypedValuesTheShelfRuleDeleteAllFlatAndOneMuteInTheBar) {
  ASSERT_EQ(eq->Open("MSP", "Mains"), 1);
  IEqDevice* device = Device();
  ASSERT_TRUE(RunUntil([&] { return device->IsProgramPending() != S_OK; }, 20000, 3000));
  HWND bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  Notify(bar, 4402, BN_CLICKED);
  Notify(bar, 4404, BN_CLICKED);
  Notify(bar, 4404, BN_CLICKED);
  const biamp::ChannelRecord& mains = unit.State().channel[0];
  EXPECT_TRUE(RunUntil([&] { return mains.filterCount == 2u; }, 20000, 2000));
  ASSERT_EQ(mains.filterCount, 2u);

  // The first filter becomes the channel's low shelf ...
  device->SelectFilter(0);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(ComboItems(bar, 4410), (std::vector<std::string>{"Parametric", "Low Shelf", "High Shelf"}));
  SendDlgItemMessageA(bar, 4410, CB_SETCURSEL, 1, 0);
  Notify(bar, 4410, CBN_SELCHANGE);
  EXPECT_TRUE(RunUntil([&] { return mains.filters[0].type == biamp::kLowShelf; }, 20000, 1500));
  EXPECT_EQ(mains.filters[0].type, biamp::kLowShelf);
  // ... so the second one is offered no second low shelf.
  device->SelectFilter(1);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(ComboItems(bar, 4410), (std::vector<std::string>{"Parametric", "High Shelf"}));

  // Typed frequency, bandwidth and gain go out when each field is left; an empty gain keeps the gain.
  Type(bar, 4421, "2500");
  Type(bar, 4423, "0.5");
  Type(bar, 4426, "-4.5");
  EXPECT_TRUE(RunUntil([&] { return mains.filters[1].gain == biamp::GainToCode(-4.5f, biamp::kParametric); }, 20000, 1500));
  EXPECT_EQ(mains.filters[1].freq, biamp::FrequencyToCode(2500));
  EXPECT_EQ(mains.filters[1].bandwidth, biamp::BandwidthToCode(0.5f));
  EXPECT_EQ(mains.filters[1].gain, biamp::GainToCode(-4.5f, biamp::kParametric));
  Type(bar, 4426, "  ");
  Run(1000);
  EXPECT_EQ(mains.filters[1].gain, biamp::GainToCode(-4.5f, biamp::kParametric));
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  char shown[16];
  std::snprintf(shown, sizeof shown, "%.0f", biamp::FrequencyOfCode(biamp::FrequencyToCode(2500)));
  EXPECT_EQ(katesting::ItemText(bar, 4421), shown);  // the unit's nearest frequency
  EXPECT_EQ(katesting::ItemText(bar, 4426), "-4.50");

  // Delete takes the selected parametric filter off the unit.
  Notify(bar, 4405, BN_CLICKED);
  EXPECT_TRUE(RunUntil([&] { return mains.filterCount == 1u; }, 20000, 1500));
  EXPECT_EQ(mains.filterCount, 1u);
  EXPECT_EQ(mains.filters[0].type, biamp::kLowShelf);

  // All Flat drops every EQ filter of the channel and leaves nothing selected.
  device->SelectFilter(0);
  Notify(bar, 34400, BN_CLICKED);
  EXPECT_TRUE(RunUntil([&] { return mains.filterCount == 0u; }, 20000, 1500));
  EXPECT_EQ(mains.filterCount, 0u);
  ASSERT_EQ(device->SetDialogBar(bar), S_OK);
  EXPECT_EQ(katesting::ItemText(bar, 4431), "No Filter Selected\n28 Free");
  EXPECT_EQ(katesting::ItemText(bar, 4421), " ");

  // The first output's mute reaches that channel only.
  Notify(bar, 4451, BN_CLICKED);
  EXPECT_TRUE(RunUntil([&] { return mains.mute == 1u; }, 20000, 1500));
  EXPECT_EQ(mains.mute, 1u);
  EXPECT_EQ(unit.State().channel[1].mute, 0u);
  DestroyWindow(bar);
  eq->Close();
}

// The bar's remaining controls, each once, with what reaches the unit (or
// that nothing but the reads does).
TEST_F(BiampHostEndToEnd, EveryOtherControlOfTheBarDoesItsPartOnTheUnit) {
  IEqDevice* device = nullptr;
  HWND bar = OpenMainsInTheBar(&device);
  ASSERT_NE(bar, nullptr);
  const biamp::ChannelRecord& mains = unit.State().channel[0];
  // The commands that change the unit, received since the last look.
  auto writes = [&] {
    std::vector<int> changing;
    for (int id : unit.ReceivedIds())
      if (id != biamp::kVersionRequest && id != biamp::kReadThresholds && id != biamp::kReadDynamics &&
          id != biamp::kReadGains && id != biamp::kReadMatrix && id != biamp::kReadDelay &&
          id != biamp::kReadFilterCount && id != biamp::kReadFilter)
        changing.push_back(id);
    unit.ClearReceived();
    return changing;
  };
  writes();

  // EQ Bypass on, then off again.
  Notify(bar, 4428, BN_CLICKED);
  EXPECT_TRUE(RunUntil([&] { return mains.eqBypass == 1u; }, 20000, 1500));
  EXPECT_EQ(IsDlgButtonChecked(bar, 4428), BST_CHECKED);
  Notify(bar, 4428, BN_CLICKED);
  EXPECT_TRUE(RunUntil([&] { return mains.eqBypass == 0u; }, 20000, 1500));
  EXPECT_EQ(IsDlgButtonChecked(bar, 4428), BST_UNCHECKED);
  EXPECT_EQ(writes(), (std::vector<int>{biamp::kEqBypassOn, biamp::kEqBypassOff}));

  // Out switches the selected crossover out.
  ASSERT_EQ(device->SelectFilter(biamp::kCrossover), S_OK);
  Notify(bar, 4432, BN_CLICKED);
  EXPECT_TRUE(RunUntil([&] { return mains.filters[biamp::kCrossover].bypass == 1u; }, 20000, 1500));
  EXPECT_EQ(IsDlgButtonChecked(bar, 4432), BST_CHECKED);
  EXPECT_EQ(writes(), (std::vector<int>{biamp::kCrossoverBypassOn}));

  // Flat takes the selected graphic band's boost off the unit.
  ASSERT_EQ(device->SetGain(15, -6.0f), S_OK);
  EXPECT_TRUE(RunUntil([&] { return mains.filterCount == 1u; }, 20000, 1500));
  ASSERT_EQ(device->SelectFilter(15), S_OK);
  writes();
  Notify(bar, 34401, BN_CLICKED);
  EXPECT_TRUE(RunUntil([&] { return mains.filterCount == 0u; }, 20000, 1500));
  EXPECT_EQ(mains.filterCount, 0u);
  EXPECT_EQ(writes(), (std::vector<int>{biamp::kSetFilterCount}));

  // The output gain typed, then one spin step down and one up.
  Type(bar, 4444, "-6");
  EXPECT_TRUE(RunUntil([&] { return mains.outputGain == biamp::OutputGainToCode(-6.0f); }, 20000, 1500));
  EXPECT_EQ(mains.outputGain, biamp::OutputGainToCode(-6.0f));
  katesting::StepUpDown(bar, 4445, 1);
  EXPECT_TRUE(RunUntil([&] { return mains.outputGain == biamp::OutputGainToCode(-7.0f); }, 20000, 1500));
  EXPECT_EQ(katesting::ItemText(bar, 4444), "-7.0");
  katesting::StepUpDown(bar, 4445, -1);
  EXPECT_TRUE(RunUntil([&] { return mains.outputGain == biamp::OutputGainToCode(-6.0f); }, 20000, 1500));
  EXPECT_EQ(katesting::ItemText(bar, 4444), "-6.0");
  EXPECT_EQ(writes(), (std::vector<int>{biamp::kSetOutputGain, biamp::kSetOutputGain, biamp::kSetOutputGain}));

  // Parametric, then Graphic: the bands again and nothing selected; Show
  // Inverted flips the host's curve and back. None of it is the unit's.
  ASSERT_EQ(device->SelectFilter(0), S_OK);
  Notify(bar, 4402, BN_CLICKED);
  EXPECT_EQ(Handles(false), (std::vector<EqFilterHandle>{biamp::kCdHorn}));  // no parametric filter yet
  Notify(bar, 4403, BN_CLICKED);
  EXPECT_EQ(Handles(false).size(), 28u);
  EXPECT_EQ(IsDlgButtonChecked(bar, 4403), BST_CHECKED);
  EXPECT_EQ(katesting::ItemText(bar, 4431), "No Filter Selected\n28 Free");
  Notify(bar, 34402, BN_CLICKED);
  EXPECT_EQ(services.eqCurveMode, 1);
  EXPECT_EQ(IsDlgButtonChecked(bar, 34402), BST_CHECKED);
  Notify(bar, 34402, BN_CLICKED);
  EXPECT_EQ(services.eqCurveMode, 0);
  EXPECT_EQ(IsDlgButtonChecked(bar, 34402), BST_UNCHECKED);
  Run(1000);
  EXPECT_TRUE(writes().empty());

  // Store into memory 7 with the host busy meanwhile.
  katesting::ModalHandlers modals;
  int busyInDialog = 0;
  modals.on(351, [&](HWND dialog) {
    busyInDialog = services.busy;
    katesting::SetItemText(dialog, 1099, "7");
    katesting::PressButton(dialog, 1380);
  });
  Notify(bar, 34404, BN_CLICKED);
  EXPECT_EQ(busyInDialog, 1);
  EXPECT_EQ(services.busy, 0);
  EXPECT_TRUE(RunUntil([&] { return unit.Memory(7).channel[1] == unit.State().channel[1]; }, 20000, 1500));
  EXPECT_EQ(unit.Memory(7).channel[0].outputGain, biamp::OutputGainToCode(-6.0f));
  EXPECT_EQ(writes(), (std::vector<int>{biamp::kStoreMemory, biamp::kAfterStore, biamp::kStoreMemory, biamp::kAfterStore}));

  // Recall memory 5, without storing first: the note, then the Recall dialog.
  unit.Memory(5).channel[0].outputGain = 11;
  modals.on(136, [](HWND note) { katesting::PressButton(note, 3); });
  modals.on(350, [&](HWND dialog) {
    busyInDialog = services.busy;
    katesting::SetItemText(dialog, 1099, "5");
    katesting::PressButton(dialog, 1094);
  });
  busyInDialog = 0;
  Notify(bar, 34403, BN_CLICKED);
  EXPECT_EQ(busyInDialog, 1);
  EXPECT_EQ(services.busy, 0);
  EXPECT_TRUE(RunUntil([&] { return mains.outputGain == 11; }, 20000, 1500));
  EXPECT_EQ(mains.outputGain, 11);
  EXPECT_EQ(writes(), (std::vector<int>{biamp::kRecallMemory, biamp::kRecallMemory}));

  // Config: the host runs the configuration, which offers System Control
  // because it came from the plug-in; cancelled, nothing changes.
  bool offersSystemControl = false;
  modals.on(354, [&](HWND dialog) {
    offersSystemControl = IsWindowVisible(GetDlgItem(dialog, 1093)) != FALSE;
    katesting::PressButton(dialog, IDCANCEL);
  });
  Notify(bar, 4454, BN_CLICKED);
  EXPECT_TRUE(offersSystemControl);

  // Sys Control opens the System Control window.
  Notify(bar, 4455, BN_CLICKED);
  EXPECT_EQ(device->IsSystemControlOpen(), S_OK);
  EXPECT_NE(katesting::WindowWith(nullptr, 1070), nullptr);
  EXPECT_EQ(services.busy, 0);
  Run(1000);
  EXPECT_TRUE(writes().empty());
  EXPECT_EQ(modals.seen(), (std::vector<UINT>{351, 136, 350, 354}));
  EXPECT_EQ(device->CloseSystemControl(), S_OK);
  DestroyWindow(bar);
  eq->Close();
}

// A memory recalled from the bar is the program once the poll after it has read the unit back.
// The unit stops while the user keeps stepping the bar's output gain (every send puts the poll off):
// it is still shown lost within 20 s, and the gain goes back to the unit's. While it is lost the model
// is the user's: an input gain in System Control and the plot's gain are kept and shown (the plot's
// edit answers -1), nothing but reads goes out, and a store on the unit says it could not be made and
// names nothing.
TEST_F(BiampHostEndToEnd, EditsSentAsTheUnitStopsGoBackThoseWhileItIsLostAreKeptUnsent) {
  IEqDevice* device = nullptr;
  HWND bar = OpenMainsInTheBar(&device);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(device->IsDetected(), S_OK);
  const std::string output = katesting::ItemText(bar, 4444);
  unit.SetSilent(true);
  int waited = 0;
  for (; waited < 20000 && device->IsDetected() == S_OK; waited += 1000) {
    katesting::StepUpDown(bar, 4445, 1);
    Run(1000);
  }
  EXPECT_NE(device->IsDetected(), S_OK) << "still shown found after " << waited << " ms";
  EXPECT_TRUE(RunUntil([&] { return katesting::ItemText(bar, 4444) == output; }));

  unit.ClearReceived();
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  HWND control = katesting::WindowWith(nullptr, 1070);
  HWND general = katesting::WindowWith(control, 1100);
  ASSERT_NE(general, nullptr);
  const std::string input = katesting::ItemText(general, 1101);
  katesting::SetItemText(general, 1101, "10");
  katesting::PressButton(control, 3);
  Run(500);
  EXPECT_NE(katesting::ItemText(general, 1101), input);
  EXPECT_NEAR(std::atof(katesting::ItemText(general, 1101).c_str()), 10.0, 0.6);
  device->CloseSystemControl();
  float after = 0;
  EXPECT_NE(device->SetGain(15, -6.0f), S_OK);
  Run(500);
  ASSERT_EQ(device->GetGain(&after, 15), S_OK);
  EXPECT_NEAR(after, -6.0f, 0.6f);

  katesting::ModalHandlers modals;
  modals.on(351, [&](HWND dialog) {
    katesting::SetItemText(dialog, 1099, "7");
    katesting::PressButton(dialog, 1380);
    EXPECT_TRUE(IsWindow(dialog));
    if (IsWindow(dialog)) katesting::PressButton(dialog, IDCANCEL);
  });
  Notify(bar, 34404, BN_CLICKED);
  EXPECT_NE(std::find(services.messages.begin(), services.messages.end(),
                      "Memory 7 could not be stored: the MSP22e does not answer."),
            services.messages.end());
  Run(500);
  EXPECT_EQ(std::string(eq->GetTitleText()).find("Program 7"), std::string::npos) << eq->GetTitleText();
  for (int id : unit.ReceivedIds()) EXPECT_EQ(biamp::PriorityOf(id), 0) << "sent " << id;
  DestroyWindow(bar);
  eq->Close();
}

TEST_F(BiampHostEndToEnd, RecalledMemoryIsNotMarkedChangedByItsReadBack) {
  IEqDevice* device = nullptr;
  HWND bar = MainsBeforeRecallOfMemory3(&device);
  ASSERT_NE(bar, nullptr);
  RecallFromBar(bar, 34403, 1099, 1094, "3");
  // The whole unit read after the recall: its last request is the second output's matrix.
  ExpectRecalledProgramUnmarked(15, 3.0f, -6.0f, [&] { return AfterRecall(biamp::kReadMatrix) >= 4; });
  DestroyWindow(bar);
  eq->Close();
}

// A recall whose read-back comes after an edit of the user's: the edit is no part of the memory.
TEST_F(BiampHostEndToEnd, EditBeforeTheRecallsReadBackKeepsTheChangedMark) {
  IEqDevice* device = nullptr;
  HWND bar = MainsBeforeRecallOfMemory3(&device);
  ASSERT_NE(bar, nullptr);
  RecallFromBar(bar, 34403, 1099, 1094, "3");
  // The unit has answered the recall; its read-back waits for the poll, and the user edits first.
  ASSERT_TRUE(RunUntil([&] { return AfterRecall(biamp::kRecallMemory) == 2 && device->IsProgramPending() != S_OK; }));
  ASSERT_EQ(AfterRecall(biamp::kReadMatrix), 0);
  ASSERT_EQ(device->SetGain(15, -1.5f), S_OK);
  EXPECT_TRUE(RunUntil([&] { return AfterRecall(biamp::kReadMatrix) >= 4; }));
  Run(1000);
  EXPECT_TRUE(ProgramMarked());
  DestroyWindow(bar);
  eq->Close();
}

// Two units of the same kind on their own ports, each its own configured device.
class BiampSwitchEndToEnd : private PrivateRegistry, public katesting::PluginHostTest<katesting::AccelServices> {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    PluginHostTest::SetUp();
    ASSERT_TRUE(kaunits::RegisterSerialPort(3, wire.DevicePath()));
    ASSERT_TRUE(kaunits::RegisterSerialPort(4, otherWire.DevicePath()));
    Install({EQLINK19_PATH, "eqlink19", "{A4AC9A6E-5C5F-11d3-9D4C-0050046ED4E6}", "Biamp Advantage MSP"},
            "COM 3, SPEED 38400, TYPE 2, ID 1", {{"MSP", 255, 0}, {"Mains", 0, 1}, {"Fills", 1, 1}});
    katesting::ConfigureDevice(services.Config(), "Biamp Advantage MSP", "COM 4, SPEED 38400, TYPE 2, ID 1",
                               {{"Other", 255, 0}, {"Left", 0, 1}, {"Right", 1, 1}}, 1);
    // What the engineer set on the first unit: time alignment, a gain, a mute, a crossover.
    biamp::ChannelRecord& mains = unit.State().channel[0];
    mains.outputGain = static_cast<uint8_t>(biamp::OutputGainToCode(-3.0f));
    mains.delay = static_cast<uint32_t>(biamp::DelayToCode(7.5));
    mains.filters[biamp::kCrossover].freq = static_cast<uint16_t>(biamp::FrequencyToCode(250.0f));
    unit.State().channel[1].mute = 1;
    StartHost();
  }
  void PumpUnit() override {
    kaunits::PumpLineInRealTime([this] { return wire.Pump(0) + otherWire.Pump(0); });
  }
  // A number field of the System Control window's page.
  static float Number(HWND page, int id) { return static_cast<float>(std::atof(katesting::ItemText(page, id).c_str())); }

  kaunits::BiampUnit unit, other;
  kaunits::BiampSerialUnit wire{unit}, otherWire{other};
};

// The System Control window the host opens on a switch, before the unit is read, shows the unit once
// read and follows its reads; an apply sends the one field changed.
TEST_F(BiampSwitchEndToEnd, SystemControlOpenedBySwitchShowsTheUnitAndAppliesOnlyTheChange) {
  ASSERT_EQ(eq->Open("Other", "Left"), 1);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 20000, 3000));
  ASSERT_EQ(device->OpenSystemControl(), S_OK);
  ASSERT_EQ(eq->SetDevice("MSP", "Mains"), 1);
  device = Device();
  ASSERT_EQ(device->IsSystemControlOpen(), S_OK);
  HWND control = katesting::WindowWith(nullptr, 1070);
  ASSERT_NE(control, nullptr);
  HWND general = katesting::WindowWith(control, 1100);
  HWND filters = katesting::WindowWith(control, 1234);
  ASSERT_NE(general, nullptr);
  ASSERT_NE(filters, nullptr);
  const biamp::ChannelRecord& mains = unit.State().channel[0];
  const float delay = static_cast<float>(biamp::DelayOfCode(static_cast<int>(mains.delay)));
  EXPECT_TRUE(RunUntil([&] { return Number(general, 1104) == -3.0f; }, 20000, 3000));
  EXPECT_FLOAT_EQ(Number(general, 1110), delay);
  EXPECT_EQ(IsDlgButtonChecked(general, 1117), BST_CHECKED);
  EXPECT_FLOAT_EQ(Number(filters, 1234), biamp::FrequencyOfCode(mains.filters[biamp::kCrossover].freq));

  // The unit changed at its front panel: the window follows the next read.
  unit.State().channel[0].outputGain = static_cast<uint8_t>(biamp::OutputGainToCode(-5.0f));
  EXPECT_TRUE(RunUntil([&] { return Number(general, 1104) == -5.0f; }));

  // Only the leveler typed: Enter sends that one change.
  const biamp::Model before = unit.State();
  unit.ClearReceived();
  katesting::SetItemText(general, 1120, "10");
  MSG enter{GetDlgItem(general, 1120), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  EXPECT_EQ(device->PreTranslateMessage(&enter), S_OK);
  EXPECT_TRUE(RunUntil([&] { return mains.leveler == biamp::ThresholdToCode(10.0f); }));
  Run(1000);
  std::vector<int> writes;
  for (int id : unit.ReceivedIds())
    if (biamp::PriorityOf(id) > 0) writes.push_back(id);
  EXPECT_EQ(writes, std::vector<int>{biamp::kSetLeveler});
  biamp::Model expected = before;
  expected.channel[0].leveler = static_cast<uint8_t>(biamp::ThresholdToCode(10.0f));
  EXPECT_TRUE(unit.State() == expected);
  EXPECT_EQ(device->CloseSystemControl(), S_OK);
  eq->Close();
}

}  // namespace
