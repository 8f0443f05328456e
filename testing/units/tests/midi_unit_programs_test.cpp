// Each simulated MIDI unit's program as a person starts it: a process of its
// own on a terminal linked as a raw MIDI device, spoken to with the plug-in's
// own messages; its answers decoded as the plug-in decodes them.
#include "unit_process.h"

#include <channel_model.h>
#include <jbl_wire.h>
#include <kt_wire.h>
#include <richmond_model.h>
#include <richmond_wire.h>
#include <tc_wire.h>
#include <varicurve_wire.h>
#include <wire.h>

#include <gtest/gtest.h>
#include <katesting/wait.h>

#include <cstring>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(MidiUnitPrograms, Tc1128AnswersAsMidiDeviceAndTakesAProgram) {
  katesting::UnitProcess unit(TC1128_UNIT, {"--device", "3", "--build", "eqlink36"});
  ASSERT_TRUE(unit.Started()) << unit.Output();
  unit.Send(tc::Request(2, tc::kIdRequest));
  const Bytes id = unit.Answer();
  EXPECT_EQ(tc::DecodeReply(id.data(), id.size(), 2).kind, tc::ReplyKind::kId);
  // Another device number gets no answer.
  unit.Send(tc::Request(0, tc::kIdRequest));
  EXPECT_TRUE(unit.Quiet(300));
  tc::Image image;
  image.SetDefaults();
  image[3] = 30;
  unit.Send(tc::ProgramWrite(2, image));
  unit.Send(tc::Request(2, tc::kProgramRequest));
  const Bytes program = unit.Answer();
  const tc::Reply reply = tc::DecodeReply(program.data(), program.size(), 2);
  ASSERT_EQ(reply.kind, tc::ReplyKind::kProgram);
  EXPECT_EQ(reply.image, image);
  EXPECT_EQ(unit.Stop(), 0);
  EXPECT_NE(unit.Output().find("as eqlink36 (TC 1128); configure the device as \"MIDI 3\""), std::string::npos)
      << unit.Output();
}

TEST(MidiUnitPrograms, VaricurveIdentifiesAndTakesAnNrpnWrite) {
  katesting::UnitProcess unit(VARICURVE_UNIT, {"--channel", "2", "--model", "920"});
  ASSERT_TRUE(unit.Started()) << unit.Output();
  const auto request = varicurve::BuildRequest(1, varicurve::kFunctionId, varicurve::kIdRequestArgument);
  unit.Send(Bytes(request.begin(), request.end()));
  const Bytes id = unit.Answer();
  ASSERT_GE(id.size(), varicurve::kIdReplyMin);
  EXPECT_EQ(id[7], varicurve::kFamilyVaricurve);
  EXPECT_EQ(id[8], varicurve::kTypeFcs920);
  // The second filter's frequency index 150, as the plug-in writes it (the code one above the index):
  // four control changes, running status.
  Bytes write = {0xB1};
  for (const varicurve::ControlChange& cc : varicurve::NrpnWrite(varicurve::FreqParameter(1), 150 + 1, true))
    write.insert(write.end(), {cc.controller, cc.value});
  unit.Send(write);
  const auto read = varicurve::BuildRequest(1, varicurve::kFunctionProgramRequest, varicurve::kActiveChannel1);
  unit.Send(Bytes(read.begin(), read.end()));
  const Bytes answer = unit.Answer();
  varicurve::ChannelProgram program;
  ASSERT_EQ(varicurve::DecodeProgramReply(answer.data(), answer.size(), &program).check, varicurve::ProgramCheck::kOk);
  EXPECT_EQ(program.freq[1], 150);
  EXPECT_EQ(unit.Stop(), 0);
  EXPECT_NE(unit.Output().find("configure the device as \"MIDI 2\""), std::string::npos) << unit.Output();
}

TEST(MidiUnitPrograms, KtUnitAnswersItsSelectionWithItsSettings) {
  katesting::UnitProcess unit(KT_UNIT, {"--address", "3"});
  ASSERT_TRUE(unit.Started()) << unit.Output();
  unit.Send(kt::BuildMessage(3, kt::kSetParameter, {5, 30}));
  unit.Send(kt::BuildMessage(3, kt::kSelect, {}));
  const Bytes dump = unit.Answer();
  kt::Image image{};
  ASSERT_EQ(kt::TakeDump(dump.data(), dump.size(), &image), kt::DumpCheck::kOk);
  EXPECT_EQ(image[5], 30);
  EXPECT_EQ(std::memcmp(image.data() + kt::kUnitText1, "GRAPHIC ", 8), 0);
  unit.Send(kt::BuildMessage(4, kt::kSelect, {}));  // another unit on the line
  EXPECT_TRUE(unit.Quiet(300));
  EXPECT_EQ(unit.Stop(), 0);
  EXPECT_NE(unit.Output().find("configure the device as \"Addr 3\""), std::string::npos) << unit.Output();
}

