// The DP2xx EQ program file: the exact image, and the files it refuses.
#include <gtest/gtest.h>

#include <eqp_header.h>
#include <program_file.h>

#include <cstring>

using namespace dp2xx;
using Bytes = std::vector<uint8_t>;

namespace {

// Builds one fully populated program, writes it to its 5620-byte image and checks chosen bytes,
// the way back, and the refusal of altered images. The tests start from the same sample, whose
// gains vary by channel and filter so that a misplaced record shows. Eight channel records of 88
// bytes start at 104, three four-byte counts follow at 808, and 30 filter records of 20 bytes per
// channel fill the rest from 820. The last test works on the program in memory and checks how
// unused filters and a missing input are filled.
ProgramFile Sample() {
  ProgramFile file;
  for (int c = 0; c < kChannels; ++c) {
    file.program.channel[c] = DefaultChannel(c);
    file.program.channel[c].number = c + 1;
    file.program.channel[c].filterCount = 8;
    file.program.channel[c].gain = static_cast<int16_t>(140 + c);
    for (int f = 0; f < kFilters; ++f) {
      FilterRecord& filter = file.program.filters[c].filter[f];
      filter.number = f + 1;
      filter.freq = static_cast<uint16_t>(100 + f);
      filter.q = 84;
      filter.gain = static_cast<int16_t>(-20 * c + f);
    }
  }
  file.program.channel[3].delay = 48000;
  file.program.channel[5].lowPass.shape = 6;
  file.inputs = 2;
  file.outputs = 6;
  file.configuration = 1;
  file.comment = "Main hang";
  return file;
}

}  // namespace

TEST(Dp2xxProgramFile, ImageAtItsOffsetsAndBack) {
  const ProgramFile sample = Sample();
  const Bytes bytes = WriteProgramFile(sample);
  ASSERT_EQ(bytes.size(), 5620u);
  EXPECT_EQ(std::memcmp(bytes.data(), "TEQP", 4), 0);
  EXPECT_EQ(std::memcmp(bytes.data() + 4, "DP2xx\0\0", 7), 0);
  // Ten bytes take in the terminating zero after the nine characters.
  EXPECT_EQ(std::memcmp(bytes.data() + 24, "Main hang", 10), 0);
  // Output 1's record at 280: number 3, filter count at +28, gain at +40, low-pass form at +84.
  EXPECT_EQ(bytes[280], 3);
  EXPECT_EQ(bytes[280 + 28], 8);
  EXPECT_EQ(bytes[280 + 40], 142);
  EXPECT_EQ(bytes[280 + 84], 2);
  EXPECT_EQ(bytes[808], 2);
  EXPECT_EQ(bytes[812], 6);
  EXPECT_EQ(bytes[816], 1);
  // Output 6's last filter record ends the file: gain -20*7+29 = -111 at +16.
  EXPECT_EQ(static_cast<int16_t>(bytes[5620 - 4] | (bytes[5620 - 3] << 8)), -111);
  EXPECT_EQ(bytes[820 + 12], 100);  // input A, filter 1, frequency

  ProgramFile read;
  ASSERT_TRUE(ReadProgramFile(bytes.data(), bytes.size(), &read));
  EXPECT_EQ(read.program, sample.program);
  EXPECT_EQ(read.comment, "Main hang");
  // Writing the result again also covers the bytes that the two comparisons above do not look at.
  EXPECT_EQ(WriteProgramFile(read), bytes);  // byte-exact again
}

TEST(Dp2xxProgramFile, CommentIsCutAndByte103StaysZero) {
  ProgramFile file = Sample();
  file.comment = std::string(120, 'c');
  const Bytes bytes = WriteProgramFile(file);
  // The comment starts at 24, so byte 102 holds its 79th character and 103 is left for the
  // terminator.
  EXPECT_EQ(bytes[102], 'c');
  EXPECT_EQ(bytes[103], 0);
  ProgramFile read;
  ASSERT_TRUE(ReadProgramFile(bytes.data(), bytes.size(), &read));
  EXPECT_EQ(read.comment.size(), 79u);
}

TEST(Dp2xxProgramFile, RefusesShortLongForeignAndDamagedFiles) {
  const Bytes good = WriteProgramFile(Sample());
  auto with = [&](size_t at, uint8_t value) {
    Bytes b = good;
    b[at] = value;
    return b;
  };
  Bytes longer = good;
  longer.push_back(0);
  Bytes foreign = good;
  // The tag differs from the expected one in its last character only, so the whole tag has to be
  // compared.
  plugin::WriteEqpHeader(foreign.data(), "DP2xy", "x");
  const std::pair<const char*, Bytes> cases[] = {
      {"short", Bytes(good.begin(), good.begin() + 5619)},
      {"long", longer},
      {"magic", with(0, 'X')},
      {"tag", foreign},
      {"inputs", with(808, 3)},
      {"outputs", with(812, 7)},
      {"configuration", with(819, 0x80)},
      {"filter count", with(104 + 28, 31)},
      {"filter Q", with(820 + 14, 200)},
      {"filter gain", with(820 + 17, 0x7F)},
  };
  // The altered values lie outside their ranges: 31 filters where 30 fit, or a Q of 200 on a scale
  // ending at 100. Byte 819 is the top byte of the configuration, so all four bytes must count.
  // Byte 837 is the high byte of a gain whose low byte is 0, making it 0x7F00 = 32512.
  for (const auto& [what, bytes] : cases) {
    ProgramFile read;
    // The marker text shows whether a refused image has already changed the caller's comment.
    read.comment = "untouched";
    EXPECT_FALSE(ReadProgramFile(bytes.data(), bytes.size(), &read)) << what;
    EXPECT_EQ(read.comment, "untouched") << what;
  }
  // A record's place decides whether it is an input.
  ProgramFile read;
  Bytes moved = with(280 + 4, 1);
  ASSERT_TRUE(ReadProgramFile(moved.data(), moved.size(), &read));
  EXPECT_EQ(read.program.channel[2].input, 0);
}

TEST(Dp2xxProgramFile, UnusedFiltersCopyTheLastLiveOneAndAChannelWithoutFiltersStaysAsItIs) {
  ProgramFile file = Sample();
  file.program.channel[4].filterCount = 0;
  // With a filter count of 0 there is no last live filter to copy from, so these records are
  // compared as they were before the call.
  const ChannelFilters untouched = file.program.filters[4];
  FillUnusedFilters(&file.program, 1);
  const FilterRecord& last = file.program.filters[2].filter[7];
  for (int f = 8; f < kFilters; ++f) {
    FilterRecord expected = last;
    // Everything but the gain comes from the last live filter; its own gain, -20 * 2 + 7 = -33,
    // must not be carried over.
    expected.gain = 150;
    EXPECT_EQ(file.program.filters[2].filter[f], expected) << f;
  }
  EXPECT_EQ(file.program.filters[4], untouched);
  // One input on the unit: input B becomes a copy of input A.
  EXPECT_EQ(file.program.filters[1], file.program.filters[0]);
  // The sample gives input B a gain of 141 and input A 140, so equality here means the channel
  // record was copied as well as the filters.
  EXPECT_EQ(file.program.channel[1].gain, file.program.channel[0].gain);
}
