// CPropertyPage: one page of a property sheet, a child dialog made from its
// template when the sheet first shows it. OnSetActive runs when the page is
// shown, OnKillActive when another page or OK is chosen (FALSE keeps the
// page: by default the page's data must validate), OnApply when OK or Apply
// is pressed (by default OnOK). SetModified marks the page changed, which
// enables the sheet's Apply button.
#pragma once

#include <afx/CDialog.h>

#ifndef PSP_HASHELP
#define PSP_DEFAULT 0x00000000
#define PSP_USETITLE 0x00000008
#define PSP_HASHELP 0x00000020
#endif

class CPropertySheet;

// The page description the sheet reads (the part of the standard structure this library uses).
struct AFX_PROPSHEETPAGE {
  DWORD dwSize;
  DWORD dwFlags;
  LPCTSTR pszTitle;
};

class W32_API CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
public:
  CPropertyPage() = default;
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);
  explicit CPropertyPage(LPCTSTR templateName, UINT captionId = 0);
  ~CPropertyPage() override;  // leaves its sheet

  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual void OnReset();
  void OnOK() override {}
  void OnCancel() override {}
  void SetModified(BOOL changed = TRUE);
  BOOL IsModified() const { return m_bChanged; }
  // The tab text: the caption string, else the template's caption.
  CString GetCaption() const;
  CPropertySheet* GetSheet() const { return m_pSheet; }
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }

  AFX_PROPSHEETPAGE m_psp{sizeof(AFX_PROPSHEETPAGE), PSP_DEFAULT, nullptr};
  CString m_strCaption;

protected:
  friend class CPropertySheet;
  // Makes the page window inside the sheet.
  BOOL CreatePage(CWnd* sheet);
  CPropertySheet* m_pSheet = nullptr;
  BOOL m_bChanged = FALSE;
  BOOL m_bFirstSetActive = TRUE;
};
