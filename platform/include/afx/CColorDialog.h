// CColorDialog: the standard colour dialog. The initial colour counts when
// CC_RGBINIT is among the flags; m_cc.lpCustColors may point at the caller's
// 16 custom colours, which the dialog updates on OK.
#pragma once

#include <afx/CWnd.h>
#include <win32/controls.h>

class W32_API CColorDialog {
public:
  explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
  virtual ~CColorDialog() = default;
  CColorDialog(const CColorDialog&) = delete;
  CColorDialog& operator=(const CColorDialog&) = delete;

  virtual INT_PTR DoModal();  // IDOK or IDCANCEL
  COLORREF GetColor() const { return m_cc.rgbResult; }

  CHOOSECOLORA m_cc{};

private:
  CWnd* m_pParentWnd;
};
