// External-device mode in the running program: the main frame with its view
// and the application's own plug-in hosts, the DMS 1 plug-in found in the
// program's Devices folder, talking through the host's MIDI ports to a
// simulated unit. The Devices menu enters the mode, the overlay shows the
// unit's filters, and the filter commands reach the unit.
#include "device_frame_fixture.h"

#include "FilterResponse.h"
#include "CTqeqHost.h"
#include "Graphs.h"
#include "SystemInfoDlg.h"
#include "device_family_units.h"
#include "dms_install.h"

#include <katesting/dialog_driver.h>
#include <kaunits/bss_unit.h>
#include <plugins/eq_device.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace {

class DeviceOverlayInFrame : public DeviceFrameFixture {};

TEST_F(DeviceOverlayInFrame, DevicesMenuEntersTheModeAndTheOverlayFollowsTheUnit) {
  Command(CKaView::kCmdControlTransfer);
  ASSERT_TRUE(app.IsTransferMode());
  Graphs* graph = Magnitude();
  ASSERT_NE(graph, nullptr);

  // The Devices menu: the channel is chosen and the mode goes on.
  ASSERT_GE(frame->DeviceEntries().size(), 1u);
  size_t entry = 0;
  while (entry < frame->DeviceEntries().size() && frame->DeviceEntries()[entry].channel != "Left Top") ++entry;
  ASSERT_LT(entry, frame->DeviceEntries().size());
  Command(CMainFrame::kFirstDeviceCommand + static_cast<UINT>(entry));
  EXPECT_TRUE(app.m_bEqMode);
  IEqDevice* device = Device();
  ASSERT_NE(device, nullptr);
  Run(1500);
  ASSERT_NE(app.eqHost->m_midiOut, nullptr) << app.m_midiOutName;
  ASSERT_NE(app.eqHost->m_midiIn, nullptr) << app.m_midiInName;
  ASSERT_EQ(device->IsDetected(), S_OK);
  ASSERT_NE(device->IsProgramPending(), S_OK);

  // Every filter of the channel has its marker at the device's values.
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  device->GetFilters(&handles, &count);
  ASSERT_GT(count, 0u);
  const std::vector<EqFilterHandle> filters(handles, handles + count);
  const DeviceOverlay& overlay = graph->Overlay();
  for (DWORD i = 0; i < count; ++i) {
    const DeviceOverlay::Slot& slot = overlay.slots[DeviceOverlay::kCurrent][i];
    EXPECT_EQ(slot.handle, filters[i]);
    const DeviceOverlay::Markers& m = overlay.markers[DeviceOverlay::kCurrent][DeviceOverlay::KindOf(slot.type)];
    float hz = 0, db = 0;
    device->GetFreq(&hz, filters[i]);
    device->GetGain(&db, filters[i]);
    EXPECT_DOUBLE_EQ(m.freq[slot.index], hz);
    EXPECT_DOUBLE_EQ(m.gain[slot.index], db);
  }
  EXPECT_TRUE(Shows(graph, graph->HandlePlot(7), overlay.markers[DeviceOverlay::kCurrent][DeviceOverlay::kBell].set));

  // The level range zoomed: the edges' markers stand at the new range's height.
  const float before = app.GetTransferLabelY();
  Command(32812);
  ASSERT_NE(app.GetTransferLabelY(), before);
  EXPECT_FLOAT_EQ(overlay.edgeHeight, app.GetTransferLabelY());

  // Tab selects the first filter: its own curve is drawn, and it is the
  // host's response of that bell.
  Command(CKaView::kCmdNextFilter);
  const int selected = static_cast<short>(app.eqHost->m_selectedFilter);
  ASSERT_GE(selected, 0);
  int slotIndex = 0;
  while (overlay.slots[DeviceOverlay::kCurrent][slotIndex].handle != selected) ++slotIndex;
  ASSERT_TRUE(Shows(graph, graph->DeviceCurvePlot(slotIndex), overlay.curveSet[slotIndex]));
  for (int k = 0; k < DeviceOverlay::kCurves; ++k) {
    if (k != slotIndex) {
      EXPECT_FALSE(overlay.curveSet[k] && Shows(graph, graph->DeviceCurvePlot(k), overlay.curveSet[k])) << k;
    }
  }

  // An edit of the selected filter goes to the unit and the curve follows.
  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(selected, 9.0f), S_OK);
  ASSERT_FALSE(unit.Received().empty());
  Run(200);
  const double* curve = overlay.curve[slotIndex];
  ASSERT_NE(curve, nullptr);
  float hz = 0, bw = 0;
  device->GetFreq(&hz, selected);
  device->GetBandwidth(&bw, selected);
  const int peak = static_cast<int>(std::lround(100 * std::log2(hz)));
  double expected = 0;
  ASSERT_TRUE(filter_response::Compute(hz, 9.0, bw, overlay.slots[DeviceOverlay::kCurrent][slotIndex].type,
                                       graph->ResponseX() + peak, 1, &expected));
  EXPECT_DOUBLE_EQ(curve[peak], expected);
  EXPECT_GT(curve[peak], 8.0);

  // The composite is the sum of every curve, shown with Calculated EQ Curve.
  double sum = 0;
  for (int k = 0; k < DeviceOverlay::kCurves; ++k)
    if (overlay.curve[k]) sum += overlay.curve[k][peak];
  EXPECT_DOUBLE_EQ(graph->ResponseY()[peak], sum);
  const bool shown = app.m_bShowEqCurve != 0;
  Command(CKaView::kCmdCalculatedEqCurve);
  graph = Magnitude();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(Shows(graph, graph->ResponsePlot(), graph->ResponseSet()), !shown);

  // Del flattens the selected filter on the unit; the selection is gone.
  unit.ClearReceived();
  Command(CKaView::kCmdFlattenFilter);
  EXPECT_FALSE(unit.Received().empty());
  EXPECT_EQ(static_cast<short>(app.eqHost->m_selectedFilter), -1);
  float gain = 1;
  device->GetGain(&gain, selected);
  EXPECT_EQ(gain, 0.0f);

  // X switches the mode off: the overlay is hidden.
  Command(CKaView::kCmdExternalDeviceMode);
  EXPECT_FALSE(app.m_bEqMode);
  graph = Magnitude();
  ObjDesc* marker = GetObjDesc(graph->Desc(), graph->HandlePlot(7), nullptr);
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(marker->bVisible);
}

