// The pages of the SPL measurement wizard: the pointer pages that bring the
// analyzer into RTA mode, running, with the measurement channel active and
// shown, and the pages that lead through the calibration.
#pragma once

#include "levelwizard_ids.h"

#include <CLinkPage.h>

class CSplActiveInputPage;

class CSplWelcomePage : public CCartoonPage {
public:
  CSplWelcomePage() : CCartoonPage({{IDC_SPL_NEXT, 1}}) {}
  BOOL OnInitDialog() override;
};

class CSplGainNotePage : public CLinkPage {
public:
  CSplGainNotePage() : CLinkPage({{IDC_SPL_NEXT, 6}}) {}
};

class CSplRtaPage : public CRtaModePage {
public:
  CSplRtaPage() : CRtaModePage(IDC_SPL_NEXT) {}
};

class CSplOnPage : public CRunningPage {
public:
  CSplOnPage() : CRunningPage(IDC_SPL_NEXT) {}
};

// The wanted channel is the active one; points at the "Active" box under its meter.
class CSplActiveTracePage : public CPointerPage {
public:
  explicit CSplActiveTracePage(CSplActiveInputPage& input)
      : CPointerPage(IDC_SPL_NEXT, "You must set the active trace to continue."), m_input(input) {}
  BOOL OnInitDialog() override;
  bool Condition() const override;

  CString m_traceName;

protected:
  UINT TargetControl() const override;

private:
  CSplActiveInputPage& m_input;
};

// The wanted channel's live trace is shown; points at its trace button.
class CSplShowTracePage : public CPointerPage {
public:
  explicit CSplShowTracePage(CSplActiveInputPage& input)
      : CPointerPage(IDC_SPL_NEXT, "You must display the active trace to continue."), m_input(input) {}
  bool Condition() const override;

protected:
  UINT TargetControl() const override;

private:
  CSplActiveInputPage& m_input;
};

// Showing this page makes the active channel the wanted one.
class CSplGainCheckPage : public CLinkPage {
public:
  explicit CSplGainCheckPage(CSplActiveInputPage& input)
      : CLinkPage({{IDC_SPL_BACK, 1}, {IDC_SPL_NEXT, 7}}), m_input(input) {}
  BOOL OnInitDialog() override;

private:
  CSplActiveInputPage& m_input;
};

// The pages that need RTA mode, the analyzer running and the wanted channel
// active and shown: the first pointer page whose condition fails comes first.
class CSplGuardedPage : public CLinkPage {
public:
  CSplGuardedPage(std::initializer_list<PageLink> links, CSplRtaPage& rta, CSplOnPage& on,
                  CSplActiveTracePage& active, CSplShowTracePage& show)
      : CLinkPage(links), m_rta(rta), m_on(on), m_active(active), m_show(show) {}
  BOOL CanShow(int* redirect) override;

private:
  CSplRtaPage& m_rta;
  CSplOnPage& m_on;
  CSplActiveTracePage& m_active;
  CSplShowTracePage& m_show;
};

// Asks whether the active channel is the measurement microphone's; No tries the other channel.
class CSplActiveInputPage : public CSplGuardedPage {
public:
  using CSplGuardedPage::CSplGuardedPage;
  BOOL OnInitDialog() override;

  int m_wanted = 0;
  CString m_activeText;

protected:
  void OnButton(UINT id) override;
};

class CSplReferenceTonePage : public CSplGuardedPage {
public:
  using CSplGuardedPage::CSplGuardedPage;
};

// Waits for a calibration offset to be set.
class CSplCalibratePage : public CSplGuardedPage {
public:
  using CSplGuardedPage::CSplGuardedPage;
  BOOL IsConditionMet(int* fix) override;

protected:
  void OnButton(UINT id) override;
};

class CSplCalibratedPage : public CLinkPage {
public:
  CSplCalibratedPage() : CLinkPage({{IDC_SPL_BACK, 9}, {IDC_SPL_NEXT, 11}}) {}
};

class CSplFinishPage : public CLinkPage {
public:
  CSplFinishPage() : CLinkPage({{IDC_SPL_FINISH, -1}}) {}
};
