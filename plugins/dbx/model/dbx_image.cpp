/*
 * Gives access to the block records in place, building each word from two single bytes so that the
 * stored order does not depend on the host. The word functions check block and word numbers: a bad
 * one reads as 0 and is ignored on writing.
 */
#include "dbx_image.h"

#include <cstring>

namespace dbx {

void ProgramImage::Reset() {
  for (int b = 0; b < kBlocks; ++b) {
    uint8_t* r = Record(b);
    std::memset(r, 255, 6);
    r[6] = 0;
    std::memset(r + 8, 0, kMaxWords * 2);
  }
}

uint16_t ProgramImage::Word(int block, int word) const {
  if (!IsBlock(block) || word < 0 || word >= kMaxWords) return 0;
  const uint8_t* p = Record(block) + 8 + 2 * word;
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The record's word count is left as it is; only SetWords and Reset change it.
void ProgramImage::SetWord(int block, int word, uint16_t value) {
  if (!IsBlock(block) || word < 0 || word >= kMaxWords) return;
  uint8_t* p = Record(block) + 8 + 2 * word;
  p[0] = static_cast<uint8_t>(value & 0xFF);
  p[1] = static_cast<uint8_t>(value >> 8);
}

void ProgramImage::SetHeader(int block, const uint8_t header[6]) {
  if (IsBlock(block)) std::memcpy(Record(block), header, 6);
}

// Words from count on keep their old values. The caller's buffer must hold twice count bytes.
bool ProgramImage::SetWords(int block, const uint8_t* bytes, int count) {
  if (!IsBlock(block) || count < 0 || count > kMaxWords) return false;
  uint8_t* r = Record(block);
  std::memcpy(r + 8, bytes, static_cast<size_t>(count) * 2);
  r[6] = static_cast<uint8_t>(count);
  return true;
}

int ProgramImage::UsedBlocks() const {
  int used = 0;
  for (int b = 0; b < kBlocks; ++b) used += Type(b) != kUnusedType;
  return used;
}

}  // namespace dbx