// The overlay is painted, not only set up: every handle shows on the graph at
// its filter's place while the mode is on, and the plot is clear again after.
TEST_F(DeviceOverlayInFrame, HandlesArePaintedOverTheGraphWhileTheModeIsOn) {
  ASSERT_NE(EnterDeviceMode(), nullptr);
  Graphs* graph = Magnitude();
  ASSERT_NE(graph, nullptr);
  HWND window = WGGetGraphWindow(graph->Desc());
  const DeviceOverlay& overlay = graph->Overlay();
  std::vector<POINT> handles;
  for (const DeviceOverlay::Slot& slot : overlay.slots[DeviceOverlay::kCurrent]) {
    if (slot.handle < 0) continue;
    const DeviceOverlay::Markers& m = overlay.markers[DeviceOverlay::kCurrent][DeviceOverlay::KindOf(slot.type)];
    POINT at{};
    ASSERT_TRUE(WGEngToPixel(graph->Desc(), graph->XAxis(), m.freq[slot.index], graph->YAxis(), m.gain[slot.index], &at));
    handles.push_back(at);
  }
  ASSERT_EQ(handles.size(), 2u);
  // Just inside each handle's square, off the grid line through its centre.
  const auto pixels = [&] {
    std::vector<COLORREF> seen;
    for (const POINT& at : handles) seen.push_back(katesting::WindowPixel(window, at.x + 2, at.y - 2));
    return seen;
  };
  const std::vector<COLORREF> on = pixels();
  Command(CKaView::kCmdExternalDeviceMode);
  Run(100);
  ASSERT_FALSE(app.m_bEqMode);
  const std::vector<COLORREF> off = pixels();
  for (size_t i = 0; i < handles.size(); ++i) EXPECT_NE(on[i], off[i]) << handles[i].x << "," << handles[i].y;
}

