// External-device mode as a sound engineer meets it, one plug-in family at a
// time, in the main frame with the application's own hosts: the device added
// through External Device Information, Add External Device and the plug-in's
// configuration dialog, found on its simulated unit, its EQ window shown in
// the lower right corner of the work area, its handles, its edges (where the
// unit has some in view) and the calculated EQ curve painted over the
// transfer function, a filter chosen with Tab and dragged on the graph
// changing the unit's state (on a graphic equalizer's fixed band: its gain),
// the EQ window's System Control button opening a window that shows, Escape
// leaving the mode.
#include "device_frame_fixture.h"

#include "AddDeviceDlg.h"
#include "CTqeqHost.h"
#include "DeviceInfoDlg.h"
#include "Graphs.h"

#include "device_family_units.h"

#include <katesting/dialog_driver.h>
#include <katesting/plugin_install.h>
#include <plugins/eq_device.h>

#include <algorithm>
#include <cmath>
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
  // The EQ window's enabled button whose text starts with prefix ("Sys": its System Control button), if any.
  static HWND ButtonStartingWith(HWND eqWindow, const std::string& prefix) {
    struct Look {
      const std::string& prefix;
      HWND found;
    } look{prefix, nullptr};
    EnumChildWindows(
        eqWindow,
        [](HWND w, LPARAM p) -> BOOL {
          auto* l = reinterpret_cast<Look*>(p);
          char text[64] = {}, kind[32] = {};
          GetWindowTextA(w, text, sizeof text);
          GetClassNameA(w, kind, sizeof kind);
          if (std::string(kind) == "Button" && std::string(text).rfind(l->prefix, 0) == 0 && IsWindowEnabled(w)) {
            l->found = w;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&look));
    return look.found;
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
  // Points inside the current channel's filter handles, or inside its edge markers, off the grid lines through
  // their centres.
  static std::vector<POINT> MarkerPoints(Graphs* graph, bool edges) {
    std::vector<POINT> points;
    const DeviceOverlay& overlay = graph->Overlay();
    auto add = [&](double freq, double gain, int dx, int dy) {
      POINT at{};
      if (WGEngToPixel(graph->Desc(), graph->XAxis(), freq, graph->YAxis(), gain, &at))
        points.push_back({at.x + dx, at.y + dy});
    };
    if (edges) {
      // Those within the frequency axis (an edge switched off stands at 0 Hz, one at the axis's ends on its frame).
      double low = 0, high = 0, intercept = 0;
      WGGetAxisRange(graph->Desc(), graph->XAxis(), &low, &high, &intercept);
      for (int kind = 0; kind < DeviceOverlay::kEdgeKinds; ++kind) {
        const DeviceOverlay::Edges& set = overlay.edges[DeviceOverlay::kCurrent][kind];
        // The upper and lower edges' hooks run level through their centre; the others are triangles above it.
        const int dy = kind == DeviceOverlay::kOtherEdge ? -2 : 0;
        for (int i = 0; i < DeviceOverlay::kEdges; ++i)
          if (set.handle[i] >= 0 && set.freq[i] > low && set.freq[i] < high) add(set.freq[i], set.height[i], 0, dy);
      }
      return points;
    }
    for (const DeviceOverlay::Slot& slot : overlay.slots[DeviceOverlay::kCurrent]) {
      if (slot.handle < 0) continue;
      const DeviceOverlay::Markers& m = overlay.markers[DeviceOverlay::kCurrent][DeviceOverlay::KindOf(slot.type)];
      add(m.freq[slot.index], m.gain[slot.index], 2, -2);
    }
    return points;
  }
  static std::vector<COLORREF> Pixels(Graphs* graph, const std::vector<POINT>& points) {
    std::vector<COLORREF> seen;
    for (const POINT& at : points) seen.push_back(katesting::WindowPixel(WGGetGraphWindow(graph->Desc()), at.x, at.y));
    return seen;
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
  for (const Family::Dialog& dialog : family.dialogs) modals.on(dialog.id, dialog.answer);
  modals.otherwise([](HWND dialog) { ::EndDialog(dialog, IDCANCEL); });  // seen, and not waited on
  modals.on(CDeviceInfoDlg::IDD, [](HWND dialog) {
    katesting::PumpPending();  // Add runs as the dialog opens
    katesting::PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdExternalDeviceMode);
  std::vector<UINT> expected{CDeviceInfoDlg::IDD, CAddDeviceDlg::IDD, family.configDialog};
  for (const Family::Dialog& dialog : family.dialogs) expected.push_back(dialog.id);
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
  auto markersShown = [&] {
    EqFilterHandle* handles = nullptr;
    DWORD count = 0;
    device->GetFilters(&handles, &count);
    return count > 0 && !MarkerPoints(graph, false).empty() &&
           (!family.edges || !MarkerPoints(graph, true).empty());
  };
  const auto& entries = frame->DeviceEntries();
  auto choose = [&](size_t entry) {
    Command(CMainFrame::kFirstDeviceCommand + static_cast<UINT>(entry));
    return RunUntil([&] { return device->IsProgramPending() != S_OK; }, 120000);
  };
  if (family.channel) {
    size_t entry = 0;
    while (entry < entries.size() && entries[entry].channel != family.channel) ++entry;
    ASSERT_LT(entry, entries.size()) << family.channel;
    ASSERT_TRUE(choose(entry)) << family.channel;
    RunUntil(markersShown, 120000);  // however long the unit takes to tell all its filters
  } else {
    RunUntil(markersShown, 2000);
    // A channel without filters (an input): the next one from the Devices menu, as a user picks it.
    for (size_t entry = 0; !markersShown() && entry < entries.size(); ++entry) {
      ASSERT_TRUE(choose(entry)) << entries[entry].channel;
      RunUntil(markersShown, 2000);
    }
  }
  ASSERT_TRUE(markersShown()) << "filters or edges not drawn";
  EXPECT_TRUE(curve->bVisible);
  std::vector<POINT> places = MarkerPoints(graph, false);
  const size_t filterCount = places.size();
  if (family.edges) {
    const std::vector<POINT> edges = MarkerPoints(graph, true);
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
  // The calculated EQ curve follows the filter's new gain (flat where the plug-in gives no filter types).
  auto curveRaised = [&] {
    const double* y = graph->ResponseY();
    return std::any_of(y, y + Graphs::kResponsePoints, [](double v) { return std::fabs(v) > 0.5; });
  };
  EXPECT_EQ(RunUntil(curveRaised, 2000), family.curve) << "the EQ curve";

  // Its System Control button, where the EQ window has one ("Sys Control"), opens a window that shows; its close
  // box closes it. A window asked for in a modal loop is answered there.
  if (HWND button = ButtonStartingWith(eqWindow, "Sys")) {
    const std::vector<HWND> before = OtherShownWindows();
    const size_t modalsBefore = modals.seen().size();
    katesting::PressButton(eqWindow, GetDlgCtrlID(button));
    HWND control = nullptr;
    EXPECT_TRUE(RunUntil([&] {
      for (HWND w : OtherShownWindows())
        if (std::find(before.begin(), before.end(), w) == before.end()) control = w;
      return control != nullptr || modals.seen().size() > modalsBefore;
    }, 10000)) << "\"Sys Control\" opened no window";
    if (control) {
      ::SendMessage(control, WM_CLOSE, 0, 0);
      EXPECT_TRUE(RunUntil([&] { return !IsWindow(control) || !IsWindowVisible(control); }, 2000));
    }
  }

  // "Config" clicked with the mouse, as a user does, opens the configuration (left with Cancel here).
  if (HWND button = ButtonStartingWith(eqWindow, "Config")) {
    const auto configurations = [&] { return std::count(modals.seen().begin(), modals.seen().end(), family.configDialog); };
    const auto before = configurations();
    modals.on(family.configDialog, [](HWND dialog) { katesting::PressButton(dialog, IDCANCEL); });
    const POINT centre = katesting::CentreOf(button);
    katesting::Click(button, centre.x, centre.y);
    EXPECT_TRUE(RunUntil([&] { return configurations() > before; }, 10000)) << "a click on \"Config\" opened nothing";
  }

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
    EXPECT_NE(katesting::WindowPixel(plot, places[i].x, places[i].y), on[i])
        << (i < filterCount ? "handle " : "edge ") << i << " stays";
}

INSTANTIATE_TEST_SUITE_P(Families, DeviceFamilyInFrame, ::testing::ValuesIn(families::AllFamilies()),
                         [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.build); });

}  // namespace
