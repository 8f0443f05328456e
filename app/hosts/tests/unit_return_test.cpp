// A unit that stops answering and is started again on its port, as a processor
// switched off and on or an interface pulled and plugged in again: each
// plug-in driven by the real device host, its simulated unit on a
// pseudo-terminal entered as serial port COM 1 or linked as the raw MIDI device
// the host's ports were opened on. The unit stopped hangs up its terminal; the
// one started again has a new terminal under the same name.
#include <gtest/gtest.h>

#include <build_numbers.h>
#include <katesting/dialog_driver.h>
#include <katesting/plugin_host_test.h>
#include <katesting/temp_registry.h>
#include <kaunits/bss_unit.h>
#include <kaunits/ashly_unit.h>
#include <kaunits/jbl_unit.h>
#include <kaunits/kt_unit.h>
#include <kaunits/midi_line.h>
#include <kaunits/richmond_unit.h>
#include <kaunits/symetrix_unit.h>
#include <kaunits/tc1128_unit.h>
#include <kaunits/varicurve_unit.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <stdlib.h>
#include <unistd.h>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

template <class Unit>
using OnMidiLine = kaunits::MidiLineUnit<Unit>;

// A unit on its line: it answers what reached it within waitMs.
struct UnitLine {
  virtual ~UnitLine() = default;
  virtual int Pump(int waitMs) = 0;
  virtual const std::string& DevicePath() const = 0;
  virtual bool LinkAt(const std::string& link) = 0;
};

template <class Unit, class Wire>
struct UnitOn : UnitLine {
  template <class... Args>
  explicit UnitOn(Args&&... args) : unit(std::forward<Args>(args)...) {}
  int Pump(int waitMs) override { return wire.Pump(waitMs); }
  const std::string& DevicePath() const override { return wire.DevicePath(); }
  bool LinkAt(const std::string& link) override { return wire.LinkAt(link); }
  Unit unit;
  Wire wire{unit};
};

