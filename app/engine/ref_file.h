// One stored reference trace in the ".ref" format: a 28-byte generic header,
// the 136-byte reference header, the weighting name (from version 0x500) and
// the data chunks (magnitude; phase from 0x200 and coherence from 0x500 for
// traces other than spectra). Reading only here; the registers that save
// traces extend it.
#pragma once

#include "ref_header.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CRefFile {
public:
  // Reads a whole file; 1 on success, 0 (object empty) on failure.
  int Read(const char* path);
  // Reads one image at the position of an open file.
  int Read(FILE* file);
  // Empties the object.
  void unset();

  // The number of values per array and the values of an array as doubles
  // (0 magnitude, 1 phase, 2 coherence); empty when not read.
  int GetBins() const;
  std::vector<double> GetData(int which) const;

  RefHeader header;
  char weightingName[80] = "None";
  int weightingFlag = 1;
  std::string fileName;
  uint32_t arraySize = 0;  // bytes of one array; 0: no data

private:
  std::vector<uint8_t> m_arrays[3];
};