TEST_F(DeviceOverlayInFrame, DraggingTheSelectedFilterMovesItOnTheUnit) {
  IEqDevice* device = EnterDeviceMode();
  ASSERT_NE(device, nullptr);
  ASSERT_NE(device->IsProgramPending(), S_OK);
  Graphs* graph = Magnitude();
  ASSERT_NE(graph, nullptr);
  const DeviceOverlay& overlay = graph->Overlay();
  const DeviceOverlay::Slot& slot = overlay.slots[DeviceOverlay::kCurrent][0];
  ASSERT_GE(slot.handle, 0);
  const DeviceOverlay::Markers& m = overlay.markers[DeviceOverlay::kCurrent][DeviceOverlay::KindOf(slot.type)];
  HWND window = WGGetGraphWindow(graph->Desc());
  POINT at{};
  ASSERT_TRUE(WGEngToPixel(graph->Desc(), graph->XAxis(), m.freq[slot.index], graph->YAxis(), m.gain[slot.index], &at));

  // A click on the marker selects it and starts the drag; the move takes it
  // up and to the right; the release sends it.
  unit.ClearReceived();
  ::SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  EXPECT_EQ(static_cast<short>(app.eqHost->m_selectedFilter), slot.handle);
  const POINT to{at.x + 40, at.y - 30};
  ::SendMessage(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
  double x = 0, y = 0;
  ASSERT_TRUE(WGGetMousePos(graph->Desc(), graph->XAxis(), graph->YAxis(), &x, &y));
  ::SendMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  Run(500);
  EXPECT_FALSE(unit.Received().empty());

  float hz = 0, db = 0;
  device->GetFreq(&hz, slot.handle);
  device->GetGain(&db, slot.handle);
  // The device rounds to its own steps.
  EXPECT_NEAR(std::log2(hz / x), 0.0, 0.1) << hz << " " << x;
  EXPECT_NEAR(db, y, 0.6);
  EXPECT_GT(hz, m.freq[slot.index] * 0.99);
  // The marker and the filter's curve are at the new place.
  EXPECT_DOUBLE_EQ(m.freq[slot.index], hz);
  EXPECT_DOUBLE_EQ(m.gain[slot.index], db);
  const int peak = static_cast<int>(std::lround(100 * std::log2(hz)));
  ASSERT_NE(overlay.curve[0], nullptr);
  EXPECT_NEAR(overlay.curve[0][peak], db, 0.05);
}

TEST_F(DeviceOverlayInFrame, ProgramChangeSendsExactlyTheMessageAndRefusesNumbersOutOfRange) {
  app.m_midiPcChannel = 0;  // a stored channel out of range is refused, not sent
  std::snprintf(app.m_sProgram, sizeof app.m_sProgram, "1");
  unit.ClearReceived();
  katesting::MessageBoxes boxes;
  katesting::ModalHandlers modals;
  modals.on(380, [&](HWND dialog) {
    katesting::PressButton(dialog, 3);  // channel 0
    const struct {
      const char *channel, *program;
    } refused[] = {{"17", "1"}, {"10", "0"}, {"10", "129"}, {"10", "abc"}, {"10", ""}, {"10", "12x"}};
    for (const auto& r : refused) {
      katesting::SetItemText(dialog, 2236, r.channel);
      katesting::SetItemText(dialog, 2238, r.program);
      katesting::PressButton(dialog, 3);
    }
    katesting::SetItemText(dialog, 2236, "10");
    katesting::SetItemText(dialog, 2238, "1");
    katesting::PressButton(dialog, 3);
    katesting::SetItemText(dialog, 2238, "128");
    katesting::PressButton(dialog, 3);
    katesting::PressButton(dialog, 2);
  });
  Command(CKaView::kCmdMidiProgramChange);
  ASSERT_EQ(modals.seen().size(), 1u);
  // Two channel range messages (0 and 17) and five program messages.
  EXPECT_EQ(boxes.count(), 2);
  ASSERT_EQ(app.shown.size(), 5u);
  EXPECT_EQ(app.shown[0], "Please enter an integer between 1 and 128.");
  EXPECT_EQ(unit.Received(), (std::vector<std::vector<uint8_t>>{{0xC9, 0x00}, {0xC9, 0x7F}}));
  EXPECT_EQ(app.m_midiPcChannel, 10);
  EXPECT_STREQ(app.m_sProgram, "128");
  EXPECT_FALSE(app.m_bBusy);
}

TEST_F(DeviceOverlayInFrame, DeviceBarButtonSelectsItsChannelAndEntersTheMode) {
  Command(CKaView::kCmdControlTransfer);
  DeviceBarButton& button = app.m_deviceButtons[3];
  button.name = "Rack";
  button.channel = "Right Top";
  button.label = "RT";
  button.isExternalDevice = 1;
  app.m_bEqMode = FALSE;
  Command(CKaView::kCmdFirstDeviceBarButton + 3);
  EXPECT_TRUE(app.m_bEqMode);
  CString device, channel;
  app.eqHost->GetCurrentNames(device, channel);
  EXPECT_EQ(std::string(channel), "Right Top");

  // The Bar button shows and hides the device bar.
  const BOOL shown = app.m_bShowDeviceBar;
  Command(CKaView::kCmdShowDeviceBar);
  EXPECT_NE(app.m_bShowDeviceBar, shown);

  // With nothing configured a button only says so.
  app.eqHost->RemoveAllDevices();
  app.shown.clear();
  Command(CKaView::kCmdFirstDeviceBarButton + 3);
  ASSERT_EQ(app.shown.size(), 1u);
  EXPECT_EQ(app.shown[0], "No external devices or switchers are configured.");
}

TEST_F(DeviceOverlayInFrame, SystemInformationShowsTheConfiguredDrivers) {
  CString name, version;
  CSystemInfoDlg::Describe(-1, "x", 0x0105, name, version);
  EXPECT_EQ(std::string(name), "None");
  EXPECT_EQ(std::string(version), "");
  CSystemInfoDlg::Describe(2, "Card", 0x0105, name, version);
  EXPECT_EQ(std::string(version), "Version 1.5");

  // The MIDI ports the host opened are named in the dialog.
  std::string midiIn, midiOut, waveIn;
  katesting::ModalHandlers modals;
  modals.on(157, [&](HWND dialog) {
    waveIn = katesting::ItemText(dialog, 289);
    midiIn = katesting::ItemText(dialog, 291);
    midiOut = katesting::ItemText(dialog, 293);
    katesting::PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdSystemInfo);
  ASSERT_EQ(modals.seen().size(), 1u);
  EXPECT_EQ(midiIn, "Virtual MIDI 2");
  EXPECT_EQ(midiOut, "Virtual MIDI 2");
  EXPECT_FALSE(waveIn.empty());
}

TEST_F(DeviceOverlayInFrame, ModeWithoutConfiguredDevicesAsksToAddOne) {
  app.eqHost->RemoveAllDevices();
  Command(CKaView::kCmdExternalDeviceMode);
  ASSERT_FALSE(app.shown.empty());
  EXPECT_EQ(app.shown.back(), "No external devices are configured.  Would you like to add an external device?");
  EXPECT_FALSE(app.m_bEqMode);
}


// Shift+Tab steps back to the filter Tab came from; the mode button leaves
// and enters the mode as X does; the switcher list is not offered without a
// switcher plug-in, the device list is with one.
TEST_F(DeviceOverlayInFrame, FilterStepsModeButtonAndListsAnswerAsTheirCommands) {
  ASSERT_NE(EnterDeviceMode(), nullptr);
  ASSERT_TRUE(app.m_bEqMode);
  Command(CKaView::kCmdNextFilter);
  const short first = static_cast<short>(app.eqHost->m_selectedFilter);
  Command(CKaView::kCmdNextFilter);
  const short second = static_cast<short>(app.eqHost->m_selectedFilter);
  ASSERT_GE(first, 0);
  EXPECT_NE(second, first);
  Command(CKaView::kCmdPrevFilter);
  EXPECT_EQ(static_cast<short>(app.eqHost->m_selectedFilter), first);

  Command(CKaView::kCmdDeviceModeButton);
  EXPECT_FALSE(app.m_bEqMode);
  Command(CKaView::kCmdDeviceModeButton);
  EXPECT_TRUE(app.m_bEqMode);

  EXPECT_TRUE(FrameEnablesCommand(frame, CKaView::kCmdExternalDeviceInfo));
  EXPECT_FALSE(FrameEnablesCommand(frame, CKaView::kCmdSwitcherInfo));
}

// The DMS 1 beside a Symetrix 9022 on its simulated unit at COM 1, a plug-in
// that gives no filter types, so that nothing can be computed for its filters.
class TwoDevicesInFrame : public DeviceFrameFixture {
protected:
  void ConfigureMore() override {
    const auto& all = families::AllFamilies();
    const auto symetrix = std::find_if(all.begin(), all.end(), [](const families::Family& f) {
      return std::string(f.build) == "eqlink15";
    });
    ASSERT_NE(symetrix, all.end());
    ASSERT_TRUE(katesting::InstallPlugin(app.programFolder, symetrix->library, symetrix->build, symetrix->clsid));
    katesting::ConfigureDevice(app.m_config, symetrix->typeName, "COM 1, SPEED 38400, ID 1",
                               {{"90221", 255, 0}, {"Output 1", 0, 1}, {"Output 2", 1, 1}}, 1);
    symetrixUnit = symetrix->unit();
  }
  void TearDown() override {
    DeviceFrameFixture::TearDown();
    symetrixUnit.reset();
  }
  void PumpUnit() override {
    if (symetrixUnit) symetrixUnit->Pump();
  }
  void Choose(const char* channel) {
    const auto& entries = frame->DeviceEntries();
    size_t entry = 0;
    while (entry < entries.size() && entries[entry].channel != channel) ++entry;
    ASSERT_LT(entry, entries.size()) << channel;
    Command(CMainFrame::kFirstDeviceCommand + static_cast<UINT>(entry));
  }
  // Whether any filter's or edge's own curve is drawn, and the calculated curve's largest departure from 0 dB.
  bool AnyCurveShown(Graphs* graph) {
    const DeviceOverlay& overlay = graph->Overlay();
    for (int k = 0; k < DeviceOverlay::kCurves; ++k)
      if (overlay.curveSet[k] && Shows(graph, graph->DeviceCurvePlot(k), overlay.curveSet[k])) return true;
    return false;
  }
  static double LargestDeparture(Graphs* graph) {
    double largest = 0;
    for (int i = 0; i < Graphs::kResponsePoints; ++i) largest = std::max(largest, std::fabs(graph->ResponseY()[i]));
    return largest;
  }

  std::unique_ptr<families::UnitRig> symetrixUnit;
};

// A DMS filter selected and raised, then Devices > 90221 > Output 1: the
// graph shows the Symetrix's bands and nothing of the DMS, also after the
// calculated curve is switched off and on and a band is raised.
TEST_F(TwoDevicesInFrame, ASwitchDrawsOnlyTheNewDevicesFilters) {
  IEqDevice* dms = EnterDeviceMode();
  ASSERT_NE(dms, nullptr);
  ASSERT_TRUE(RunUntil([&] { return dms->IsProgramPending() != S_OK; }));
  Command(CKaView::kCmdNextFilter);
  const short selected = static_cast<short>(app.eqHost->m_selectedFilter);
  ASSERT_GE(selected, 0);
  ASSERT_EQ(dms->SetGain(selected, -6.0f), S_OK);
  Run(200);
  ASSERT_TRUE(AnyCurveShown(Magnitude()));
  ASSERT_GT(LargestDeparture(Magnitude()), 5.0);

  Choose("Output 1");
  IEqDevice* symetrix = Device();
  ASSERT_NE(symetrix, dms);
  ASSERT_TRUE(RunUntil([&] { return symetrix->IsProgramPending() != S_OK; }));
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  symetrix->GetFilters(&handles, &count);
  ASSERT_GT(count, 0u);

  for (int step = 0; step < 3; ++step) {
    if (step == 1) {
      Command(CKaView::kCmdCalculatedEqCurve);
      Command(CKaView::kCmdCalculatedEqCurve);
    } else if (step == 2) {
      ASSERT_EQ(symetrix->SetGain(handles[0], 6.0f), S_OK);
      Run(200);
    }
    Graphs* graph = Magnitude();
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(AnyCurveShown(graph)) << step;
    EXPECT_EQ(LargestDeparture(graph), 0.0) << step;
    EXPECT_EQ(Shows(graph, graph->ResponsePlot(), graph->ResponseSet()), app.m_bShowEqCurve != 0) << step;
    // Every band has its marker at the unit's value.
    const DeviceOverlay& overlay = graph->Overlay();
    for (DWORD i = 0; i < count; ++i) {
      const DeviceOverlay::Slot& slot = overlay.slots[DeviceOverlay::kCurrent][i];
      float hz = 0;
      symetrix->GetFreq(&hz, handles[i]);
      EXPECT_EQ(slot.handle, handles[i]) << step;
      EXPECT_DOUBLE_EQ(overlay.markers[DeviceOverlay::kCurrent][DeviceOverlay::KindOf(slot.type)].freq[slot.index], hz)
          << step << " " << i;
    }
  }
}

}  // namespace
