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

#include <katesting/dialog_driver.h>
#include <katesting/plugin_install.h>
#include <kaunits/ashly_unit.h>
#include <kaunits/biamp_unit.h>
#include <kaunits/bss_unit.h>
#include <kaunits/dbx_unit.h>
#include <kaunits/dfr_unit.h>
#include <kaunits/dp2xx_unit.h>
#include <kaunits/eaw_unit.h>
#include <kaunits/serial_registry.h>
#include <kaunits/sony_unit.h>
#include <plugins/eq_device.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unistd.h>

namespace {

// A simulated unit as the test drives it: it answers what reached it, and its state can be compared.
struct UnitRig {
  virtual ~UnitRig() = default;
  virtual void Pump() {}
  virtual std::string State() = 0;
};

// A unit on a serial line answers what reached it, given a moment to send.
template <class Wire>
void PumpSerial(Wire& wire) {
  if (wire.Pump(2) > 0) usleep(2000);
}

template <class Value>
std::string BytesOf(const Value& value) {
  static_assert(std::is_trivially_copyable_v<Value>);
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// The BSS protocol's DMS 1 on the host's MIDI ports.
struct BssRig : UnitRig {
  static constexpr unsigned kPort = 1;
  BssRig() { unit.EditBuffer() = kaunits::BssUnit::MakeProgram(0, {60, 120, 160}, "DEMO"); }
  std::string State() override { return BytesOf(unit.EditBuffer().image); }
  kaunits::BssUnit unit{0x3C, 0x11, 0x03};
  kaunits::BssMidiUnit wire{unit, kPort};
};

// The Sony SRP-F300 on serial port COM 1.
struct SonyRig : UnitRig {
  SonyRig() {
    uint8_t* f = unit.Setup().bytes + sony::OutputFilterAt(0, 0);
    f[0] = 1, f[1] = 93, f[2] = 30, f[3] = 40;
    kaunits::RegisterSerialPort(1, wire.DevicePath());
  }
  void Pump() override { PumpSerial(wire); }
  std::string State() override { return BytesOf(unit.Setup().bytes); }
  kaunits::SonyUnit unit;
  kaunits::SonySerialUnit wire{unit};
};

// The dbx 240 on COM 1, unit ID 1.
struct DbxRig : UnitRig {
  DbxRig() { kaunits::RegisterSerialPort(1, unit.DevicePath()); }
  // As the unit program does: it announces itself every second until the program polls it.
  void Pump() override {
    const int polls = unit.PollAnswers();
    unit.Pump(50, 2);
    if (unit.PollAnswers() != polls) {
      sinceAnnounce = 0;
    } else if ((sinceAnnounce += 50) >= 1000) {
      sinceAnnounce = 0;
      unit.Announce();
    }
  }
  std::string State() override { return BytesOf(unit.Image()); }
  kaunits::DbxUnit unit{false, 1};
  int sinceAnnounce = 1000;
};

// The Ashly graphic equalizer's four channels on the host's MIDI channels 1 to 4.
struct AshlyRig : UnitRig {
  std::string State() override {
    std::string state;
    for (int eq = 0; eq < 4; ++eq) state += BytesOf(unit.Channel(eq));
    return state;
  }
  kaunits::AshlyUnit unit{ashly::kModelGraphic, {0, 1, 2, 3}};
  kaunits::AshlyMidiUnit wire{unit, BssRig::kPort};
};

// The Shure DFR11EQ on COM 1, unit 1: its state is what the program wrote.
struct DfrRig : UnitRig {
  DfrRig() { kaunits::RegisterSerialPort(1, wire.DevicePath()); }
  void Pump() override { PumpSerial(wire); }
  std::string State() override {
    std::string state;
    for (int code : unit.WrittenCodes()) state += std::to_string(code) + BytesOf(unit.Data(code));
    return state;
  }
  kaunits::DfrUnit unit{1, 7};
  kaunits::DfrSerialUnit wire{unit};
};

// The EAW 8750 on COM 1, a bell on every output.
struct EawRig : UnitRig {
  EawRig() {
    for (eaw::EawOutputChannel& out : unit.Program().outputs) out.bands[0] = {160, 30, 8252, 0, 0};
    kaunits::RegisterSerialPort(1, serial.DevicePath());
  }
  void Pump() override { PumpSerial(serial); }
  std::string State() override { return BytesOf(unit.Program()); }
  kaunits::EawUnit unit;
  kaunits::EawSerialUnit serial{unit};
};

// The Biamp Advantage MSP22e on COM 1, a parametric filter on both channels.
struct BiampRig : UnitRig {
  BiampRig() {
    for (biamp::ChannelRecord& channel : unit.State().channel) {
      channel.filterCount = 1;
      channel.filters[0] = {biamp::kParametric, 0, 0, 48, 24, 240, 0};
    }
    kaunits::RegisterSerialPort(1, wire.DevicePath());
  }
  void Pump() override { PumpSerial(wire); }
  std::string State() override { return BytesOf(unit.State()); }
  kaunits::BiampUnit unit;
  kaunits::BiampSerialUnit wire{unit};
};

// The DP226 on COM 1, unit ID 1, answering from a thread of its own.
struct Dp2xxRig : UnitRig {
  Dp2xxRig() { kaunits::RegisterSerialPort(1, wire.DevicePath()); }
  std::string State() override {
    auto hold = wire.Lock();
    return BytesOf(unit.program);
  }
  kaunits::Dp2xxUnit unit{dp2xx::kTypeDP226, 1, 1};
  kaunits::Dp2xxSerialUnit wire{unit};
};

struct Family {
  const char* folder;    // the family's folder under plugins/
  const char* build;     // the plug-in build tried
  const char* library;   // its library in the build
  const char* clsid;
  const char* typeName;  // its entry in Add External Device's Type list
  UINT configDialog;     // its configuration dialog's template
  bool hostMidi;         // it talks through the host's MIDI ports
  std::function<std::unique_ptr<UnitRig>()> unit;
};

const Family kFamilies[] = {
    {"bss", "eqlink12", EQLINK12_PATH, "{A4AC9A7A-5C5F-11d3-9D4C-0050046ED4E6}", "Rediri Zeviza Vizuv DMS 1", 356, true,
     [] { return std::make_unique<BssRig>(); }},
    {"sony", "eqlink03", EQLINK03_PATH, "{A4AC9A6B-5C5F-11d3-9D4C-0050046ED4E6}", "Sony SRP-F300", 354,
     false, [] { return std::make_unique<SonyRig>(); }},
    {"dbx", "eqlink02", EQLINK02_PATH, "{A4AC9A7C-5C5F-11d3-9D4C-0050046ED4E6}", "dbx eqlink01 240", 354, false,
     [] { return std::make_unique<DbxRig>(); }},
    {"ashly", "eqlink27", EQLINK27_PATH, "{690C1064-8765-11d1-B2E4-444553540000}", "Ashly eqlink27", 354, true,
     [] { return std::make_unique<AshlyRig>(); }},
    {"shure", "eqlink31", EQLINK31_PATH, "{690C1062-8765-11d1-B2E4-444553540000}", "Shure DFR11EQ", 353,
     false, [] { return std::make_unique<DfrRig>(); }},
    {"eaw", "eqlink11", EQLINK11_PATH, "{A4AC9A6C-5C5F-11d3-9D4C-0050046ED4E6}", "EAW eqlink11", 354,
     false, [] { return std::make_unique<EawRig>(); }},
    {"biamp", "eqlink19", EQLINK19_PATH, "{A4AC9A6E-5C5F-11d3-9D4C-0050046ED4E6}",
     "Biamp Advantage MSP", 354, false, [] { return std::make_unique<BiampRig>(); }},
    {"dp2xx", "eqlink06", EQLINK06_PATH, "{690C1068-8765-11d1-B2E4-444553540000}", "eqlink06 DP2xx", 354, false,
     [] { return std::make_unique<Dp2xxRig>(); }},
};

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
      std::snprintf(app.m_midiInName, sizeof app.m_midiInName, "Virtual MIDI %u", BssRig::kPort + 1);
      std::snprintf(app.m_midiOutName, sizeof app.m_midiOutName, "Virtual MIDI %u", BssRig::kPort + 1);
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
  // The pixels just inside the current channel's filter handles (off the grid line through their centres).
  std::vector<COLORREF> HandlePixels(Graphs* graph, std::vector<POINT>* places = nullptr) {
    std::vector<COLORREF> seen;
    const DeviceOverlay& overlay = graph->Overlay();
    for (const DeviceOverlay::Slot& slot : overlay.slots[DeviceOverlay::kCurrent]) {
      if (slot.handle < 0) continue;
      const DeviceOverlay::Markers& m = overlay.markers[DeviceOverlay::kCurrent][DeviceOverlay::KindOf(slot.type)];
      POINT at{};
      if (!WGEngToPixel(graph->Desc(), graph->XAxis(), m.freq[slot.index], graph->YAxis(), m.gain[slot.index], &at))
        continue;
      if (places) places->push_back(at);
      seen.push_back(katesting::WindowPixel(WGGetGraphWindow(graph->Desc()), at.x + 2, at.y - 2));
    }
    return seen;
  }

  std::filesystem::path folder;
  std::unique_ptr<UnitRig> unit;
};

TEST_P(DeviceFamilyInFrame, AddedDeviceIsEditedFromThePlotAndEscapeLeavesTheMode) {
  const Family& family = GetParam();
  Command(CKaView::kCmdControlTransfer);
  ASSERT_TRUE(app.IsTransferMode());

  // No device yet: the mode asks to add one, Add opens with the dialog, the type is chosen, the plug-in's
  // configuration is taken as it comes.
  ASSERT_EQ(app.eqHost->m_pCurrentDevice, nullptr);
  app.answers = {IDYES};
  katesting::ModalHandlers modals;
  modals.on(CAddDeviceDlg::IDD, [&](HWND dialog) {
    EXPECT_TRUE(katesting::ChooseComboItem(dialog, CAddDeviceDlg::kTypeId, family.typeName));
    katesting::PressButton(dialog, IDOK);
  });
  modals.on(family.configDialog, [](HWND dialog) { katesting::PressButton(dialog, IDOK); });
  modals.on(CDeviceInfoDlg::IDD, [](HWND dialog) {
    katesting::PumpPending();  // Add runs as the dialog opens
    katesting::PressButton(dialog, IDOK);
  });
  Command(CKaView::kCmdExternalDeviceMode);
  EXPECT_EQ(modals.seen(), (std::vector<UINT>{CDeviceInfoDlg::IDD, CAddDeviceDlg::IDD, family.configDialog}));
  ASSERT_NE(app.eqHost->m_pCurrentType, nullptr);
  ASSERT_TRUE(app.m_bEqMode);
  // Found and read, however many ticks of the manual clock that takes the unit.
  IEqDevice* device = app.eqHost->m_pCurrentType->device.get();
  for (int ms = 0; ms < 20000 && (device->IsDetected() != S_OK || device->IsProgramPending() == S_OK); ms += 250)
    Run(250);
  ASSERT_EQ(device->IsDetected(), S_OK) << family.build;
  ASSERT_NE(device->IsProgramPending(), S_OK);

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

  // The handles and the calculated EQ curve are painted over the transfer function.
  Graphs* graph = Magnitude();
  ASSERT_NE(graph, nullptr);
  ObjDesc* curve = GetObjDesc(graph->Desc(), graph->ResponsePlot(), nullptr);
  ASSERT_NE(curve, nullptr);
  EXPECT_TRUE(curve->bVisible);
  std::vector<POINT> places;
  std::vector<COLORREF> on = HandlePixels(graph, &places);
  // A channel without filters (an input): the next one from the Devices menu, as a user picks it.
  const auto& entries = frame->DeviceEntries();
  for (size_t entry = 0; on.empty() && entry < entries.size(); ++entry) {
    Command(CMainFrame::kFirstDeviceCommand + static_cast<UINT>(entry));
    for (int ms = 0; ms < 20000 && device->IsProgramPending() == S_OK; ms += 250) Run(250);
    Run(250);
    on = HandlePixels(graph, &places);
  }
  ASSERT_FALSE(on.empty());
  ASSERT_TRUE(IsWindowVisible(eqWindow));

  // Tab chooses a filter; a drag on its handle changes the unit.
  Command(CKaView::kCmdNextFilter);
  const short selected = static_cast<short>(app.eqHost->m_selectedFilter);
  ASSERT_GE(selected, 0);
  POINT at{};
  const DeviceOverlay& overlay = graph->Overlay();
  for (const DeviceOverlay::Slot& slot : overlay.slots[DeviceOverlay::kCurrent])
    if (slot.handle == selected) {
      const DeviceOverlay::Markers& m = overlay.markers[DeviceOverlay::kCurrent][DeviceOverlay::KindOf(slot.type)];
      ASSERT_TRUE(WGEngToPixel(graph->Desc(), graph->XAxis(), m.freq[slot.index], graph->YAxis(), m.gain[slot.index], &at));
    }
  const std::string before = unit->State();
  HWND plot = WGGetGraphWindow(graph->Desc());
  ::SendMessage(plot, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  ::SendMessage(plot, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x + 30, at.y - 40));
  ::SendMessage(plot, WM_LBUTTONUP, 0, MAKELPARAM(at.x + 30, at.y - 40));
  // However slowly the line brings the writes.
  for (int ms = 0; ms < 10000 && unit->State() == before; ms += 250) Run(250);
  EXPECT_NE(unit->State(), before) << "the drag did not reach the unit";

  // Escape in the EQ window leaves the mode: the window and the handles go.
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
  Run(100);
  EXPECT_FALSE(app.m_bEqMode);
  EXPECT_FALSE(IsWindowVisible(eqWindow));
  for (size_t i = 0; i < places.size(); ++i)
    EXPECT_NE(katesting::WindowPixel(plot, places[i].x + 2, places[i].y - 2), on[i]) << "handle " << i << " stays";
}

INSTANTIATE_TEST_SUITE_P(Families, DeviceFamilyInFrame, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.build); });

}  // namespace
