#include "ref_register.h"

#include <cstring>

void CRefRegister::Clear() {
  state = -1;
  header = RefHeader{};
  bins = 0;
  magnitude.clear();
  phase.clear();
  coherence.clear();
  fileName.clear();
  std::strcpy(weightingName, "None");
  subtractMark = 0;
}
