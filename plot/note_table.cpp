// The note table of the piano keyboard: 100 notes from C0 to Eb8 with their
// frequencies (A4 = 440 Hz, rounded to two decimals) and the key edges,
// which are worked out once, at the first keyboard drawn.
#include "label_internal.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace tqchart {
namespace {

NoteRecord g_notes[kNoteCount];
bool g_edgesDone = false;

bool FillTable() {
  static const char* const kNames[12] = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
  for (int i = 0; i < kNoteCount; ++i) {
    snprintf(g_notes[i].name, sizeof g_notes[i].name, "%s%d", kNames[i % 12], i / 12);
    double f = 440.0 * std::pow(2.0, (i - 57) / 12.0);
    g_notes[i].freq = static_cast<float>(std::round(f * 100.0) / 100.0);
  }
  return true;
}

const bool g_filled = FillTable();

}  // namespace

bool IsBlackKey(const char* name) { return strchr(name, '#') || strchr(name, 'b'); }

const NoteRecord* NoteTable() {
  (void)g_filled;
  return g_notes;
}

const NoteRecord* NoteTableWithEdges() {
  if (g_edgesDone) return g_notes;
  // A semitone and half a semitone, measured on the table itself.
  const double semitone = (std::log10(g_notes[2].freq) - std::log10(g_notes[0].freq)) / 2;  // D0 - C0
  const double half = (std::log10(g_notes[5].freq) - std::log10(g_notes[4].freq)) / 2;      // F0 - E0
  for (NoteRecord& note : g_notes) {
    double w = semitone;
    if (IsBlackKey(note.name)) w = semitone / 2;
    else if (note.name[0] == 'B' || note.name[0] == 'E') w = half;
    const float logF = std::log10(note.freq);
    note.lower = static_cast<float>(std::pow(10.0, logF - w));
    note.upper = static_cast<float>(std::pow(10.0, logF + w));
  }
  g_edgesDone = true;
  return g_notes;
}

}  // namespace tqchart
