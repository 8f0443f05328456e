// One reference register: a stored trace the user keeps, in one of the two
// banks of twenty (spectrum, transfer; index = group * 4 + slot). Empty until a
// trace is loaded or captured into it. It reads and writes its trace as a
// ".ref" file of its own or as one image of a group file.
#pragma once

#include "ref_file.h"
#include "ref_header.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class WeightingCurve;

// What a register needs of the program while it loads: the mode the trace is
// meant for, the user's messages and the weighting curves by name.
class CRefRegisterHost {
public:
  virtual ~CRefRegisterHost() = default;
  virtual bool IsTransferMode() = 0;
  virtual void ShowMessage(const char* text) = 0;
  // The first curve whose display name equals name exactly, or null.
  virtual WeightingCurve* FindWeightingCurve(const char* name) = 0;
};

class CRefRegister : public CRefFile {
public:
  static constexpr int kBankSize = 20;
  static constexpr int kSlotsPerGroup = 4;

  CRefRegister() = default;
  ~CRefRegister() { Free(); }

  // The register holds a trace (after a load or a capture).
  bool HoldsTrace() const { return state != -1; }

  // Loads a ".ref" file for the current mode; 0 on failure (the register
  // keeps what it held), with a message only for a trace of the other mode,
  // which also sets *told: any other failure is the caller's to report.
  int Load(const char* path, CRefRegisterHost& host, bool* told = nullptr);
  // Saves the trace as a ".ref" file; traces older than version 0x200 are refused.
  int refsave(const char* path, CRefRegisterHost& host);
  // Loads the next image of an open group file (a bad image leaves the
  // register as it was); the note on old smoothed
  // traces is shown while *noteShown is 0 and sets it.
  int ReadFromGroup(FILE* file, int* noteShown, CRefRegisterHost& host);
  // Writes the trace as one image of an open group file.
  int WriteToGroup(FILE* file);
  // Fills the register from a capture; null arrays leave zeros.
  int SetData(int newState, const RefHeader& source, const char* weighting, WeightingCurve* weightingCurve,
              const double* magnitude, const double* phasePerBin, const double* coherencePerBin);
  // State 1, bins from the header and three zeroed arrays; 0 when the header
  // describes no usable array.
  int allocArrays();
  // Empties the register.
  void Free();
  // Toggles the flipped flag and negates the magnitude.
  void Flip();
  int IsFlipped() const { return (trace.flags & kRefFlagFlipped) != 0; }
  const char* GetWeightingName() const { return name; }

  int state = -1;
  RefHeader trace;  // the register's header; its version is the one the trace was stored with
  uint16_t bins = 0;
  std::vector<double> magnitude, phase, coherence;  // dB, per bin
  std::string path;  // the ".ref" file last loaded
  WeightingCurve* curve = nullptr;
  char name[80] = "None";  // weighting name
  int subtractMark = 0;

private:
  int LoadImage(CRefRegisterHost& host, int* noteShown, bool* told = nullptr);
  void Adopt(CRefRegister& other);
  int WriteImage(const char* toPath, FILE* file);
};
