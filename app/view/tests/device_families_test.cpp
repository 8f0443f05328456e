// External-device mode as a sound engineer meets it, one plug-in family at a
// time, in the main frame with the application's own hosts: the device added
// through External Device Information, Add External Device and the plug-in's
// configuration dialog, found on its simulated unit, its EQ window shown in
// the lower right corner of the work area, its handles and the calculated EQ
// curve painted over the transfer function, a filter chosen with Tab and
// dragged on the graph changing the unit's state, Escape leaving the mode.
#include "device_frame_fixture.h"

#include "AddDeviceDlg.h"
#include "CTqeqHost.h"
#include "DeviceInfoDlg.h"
#include "Graphs.h"

#include "device_family_units.h"

#include <katesting/dialog_driver.h>
#include <katesting/plugin_install.h>
#include <katesting/run_until.h>
#include <plugins/eq_device.h>

#include <tqlog.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using families::Family;

class DeviceFamilyInFrame : public HostsFrameFixture, public ::testing::WithParamInterface<Family> {
protected:
  void SetUp() override {
    HostsFrameFixture::SetUp();
    const Family& family = GetParam();
    if (getenv("FAMLOG")) _initLogging(getenv("FAMLOG"), 0, 0xFFFFFFFF, 0);  // DEBUG
    folder = std::filesystem::temp_directory_path() / ("ka_family_" + std::to_string(::getpid()));
    app.programFolder = folder.string() + "/";
    ASSERT_TRUE(katesting::InstallPlugin(app.programFolder, family.library, family.build, family.clsid));
    unit = family.unit();
    if (family.hostMidi) {
      std::snprintf(app.m_midiInName, sizeof app.m_midiInName, "Virtual MIDI %u", families::kMidiPort + 1);
      std::snprintf(app.m_midiOutName, sizeof app.m_midiOutName, "Virtual MIDI %u", families::kMidiPort + 1);
    }
    appHosts = true;
    app.m_bStarted = 1;
    MakeFrame();
    ASSERT_EQ(app.eqHost->Init(), 1);
    app.eqHost->LoadCfg();
    frame->CreateDelayEqBars();  // as the frame's creation makes them once the hosts know their plug-ins
    app.eqHost->RebuildDeviceMenu();
    app.eqHost->Open(app.m_lastDev, app.m_lastChannel);
  }
  void TearDown() override {
    app.eqHost->Term();
    HostsFrameFixture::TearDown();
    unit.reset();
    std::filesystem::remove_all(folder);
  }
  void PumpUnit() override {
    if (unit) unit->Pump();
  }
  // The shown top-level windows other than the frame.
  std::vector<HWND> OtherShownWindows() {
    struct Look {
      HWND frame;
      std::vector<HWND> found;
    } look{frame->m_hWnd, {}};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
          auto* l = reinterpret_cast<Look*>(p);
          if (w != l->frame && IsWindowVisible(w)) l->found.push_back(w);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&look));
    return look.found;
  }
  // The places of the current channel's filter handles, or of its edges.
  static std::vector<POINT> Places(Graphs* graph, bool edges) {
    std::vector<POINT> places;
    const DeviceOverlay& overlay = graph->Overlay();
    auto add = [&](double freq, double gain) {
      POINT at{};
      if (WGEngToPixel(graph->Desc(), graph->XAxis(), freq, graph->YAxis(), gain, &at)) places.push_back(at);
    };
    if (edges) {
      for (const DeviceOverlay::Edges& set : overlay.edges[DeviceOverlay::kCurrent])
        for (int i = 0; i < DeviceOverlay::kEdges; ++i)
          if (set.handle[i] >= 0) add(set.freq[i], set.height[i]);
      return places;
    }
    for (const DeviceOverlay::Slot& slot : overlay.slots[DeviceOverlay::kCurrent]) {
      if (slot.handle < 0) continue;
      const DeviceOverlay::Markers& m = overlay.markers[DeviceOverlay::kCurrent][DeviceOverlay::KindOf(slot.type)];
      add(m.freq[slot.index], m.gain[slot.index]);
    }
    return places;
  }
  // The pixels just inside those places (off the grid line through their centres).
  static std::vector<COLORREF> Pixels(Graphs* graph, const std::vector<POINT>& places) {
    std::vector<COLORREF> seen;
    for (const POINT& at : places) seen.push_back(katesting::WindowPixel(WGGetGraphWindow(graph->Desc()), at.x + 2, at.y - 2));
    return seen;
  }
  template <class Done>
  bool RunUntil(Done&& done, int limitMs = 20000) {
    return katesting::RunUntil([this](int ms) { Run(ms); }, done, limitMs);
  }

  std::filesystem::path folder;
  std::unique_ptr<families::UnitRig> unit;
};

