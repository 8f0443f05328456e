// What a unit says a message changed, in the device's terms, as its program
// prints it below the message: each case feeds the unit's own handler one or
// more messages as the plug-in sends them and looks for the line naming the
// parameter and its value as the EQ window shows it.
#include <kaunits/ashly_unit.h>
#include <kaunits/dp2xx_unit.h>
#include <kaunits/eaw_unit.h>
#include <kaunits/jbl_unit.h>
#include <kaunits/kt_unit.h>
#include <kaunits/mackie_unit.h>
#include <kaunits/ramsa_unit.h>
#include <kaunits/richmond_unit.h>
#include <kaunits/sony_unit.h>
#include <kaunits/symetrix_unit.h>
#include <kaunits/tc1128_unit.h>
#include <kaunits/varicurve_unit.h>
#include <kaunits/white_unit.h>

#include <ashly_wire.h>
#include <eaw_protocol.h>
#include <mackie_protocol.h>
#include <ramsa_protocol.h>
#include <richmond_wire.h>
#include <sony_protocol.h>
#include <symetrix_protocol.h>
#include <tc_wire.h>
#include <varicurve_wire.h>
#include <white_protocol.h>
#include <wire.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The lines the last of messages brought, all in one text.
template <class Unit>
std::string LastChanges(Unit& unit, const std::vector<Bytes>& messages) {
  for (const Bytes& m : messages) unit.Handle(m.data(), m.size());
  std::string text;
  for (const std::string& line : unit.Changes().Of(unit.Received().size() - 1)) text += line + "\n";
  return text;
}

// An NRPN write as four control changes on channel 1 (parameter, then controllers 6 and 38).
std::vector<Bytes> Nrpn(int parameter, int cc6, int cc38) {
  return {{0xB0, 99, static_cast<uint8_t>(parameter >> 7)}, {0xB0, 98, static_cast<uint8_t>(parameter & 0x7F)},
          {0xB0, 6, static_cast<uint8_t>(cc6)}, {0xB0, 38, static_cast<uint8_t>(cc38)}};
}

struct Case {
  const char* what;
  std::function<std::string()> changes;
  std::vector<std::string> expected;
};

TEST(UnitChanges, MidiUnitsNameTheParameterAndItsValue) {
  const Case cases[] = {
      // 3600: parameter 40 is fader 3 of channel B; index 13 is -6 dB.
      {"3600 fader", [] { kaunits::KtUnit u(1); return LastChanges(u, {{0xF0, 0, 0x20, 0x1E, 1, 3, 2, 40, 13, 0xF7}}); },
       {"channel B: fader 3 (", " Hz) = 13 (-6.0 dB)"}},
      {"3600 output gain muted", [] { kaunits::KtUnit u(1); return LastChanges(u, {{0xF0, 0, 0x20, 0x1E, 1, 3, 2, 36, 0, 0xF7}}); },
       {"channel A: output gain = 0 (muted)"}},
      {"3600 memory", [] {
         kaunits::KtUnit u(1);
         return LastChanges(u, {{0xF0, 0, 0x20, 0x1E, 1, 0x0A, 6, 10, 'M', 'E', 'M', 'O', 'R', 'Y', '1', '0', 0xF7}});
       },
       {"stored as memory 10 \"MEMORY10\""}},
      // TC 1128: a whole program gives every band, not the first few.
      {"TC 1128 program", [] {
         kaunits::Tc1128Unit u(0);
         tc::Image image;
         image.SetDefaults();
         image[27] = 19;
         return LastChanges(u, {tc::ProgramWrite(0, image)});
       },
       {"band 1 (", "band 28 (", "gain = 19 (-6.0 dB)", "output gain = 25 (0.0 dB)", "EQ in: on"}},
      {"TC 1128 recall", [] { kaunits::Tc1128Unit u(0); return LastChanges(u, {tc::RecallProgram(0, 5)}); },
       {"program 5 recalled"}},
      // Varicurve: parameter 5 is the gain of filter 2 of channel 1; index 19 is -6 dB.
      {"Varicurve gain", [] { kaunits::VaricurveUnit u; return LastChanges(u, Nrpn(5, 19, 0)); },
       {"channel 1 filter 2: gain = 19 (-6.0 dB)"}},
      {"Varicurve frequency", [] { kaunits::VaricurveUnit u; return LastChanges(u, Nrpn(18, 1, 1)); },
       {"channel 2 filter 1: frequency = 128 ("}},
      {"Varicurve store", [] { kaunits::VaricurveUnit u; return LastChanges(u, Nrpn(43, 4, 0)); }, {"stored as program 5"}},
      // 280: NRPN 385 is the gain of filter 2 on the Right; index 18 is -6 dB.
      {"280 gain", [] { kaunits::JblUnit u; return LastChanges(u, Nrpn(256 + 129, 18, 0)); },
       {"Right filter 2: gain = 18 (-6.0 dB)"}},
      // 280: NRPN 88 is the low edge's slope of output A on the Left; index 2 is 24 dB/oct.
      {"280 edge slope", [] { kaunits::JblUnit u; return LastChanges(u, Nrpn(88, 2, 0)); },
       {"Left A: low edge slope = 2 (24 dB/oct)"}},
      // 280: NRPN 69 is the Left's Mono Lo, a check box in the window: 64 on, 0 off.
      {"280 Mono Lo on", [] { kaunits::JblUnit u; return LastChanges(u, Nrpn(69, 64, 0)); }, {"Mono Lo: on"}},
      {"280 Mono Lo off", [] { kaunits::JblUnit u; return LastChanges(u, Nrpn(69, 0, 0)); }, {"Mono Lo: off"}},
      {"280 program change", [] {
         kaunits::JblUnit u;
         u.Memory(5) = kaunits::JblUnit::MakeProgram("LIVE", 100);
         return LastChanges(u, {{0xC0, 4}});
       },
       {"memory 5 recalled: \"LIVE\""}},
      {"280 program dump", [] {
         kaunits::JblUnit u;
         return LastChanges(u, {u.Dump(kaunits::JblUnit::MakeProgram("HALL", 100), 0)});
       },
       {"edit program taken: \"HALL\"", "Left filter 1: bell", "Right filter 8: bell", "Right D: low edge"}},
      // The audio matrix: a mute by Show Control, a band by its coefficient message.
      {"matrix mute", [] { kaunits::RichmondUnit u(1); return LastChanges(u, {{0xF0, 0x7F, 1, 2, 0x10, 6, 0, 7, 2, 1, 0xF7}}); },
       {"input 3: muted"}},
      {"matrix band", [] {
         kaunits::RichmondUnit u(1);
         richmond::RichmondFilter f;
         f.frequency = 1000.0f;
         f.gain = -6.0f;
         return LastChanges(u, {richmond::BuildBandMessage(false, 4, 2, f, 1)});
       },
       {"output 5 band 3: parametric, 1000 Hz, -6.0 dB, "}},
  };
  for (const Case& c : cases) {
    const std::string text = c.changes();
    for (const std::string& line : c.expected) EXPECT_NE(text.find(line), std::string::npos) << c.what << ": " << line << "\n" << text;
  }
}

