// The Sony plug-in's System Control window: the settings the EQ panel does
// not show, on four pages (Input, Output, Crossover, Compressor). It always
// opens on the Output page; an apply writes the page shown and tells the
// host once.
#pragma once

#include <CTabbedControlDlg.h>
#include <paged_control_dlg.h>

#include "sony_control_page.h"

namespace sony {

class CSonyInputPage : public CSonyPage {
public:
  explicit CSonyInputPage(CMyeq& device);
  void UpdateEnables() override;

protected:
  void LoadExtras() override;
  void OnClicked(int id) override;
};

class CSonyOutputPage : public CSonyPage {
public:
  explicit CSonyOutputPage(CMyeq& device);
  // Link groups: the six radio rows to each output's mask of its group and back.
  static void RadiosToLinkMasks(const bool checked[kOutputs][kOutputs], int masks[kOutputs]);  // [group][output]
  static void LinkMasksToRadios(const int masks[kOutputs], bool checked[kOutputs][kOutputs]);

protected:
  void LoadExtras() override;
  void OnClicked(int id) override;
};

class CSonyCrossoverPage : public CSonyPage {
public:
  explicit CSonyCrossoverPage(CMyeq& device);
};

class CSonyCompressorPage : public CSonyPage {
public:
  explicit CSonyCompressorPage(CMyeq& device);
  void UpdateEnables() override;
};

class CSystemControlDlg : public plugin::CPagedControlDlg<CMyeq, CSonyInputPage, CSonyOutputPage, CSonyCrossoverPage, CSonyCompressorPage> {
public:
  static constexpr UINT kTemplate = 129;
  static constexpr int kTabs = 1044, kConfig = 1092;

  explicit CSystemControlDlg(CMyeq& device);

protected:
  void AfterWrites() override;
  int FirstPage() const override { return 1; }
};

}  // namespace sony
