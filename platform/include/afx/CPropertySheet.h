// CPropertySheet: a dialog of tabbed pages with OK, Cancel and (unless
// PSH_NOAPPLYNOW) Apply buttons. Changing tabs asks the current page to let
// go (OnKillActive); OK asks the same and then applies every page made so
// far, and the sheet ends with IDOK only when all agree. Apply does the same
// without closing and is enabled while some page is modified.
// Here the sheet is a kind of dialog (it derives from CDialog), so that a
// sheet's OnInitDialog override and message map work as for dialogs.
#pragma once

#include <afx/CPropertyPage.h>
#include <afx/CTabCtrl.h>

#include <vector>

#ifndef PSH_NOAPPLYNOW
#define PSH_DEFAULT 0x00000000
#define PSH_HASHELP 0x00000200
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_PROPTITLE 0x00000001
#endif
#define ID_APPLY_NOW 0x3021
#define AFX_IDC_TAB_CONTROL 0x3020

struct AFX_PROPSHEETHEADER {
  DWORD dwSize;
  DWORD dwFlags;
  UINT nStartPage;
};

class W32_API CPropertySheet : public CDialog {
  DECLARE_DYNAMIC(CPropertySheet)
public:
  explicit CPropertySheet(LPCTSTR caption = nullptr, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  ~CPropertySheet() override;

  void AddPage(CPropertyPage* page);
  void RemovePage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(CPropertyPage* page) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const { return m_nActive; }
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
  CTabCtrl* GetTabControl() { return &m_tab; }
  void SetTitle(LPCTSTR title) { m_strCaption = title ? title : ""; if (m_hWnd) SetWindowText(m_strCaption); }

  INT_PTR DoModal() override;
  BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);
  BOOL OnInitDialog() override;
  // Ctrl+Tab and Ctrl+Page Down show the next page, Ctrl+Shift+Tab and
  // Ctrl+Page Up the previous one (round the end), wherever the focus is in
  // the sheet; the other keys go to the dialog's own navigation.
  BOOL PreTranslateMessage(MSG* msg) override;
  // Enables Apply while some page is modified.
  void PageChanged();
  // Presses a button: IDOK, IDCANCEL or ID_APPLY_NOW.
  BOOL PressButton(int button);

  AFX_PROPSHEETHEADER m_psh{sizeof(AFX_PROPSHEETHEADER), PSH_DEFAULT, 0};
  CString m_strCaption;

protected:
  void OnOK() override;
  void OnCancel() override;
  void OnApplyNow();
  void OnTabChanging(NMHDR* header, LRESULT* result);
  void OnTabChanged(NMHDR* header, LRESULT* result);
  // Asks the active page to let go, then applies every page made so far.
  BOOL ApplyAll();
  void ShowPage(int index);
  void BuildTemplate();
  friend class CPropertyPage;
  void ForgetPage(CPropertyPage* page);

  std::vector<CPropertyPage*> m_pages;
  int m_nActive = -1;
  CTabCtrl m_tab;
  std::vector<BYTE> m_template;
  DECLARE_MESSAGE_MAP()
};