// The serial units, each fed the message its plug-in builds for one change.
TEST(UnitChanges, SerialUnitsNameTheParameterAndItsValue) {
  const auto bytes = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
  eaw::EawModel eawModel;
  eaw::SetDefaults(&eawModel);
  eawModel.outputs[0].bands[0].gain = 8132;
  ashly::Channel bells;
  bells.SetDefaults();
  bells.model = ashly::kModelParametric;
  bells.SetGainIndex(2, 28);
  const Case cases[] = {
      // Sony: graphic band 5 of input 1 to gain index 12, -6 dB.
      {"Sony graphic band", [&] {
         kaunits::SonyUnit u(1);
         sony::SonyImage image;
         image.SetDefaults();
         image[sony::GeqGainAt(4, 0)] = 12;
         sony::SonyCommand command;
         command.command = '$';
         command.parameter = 12;
         command.index = 4;
         return LastChanges(u, {bytes(sony::BuildFrame(command, 1, image))});
       },
       {"input 1: graphic band 5 (", "gain = 12 (-6.0 dB)"}},
      // Mackie: the fader of input 3 into Output B, and the width of band 2 of Output A.
      {"Mackie fader", [] { kaunits::MackieUnit u(5); return LastChanges(u, {mackie::BuildFrame(5, mackie::kParmEdit, {mackie::kFader, 2, 3, 193})}); },
       {"Input 3 to Output B: level = 193 (0.0 dB)"}},
      {"Mackie band", [] { kaunits::MackieUnit u(5); return LastChanges(u, {mackie::BuildFrame(5, mackie::kParmEdit, {mackie::kParametricEq, 1, 7, 99})}); },
       {"Output A: band 2: "}},
      // EAW: band 1 of output 1; the line gives the band whole.
      {"EAW band", [&] { kaunits::EawUnit u; return LastChanges(u, {eaw::BuildMessage(eaw::kBandWrite, 2, 0, eawModel, 1)}); },
       {"output 1: EQ 1: bell, ", kaunits::Db(eaw::IndexToGain(8132, 0))}},
      // Ashly: a graphic band by controller (index 40 is -6 dB), a bell by its filter message (28 is -6 dB).
      {"Ashly graphic band", [] { kaunits::AshlyUnit u; return LastChanges(u, {{0xB1, 4, 40}}); },
       {"EQ 2: band 5 (", "gain = 40 (-6.0 dB)"}},
      {"Ashly bell", [&] {
         kaunits::AshlyUnit u(ashly::kModelParametric);
         return LastChanges(u, {ashly::FilterMessage(bells, 0, 2)});
       },
       {"EQ 1: bell 3: ", ", -6.0 dB, "}},
      {"Ashly unchanged", [] { kaunits::AshlyUnit u; return LastChanges(u, {{0xB0, 4, 64}}); }, {"EQ 1: no value changed"}},
      // RAMSA: the graphic band cursor written after a change of band 5, by its frequency index.
      {"RAMSA band cursor", [] {
         kaunits::RamsaUnit u(1);
         ramsa::RamsaImage image;
         image[ramsa::kGraphicCursor] = static_cast<uint8_t>(ramsa::GraphicBandIndex(4));
         const ramsa::RamsaCommand write =
             ramsa::MakeCommand(ramsa::kWriteBytes, ramsa::kGraphicCursor, ramsa::GraphicBandIndex(4));
         int nibble = 0;
         bool last = false;
         return LastChanges(u, {ramsa::Selection(1), ramsa::BuildBlock(write, image, &nibble, &last), {ramsa::kEot}});
       },
       {"graphic band 5 (", ") selected"}},
      // White: a new object's type, named as the window's type list names it; bytes of another program
      // on the line before it are passed over.
      {"White new filter type", [] {
         kaunits::WhiteUnit u(0, 4);
         white::WhiteModel model;
         white::ClearModel(model.image);
         model.image.objects[0].type = white::kParametric;
         white::WhiteMessage select, type;
         select.command = white::kSelectObject;
         select.access = white::kWrite;
         type.command = white::kObjectType;
         type.access = white::kWrite;
         type.index = 0;
         return LastChanges(u, {{0x55, 0xF0, 0x07}, white::BuildRequest(select, model, 0), white::BuildRequest(type, model, 0)});
       },
       {"object 0: type = parametric"}},
  };
  for (const Case& c : cases) {
    const std::string text = c.changes();
    for (const std::string& line : c.expected) EXPECT_NE(text.find(line), std::string::npos) << c.what << ": " << line << "\n" << text;
  }
}

