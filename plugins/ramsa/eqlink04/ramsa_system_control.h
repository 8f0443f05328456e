// The RAMSA plug-in's System Control window: the unit's settings beyond the
// filters on five pages (Input, Output, Phase / Level / Delay, Crossover,
// Compressor), each a table with a row per channel. A setting the channel
// does not have in the unit's configuration is hidden; an apply writes every
// page and tells the host once.
#pragma once

#include <CTabbedControlDlg.h>
#include <paged_control_dlg.h>
#include <table_page.h>

#include <functional>
#include <utility>
#include <vector>

#include "ramsa_channel.h"

class CMyeq;

namespace ramsa {

class CRamsaPage : public plugin::CTablePage<CMyeq> {
public:
  // rows channels from firstChannel, their captions from firstCaption on.
  CRamsaPage(UINT templateId, CMyeq& device, int firstChannel, int rows, int firstCaption);
  void UpdateEnables() override;

protected:
  using Present = std::function<bool(const CMyeq&, int channel)>;
  void AddParamRow(int firstId, int firstSpin, int firstChannel, int columns, Param param);
  void AddFlagRow(int firstId, int firstChannel, int columns, Param param);
  void AddFreqRow(int firstId, int firstSpin, int firstChannel, int columns, int handle);
  void AddShapeRow(int firstId, int firstChannel, int columns, int handle);
  // A unit-wide check box over a header byte, shown while shown() holds.
  void AddHeaderCheck(int id, size_t offset, std::function<bool(int configuration)> shown);
  // A heading shown while shown() holds.
  void AddHeading(int id, std::function<bool(const CMyeq&)> shown);

private:
  struct Cells {
    int firstId, firstSpin, firstChannel, columns;
    Present present;
  };
  void Track(const Row& row, int firstChannel, Present present);
  std::vector<Cells> m_cells;
  std::vector<std::pair<int, std::function<bool(const CMyeq&)>>> m_headings;
};

class CRamsaInputPage : public CRamsaPage {
public:
  explicit CRamsaInputPage(CMyeq& device);
  void UpdateEnables() override;

protected:
  void LoadExtras() override;
  void OnClicked(int id) override;
};

class CRamsaOutputPage : public CRamsaPage {
public:
  explicit CRamsaOutputPage(CMyeq& device);
};

class CRamsaDelayPage : public CRamsaPage {
public:
  explicit CRamsaDelayPage(CMyeq& device);

protected:
  void LoadExtras() override;
};

class CRamsaCrossoverPage : public CRamsaPage {
public:
  explicit CRamsaCrossoverPage(CMyeq& device);
};

class CRamsaCompressorPage : public CRamsaPage {
public:
  explicit CRamsaCompressorPage(CMyeq& device);
};

class CSystemControlDlg : public plugin::CPagedControlDlg<CMyeq, CRamsaInputPage, CRamsaOutputPage, CRamsaDelayPage, CRamsaCrossoverPage, CRamsaCompressorPage> {
public:
  static constexpr UINT kTemplate = 129;
  static constexpr int kTabs = 1060, kConfig = 1061;

  explicit CSystemControlDlg(CMyeq& device);

  // The pages from the model unless typed values wait; the show rules of every page in any case
  // (the input mode chosen while a typed value waits hides or shows the graphic controls at once).
  void RefreshFromModel() override;

protected:
  void AfterWrites() override;
  // An apply takes every page's edits, in tab order.
  void ApplyPages() override;
};

}  // namespace ramsa
