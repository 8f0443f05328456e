// The COM object the wizard host creates: the IWizard interface over the
// library's application object. Every slot switches to the library's module
// state first, so the pages come from the library's own resources; each
// reference counts in the library's module object count.
#pragma once

#include <plugins/wizard.h>
#include <plugins/wizard_app.h>

class CWizard : public IWizard {
public:
  CWizard();
  virtual ~CWizard();
  CWizard(const CWizard&) = delete;
  CWizard& operator=(const CWizard&) = delete;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP Init(IWizardHost* host, WizardNode* node, CKaAppMembers* app) override;
  STDMETHODIMP GetVersion(char** text) override;
  STDMETHODIMP GetName(char** text) override;
  STDMETHODIMP Reserved6(char** text) override;
  STDMETHODIMP Start() override;
  STDMETHODIMP Reserved8() override;
  STDMETHODIMP Notify(DWORD value) override;
  STDMETHODIMP PreTranslateMessage(MSG* message) override;

  IWizardHost* m_pHost = nullptr;
  WizardNode* m_pNode = nullptr;  // the host's record, kept and never used
  CKaAppMembers* m_pApp = nullptr;

private:
  ULONG m_refCount = 0;
};
