// The pages of the restore defaults wizard: an offer to save the current
// configuration first, and a wait for the menu command that resets every
// setting to its default.
#pragma once

#include "resetwizard_ids.h"

#include <CLinkPage.h>

class CDefaultsWelcomePage : public CCartoonPage {
public:
  CDefaultsWelcomePage() : CCartoonPage({{IDC_DEF_NEXT, 1}}) {}
  BOOL OnInitDialog() override;
};

class CDefaultsAskPage : public CLinkPage {
public:
  CDefaultsAskPage() : CLinkPage({{IDC_DEF_YES, 2}, {IDC_DEF_NO, -1}}) {}
};

class CDefaultsSaveAskPage : public CLinkPage {
public:
  CDefaultsSaveAskPage() : CLinkPage({{IDC_DEF_YES, 3}, {IDC_DEF_NO, 5}}) {}
};

class CDefaultsSaveHowPage : public CLinkPage {
public:
  CDefaultsSaveHowPage() : CLinkPage({{IDC_DEF_BACK, 2}, {IDC_DEF_NEXT, 4}}) {}
};

class CDefaultsReloadHowPage : public CLinkPage {
public:
  CDefaultsReloadHowPage() : CLinkPage({{IDC_DEF_NEXT, 5}}) {}
};

// Next goes on once the settings have been reset through the menu.
class CDefaultsMenuPage : public CWizardPage {
public:
  BOOL IsConditionMet(int* fix) override;

protected:
  void OnButton(UINT id) override;
};

// Showing this page clears the reset flag, so that the next run waits for a new reset.
class CDefaultsFinishPage : public CLinkPage {
public:
  CDefaultsFinishPage() : CLinkPage({{IDC_DEF_FINISH, -1}}) {}
  BOOL OnInitDialog() override;
};
