// The pages of the comb filter wizard: what comb filtering is, the time
// offset between two arrivals, and the comb's additions and cancellations
// shown with the locked and harmonic cursors on the transfer-function plot.
#pragma once

#include "ripplewizard_ids.h"

#include <CLinkPage.h>

// The time offset in ms, owned by the library; 1 ms whenever the welcome page opens.
float& CombOffset();

class CCombWelcomePage : public CCartoonPage {
public:
  CCombWelcomePage() : CCartoonPage({{IDC_COMB_INFO, 1}, {IDC_COMB_COMB, 6}}) {}
  BOOL OnInitDialog() override;
};

class CCombCausePage : public CLinkPage {
public:
  CCombCausePage() : CLinkPage({{IDC_COMB_NEXT, 2}}) {}
};

class CCombFormulaPage : public CLinkPage {
public:
  CCombFormulaPage() : CLinkPage({{IDC_COMB_BACK, 1}, {IDC_COMB_NEXT, 3}}) {}
};

class CCombPatternPage : public CLinkPage {
public:
  CCombPatternPage() : CLinkPage({{IDC_COMB_BACK, 2}, {IDC_COMB_NEXT, 4}}) {}
};

class CCombSeverityPage : public CLinkPage {
public:
  CCombSeverityPage() : CLinkPage({{IDC_COMB_BACK, 3}, {IDC_COMB_NEXT, 6}}) {}
};

class CCombTransferPage : public CTransferModePage {
public:
  CCombTransferPage() : CTransferModePage(IDC_COMB_NEXT) {}
};

// The offset is typed here; shown only in transfer mode.
class CCombOffsetPage : public CWizardPage {
public:
  explicit CCombOffsetPage(CCombTransferPage& transfer) : m_transfer(transfer) {}
  BOOL CanShow(int* redirect) override { return m_transfer.IsConditionMet(redirect); }
  void OnActivatePage(UINT state, CWnd* other, BOOL minimized) override;

protected:
  void OnButton(UINT id) override;

private:
  CCombTransferPage& m_transfer;
};

// The comb frequency: the locked cursor on it, harmonic cursors on every multiple.
class CCombAdditionPage : public CLinkPage {
public:
  CCombAdditionPage() : CLinkPage({{IDC_COMB_BACK, 6}, {IDC_COMB_NEXT, 8}}) {}
  void OnActivatePage(UINT state, CWnd* other, BOOL minimized) override;
};

// The first cancellation: the locked cursor on half the comb frequency, harmonic cursors on its odd multiples.
class CCombCancellationPage : public CLinkPage {
public:
  CCombCancellationPage() : CLinkPage({{IDC_COMB_BACK, 7}, {IDC_COMB_REDO, 6}}) {}
  void OnActivatePage(UINT state, CWnd* other, BOOL minimized) override;

protected:
  void OnButton(UINT id) override;
};
