// Where the FDS-366 differs: the program kind check, 16-bit fields swapped
// on the wire, the frequency scale up to 20 kHz, the 0.2 dB filter gain, four
// configurations, its filter budget and lock bits.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <value_tables.h>

#include <cstring>

#include "device_rig.h"
#include "linked_program.h"

namespace {

using namespace dms;
// Checks the FDS-366 at two levels. The model tests build a Program from the build's layout, set
// image bytes by hand and ask for partners, free filters and locks. The device tests go through
// DeviceRig: a program is placed in the simulated unit's edit buffer, OpenAndRead brings it into
// the device, and results are read from the device's model or from what the unit received. The
// edit buffer therefore has to be filled before OpenAndRead.
const Layout& L() { return *kBuild.layout; }

Program Linked(int configuration) { return LinkedProgram(L(), configuration); }

TEST(Fds366Model, ScalesPartnersBudgetAndLocks) {
  EXPECT_FLOAT_EQ(IndexToFreq(206, L().freqHi), 20000.0f);
  EXPECT_NEAR(IndexToFreq(201, L().freqHi), 16175.78f, 0.01f);
  EXPECT_NEAR(IndexToFreq(205, L().freqHi), 18582.03f, 0.01f);
  // 19000 Hz lies between index 205 (18582.03 Hz) and index 206 (20000 Hz); 205 is nearer, 418 Hz
  // away against 1000.
  EXPECT_EQ(FreqToIndex(19000.0f, L().freqHi), 205);
  EXPECT_EQ(L().gain.Index(0.0f), 75);
  EXPECT_EQ(L().outputGain.Index(-15.0f), 0);
  // Steps of 0.1 dB from -15 to +15 dB end at index 300, which does not fit in one byte; hence the
  // 16-bit gain word.
  EXPECT_EQ(L().outputGain.Index(15.0f), 300);

  const Program three = Linked(3);
  EXPECT_EQ(three.PartnerOf(0), 2);
  EXPECT_EQ(three.PartnerOf(4), -1);  // outputs 5 and 6 edit alone
  EXPECT_EQ(three.PartnerOf(5), -1);
  EXPECT_EQ(Linked(2).PartnerOf(1), 4);
  EXPECT_EQ(Linked(2).PartnerOf(8), -1);  // input C

  Program p(L());
  p.Reset();
  bool canAdd = false;
  EXPECT_EQ(p.FreeFilters(0, &canAdd), 20);  // output 1: pool A only
  EXPECT_EQ(p.FreeFilters(2, &canAdd), 51);  // output 3: both pools
  p.Output(2)[L().out.phase] = 3;            // a phase costs one unit of pool B
  EXPECT_EQ(p.FreeFilters(2, &canAdd), 50);

  p.filterCount = 1;
  p.Filter(0)[2] = 0x80;  // second mask, any bit
  EXPECT_FALSE(p.IsLocked(0, 0));
  // The mask bit set above has no effect until this byte is set as well: a lock needs both.
  p.image[44] = 1;
  EXPECT_TRUE(p.IsLocked(0, 0));
  // 100 & 15 is 4, hence 0x10. Handles 40 and 41 are the two edges of output 1; the upper one has
  // its own bit, which stays clear.
  p.Output(0)[6] = 0x10;  // bit 4: the lower edge (parameter 100)
  EXPECT_TRUE(p.IsLocked(40, 0));
  EXPECT_FALSE(p.IsLocked(41, 0));
}

class Fds366Device : public ::testing::Test {
protected:
  void Deliver(std::vector<uint8_t> message) { rig.Hand(std::move(message)); }
  DeviceRig rig;
};

TEST_F(Fds366Device, SixteenBitFieldsTravelBigEndianAndAreKeptInHostOrder) {
  kaunits::BssProgram program = kaunits::BssUnit::MakeProgram(L(), 1, {120}, "WIDE");
  program.SetOutputGainIndex(1, 0x123);
  program.Filter(0)[0] = 0x02;  // first mask 0x0002 in host order
  rig.unit.EditBuffer() = program;
  const std::vector<uint8_t> wire = rig.unit.Dump(program, 0);
  // Output 2's gain word at image byte 130: 0x01 first, then 0x23.
  const size_t at = 8 + 2 * (100 + 44 + 30);
  // Each image byte travels as two nibbles, the low one first: 0x01 becomes 1, 0 and 0x23 becomes
  // 3, 2.
  EXPECT_EQ((std::vector<uint8_t>(wire.begin() + static_cast<long>(at), wire.begin() + static_cast<long>(at) + 4)),
            (std::vector<uint8_t>{0x1, 0x0, 0x3, 0x2}));
  ASSERT_TRUE(rig.OpenAndRead("MIDI 1, LLMMHH"));
  ASSERT_EQ(rig.device->SetMinorDevice(1), S_OK);
  // 0x123 is 291, which is 141 steps above the 0 dB index 150, so 14.1 dB.
  EXPECT_NEAR(rig.device->GetOutputGain(), (0x123 - 150) * 0.1f, 0.001f);
  EXPECT_EQ(rig.device->Model().Filter(0)[0], 0x02);
  // Sent back whole, the processor reads the same values.
  rig.Run(1000);
  ASSERT_EQ(rig.device->StoreToMemory(2), 1);
  // A byte swap left out in one direction would give 0x2301 here.
  EXPECT_EQ(rig.unit.Memory(2).OutputGain(1), 0x123);
  // A gain word above 127 goes out in two 7-bit groups.
  rig.Run(3000);
  rig.unit.ClearReceived();
  // 14.0 dB is index 150 + 140 = 290, sent as 34 and then 2, the low group first: 2 * 128 + 34 =
  // 290.
  ASSERT_EQ(rig.device->SetOutputGain(14.0f), 0);
  EXPECT_EQ(rig.unit.Received().back(),
            (std::vector<uint8_t>{0xF0, 0x00, 0x20, 0x18, 0x00, 0x0E, 0x61, 108, 0x00, 290 & 0x7F, 290 >> 7, 0xF7}));
}

TEST_F(Fds366Device, AProgramOfAnotherKindIsRefusedWithAMessage) {
  ASSERT_TRUE(rig.OpenAndRead());
  kaunits::BssProgram other = kaunits::BssUnit::MakeProgram(L(), 0, {60, 70, 80}, "OTHER");
  // Only the kind byte is changed, so the rest of the dump gives no other ground for the refusal.
  other.image[7] = 0x00;
  rig.Run(4000);
  ASSERT_EQ(rig.device->SendProgramRequest(0), 1);
  Deliver(rig.unit.Dump(other, 0));
  // None of the refused program's three filters may reach the model.
  EXPECT_EQ(rig.device->Model().filterCount, 0);
  ASSERT_FALSE(rig.host.messages.empty());
  EXPECT_EQ(rig.host.messages.back(), "The current program is not an FDS-366 program.  This program is not supported.");
}

TEST_F(Fds366Device, GainStepsSkipZeroAndALinkedZeroCopiesTheIndex) {
  kaunits::BssProgram program = kaunits::BssUnit::MakeProgram(L(), 1, {}, "PAIR");
  program.image[L().link] = 1;
  for (uint8_t code : {0x60, 0x61}) {
    uint8_t* rec = program.Filter(program.filterCount++);
    rec[L().filter.channel] = code;
    rec[L().filter.type] = 2;
    rec[L().filter.freq] = 120;
    // One step below the 0 dB index 75, so a plain step up would land on zero; StepGain has to go
    // on to 76.
    rec[L().filter.gain] = 74;
    rec[L().filter.linked] = 1;
  }
  rig.unit.EditBuffer() = program;
  ASSERT_TRUE(rig.OpenAndRead("MIDI 1, LLMMHH"));
  ASSERT_EQ(rig.device->StepGain(0, 1), S_OK);
  EXPECT_EQ(rig.device->Model().Filter(0)[L().filter.gain], 76);
  EXPECT_EQ(rig.device->Model().Filter(1)[L().filter.gain], 76);
  // The partner is moved to +3 dB first. Passing on only the difference (76 to 75) would leave it
  // at 89, while copying the index gives 75.
  rig.device->EditModel().Filter(1)[L().filter.gain] = 90;
  ASSERT_EQ(rig.device->SetGain(0, 0.0f), S_OK);
  EXPECT_EQ(rig.device->Model().Filter(0)[L().filter.gain], 75);
  EXPECT_EQ(rig.device->Model().Filter(1)[L().filter.gain], 75);
}

TEST_F(Fds366Device, ConfigurationEditsInputCInItsOwnRow) {
  katesting::ModalHandlers modals;
  // The handler has to be registered before Configure, because the dialog opens and closes inside
  // that call.
  modals.on(364, [](HWND dialog) {
    EXPECT_EQ(katesting::ItemText(dialog, 1213), "Out 1");
    EXPECT_EQ(katesting::ItemText(dialog, 1212), "In C");
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1222), BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessageA(dialog, 1201, CB_GETCURSEL, 0, 0), 3);  // LHLHLH
    katesting::SetItemText(dialog, 1212, "Mic In");
    katesting::PressButton(dialog, IDOK);
  });
  MinorDevice list[3] = {};
  const struct {
    BYTE id;
    const char* name;
  } rows[] = {{255, "Rack"}, {0, "Out 1"}, {8, "In C"}};
  for (int i = 0; i < 3; ++i) {
    list[i].id = rows[i].id;
    list[i].flags = kMinorDeviceActive;
    std::strcpy(list[i].name, rows[i].name);
  }
  // Configure gets the addresses of the pointer and the count and may change both, so the checks
  // below read entries, not list.
  MinorDevice* entries = list;
  WORD count = 3;
  char config[64] = "MIDI 1, LHLHLH";
  ASSERT_EQ(rig.device->Configure(config, sizeof config, &count, &entries, 1, 0, nullptr), S_OK);
  EXPECT_STREQ(config, "MIDI 1, LHLHLH");
  ASSERT_EQ(count, 3);
  EXPECT_EQ(entries[1].id, 0);
  EXPECT_EQ(entries[2].id, 8);
  EXPECT_STREQ(entries[2].name, "Mic In");
}

}  // namespace
