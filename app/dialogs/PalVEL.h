// The colour ramp of the level displays and the GDI palette built from it: a
// grey ramp, a hue/lightness/saturation ramp between two colours, or on
// 16-colour displays the standard colours from both ends of the list.
#pragma once
#include <afx/CPalette.h>

#include <memory>
#include <vector>

// The two ends of the colour ramp (the spectrograph settings' colours).
struct RampColors {
  COLORREF minColor = 0xFF0000;
  COLORREF maxColor = 0x0000FF;
};

class PalVEL : public CPalette {
 public:
  static constexpr int kMaxEntries = 236;  // 256 minus the 20 reserved system colours

  PalVEL() = default;
  ~PalVEL() override;

  // Fills the buffer with n entries (1..236); 0 for any other count, with
  // nothing changed.
  int Setup(int n, int grey, int useStd, const RampColors& ramp);
  // Creates the GDI palette from the buffer.
  int Create();
  int GetNumEntries() const { return m_entries; }
  COLORREF GetColor(int i) const;

 private:
  std::unique_ptr<BYTE[]> m_buffer;  // LOGPALETTE: version, count, entries
  int m_grey = 0;
  int m_entries = 0;
  PALETTEENTRY* Entries() const;
};
