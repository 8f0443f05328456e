// The external programs the user can start from the analyzer, read from
// "System\kajumps.txt" into a list sorted by name.
#pragma once

#include <afx/CString.h>

struct JumpEntry {
  JumpEntry() = default;
  // A copy of every field but the link, which starts null.
  JumpEntry(const JumpEntry& other)
      : name(other.name), path(other.path), args(other.args), wave(other.wave), text(other.text),
        exit(other.exit), tessra(other.tessra) {}
  JumpEntry& operator=(const JumpEntry&) = delete;
  // Back to the defaults (the link is kept).
  void Reset() {
    name.Empty();
    path.Empty();
    args.Empty();
    wave = 0;
    text = 0;
    exit = 1;
    tessra = 1;
  }

  JumpEntry* next = nullptr;
  CString name;    // menu text: the section name
  CString path;    // the program file ("PATH")
  CString args;    // "ARGS": kept, not passed when the program starts
  int wave = 0;    // hand over the last wave file ("WAVE")
  int text = 0;    // hand over the last text file ("TEXT")
  int exit = 1;    // close the analyzer once the program has started ("EXIT")
  int tessra = 1;  // the program understands the switches "jump" and "nosplash" ("TESSRA")
};

// Reads the list file; programFolder (with its trailing separator) goes in
// front of relative program paths. A missing file gives an empty list.
JumpEntry* ReadJumpList(const char* listPath, const char* programFolder);
// Inserts a copy of entry by name (case-sensitive byte order; equal names after the existing ones).
void InsertJumpEntry(JumpEntry** head, const JumpEntry& entry);
void FreeJumpList(JumpEntry** head);
