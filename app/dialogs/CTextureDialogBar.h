// A dialog bar whose background is a bitmap texture tiled over its client
// area (or a solid colour), with an optional bevel. Its ordinary child
// controls get a hollow background brush so that the texture shows through.
#pragma once
#include <afx/CDialogBar.h>

#include "CDib.h"

class CTextureDialogBar : public CDialogBar {
  DECLARE_DYNAMIC(CTextureDialogBar)
 public:
  // The view's commands for the active input channel, posted by the meter.
  static constexpr UINT kLeftChannelCommand = 302;
  static constexpr UINT kRightChannelCommand = 303;

  CTextureDialogBar();
  ~CTextureDialogBar() override;

  // Lends a texture (null: none). The bar never deletes it; the caller repaints.
  void SetTexture(HBITMAP texture);
  // This bar's position within the texture shared by all bars.
  void SetTextureOffset(int x, int y);
  // The level meter's event: left channel for a non-zero value, else right.
  void OnMeterEvent(short value);

  BOOL OnEraseBkgnd(CDC* dc);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  void OnMouseMove(UINT flags, CPoint point);

  int m_textureWidth = 0, m_textureHeight = 0;
  int m_offsetX = 0, m_offsetY = 0;
  int m_bevelStyle = 2;
  int m_bevelWidth = 0;
  COLORREF m_solidColor = 0x000000;
  COLORREF m_bevelColor1 = 0x000000, m_bevelColor2 = 0x3F3F3F;
  HWND m_view = nullptr;  // receives the meter's commands; set by the owner

 protected:
  CDib m_texture;
  DECLARE_MESSAGE_MAP()
};
