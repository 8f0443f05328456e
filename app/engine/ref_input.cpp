#include "ref_input.h"

#include <cstdio>
#include <cstring>

CRefInput::CRefInput(CAnalysisHost* host) : CKaInput(host) {
  SetType(kTypeReference);
  header.comment[0] = '\0';
}

CRefInput::~CRefInput() { Clear(); }

int CRefInput::NewData() {
  // A reference has data only in the mode it was captured in (the input's mode
  // is that of its bank: spectrum for A to E of spectrum mode, else transfer).
  if (!IsValid()) return 0;
  const bool transfer = GetMode() != kModeSpectrum;
  return transfer ? header.channelMode != 1 : header.channelMode == 1;
}

void CRefInput::Clear() {
  freeArrays();
  state = kStateEmpty;
}

void CRefInput::SetComment(const char* text) {
  std::snprintf(header.comment, sizeof header.comment, "%.79s", text ? text : "");
}
