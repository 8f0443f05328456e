// One stored reference trace in the ".ref" format: a 28-byte generic header,
// the 136-byte reference header, the weighting name (from version 0x500) and
// the data chunks (magnitude; phase from 0x200 and coherence from 0x500 for
// traces other than spectra). Reads and writes whole files or single images
// inside an open file (the group files hold them back to back).
#pragma once

#include "ref_header.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CRefFile {
public:
  CRefFile() = default;
  ~CRefFile();
  CRefFile(const CRefFile&) = delete;
  CRefFile& operator=(const CRefFile&) = delete;

  // Reads a whole file; 1 on success, 0 (object empty) on failure.
  int Read(const char* path);
  // Reads one image at the position of an open file, leaving the position
  // right behind the last chunk the image needs.
  int Read(FILE* file);
  // Empties the object.
  void unset();

  // The number of values per array and the values of an array as doubles
  // (0 magnitude, 1 phase, 2 coherence); empty when not read.
  int GetBins() const;
  std::vector<double> GetData(int which) const;
  // The arrays as doubles into out (room for GetBins values); 0 when the
  // array was not read.
  int GetData(double* out) const { return CopyArray(0, out); }
  int GetPhase(double* out) const { return CopyArray(1, out); }
  int GetCoherence(double* out) const { return CopyArray(2, out); }

  int GetHeader(RefHeader* out) const;
  // Frees the arrays, takes the header, then version 0x500 with 4-byte values:
  // what every writer stores.
  int SetHeader(const RefHeader& source);
  const std::string& GetFileName() const { return fileName; }
  const char* GetWeightingName() const { return weightingName; }

  // Creates the file and writes one image into it; the file stays open until
  // Close. Phase and coherence may be null. 1 on success, 0 (object empty).
  int Save(const char* path, const char* weighting, int flag, const double* magnitude, const double* phase,
           const double* coherence);
  // Writes one image at the position of an open file.
  int Save(FILE* file, const char* weighting, int flag, const double* magnitude, const double* phase,
           const double* coherence);
  void Close();

  RefHeader header;
  char weightingName[80] = "None";
  int weightingFlag = 1;
  std::string fileName;
  uint32_t arraySize = 0;  // bytes of one array; 0: no data

private:
  int CopyArray(int which, double* out) const;
  bool Store(FILE* file, const double* magnitude, const double* phase, const double* coherence);

  std::vector<uint8_t> m_arrays[3];
  FILE* m_file = nullptr;
};

// The 136 bytes of a stored reference header (tag "REFH") as a RefHeader; the
// comment is cut to its field.
void ParseRefHeader(const uint8_t* raw, RefHeader& out);

// The values of a trace: bins per array for a header, 0 when the header
// describes no array the program can hold (a banded trace counts 241 bins,
// or 161 in the older band layout; a narrow-band FFT at least 2 points).
int RefBinsOf(const RefHeader& header);
