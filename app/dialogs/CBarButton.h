// Base of the owner-drawn bar controls: paints each face into a cached
// memory bitmap whose background is copied from the screen (so the bar's
// texture shows through), fits the caption font to the control and keeps
// the colours the owner writes directly.
#pragma once
#include <afx/CBitmap.h>
#include <afx/CButton.h>
#include <win32/controls.h>

#include <string>

class CBarButton : public CButton {
  DECLARE_DYNAMIC(CBarButton)
 public:
  CBarButton();
  ~CBarButton() override;

  void DrawItem(LPDRAWITEMSTRUCT item) override;
  // Paints the face into `dc`, whose rectangle is (0, 0, width, height).
  virtual void DrawFace(HDC dc, const RECT& face) = 0;
  virtual void SetStyle(int code) { m_style = code; }

  // Lamps and push buttons show a command's check as their lit (pressed)
  // state; the other kinds have none.
  virtual bool ShowsCheck() const { return false; }
  // Lights or puts out the lamp; repainted only when that changes.
  void SetLit(bool on);

  void SetFontSize(int size);  // -1: fit automatically
  void SetTexture(HBITMAP texture);
  void SetTextureOffset(short x, short y);
  // With automatic size: shrinks the font (from the fitted size) until the
  // text fits the width of r.
  void FitFontToWidth(HDC dc, const RECT& r, const std::string& text);

  // Layout and colours; the owner writes them directly and invalidates.
  CBitmap* m_faceBitmap = nullptr;
  RECT m_faceRect{-1, -1, -1, -1};
  int m_fittedSize = 0;
  int m_fontSize = 15;
  HFONT m_font = nullptr;
  int m_relayout = 1;
  int m_on = 0;
  int m_bevelWidth = 0;
  int m_bevelStyle = 0;
  int m_textureX = 0, m_textureY = 0;
  int m_textureWidth = 0, m_textureHeight = 0;
  HBITMAP m_texture = nullptr;  // lent by the owner, never deleted here
  RECT m_margins{0, 0, 0, 0};
  COLORREF m_textColor = 0x000000;
  COLORREF m_segmentColors[10] = {};
  COLORREF m_background = 0x00FF00;
  COLORREF m_bevelDark = 0x3F3F3F;
  COLORREF m_bevelLight = 0x808080;
  COLORREF m_shadeTop = 0x808080;
  COLORREF m_shadeBottom = 0x3F3F3F;
  COLORREF m_disabledText = 0x808080;
  COLORREF m_lampOn = 0x00FF00, m_lampOff = 0x008000;
  int m_lines = 1;
  int m_transparent = 0;
  int m_alignment = 2;
  int m_style = 0;

 protected:
  bool IsDisabled() const { return m_hWnd && !::IsWindowEnabled(m_hWnd); }
  COLORREF CaptionColor() const { return IsDisabled() ? m_disabledText : m_textColor; }
  std::string WindowText() const;
  // Replaces the caption font by one of the given height.
  void MakeFont(int height);
  void Relayout();  // relayout and invalidate with erase

 private:
  void RebuildFace(HDC itemDC, const RECT& item, int w, int h);
};
