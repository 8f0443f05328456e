// The program image of a dbx processor: 57 DSP block records of 86 bytes,
// exactly as the processor reports them and as EQ program files store them
// (type, input channel, output channel, previous and next block, device
// byte, word count, a spare byte, then 39 little-endian words).
#pragma once

#include <cstddef>
#include <cstdint>

namespace dbx {

constexpr int kBlocks = 57;
constexpr int kBlockSize = 86;
constexpr int kMaxWords = 39;
constexpr size_t kImageSize = kBlocks * kBlockSize;  // 4902
constexpr uint8_t kNoBlock = 255;
constexpr uint8_t kUnusedType = 255;

inline bool IsBlock(int index) { return index >= 0 && index < kBlocks; }

class ProgramImage {
public:
  // A new image: every block unused, its spare bytes 0.
  ProgramImage() { Reset(); }
  // Header bytes 0 to 5 to 255, word count and words to 0; the spare byte stays.
  void Reset();

  uint8_t Type(int block) const { return Record(block)[0]; }
  uint8_t InputChannel(int block) const { return Record(block)[1]; }
  uint8_t OutputChannel(int block) const { return Record(block)[2]; }
  uint8_t Previous(int block) const { return Record(block)[3]; }
  uint8_t Next(int block) const { return Record(block)[4]; }
  uint8_t WordCount(int block) const { return Record(block)[6]; }
  const uint8_t* Header(int block) const { return Record(block); }
  // 0 for a word outside the record.
  uint16_t Word(int block, int word) const;
  void SetWord(int block, int word, uint16_t value);
  void SetHeader(int block, const uint8_t header[6]);
  // Words 0 to count-1 from little-endian bytes; count above 39 is refused.
  bool SetWords(int block, const uint8_t* bytes, int count);
  // Blocks whose type is not 255.
  int UsedBlocks() const;

  uint8_t* Bytes() { return m_bytes; }
  const uint8_t* Bytes() const { return m_bytes; }

private:
  uint8_t* Record(int block) { return m_bytes + block * kBlockSize; }
  const uint8_t* Record(int block) const { return m_bytes + block * kBlockSize; }
  uint8_t m_bytes[kImageSize] = {};
};

}  // namespace dbx
