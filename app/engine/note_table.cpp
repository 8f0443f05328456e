/*
 * Builds a table of equal-tempered notes once, on first use, and searches it for the note closest
 * to a frequency. Names and frequencies are filled first, then the logarithms derived from them,
 * which the search compares.
 */
#include "note_table.h"

#include <cmath>
#include <cstdio>

namespace {

NoteEntry g_notes[kNoteCount];
bool g_ready = false;

void fillNames() {
  // Natural notes by letter; a sharp note is named with its flat twin.
  static const char* const kSharp[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  static const char* const kFlat[12] = {"", "Db", "", "Eb", "", "", "Gb", "", "Ab", "", "Bb", ""};
  for (int k = 0; k < kNoteCount; ++k) {
    const int octave = k / 12, step = k % 12;
    if (kFlat[step][0])
      std::snprintf(g_notes[k].name, sizeof g_notes[k].name, "%s%d/%s%d", kSharp[step], octave, kFlat[step],
                    octave);
    else
      std::snprintf(g_notes[k].name, sizeof g_notes[k].name, "%s%d", kSharp[step], octave);
    // Index 57 is octave 4, step 9, so A4 gets exactly 440 Hz; twelve steps more double it.
    const double f = 440.0 * std::pow(2.0, (k - 57) / 12.0);
    g_notes[k].frequency = float(std::round(f * 100.0) / 100.0);
  }
}

}  // namespace

void initNoteTable() {
  fillNames();
  for (NoteEntry& n : g_notes) n.log10f = std::log10(n.frequency);
  g_ready = true;
}

const NoteEntry* noteTable() {
  if (!g_ready) initNoteTable();
  return g_notes;
}

const NoteEntry* findNearestNote(float f) {
  if (f < 15.38f || f > 5257.42f) return nullptr;
  const NoteEntry* notes = noteTable();
  const float l = std::log10(f);
  const NoteEntry* best = nullptr;
  float bestDistance = 0.0f;
  for (int k = 0; k < kNoteCount; ++k) {
    const float d = std::fabs(l - notes[k].log10f);
    if (!best || d < bestDistance) best = &notes[k], bestDistance = d;
    // Frequencies rise with the index, so notes after the first one above f are only farther away.
    // The test follows the comparison so that this upper neighbour still counts.
    if (notes[k].log10f > l) break;
  }
  return best;
}