TEST(MidiUnitPrograms, JblUnitIdentifiesAndDumpsItsEditProgram) {
  katesting::UnitProcess unit(JBL_UNIT, {"--build", "eqlink29"});
  ASSERT_TRUE(unit.Started()) << unit.Output();
  unit.Send({0xF0, 0x00, 0x20, 0x18, 0x00, jbl::kFunctionId, 0x01, 0xF7});
  const Bytes id = unit.Answer();
  EXPECT_EQ(jbl::CheckIdResponse(id.data(), id.size()), jbl::IdCheck::kOk);
  unit.Send({0xF0, 0x00, 0x20, 0x18, 0x00, jbl::kFunctionRequest, 0x00, 0xF7});
  const Bytes dump = unit.Answer();
  jbl::Image image{};
  ASSERT_EQ(jbl::DecodeDump(dump.data(), dump.size(), &image).check, jbl::DumpCheck::kOk);
  EXPECT_EQ(std::memcmp(image.bytes + 10, "DEMO", 4), 0);
  EXPECT_EQ(unit.Stop(), 0);
  EXPECT_NE(unit.Output().find("as eqlink29 (FDS-388); configure the device as \"MIDI 1\""), std::string::npos)
      << unit.Output();
}

TEST(MidiUnitPrograms, Dp2xxOnMidiSaysHelloAndTakesAGain) {
  katesting::UnitProcess unit(DP2XX_UNIT, {"--midi", "1", "--type", "96"});
  ASSERT_TRUE(unit.Started()) << unit.Output();
  unit.Send(dp2xx::BuildFrame(dp2xx::kMidi, false, 0, 1, {dp2xx::kRequestHello, 0, 0}));
  const Bytes hello = unit.Answer();
  dp2xx::ProtocolState state;
  ASSERT_TRUE(dp2xx::TakeReply(dp2xx::kMidi, hello.data(), hello.size(), dp2xx::kRequestHello, 0, 0, &state));
  EXPECT_STREQ(state.info.name, "DP2xx Sim");
  EXPECT_EQ(state.type, dp2xx::kTypeDP224);
  // A send takes no answer on MIDI; the unit's state shows in the next reply.
  unit.Send(dp2xx::BuildFrame(dp2xx::kMidi, false, dp2xx::kTypeDP224, 1, {dp2xx::kSendGain, 0x01, 0x01, 0x20}));
  unit.Send(dp2xx::BuildFrame(dp2xx::kMidi, false, dp2xx::kTypeDP224, 1, {dp2xx::kRequestGain, 0x01, 0}));
  const Bytes gain = unit.Answer();
  ASSERT_TRUE(dp2xx::TakeReply(dp2xx::kMidi, gain.data(), gain.size(), dp2xx::kRequestGain, 0x01, 0, &state));
  EXPECT_EQ(state.channel.gain, 160);
  EXPECT_EQ(unit.Stop(), 0);
  EXPECT_NE(unit.Output().find("configure the device as \"MIDI, ID 1, TYPE DP224\""), std::string::npos)
      << unit.Output();
  EXPECT_NE(unit.Output().find("<- Send Gain"), std::string::npos) << unit.Output();
}

TEST(MidiUnitPrograms, RichmondMatrixAnswersItsLevels) {
  katesting::UnitProcess unit(RICHMOND_UNIT, {"--id", "5"});
  ASSERT_TRUE(unit.Started()) << unit.Output();
  unit.Send({0xF0, 0x00, 0x00, 0x40, 0x02, 5, 0x00, richmond::kCmdQueryLevels, 0x00, 0xF7});
  const Bytes levels = unit.Answer();
  ASSERT_EQ(levels.size(), 8u + richmond::kChannels + 1);
  EXPECT_EQ(levels[7], richmond::kCmdLevels);
  EXPECT_EQ(unit.Stop(), 0);
}

TEST(MidiUnitPrograms, AnUnknownBuildIsAnsweredWithTheBuildsTheUnitAnswersAs) {
  katesting::UnitProcess unit(TC1128_UNIT, {"--build", "eqlink99"});
  EXPECT_FALSE(unit.Started());
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_NE(unit.Output().find("no build eqlink99; this unit answers as eqlink36 (TC 1128)"), std::string::npos)
      << unit.Output();
}


