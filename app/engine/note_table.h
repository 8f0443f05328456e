// The musical-note table of the frequency read-outs: C0 to D#8/Eb8.
#pragma once

constexpr int kNoteCount = 100;

struct NoteEntry {
  char name[20];
  float frequency;  // Hz, two decimals
  float log10f;     // log10 of the frequency
};

// The table, with its log10 column filled (initNoteTable runs on first use).
const NoteEntry* noteTable();
void initNoteTable();

// The note nearest to f on a logarithmic scale; null below 15.38 Hz or above
// 5257.42 Hz.
const NoteEntry* findNearestNote(float f);
