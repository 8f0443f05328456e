// CMainFrame: the program's main window (window class "TessraKaClass").
// Holds the view; its bars, meters and timer come with the frame's own code.
#pragma once

#include <afx/CFrameWnd.h>

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)
public:
  CMainFrame();
  ~CMainFrame() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};
