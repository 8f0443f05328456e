// CBitmapButton: an owner-drawn button showing one of up to four bitmaps for
// its states: up, down (selected), focused and disabled. AutoLoad takes the
// bitmaps named after the button's caption with the suffixes "U", "D", "F"
// and "X" (the up bitmap must exist) and sizes the button to it.
#pragma once

#include <afx/CBitmap.h>
#include <afx/CButton.h>

class W32_API CBitmapButton : public CButton {
  DECLARE_DYNAMIC(CBitmapButton)
public:
  CBitmapButton() = default;
  BOOL LoadBitmaps(LPCTSTR up, LPCTSTR down = nullptr, LPCTSTR focus = nullptr, LPCTSTR disabled = nullptr);
  BOOL LoadBitmaps(UINT up, UINT down = 0, UINT focus = 0, UINT disabled = 0);
  BOOL AutoLoad(UINT id, CWnd* parent);
  void SizeToContent();
  void DrawItem(LPDRAWITEMSTRUCT item) override;

  CBitmap m_bitmap;
  CBitmap m_bitmapSel;
  CBitmap m_bitmapFocus;
  CBitmap m_bitmapDisabled;
};
