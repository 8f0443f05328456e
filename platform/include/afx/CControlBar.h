// CControlBar: a bar docked on an edge of its frame. Its CBRS_ style (kept in
// the object, not in the window style) says which edge and which borders. The
// commands and notifications of the bar's controls go to the bar's owner
// (the frame) after the control had its chance to take them back; at idle
// time the bar runs the update pass of its controls against the frame.
#pragma once

#include <afx/CWnd.h>

// Bar styles.
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)
#define CBRS_ALL 0x0040FFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

class CFrameWnd;

class W32_API CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
public:
  ~CControlBar() override;

  DWORD GetBarStyle() const { return m_dwStyle; }
  // Only the CBRS_ bits are kept; the frame lays the bars out again.
  void SetBarStyle(DWORD style);
  // Shown on the frame (whether or not the frame itself is visible yet).
  BOOL IsVisible() const { return (GetStyle() & WS_VISIBLE) != 0; }
  BOOL IsHorz() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }
  // The bar's size on its edge: stretched over the full length when stretch.
  virtual CSize CalcFixedLayout(BOOL stretch, BOOL horz);
  virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;
  CFrameWnd* GetDockingFrame() const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  // With CBRS_TOOLTIPS the bar's controls show tool tips (the frame gives
  // their text); with CBRS_FLYBY the frame's message line shows the prompt
  // of the control under the mouse, and the idle text once the mouse left.
  BOOL PreTranslateMessage(MSG* msg) override;

  DWORD m_dwStyle = 0;
  CSize m_sizeDefault;
  BOOL m_bAutoDelete = FALSE;

protected:
  CControlBar() = default;
  // Registers the bar with its frame (made once the window exists).
  void AttachToFrame(CWnd* parent);
  LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM);
  DECLARE_MESSAGE_MAP()

private:
  void ShowFlyByPrompt(INT_PTR hit);
  void CheckFlyByLeft();
  INT_PTR m_nFlyByHit = -1;  // the control whose prompt the message line shows
};