// The Symetrix unit's parameter writes, each as the plug-in sends it from its model, named by the setting
// and shown in the window's units.
TEST(UnitChanges, SymetrixNamesTheSettingInTheWindowsUnits) {
  symetrix::Model model;
  model.Reset();
  model.eq[0].graphicGain[17] = 18;  // band 18 of EQ A: -6 dB
  model.delay[0].samples = 360;      // 7.5 ms
  model.lowPass[1].slope = 1;
  const struct {
    int parameter;
    std::vector<std::string> expected;
  } cases[] = {
      {21, {"parameter 21: EQ A: band 18 (", "): gain = -6.0 dB"}},
      {145, {"parameter 145: delay A: 7.50 ms"}},
      {138, {"parameter 138: low-pass B: slope = " + symetrix::FormatSlope(1)}},
  };
  for (const auto& c : cases) {
    kaunits::SymetrixUnit unit;
    const auto frame = symetrix::BuildRequest(1, symetrix::kParameterWrite, static_cast<uint8_t>(c.parameter), {}, model);
    ASSERT_TRUE(frame) << c.parameter;
    const Bytes wire = symetrix::EscapeFrame(*frame);
    unit.Handle(wire.data(), wire.size());
    ASSERT_FALSE(unit.Received().empty()) << c.parameter;
    std::string text;
    for (const std::string& line : unit.Describe(unit.Received().back())) text += line + "\n";
    for (const std::string& line : c.expected) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
}

// The DP2xx keeps its frames parsed; its lines follow the same rule.
TEST(UnitChanges, Dp2xxNamesTheChannelAndItsValue) {
  kaunits::Dp2xxUnit unit;
  const auto send = [&unit](std::vector<uint8_t> body) {
    const Bytes frame = dp2xx::BuildFrame(dp2xx::kMidi, false, static_cast<uint8_t>(unit.type), 1, body);
    unit.Handle(dp2xx::kMidi, frame.data(), frame.size());
    std::string text;
    for (const std::string& line : unit.changes.Of(unit.received.size() - 1)) text += line + "\n";
    return text;
  };
  dp2xx::FilterRecord filter;
  filter.freq = 100;
  filter.q = 30;
  filter.gain = -60;
  uint8_t values[4], code = 0, channelByte = 0;
  dp2xx::EncodeFilter(unit.codeFormat, filter, values);
  dp2xx::FilterSendAddress(2, 3, &code, &channelByte);
  const struct {
    std::vector<uint8_t> body;
    std::string expected;
  } cases[] = {
      {{dp2xx::kSendGain, dp2xx::ChannelByte(2), 1, 22}, "output 1: gain = 150 (0.0 dB)"},
      {{dp2xx::kSendMute, dp2xx::ChannelByte(0), 1}, "input A: muted"},
      {{code, channelByte, values[0], values[1], values[2], values[3]},
       "output 2: filter 2: " + kaunits::Hz(dp2xx::IndexToFreq(100, filter.form)) + ", -6.0 dB, "},
  };
  for (const auto& c : cases) {
    const std::string text = send(c.body);
    EXPECT_NE(text.find(c.expected), std::string::npos) << c.expected << "\n" << text;
  }
}

}  // namespace
