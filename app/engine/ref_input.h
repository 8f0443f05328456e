// A stored reference trace presented as an analysis input (type 5): the
// displays read it like the live input. It holds data only in the mode it was
// captured in. Loading, averaging and flipping traces come with the reference
// registers.
#pragma once

#include "kainput.h"
#include "ref_header.h"

class CRefFile;

class CRefInput : public CKaInput {
public:
  enum { kStateEmpty = 1, kStateHoldsTrace = 3 };

  explicit CRefInput(CAnalysisHost* host);
  ~CRefInput() override;

  int IsValid() override { return state != kStateEmpty; }
  int Process() override { return NewData(); }
  int NewData() override;
  int HasNewData() override { return IsValid(); }
  void Reset() override {}

  // Frees the arrays; the input is empty again.
  void Clear();
  float GetOffset() const { return header.yOffset; }
  void SetOffset(float db) { header.yOffset = db; }
  void GetHeader(RefHeader* destination) const { *destination = header; }
  const char* GetComment() const { return header.comment; }
  void SetComment(const char* text);
  int16_t GetChannelMode() const { return header.channelMode; }
  int IsFlipped() const { return (header.flags & kRefFlagFlipped) != 0; }
  int IsAveraged() const { return (header.flags & kRefFlagAveraged) != 0; }

  int16_t state = kStateEmpty;
  RefHeader header;
  CRefFile* weighting = nullptr;  // the curve applied to the trace, none
  char weightingName[80] = "None";
};
