/*
 * Passes the host's calls on to the one CWizardApp, which holds the page table and the current
 * page. Init must come first, since it registers this object there and builds the table. Start
 * then shows page 0, and Notify hands each host event to the current page and moves on once that
 * page is done.
 */
#include "CWizard.h"

#include "CWizardApp.h"
#include "CWizardPage.h"

#include <afx/ModuleState.h>
#include <com_server.h>
#include <win32/controls.h>
#include <win32/resources.h>

#include <cstdio>

CWizard::CWizard() = default;
CWizard::~CWizard() {
  CWizardApp& app = TheWizardApp();
  // A later Init on another CWizard may have replaced the pointer, so it is cleared only if it
  // still names this object.
  if (app.m_pWizard == this) app.m_pWizard = nullptr;
}

STDMETHODIMP CWizard::QueryInterface(REFIID riid, void** ppv) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IWizard) {
    *ppv = static_cast<IWizard*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CWizard::AddRef() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  plugin::LockModule();
  // The count starts at 0, so a new object belongs to nobody until its first AddRef or
  // QueryInterface.
  return ++m_refCount;
}

STDMETHODIMP_(ULONG) CWizard::Release() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  plugin::UnlockModule();
  // Kept in a local because the member is gone after the delete.
  ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

STDMETHODIMP CWizard::Init(IWizardHost* host, WizardNode* node, CKaAppMembers* app) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  m_pHost = host;
  m_pNode = node;
  m_pApp = app;
  CWizardApp& wizard = TheWizardApp();
  wizard.m_pWizard = this;
  // Without this a second Init would append the pages again after the old ones.
  wizard.m_pages.clear();
  wizard.BuildPageTable();
  return 0;
}

STDMETHODIMP CWizard::GetVersion(char** text) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // Static, so the returned pointer outlives the call; the caller must not free it.
  static char version[64];
  version[0] = '\0';
  LoadString(AfxGetResourceHandle(), 1, version, sizeof version);
  if (text) *text = version;
  return 0;
}

STDMETHODIMP CWizard::GetName(char** text) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  static char name[64];
  std::snprintf(name, sizeof name, "%s", TheWizardApp().m_traits.name);
  if (text) *text = name;
  return 0;
}

STDMETHODIMP CWizard::Reserved6(char** text) {
  if (text) *text = nullptr;
  return 0;
}

STDMETHODIMP CWizard::Start() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CWizardApp& wizard = TheWizardApp();
  // Refuses while a page is showing or still requested; both are -1 before the first start and
  // after EndFromPage.
  if (wizard.m_current != -1 || wizard.m_next != -1) return -1;
  wizard.m_next = 0;
  wizard.ShowNextPage();
  return 0;
}

STDMETHODIMP CWizard::Reserved8() { return 0; }

STDMETHODIMP CWizard::Notify(DWORD value) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CWizardApp& wizard = TheWizardApp();
  CWizardPage* page = wizard.PageAt(wizard.m_current);
  if (!page) return 0;
  // Only the low 16 bits reach the page, as a signed number: 0x0001FFFF arrives as -1.
  page->OnHostEvent(static_cast<short>(value));
  // The event may have moved the wizard on; ask the page current now.
  page = wizard.PageAt(wizard.m_current);
  if (page && page->IsDone()) wizard.ShowNextPage();
  return 0;
}

STDMETHODIMP CWizard::PreTranslateMessage(MSG* message) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CWizardApp& wizard = TheWizardApp();
  CWizardPage* page = wizard.PageAt(wizard.m_current);
  if (!page || !page->GetSafeHwnd() || !message) return -1;
  return IsDialogMessage(page->GetSafeHwnd(), message) ? 0 : -1;
}
