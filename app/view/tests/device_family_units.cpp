#include "device_family_units.h"

#include <fds33x_layout.h>
#include <kaunits/ashly_unit.h>
#include <kaunits/biamp_unit.h>
#include <kaunits/bss_unit.h>
#include <kaunits/dbx_unit.h>
#include <kaunits/dfr_unit.h>
#include <kaunits/dp2xx_unit.h>
#include <kaunits/eaw_unit.h>
#include <kaunits/jbl_unit.h>
#include <kaunits/kt_unit.h>
#include <kaunits/mackie_unit.h>
#include <kaunits/mm_unit.h>
#include <kaunits/ramsa_unit.h>
#include <kaunits/rane_unit.h>
#include <kaunits/richmond_unit.h>
#include <kaunits/sabine_unit.h>
#include <kaunits/serial_registry.h>
#include <kaunits/sony_unit.h>
#include <kaunits/symetrix_unit.h>
#include <kaunits/tc1128_unit.h>
#include <kaunits/varicurve_unit.h>
#include <kaunits/white_unit.h>
#include <mm_dialog_ids.h>
#include <katesting/dialog_driver.h>
#include <white_convert.h>
#include <win32/kernel.h>

#include <cstring>
#include <type_traits>

namespace families {
namespace {

template <class Value>
std::string BytesOf(const Value& value) {
  static_assert(std::is_trivially_copyable_v<Value>);
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// A unit on serial port COM 1, answering between the frame's ticks.
template <class Unit, class Wire>
struct SerialRig : UnitRig {
  template <class... Args>
  explicit SerialRig(Args&&... args) : unit(std::forward<Args>(args)...) {
    kaunits::RegisterSerialPort(1, wire.DevicePath());
  }
  void Pump() override { kaunits::PumpLineInRealTime(wire); }
  Unit unit;
  Wire wire{unit};
};

// A unit on the host's MIDI ports: it answers as the program's messages arrive.
template <class Unit, class Wire>
struct MidiRig : UnitRig {
  template <class... Args>
  explicit MidiRig(Args&&... args) : unit(std::forward<Args>(args)...) {}
  Unit unit;
  Wire wire{unit, kMidiPort};
};

// The BSS protocol's DMS 1.
struct BssRig : MidiRig<kaunits::BssUnit, kaunits::BssMidiUnit> {
  BssRig() : MidiRig(0x3C, 0x11, 0x03) { unit.EditBuffer() = kaunits::BssUnit::MakeProgram(0, {60, 120, 160}, "DEMO"); }
  std::string State() override { return BytesOf(unit.EditBuffer().image); }
};

// The FDS-336, a build of the same sources over its own image layout, with a filter on each output.
struct Fds336Rig : MidiRig<kaunits::BssUnit, kaunits::BssMidiUnit> {
  Fds336Rig() : MidiRig(dms::kFds336Layout, 0x24, 0x2C, 0x2D) {
    unit.EditBuffer() = kaunits::BssUnit::MakeProgram(dms::kFds336Layout, 0, {60, 120, 160}, "DEMO");
  }
  std::string State() override { return BytesOf(unit.EditBuffer().image); }
};

// The Sony SRP-F300, a filter on output 1.
struct SonyRig : SerialRig<kaunits::SonyUnit, kaunits::SonySerialUnit> {
  SonyRig() {
    uint8_t* f = unit.Setup().bytes + sony::OutputFilterAt(0, 0);
    f[0] = 1, f[1] = 93, f[2] = 30, f[3] = 40;
  }
  std::string State() override { return BytesOf(unit.Setup().bytes); }
};

// The dbx 240 (unit ID 1) or 480 (unit ID 0), as their configurations come. The 480's Input 1 has its high-pass
// off as the unit comes: no edge in view there.
struct DbxRig : UnitRig {
  explicit DbxRig(bool is480) : unit(is480, is480 ? 0 : 1) { kaunits::RegisterSerialPort(1, unit.DevicePath()); }
  // As the unit program does: it announces itself every second until the program polls it.
  void Pump() override {
    const int polls = unit.PollAnswers();
    kaunits::PumpLineInRealTime([this] { return unit.Pump(50, 2); });
    if (unit.PollAnswers() != polls) {
      sinceAnnounce = 0;
    } else if ((sinceAnnounce += 50) >= 1000) {
      sinceAnnounce = 0;
      kaunits::PumpLineInRealTime([this] {
        unit.Announce();
        return 1;
      });
    }
  }
  std::string State() override { return BytesOf(unit.Image()); }
  kaunits::DbxUnit unit;
  int sinceAnnounce = 1000;
};

// The Ashly graphic equalizer's four channels on the host's MIDI channels 1 to 4.
struct AshlyRig : MidiRig<kaunits::AshlyUnit, kaunits::AshlyMidiUnit> {
  AshlyRig() : MidiRig(ashly::kModelGraphic) {}
  std::string State() override {
    std::string state;
    for (int eq = 0; eq < 4; ++eq) state += BytesOf(unit.Channel(eq));
    return state;
  }
};

// The Shure DFR11EQ, unit 1: its state is what the program wrote.
struct DfrRig : SerialRig<kaunits::DfrUnit, kaunits::DfrSerialUnit> {
  DfrRig() : SerialRig(1, 7) {}
  std::string State() override {
    std::string state;
    for (int code : unit.WrittenCodes()) state += std::to_string(code) + BytesOf(unit.Data(code));
    return state;
  }
};

// The EAW 8750, a bell on every output.
struct EawRig : SerialRig<kaunits::EawUnit, kaunits::EawSerialUnit> {
  EawRig() {
    for (eaw::EawOutputChannel& out : unit.Program().outputs) out.bands[0] = {160, 30, 8252, 0, 0};
  }
  std::string State() override { return BytesOf(unit.Program()); }
};

// The Biamp Advantage MSP22e, a parametric filter on both channels.
struct BiampRig : SerialRig<kaunits::BiampUnit, kaunits::BiampSerialUnit> {
  BiampRig() {
    for (biamp::ChannelRecord& channel : unit.State().channel) {
      channel.filterCount = 1;
      channel.filters[0] = {biamp::kParametric, 0, 0, 48, 24, 240, 0};
    }
  }
  std::string State() override { return BytesOf(unit.State()); }
};

// The DP226, unit ID 1, answering from a thread of its own.
struct Dp2xxRig : UnitRig {
  Dp2xxRig() { kaunits::RegisterSerialPort(1, wire.DevicePath()); }
  std::string State() override {
    auto hold = wire.Lock();
    return BytesOf(unit.program);
  }
  kaunits::Dp2xxUnit unit{dp2xx::kTypeDP226, 1, 1};
  kaunits::Dp2xxSerialUnit wire{unit};
};

// The RAMSA WZ-DM35, unit ID 1.
struct RamsaRig : SerialRig<kaunits::RamsaUnit, kaunits::RamsaSerialUnit> {
  RamsaRig() : SerialRig(1) {}
  std::string State() override { return BytesOf(unit.Program()); }
};

// The White equalizer, unit ID 0: a parametric filter and a low-pass edge on output A.
struct WhiteRig : SerialRig<kaunits::WhiteUnit, kaunits::WhiteSerialUnit> {
  WhiteRig() : SerialRig(0) {
    const float gain = white::GainToDevice(-4.0, white::kKindParametric);
    uint32_t bits;
    std::memcpy(&bits, &gain, 4);
    unit.AddObject(white::kInputs, white::kParametric, 63, 28, bits);
    unit.AddObject(white::kInputs, white::kCrossLowPass, 120, 4, 3);
  }
  // The image in its stored layout: the model's structures have padding that no copy keeps.
  std::string State() override {
    std::string bytes(white::kImageSize, '\0');
    unit.Model().image.Write(reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
  }
};

// The Mackie DX8, unit ID 0.
struct MackieRig : SerialRig<kaunits::MackieUnit, kaunits::MackieSerialUnit> {
  MackieRig() : SerialRig(0) {}
  std::string State() override { return BytesOf(unit.Image()); }
};

// The Richmond matrix, unit ID 1, three bands on input 1.
struct RichmondRig : MidiRig<kaunits::RichmondUnit, kaunits::RichmondMidiUnit> {
  RichmondRig() : MidiRig(1) {
    richmond::RichmondChannel& in = unit.State().Input(0);
    in.count = 3;
    in.filters[0] = {richmond::kParametric, {}, 2000.0f, 14.0f, 3.0f};
    in.filters[1] = {richmond::kLowShelf, {}, 100.0f, 14.0f, -4.0f};
    in.filters[2] = {richmond::kHighShelf, {}, 8000.0f, 14.0f, 2.5f};
  }
  std::string State() override { return BytesOf(unit.State()); }
};

// The Sabine GRAPHI-Q, device number 0, two channels; its low cut at 80 Hz.
struct SabineRig : UnitRig {
  SabineRig() {
    unit.Setup().channel[0].lowCutFreq = 80;
    kaunits::RegisterSerialPort(1, wire.DevicePath());
  }
  void Pump() override { kaunits::PumpLineInRealTime(wire); }
  std::string State() override { return BytesOf(unit.Setup()); }
  kaunits::SabineUnit unit{0, 2};
  kaunits::SabineSerialUnit wire{{&unit}};
};

// The Symetrix 9022, unit ID 1.
struct SymetrixRig : SerialRig<kaunits::SymetrixUnit, kaunits::SymetrixSerialUnit> {
  SymetrixRig() : SerialRig(1) {}
  std::string State() override { return std::string(unit.Image().begin(), unit.Image().end()); }
};

// A MediaMatrix system with a four-band parametric block under unit ID 0, answering from a thread of its own.
struct MediaMatrixRig : UnitRig {
  MediaMatrixRig() {
    types = mm::LoadBlockTypes(MM_TYPES_FILE, nullptr, nullptr);
    if (const mm::BlockType* type = mm::FindBlockType(types, 'a')) unit.AddBlock(*type, '0');
    kaunits::RegisterSerialPort(1, wire.DevicePath());
    wire.Start();
  }
  ~MediaMatrixRig() override { wire.Stop(); }
  std::string State() override {
    std::string state;
    for (const auto& [control, value] : unit.Values()) state += control + std::to_string(value) + ",";
    return state;
  }
  std::vector<mm::BlockType> types;
  kaunits::MediaMatrixUnit unit;
  kaunits::MediaMatrixSerialUnit wire{unit};
};

// The Rane RPE 228, address 1. The plug-in waits for each answer inside its exchange, moving the clock as it
// sleeps: the unit answers as the clock moves.
struct RaneRig : SerialRig<kaunits::RaneUnit, kaunits::RaneSerialUnit> {
  RaneRig() : SerialRig(1) {
    unit.Working(0)[rpe::kLowCut] = 4;  // low cut at 40 Hz
    listener =
        W32ClockAddListener([](void* rig) { kaunits::PumpLineInRealTime(static_cast<RaneRig*>(rig)->wire); }, this);
  }
  ~RaneRig() override { W32ClockRemoveListener(listener); }
  void Pump() override { kaunits::PumpLineInRealTime(wire); }
  std::string State() override { return BytesOf(unit.Working(0)) + BytesOf(unit.Working(1)); }
  int listener = -1;
};

// The Klark Teknik 3600, address 1. Its cut filters stand at the frequency axis's ends as the unit comes: no
// edge in view.
struct KtRig : MidiRig<kaunits::KtUnit, kaunits::KtMidiUnit> {
  KtRig() : MidiRig(uint8_t{1}) {}
  std::string State() override { return BytesOf(unit.Settings()); }
};

// The TC 1128, MIDI device 1.
struct TcRig : MidiRig<kaunits::Tc1128Unit, kaunits::Tc1128MidiUnit> {
  TcRig() : MidiRig(uint8_t{0}) {}
  std::string State() override { return BytesOf(unit.Program()); }
};

// The Varicurve FCS-926 on MIDI channel 1, its filters spread as the unit program spreads them.
struct VaricurveRig : MidiRig<kaunits::VaricurveUnit, kaunits::VaricurveMidiUnit> {
  VaricurveRig() : MidiRig(varicurve::kTypeFcs926, uint8_t{0}) {
    for (varicurve::ChannelProgram& half : unit.Active().channel)
      for (int k = 0; k < 6; ++k) half.freq[k] = static_cast<int16_t>(40 + 30 * k);
  }
  std::string State() override { return BytesOf(unit.Active()); }
};

// The JBL 280 on MIDI channel 1.
struct JblRig : MidiRig<kaunits::JblUnit, kaunits::JblMidiUnit> {
  JblRig() : MidiRig(uint8_t{'X'}, uint8_t{0}) { unit.Edit() = kaunits::JblUnit::MakeProgram("DEMO", 120); }
  std::string State() override { return BytesOf(unit.Edit()); }
};

// The note a plug-in shows as it first connects: "do not show again" ticked, then OK.
void TickAndClose(HWND note) {
  katesting::ClickButton(note, 1028);
  katesting::PressButton(note, IDOK);
}

template <class Rig>
std::unique_ptr<UnitRig> Make() {
  return std::make_unique<Rig>();
}

}  // namespace

const std::vector<Family>& AllFamilies() {
  static const std::vector<Family> all = {
      {"eqlink12", EQLINK12_PATH, "{A4AC9A7A-5C5F-11d3-9D4C-0050046ED4E6}", "Rediri Zeviza Vizuv DMS 1", 356, true,
       false, true, Make<BssRig>},
      {"eqlink10", EQLINK10_PATH, "{A4AC9A77-5C5F-11d3-9D4C-0050046ED4E6}", "BSS FDS-336", 372, true, false, true,
       Make<Fds336Rig>, nullptr, {{136, TickAndClose}}},
      {"eqlink03", EQLINK03_PATH, "{A4AC9A6B-5C5F-11d3-9D4C-0050046ED4E6}", "Sony SRP-F300", 354, false, false, false,
       Make<SonyRig>},
      {"eqlink02", EQLINK02_PATH, "{A4AC9A7C-5C5F-11d3-9D4C-0050046ED4E6}", "dbx eqlink01 240", 354, false, false, false,
       [] { return std::make_unique<DbxRig>(false); }},
      {"eqlink01", EQLINK01_PATH, "{A4AC9A75-5C5F-11d3-9D4C-0050046ED4E6}", "dbx eqlink01 480", 354, false, false, false,
       [] { return std::make_unique<DbxRig>(true); }},
      {"eqlink27", EQLINK27_PATH, "{690C1064-8765-11d1-B2E4-444553540000}", "Ashly eqlink27", 354, true, true, true,
       Make<AshlyRig>},
      {"eqlink31", EQLINK31_PATH, "{690C1062-8765-11d1-B2E4-444553540000}", "Shure DFR11EQ", 353, false, false, false,
       Make<DfrRig>},
      {"eqlink11", EQLINK11_PATH, "{A4AC9A6C-5C5F-11d3-9D4C-0050046ED4E6}", "EAW eqlink11", 354, false, false, true,
       Make<EawRig>},
      {"eqlink19", EQLINK19_PATH, "{A4AC9A6E-5C5F-11d3-9D4C-0050046ED4E6}", "Biamp Advantage MSP", 354, false, true, false,
       Make<BiampRig>},
      {"eqlink06", EQLINK06_PATH, "{690C1068-8765-11d1-B2E4-444553540000}", "eqlink06 DP2xx", 354, false, true, true,
       Make<Dp2xxRig>},
      {"eqlink04", EQLINK04_PATH, "{A4AC9A78-5C5F-11d3-9D4C-0050046ED4E6}", "RAMSA WZ-DM35", 354, false, false, true,
       Make<RamsaRig>},
      {"eqlink05", EQLINK05_PATH, "{A4AC9A69-5C5F-11d3-9D4C-0050046ED4E6}", "White eqlink05", 354, false, true, false,
       Make<WhiteRig>, nullptr, {}, "Output A"},
      {"eqlink22", EQLINK22_PATH, "{A4AC9A6A-5C5F-11d3-9D4C-0050046ED4E6}", "Mackie DX8", 354, false, false, false,
       Make<MackieRig>},
      {"eqlink30", EQLINK30_PATH, "{A4AC9A64-5C5F-11d3-9D4C-0050046ED4E6}", "Richmond Sound Design eqlink30", 354,
       true, false, false, Make<RichmondRig>, nullptr, {{136, TickAndClose}}},
      {"eqlink09", EQLINK09_PATH, "{A4AC9A67-5C5F-11d3-9D4C-0050046ED4E6}", "Sabine GRAPHI-Q", 354, false, true, false,
       Make<SabineRig>},
      {"eqlink15", EQLINK15_PATH, "{A4AC9A6D-5C5F-11d3-9D4C-0050046ED4E6}", "Symetrix 9022", 354, false, true, false,
       Make<SymetrixRig>},
      {"eqlink32", EQLINK32_PATH, "{690C1069-8765-11d1-B2E4-444553540000}", "MediaMatrix", 354, false, false, false,
       Make<MediaMatrixRig>,
       // Its block list starts empty: the unit's block added by hand.
       [](HWND dialog) { katesting::PressButton(dialog, IDC_MM_ADD); },
       {{IDD_MM_EDIT_DEVICE, [](HWND entry) {
           katesting::SetItemText(entry, IDC_MM_ENTRY_NAME, "Stage");
           katesting::ChooseComboItem(entry, IDC_MM_ENTRY_TYPE, "four band parametric eq");
           katesting::SetItemText(entry, IDC_MM_ENTRY_ID, "0");
           katesting::PressButton(entry, IDOK);
         }}}},
      {"eqlink35", EQLINK35_PATH, "{690C1065-8765-11d1-B2E4-444553540000}", "Rane RPE 228", 354, false, true, false,
       Make<RaneRig>},
      {"eqlink34", EQLINK34_PATH, "{690C1063-8765-11d1-B2E4-444553540000}", "Klark Teknik eqlink34", 354, true,
       false, true, Make<KtRig>},
      {"eqlink36", EQLINK36_PATH, "{690C1061-8765-11d1-B2E4-444553540000}", "t.c. electronic TC 1128", 354, true,
       false, false, Make<TcRig>},
      {"eqlink33", EQLINK33_PATH, "{690C1060-8765-11d1-B2E4-444553540000}", "BSS Varicurve FCS-920/926", 354, true,
       false, false, Make<VaricurveRig>},
      {"eqlink28", EQLINK28_PATH, "{690C1081-8765-11d1-B2E4-444553540000}", "JBL eqlink28", 354, true, true, false,
       Make<JblRig>},
  };
  return all;
}

}  // namespace families
