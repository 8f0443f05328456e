// The wizard library's application object: every page of the wizard, the
// page table in sequence order, the current and the next page, the saved page
// position and the current wizard object. ShowNextPage is the sequencer:
// it asks the requested page whether it can be shown (a page may redirect to
// another first) and whether it is already done, and shows the first page
// that is neither redirected nor done.
#pragma once

#include <afx/CWinApp.h>
#include <plugins/wizard.h>
#include <plugins/wizard_app.h>

#include <vector>

class CWizard;
class CWizardPage;

// What differs between the wizard libraries built on this framework.
struct WizardTraits {
  const char* name;        // the menu name, as GetName reports it
  CLSID clsid;
  const char* moduleFile;  // the library's file name, looked up among the loaded modules at registration
  UINT pointerControl;     // the owner-drawn pointer button of the pages that point at a bar control
  UINT titleControl;       // gets the 14-point title font (0: none)
  UINT subtitleControl;    // gets the 12-point subtitle font (0: none)
};

class CWizardApp : public CWinApp {
public:
  explicit CWizardApp(const WizardTraits& traits);
  BOOL InitInstance() override;

  // Sets every page's anchor and side code and fills the page table in index order.
  virtual void BuildPageTable() = 0;
  void ShowNextPage();
  // next = index, then ShowNextPage; -1 ends the wizard.
  void GoTo(int index);
  // The current page was cancelled: the wizard ends at once.
  void EndFromPage();

  int PageCount() const { return static_cast<int>(m_pages.size()); }
  CWizardPage* PageAt(int index) const;
  IWizardHost* Host() const;
  CKaAppMembers& Members() const;

  struct PageEntry {
    CWizardPage* page;
    UINT templateId;
  };
  const WizardTraits& m_traits;
  std::vector<PageEntry> m_pages;
  int m_current = -1;
  int m_next = -1;
  POINT m_savedPosition{-1, -1};
  CWizard* m_pWizard = nullptr;

protected:
  // One entry of the page table; the page learns its index and placement.
  void AddPage(CWizardPage& page, UINT templateId, int anchor = 1, int side = 1);

private:
  void CloseCurrentPage();
};

// The library's one application object.
CWizardApp& TheWizardApp();
