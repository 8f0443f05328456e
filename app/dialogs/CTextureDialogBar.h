// A dialog bar whose background is a bitmap texture tiled over its client
// area (or a solid colour), with an optional bevel. Its ordinary child
// controls get a hollow background brush so that the texture shows through.
#pragma once
#include <afx/CDialogBar.h>

#include <afx/EventSinkMap.h>

#include "CDib.h"

// What a click on a reference-register light asks of the program: the
// current register of each group in the current mode, the refresh of the
// bars, and the display of the chosen register.
class RefSlotOwner {
 public:
  virtual ~RefSlotOwner() = default;
  // The current register (0..3) of the five groups in the current mode; null when none.
  virtual int* CurrentRefSlots() = 0;
  virtual void RefreshControls() = 0;
  // The group shows register slot: hide, reload and show the group's reference.
  virtual void ShowRefSlot(int group, int slot) = 0;
};

class CTextureDialogBar : public CDialogBar {
  DECLARE_DYNAMIC(CTextureDialogBar)
 public:
  // The view's commands for the active input channel, posted by the meter.
  static constexpr UINT kLeftChannelCommand = 302;
  static constexpr UINT kRightChannelCommand = 303;

  CTextureDialogBar();
  ~CTextureDialogBar() override;

  // Lends a texture (null: none). The bar never deletes it; the caller repaints.
  HBITMAP Texture() const { return m_texture; }
  void SetTexture(HBITMAP texture);
  // This bar's position within the texture shared by all bars.
  void SetTextureOffset(int x, int y);
  // The level meter's event: left channel for a non-zero value, else right.
  void OnMeterEvent(short value);
  // A click on the light of reference register (id - 1236): makes it the
  // current register of its group; always 1.
  BOOL SelectRefSlot(UINT id);
  static constexpr UINT kLevelMeterId = 1094;
  static constexpr UINT kFirstRefLightId = 1236, kLastRefLightId = 1255;

  // The update pass of the bar's controls: a lamp or push button shows its
  // command's check as its lit state.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  BOOL OnEraseBkgnd(CDC* dc);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  void OnMouseMove(UINT flags, CPoint point);

  int m_textureWidth = 0, m_textureHeight = 0;
  int m_offsetX = 0, m_offsetY = 0;
  int m_bevelStyle = 2;
  int m_bevelWidth = 0;
  COLORREF m_solidColor = 0x000000;
  COLORREF m_bevelColor1 = 0x000000, m_bevelColor2 = 0x3F3F3F;
  HWND m_view = nullptr;  // receives the meter's commands when set; else the parent frame's active view
  RefSlotOwner* m_refSlotOwner = nullptr;  // set by the owner

 protected:
  // Borrowed: the lender's CDib owns the bitmap object (a GDI object has one
  // owning object), the bar only draws with the handle.
  HBITMAP m_texture = nullptr;
  DECLARE_MESSAGE_MAP()
  DECLARE_EVENTSINK_MAP()

 private:
  // The reference lights' click events, one handler per light.
  template <UINT Id>
  void OnLightClick() {
    SelectRefSlot(Id);
  }
};
