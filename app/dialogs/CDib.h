// A device-independent bitmap with the palette built from its colour table.
#pragma once
#include <afx/CGdiObject.h>
#include <afx/CPalette.h>

class CDib : public CGdiObject {
  DECLARE_DYNAMIC(CDib)
 public:
  CDib();
  ~CDib() override;

  // Loads a .bmp file; files whose headers do not fit their contents are
  // refused. Non-zero on success; on failure the object stays empty.
  BOOL Load(const char* path);
  // Takes the handle and builds the palette; returns the palette result.
  // Zero when the handle is null or one is already attached.
  BOOL Attach(HBITMAP bitmap);
  // Gives the handle back without deleting it; header and palette are cleared.
  HBITMAP Detach();
  BOOL BuildPalette();
  int GetColorTable(RGBQUAD* out, int max) const;

  const BITMAP& Header() const { return m_header; }
  CPalette& Palette() { return m_palette; }
  HBITMAP Handle() const { return static_cast<HBITMAP>(m_hObject); }

 private:
  BITMAP m_header{};
  CPalette m_palette;
};
