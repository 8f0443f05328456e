// The pages of the hardware wizard, in sequence order: system requirements,
// slow-computer mode, the wave-in drivers, the sample rates, the mixer, and
// the way into RTA mode with the analyzer running.
#pragma once

#include "rigwizard_ids.h"

#include <CLinkPage.h>

class CHardwareWelcomePage : public CCartoonPage {
public:
  CHardwareWelcomePage() : CCartoonPage({{IDC_HW_YES, 1}, {IDC_HW_SKIP, 3}}) {}
  BOOL OnInitDialog() override;
};

class CHardwareMinReqPage : public CLinkPage {
public:
  CHardwareMinReqPage() : CLinkPage({{IDC_HW_NEXT, 2}}) {}
};

class CHardwareRecReqPage : public CLinkPage {
public:
  CHardwareRecReqPage() : CLinkPage({{IDC_HW_NEXT, 3}}) {}
};

class CHardwareSlowQueryPage : public CLinkPage {
public:
  CHardwareSlowQueryPage() : CLinkPage({{IDC_HW_BACK, 0}, {IDC_HW_YES, 4}, {IDC_HW_NO, 6}}) {}
};

class CHardwareSlowOfferPage : public CLinkPage {
public:
  CHardwareSlowOfferPage() : CLinkPage({{IDC_HW_BACK, 3}, {IDC_HW_YES, 5}, {IDC_HW_NO, 6}}) {}
};

// Showing this page sets the slow-computer mode.
class CHardwareSlowSetPage : public CLinkPage {
public:
  CHardwareSlowSetPage() : CLinkPage({{IDC_HW_NEXT, 6}}) {}
  BOOL OnInitDialog() override;
};

// Every wave-in driver with its highest rate and bit depth, and the current settings.
class CHardwareDriversPage : public CLinkPage {
public:
  CHardwareDriversPage() : CLinkPage({{IDC_HW_NEXT, 7}}) {}
  BOOL OnInitDialog() override;
  void OnHostEvent(short value) override;

  CString m_settings;

private:
  void FillDriverList();
  CString SettingsText() const;
};

// Offers to set every sample rate to the configured driver's highest; skipped
// when they are already set to it.
class CHardwareRatePage : public CLinkPage {
public:
  CHardwareRatePage() : CLinkPage({{IDC_HW_NO, 9}}) {}
  BOOL OnInitDialog() override;
  BOOL IsDone() override;

  CString m_rate;
  CString m_question;

protected:
  void OnButton(UINT id) override;

private:
  int ConfiguredMaxRate() const;
};

class CHardwareSaveConfigPage : public CLinkPage {
public:
  CHardwareSaveConfigPage() : CLinkPage({{IDC_HW_NEXT, 9}}) {}
};

class CHardwareMixerPage : public CLinkPage {
public:
  CHardwareMixerPage() : CLinkPage({{IDC_HW_NEXT, 10}}) {}
};

class CHardwareMixerPage2 : public CLinkPage {
public:
  CHardwareMixerPage2() : CLinkPage({{IDC_HW_NEXT, 13}}) {}
};

class CHardwareRtaPage : public CRtaModePage {
public:
  CHardwareRtaPage() : CRtaModePage(IDC_HW_NEXT) {}
};

class CHardwareOnPage : public CRunningPage {
public:
  CHardwareOnPage() : CRunningPage(IDC_HW_NEXT) {}
};

// Next leads through the RTA and ON pages where needed and then ends the wizard.
class CHardwareFinishPage : public CLinkPage {
public:
  CHardwareFinishPage(CHardwareRtaPage& rta, CHardwareOnPage& on)
      : CLinkPage({{IDC_HW_YES, -1}}), m_rta(rta), m_on(on) {}
  BOOL OnInitDialog() override;
  BOOL CanShow(int* redirect) override;
  BOOL IsDone() override;

  int m_bNextPressed = 0;

protected:
  void OnButton(UINT id) override;

private:
  CHardwareRtaPage& m_rta;
  CHardwareOnPage& m_on;
};