TEST_P(DeviceFamilyInFrame, AddedDeviceIsEditedFromThePlotAndEscapeLeavesTheMode) {
  const Family& family = GetParam();
  Command(CKaView::kCmdControlTransfer);
  ASSERT_TRUE(app.IsTransferMode());

  // No device yet: the mode asks to add one, Add opens with the dialog, the type is chosen, the plug-in's
  // configuration is taken as it comes (or filled as the family needs it).
  ASSERT_EQ(app.eqHost->m_pCurrentDevice, nullptr);
  app.answers = {IDYES};
  katesting::ModalHandlers modals;
  modals.on(CAddDeviceDlg::IDD, [&](HWND dialog) {
    EXPECT_TRUE(katesting::ChooseComboItem(dialog, CAddDeviceDlg::kTypeId, family.typeName));
    katesting::PressButton(dialog, IDOK);
  });
  modals.on(family.configDialog, [&](HWND dialog) {
    if (family.configure) family.configure(dialog);
    katesting::PressButton(dialog, IDOK);
  });
  if (family.note) modals.on(family.note, family.closeNote);
  modals.otherwise([](HWND dialog) { ::EndDialog(dialog, IDCANCEL); });  // seen, and not waited on
  modals.on(CDeviceInfoDlg::IDD, [](HWND dialog) {
    katesting::PumpPending();  // Add runs as the dialog opens
    katesting::PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdExternalDeviceMode);
  std::vector<UINT> expected{CDeviceInfoDlg::IDD, CAddDeviceDlg::IDD, family.configDialog};
  if (family.note) expected.push_back(family.note);  // the plug-in's note as it first connects
  EXPECT_EQ(modals.seen(), expected);
  ASSERT_NE(app.eqHost->m_pCurrentType, nullptr);
  ASSERT_TRUE(app.m_bEqMode);
  // Found and read, however many ticks of the manual clock that takes the unit.
  IEqDevice* device = app.eqHost->m_pCurrentType->device.get();
  ASSERT_TRUE(RunUntil([&] { return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK; }, 120000))
      << (device->IsDetected() == S_OK ? "found, its program never read" : "never found");

  // The EQ window: shown, in the lower right corner of the work area, in front of the frame.
  const std::vector<HWND> shown = OtherShownWindows();
  ASSERT_EQ(shown.size(), 1u);
  HWND eqWindow = shown[0];
  EXPECT_EQ(GetWindow(eqWindow, GW_OWNER), frame->m_hWnd);
  RECT work{}, r{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(eqWindow, &r);
  EXPECT_EQ(r.right, work.right);
  EXPECT_EQ(r.bottom, work.bottom);
  HWND above = frame->m_hWnd;
  while (above && above != eqWindow) above = GetWindow(above, GW_HWNDPREV);
  EXPECT_EQ(above, eqWindow) << "the EQ window is behind the frame";

  // The handles, the edges and the calculated EQ curve are painted over the transfer function.
  Graphs* graph = Magnitude();
  ASSERT_NE(graph, nullptr);
  ObjDesc* curve = GetObjDesc(graph->Desc(), graph->ResponsePlot(), nullptr);
  ASSERT_NE(curve, nullptr);
  auto filtersShown = [&] {
    EqFilterHandle* handles = nullptr;
    DWORD count = 0;
    device->GetFilters(&handles, &count);
    return count > 0 && !Places(graph, false).empty();
  };
  RunUntil(filtersShown, 2000);
  // A channel without filters (an input): the next one from the Devices menu, as a user picks it.
  const auto& entries = frame->DeviceEntries();
  for (size_t entry = 0; !filtersShown() && entry < entries.size(); ++entry) {
    Command(CMainFrame::kFirstDeviceCommand + static_cast<UINT>(entry));
    ASSERT_TRUE(RunUntil([&] { return device->IsProgramPending() != S_OK; }, 120000)) << entries[entry].channel;
    RunUntil(filtersShown, 2000);
  }
  ASSERT_TRUE(filtersShown());
  EXPECT_TRUE(curve->bVisible);
  std::vector<POINT> places = Places(graph, false);
  const size_t filterCount = places.size();
  if (family.edges) {
    const std::vector<POINT> edges = Places(graph, true);
    EXPECT_FALSE(edges.empty()) << "no edge drawn";
    places.insert(places.end(), edges.begin(), edges.end());
  }
  const std::vector<COLORREF> on = Pixels(graph, places);
  ASSERT_TRUE(IsWindowVisible(eqWindow));

  // Tab chooses a filter; a drag on its handle changes the unit (on a graphic equalizer's fixed band,
  // its gain).
  Command(CKaView::kCmdNextFilter);
  const short selected = static_cast<short>(app.eqHost->m_selectedFilter);
  ASSERT_GE(selected, 0);
  POINT at{-1, -1};
  const DeviceOverlay& overlay = graph->Overlay();
  for (const DeviceOverlay::Slot& slot : overlay.slots[DeviceOverlay::kCurrent])
    if (slot.handle == selected) {
      const DeviceOverlay::Markers& m = overlay.markers[DeviceOverlay::kCurrent][DeviceOverlay::KindOf(slot.type)];
      ASSERT_TRUE(WGEngToPixel(graph->Desc(), graph->XAxis(), m.freq[slot.index], graph->YAxis(), m.gain[slot.index], &at));
    }
  ASSERT_GE(at.x, 0) << "the filter chosen with Tab has no handle";
  const std::string before = unit->State();
  HWND plot = WGGetGraphWindow(graph->Desc());
  ::SendMessage(plot, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  ::SendMessage(plot, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x + 30, at.y - 40));
  ::SendMessage(plot, WM_LBUTTONUP, 0, MAKELPARAM(at.x + 30, at.y - 40));
  EXPECT_TRUE(RunUntil([&] { return unit->State() != before; }, 10000)) << "the drag did not reach the unit";

  // Escape in the EQ window leaves the mode: the window, the handles and the edges go.
  HWND field = GetDlgItem(eqWindow, 4400) ? GetDlgItem(eqWindow, 4400) : eqWindow;
  SetFocus(field);
  MSG m{};
  m.hwnd = field;
  m.message = WM_KEYDOWN;
  m.wParam = VK_ESCAPE;
  if (!app.PreTranslateMessage(&m)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  EXPECT_TRUE(RunUntil([&] { return !app.m_bEqMode && !IsWindowVisible(eqWindow); }, 2000));
  for (size_t i = 0; i < places.size(); ++i)
    EXPECT_NE(katesting::WindowPixel(plot, places[i].x + 2, places[i].y - 2), on[i])
        << (i < filterCount ? "handle " : "edge ") << i << " stays";
}

INSTANTIATE_TEST_SUITE_P(Families, DeviceFamilyInFrame, ::testing::ValuesIn(families::AllFamilies()),
                         [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.build); });

}  // namespace
