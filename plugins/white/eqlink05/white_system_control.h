// The White plug-in's System Control window: the unit's settings beyond the
// filters on three pages, each a table with a column per channel: General
// (gain, delay and its bypass of every channel; mute, polarity and input
// routing of the outputs), Crossover (the two edges of each output) and
// Limiter (the output limiters). Outputs the unit does not have are
// disabled. An apply writes the page shown and tells the host once.
#pragma once

#include <CTabbedControlDlg.h>
#include <paged_control_dlg.h>
#include <table_page.h>

class CMyeq;

namespace white {

class CWhitePage : public plugin::CTablePage<CMyeq> {
public:
  CWhitePage(UINT templateId, CMyeq& device);

protected:
  // Enables the controls of output i (first ids given) when the unit has it; a disabled
  // check is cleared and a disabled edit shows blank.
  void EnableOutputControls(std::initializer_list<int> checks, std::initializer_list<int> edits,
                            std::initializer_list<int> lists, bool (*extra)(const CMyeq&));
};

class CWhiteGeneralPage : public CWhitePage {
public:
  explicit CWhiteGeneralPage(CMyeq& device);
  void ApplyToModel() override;
  void UpdateEnables() override;
};

class CWhiteCrossoverPage : public CWhitePage {
public:
  explicit CWhiteCrossoverPage(CMyeq& device);
  void ApplyToModel() override;
  void UpdateEnables() override;
};

class CWhiteLimiterPage : public CWhitePage {
public:
  explicit CWhiteLimiterPage(CMyeq& device);
  void LoadFromModel() override;
  void ApplyToModel() override;
  void UpdateEnables() override;
};

class CSystemControlDlg : public plugin::CPagedControlDlg<CMyeq, CWhiteGeneralPage, CWhiteCrossoverPage, CWhiteLimiterPage> {
public:
  static constexpr UINT kTemplate = 129;
  static constexpr int kTabs = 1044, kConfig = 1092;

  explicit CSystemControlDlg(CMyeq& device);

  CWhiteGeneralPage& General() { return PageAt<0>(); }

protected:
  void AfterWrites() override;
  void Configure() override;
};

}  // namespace white