// A person tries Receive MIDI Program Changes without hardware: a program number typed at a MIDI unit goes out
// as a program change on the unit's channel, or on the channel typed after it; anything else says how to ask.
TEST(MidiUnitPrograms, AProgramNumberTypedAtTheUnitGoesOutAsAProgramChange) {
  const struct {
    const char* program;
    std::vector<std::string> args;
    const char* typed;
    Bytes sent;
  } cases[] = {
      {JBL_UNIT, {"--channel", "2"}, "5\n", {0xC1, 0x04}},
      {JBL_UNIT, {"--channel", "2"}, " 128 16 \n", {0xCF, 0x7F}},
      {TC1128_UNIT, {}, "1\n", {0xC0, 0x00}},
      {TC1128_UNIT, {}, "129\n", {}},
      {TC1128_UNIT, {}, "3 17\n", {}},
      {TC1128_UNIT, {}, "abc\n", {}},
      // A BSS processor on the program's MIDI ports, on its own channel.
      {BSS_UNIT, {"--midi", "1", "--channel", "3"}, "7\n", {0xC2, 0x06}},
  };
  for (const auto& c : cases) {
    katesting::UnitProcess unit(c.program, c.args);
    ASSERT_TRUE(unit.Started()) << unit.Output();
    unit.Type(c.typed);
    if (c.sent.empty()) {
      EXPECT_TRUE(unit.Quiet(500)) << c.typed;
      EXPECT_TRUE(katesting::WaitUntil([&] { return unit.Output().find("type a program number (1 to 128)") != std::string::npos; }))
          << c.typed << unit.Output();
    } else {
      EXPECT_EQ(unit.Answer(), c.sent) << c.typed;
      EXPECT_TRUE(katesting::WaitUntil([&] { return unit.Output().find("-> program change to program") != std::string::npos; }))
          << unit.Output();
    }
    EXPECT_EQ(unit.Stop(), 0);
  }
}


// Two units on one MIDI line, as processors are chained: the first passes everything on to the second and its
// answers back; each answers with its own device number or channel.
TEST(MidiUnitPrograms, TwoUnitsChainedOnOneLineEachAnswerTheirOwnMessages) {
  katesting::UnitProcess second(JBL_UNIT, {"--channel", "2"});
  ASSERT_TRUE(second.Started()) << second.Output();
  katesting::UnitProcess first(TC1128_UNIT, {"--device", "1", "--thru", second.HandOverLine()});
  ASSERT_TRUE(first.Started()) << first.Output();
  first.Send({0xF0, 0x00, 0x20, 0x18, 0x01, jbl::kFunctionId, 0x01, 0xF7});
  const Bytes jblId = first.Answer();
  EXPECT_EQ(jbl::CheckIdResponse(jblId.data(), jblId.size()), jbl::IdCheck::kOk);
  first.Send(tc::Request(0, tc::kIdRequest));
  const Bytes tcId = first.Answer();
  EXPECT_EQ(tc::DecodeReply(tcId.data(), tcId.size(), 0).kind, tc::ReplyKind::kId);
  EXPECT_TRUE(first.Quiet(300));  // one answer each: the second unit does not answer the first's message
  EXPECT_EQ(first.Stop(), 0);
  EXPECT_EQ(second.Stop(), 0);
  EXPECT_NE(first.Output().find("goes on to the unit at"), std::string::npos) << first.Output();
}

// A unit put on a MIDI line by its options (the DP2xx with --midi 1) is chained as the MIDI units are.
TEST(MidiUnitPrograms, AUnitOnMidiByItsOptionsIsChainedToo) {
  katesting::UnitProcess second(JBL_UNIT, {"--channel", "2"});
  ASSERT_TRUE(second.Started()) << second.Output();
  katesting::UnitProcess first(DP2XX_UNIT, {"--midi", "1", "--thru", second.HandOverLine()});
  ASSERT_TRUE(first.Started()) << first.Output();
  first.Send({0xF0, 0x00, 0x20, 0x18, 0x01, jbl::kFunctionId, 0x01, 0xF7});
  const Bytes jblId = first.Answer();
  EXPECT_EQ(jbl::CheckIdResponse(jblId.data(), jblId.size()), jbl::IdCheck::kOk) << first.Output();
  EXPECT_EQ(first.Stop(), 0);
  EXPECT_EQ(second.Stop(), 0);
}

}  // namespace