struct Case {
  const char* name;
  katesting::PluginBuild build;
  const char* portText;
  const char* device;  // the configured device's name, its own entry
  bool midi;           // on the host's MIDI ports rather than a serial port of the plug-in's own
  std::function<std::unique_ptr<UnitLine>()> start;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case kCases[] = {
    {"D26",
     {EQLINK17_PATH, "eqlink17", "{A4AC9A68-5C5F-11d3-9D4C-0050046ED4E6}", "Rerizo-Zuvad D26"},
     "COM 1, MIDI 1, Mono",
     "D26",
     false,
     [] {
       constexpr const dms::BuildNumbers& n = dms::NumbersOf("eqlink17");
       return std::make_unique<UnitOn<kaunits::BssUnit, kaunits::BssSerialUnit>>(n.deviceType, n.start, n.step);
     }},
    {"Symetrix9022",
     {EQLINK15_PATH, "eqlink15", "{A4AC9A6D-5C5F-11d3-9D4C-0050046ED4E6}", "Symetrix 9022"},
     "COM 1, SPEED 38400, ID 1",
     "9022",
     false,
     [] { return std::make_unique<UnitOn<kaunits::SymetrixUnit, kaunits::SymetrixSerialUnit>>(); }},
    {"Jbl280",
     {EQLINK28_PATH, "eqlink28", "{690C1081-8765-11d1-B2E4-444553540000}", "JBL eqlink28"},
     "MIDI 1",
     "xeq1",
     true,
     [] {
       auto line = std::make_unique<UnitOn<kaunits::JblUnit, OnMidiLine<kaunits::JblUnit>>>();
       line->unit.Edit() = kaunits::JblUnit::MakeProgram("DEMO", 120);
       return line;
     }},
    {"Tc1128",
     {EQLINK36_PATH, "eqlink36", "{690C1061-8765-11d1-B2E4-444553540000}", "t.c. electronic TC 1128"},
     "MIDI 1",
     "Stage EQ",
     true,
     [] { return std::make_unique<UnitOn<kaunits::Tc1128Unit, OnMidiLine<kaunits::Tc1128Unit>>>(0); }},
    {"Dms1OnMidi",
     {EQLINK12_PATH, "eqlink12", "{A4AC9A7A-5C5F-11d3-9D4C-0050046ED4E6}", "Rediri Zeviza Vizuv DMS 1"},
     "MIDI 1, Mono",
     "DMS",
     true,
     [] {
       constexpr const dms::BuildNumbers& n = dms::NumbersOf("eqlink12");
       return std::make_unique<UnitOn<kaunits::BssUnit, OnMidiLine<kaunits::BssUnit>>>(n.deviceType, n.start, n.step);
     }},
    {"Varicurve",
     {EQLINK33_PATH, "eqlink33", "{690C1060-8765-11d1-B2E4-444553540000}", "BSS Varicurve FCS-920/926"},
     "MIDI 1",
     "Rack",
     true,
     [] { return std::make_unique<UnitOn<kaunits::VaricurveUnit, OnMidiLine<kaunits::VaricurveUnit>>>(); }},
    {"KlarkTeknik3600",
     {EQLINK34_PATH, "eqlink34", "{690C1063-8765-11d1-B2E4-444553540000}", "Klark Teknik eqlink34"},
     "Addr 1",
     "Graphic",
     true,
     [] { return std::make_unique<UnitOn<kaunits::KtUnit, OnMidiLine<kaunits::KtUnit>>>(1); }},
    {"Ashly",
     {EQLINK27_PATH, "eqlink27", "{690C1064-8765-11d1-B2E4-444553540000}", "Ashly eqlink27"},
     "MIDI 1,2,3,4",
     "Rack",
     true,
     [] { return std::make_unique<UnitOn<kaunits::AshlyUnit, OnMidiLine<kaunits::AshlyUnit>>>(); }},
    {"Richmond",
     {EQLINK30_PATH, "eqlink30", "{A4AC9A64-5C5F-11d3-9D4C-0050046ED4E6}", "Richmond Sound Design eqlink30"},
     "ID 1",
     "Matrix",
     true,
     [] { return std::make_unique<UnitOn<kaunits::RichmondUnit, OnMidiLine<kaunits::RichmondUnit>>>(1); }},
};

// The registry of each test comes first: the host's settings and the serial ports live in it.
struct PrivateRegistry {
  katesting::TempRegistry registry;
};

class UnitReturn : private PrivateRegistry,
                   public katesting::PluginHostTest<>,
                   public ::testing::WithParamInterface<Case> {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    ASSERT_TRUE(registry.made());
    PluginHostTest::SetUp();
    ASSERT_NE(mkdtemp(m_folder), nullptr);
    m_link = std::string(m_folder) + "/midiC0D0";
    const Case& c = GetParam();
    StartUnit();
    if (c.midi) {
      setenv("KA_RAWMIDI_DIR", m_folder, 1);
      // The program lists its MIDI devices, as its settings do, before it opens one.
      ASSERT_EQ(midiOutGetNumDevs(), W32_MIDI_VIRTUAL_PORTS + 1u);
      ASSERT_EQ(midiInGetNumDevs(), W32_MIDI_VIRTUAL_PORTS + 1u);
      services.midiPort = W32_MIDI_VIRTUAL_PORTS;  // the first device after the virtual ports
    }
    Install(c.build, c.portText, {{c.device, 255, 1}});
    // A note at the unit's first answer (the Richmond's on its firmware) is read and closed, as a user does.
    modals.on(136, [](HWND note) { katesting::PressButton(note, IDOK); });
    StartHost();
  }
  void TearDown() override {
    PluginHostTest::TearDown();
    line.reset();
    unsetenv("KA_RAWMIDI_DIR");
    unlink(m_link.c_str());
    rmdir(m_folder);
    midiOutGetNumDevs();
    midiInGetNumDevs();
  }
  // A unit (again) on its port: the serial port's name entered for its new terminal, or the raw MIDI
  // device's name linked to it.
  void StartUnit() {
    line = GetParam().start();
    if (GetParam().midi) ASSERT_TRUE(line->LinkAt(m_link));
    else ASSERT_TRUE(kaunits::RegisterSerialPort(1, line->DevicePath()));
  }
  void PumpUnit() override {
    if (!line) return;
    if (!GetParam().midi) kaunits::PumpLineInRealTime([this] { return line->Pump(0); });
    else if (line->Pump(2) > 0) usleep(3000);  // the answer on its way to the host's input
  }
  bool Found() {
    IEqDevice* device = Device();
    return device->IsDetected() == S_OK && device->IsProgramPending() != S_OK;
  }
  bool ShownGone() {
    return Device()->IsDetected() != S_OK && eq->GetTitleText().Find("[No Device Found]") >= 0;
  }

  katesting::ModalHandlers modals;
  std::unique_ptr<UnitLine> line;
  std::string m_link;  // the raw MIDI device's name, in a folder of the test's own

private:
  char m_folder[32] = "/tmp/unit-return-XXXXXX";
};

TEST_P(UnitReturn, StoppedIsShownGoneAndStartedAgainOnItsPortIsFoundAgain) {
  ASSERT_EQ(eq->Open(GetParam().device, ""), 1);
  ASSERT_NE(Device(), nullptr);
  Device()->RequestId();  // as the view asks when the external-device mode starts
  ASSERT_TRUE(RunUntil([&] { return Found(); }, 30000, 1000)) << "never found";
  EXPECT_EQ(eq->GetTitleText().Find("[No Device Found]"), -1);

  // The unit stops: its line hangs up (and a MIDI unit's link goes with it, as the unit programs leave).
  line.reset();
  if (GetParam().midi) unlink(m_link.c_str());
  ASSERT_TRUE(RunUntil([&] { return ShownGone(); }, 60000)) << "still shown as there";
  // A gain typed meanwhile reaches no unit and does not bring the device back.
  Device()->SetGain(0, 3.0f);
  Run(4000);
  EXPECT_TRUE(ShownGone());

  // Started again on the same port: found and read again without the user's help.
  StartUnit();
  EXPECT_TRUE(RunUntil([&] { return Found(); }, 30000)) << "not found again";
  EXPECT_EQ(eq->GetTitleText().Find("[No Device Found]"), -1);
  eq->Close();
}

INSTANTIATE_TEST_SUITE_P(Units, UnitReturn, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
