// CPrintDialog: the standard Print (or Print Setup) dialog. The printer
// settings are shared with the application object, so that a setup made once
// holds for the next print. After DoModal returns IDOK, m_pd.hDC is the
// printer's DC (its pages become a PDF file), owned by this object.
#pragma once

#include <afx/CString.h>
#include <afx/CWnd.h>

class W32_API CPrintDialog {
public:
  explicit CPrintDialog(BOOL printSetupOnly,
                        DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | 0x00000004 /* PD_NOSELECTION */,
                        CWnd* parent = nullptr);
  virtual ~CPrintDialog();
  CPrintDialog(const CPrintDialog&) = delete;
  CPrintDialog& operator=(const CPrintDialog&) = delete;

  virtual INT_PTR DoModal();  // IDOK or IDCANCEL
  // The default printer's settings and DC without a dialog.
  BOOL GetDefaults();
  HDC GetPrinterDC() const { return m_pd.hDC; }
  HDC CreatePrinterDC();
  CString GetDeviceName() const;
  int GetCopies() const { return m_pd.nCopies; }
  BOOL PrintAll() const { return !(m_pd.Flags & (PD_PAGENUMS | 0x1 /* PD_SELECTION */)); }
  BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
  int GetFromPage() const { return m_pd.nFromPage; }
  int GetToPage() const { return m_pd.nToPage; }

  PRINTDLGA m_pd{};

private:
  CWnd* m_pParentWnd;
};
