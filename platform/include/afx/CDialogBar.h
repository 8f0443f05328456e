// CDialogBar: a control bar whose controls come from a dialog template.
#pragma once

#include <afx/CControlBar.h>

class W32_API CDialogBar : public CControlBar {
  DECLARE_DYNAMIC(CDialogBar)
public:
  CDialogBar() = default;
  // style: the CBRS_ edge and borders (CBRS_TOP, CBRS_ALIGN_LEFT ...); the
  // bar is shown unless the frame hides it later.
  virtual BOOL Create(CWnd* parent, LPCTSTR templateName, UINT style, UINT id);
  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id) {
    return Create(parent, MAKEINTRESOURCE(templateId), style, id);
  }
  // The same from a template in memory (the bar has no DLGINIT data).
  BOOL CreateIndirect(CWnd* parent, const void* dialogTemplate, UINT style, UINT id);
  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

private:
  BOOL CreateFromTemplate(CWnd* parent, HINSTANCE instance, const void* dialogTemplate, LPCTSTR templateName,
                          UINT style, UINT id);
};
