/*
 * Keeps the page table and decides which page is on screen. A request is put in m_next, and
 * ShowNextPage turns it into a window; m_current is the index of the page showing, or -1 for none.
 * The host and the main window are reached through m_pWizard, which CWizard::Init sets.
 */
#include "CWizardApp.h"

#include "CWizard.h"
#include "CWizardPage.h"

#include <afx/AfxOle.h>
#include <afx/CWnd.h>

namespace {
CWizardApp* g_theApp = nullptr;
}  // namespace

CWizardApp& TheWizardApp() { return *g_theApp; }

CWizardApp::CWizardApp(const WizardTraits& traits) : m_traits(traits) { g_theApp = this; }

BOOL CWizardApp::InitInstance() {
  AfxEnableControlContainer();
  m_current = -1;
  m_next = -1;
  m_savedPosition = {-1, -1};
  m_pWizard = nullptr;
  return TRUE;
}

void CWizardApp::AddPage(CWizardPage& page, UINT templateId, int anchor, int side) {
  // Taken before the push, so the index equals the page's place in m_pages, starting at 0.
  page.m_index = PageCount();
  page.m_anchor = anchor;
  page.m_side = side;
  m_pages.push_back({&page, templateId});
}

CWizardPage* CWizardApp::PageAt(int index) const {
  return index >= 0 && index < PageCount() ? m_pages[static_cast<size_t>(index)].page : nullptr;
}

IWizardHost* CWizardApp::Host() const { return m_pWizard ? m_pWizard->m_pHost : nullptr; }

// Unlike Host, this has no null case: call it only after Init has supplied the application.
CKaAppMembers& CWizardApp::Members() const { return *m_pWizard->m_pApp; }

void CWizardApp::GoTo(int index) {
  m_next = index;
  ShowNextPage();
}

void CWizardApp::ShowNextPage() {
  int i = m_next;
  while (i != -1) {
    // A page that cannot be shown yet names the page to show first.
    for (int asked = 0; PageAt(i) && !PageAt(i)->CanShow(&i);) {
      if (++asked > PageCount()) {  // a page table whose redirects go round in a circle
        i = -1;
        break;
      }
    }
    if (!PageAt(i)) {
      i = -1;
      break;
    }
    // A redirect leaves m_next alone. If page 3 is requested and names page 1, page 1 is shown
    // while m_next stays 3, and the next call goes on to 3. If page 1 is already done, the loop
    // tries 3 again at once.
    if (i == m_next) m_next = -1;  // the requested page is consumed
    if (!PageAt(i)->IsDone()) break;
    i = m_next;
  }
  if (i == m_current) return;
  CloseCurrentPage();
  IWizardHost* host = Host();
  if (i == -1) {
    if (host) host->WizardEnded();
    return;
  }
  short old = 0;
  if (host) host->SetBusy(1, &old);
  CWizardPage* page = PageAt(i);
  HWND mainWindow = m_pWizard && m_pWizard->m_pApp ? m_pWizard->m_pApp->m_pFrame : nullptr;
  if (page->Create(m_pages[static_cast<size_t>(i)].templateId, CWnd::FromHandle(mainWindow))) {
    page->ShowWindow(SW_SHOW);
    page->UpdateWindow();
    m_current = i;
  }
  if (host) host->SetBusy(old, nullptr);
  // CloseCurrentPage left m_current at -1, so it is still -1 only if Create failed.
  if (m_current == -1) {  // the page's template is missing: the wizard cannot go on
    m_next = -1;
    if (host) host->WizardEnded();
  }
}

void CWizardApp::CloseCurrentPage() {
  CWizardPage* page = PageAt(m_current);
  if (page && page->GetSafeHwnd()) {
    // A page with a pointer target does not overwrite the saved position.
    if (!page->GetPointerTarget()) {
      RECT r;
      page->GetWindowRect(&r);
      m_savedPosition = {r.left, r.top};
    }
    page->DestroyWindow();
  }
  m_current = -1;
}

void CWizardApp::EndFromPage() {
  CWizardPage* page = PageAt(m_current);
  if (page && page->GetSafeHwnd()) page->DestroyWindow();
  m_current = -1;
  m_next = -1;
  if (IWizardHost* host = Host()) host->WizardEnded();
}
