// The Biamp plug-in's System Control window: every setting of the unit that
// the EQ panel does not show, per channel, on three pages: General (gains,
// delay, mute, the gain manager), Filters (high- and low-pass, EQ bypass,
// crossover and CD horn) and, on two-output units, Gain Matrix. Typed values
// wait for Apply, Enter or a tab change; clicks, list choices and spins
// apply at once; an apply writes every page and reads the unit back soon.
#pragma once

#include <CTabbedControlDlg.h>
#include <device_control_dlg.h>
#include <table_page.h>

class CMyeq;

namespace biamp {

// A page whose second column exists only on a two-output unit.
class CBiampPage : public plugin::CTablePage<CMyeq> {
public:
  CBiampPage(UINT templateId, CMyeq& device, std::vector<int> secondChannelIds);
  void UpdateEnables() override;

protected:
  // A number row over both channels: shown value, code of a typed value, the code's field and its write.
  void AddNumberRow(int firstId, int firstSpin, std::function<float(const CMyeq&, int)> shown,
                    std::function<int(float)> code, std::function<int(const CMyeq&, int)> current,
                    std::function<void(CMyeq&, int, int)> store, std::function<void(CMyeq&, int, bool)> step,
                    int columns = 2);
  void AddSwitchRow(int firstId, std::function<uint32_t&(CMyeq&, int)> field, int id);

private:
  std::vector<int> m_secondChannelIds;
};

class CGeneralPage : public CBiampPage {
public:
  static constexpr UINT kTemplate = 370;
  explicit CGeneralPage(CMyeq& device);
};

class CFiltersPage : public CBiampPage {
public:
  static constexpr UINT kTemplate = 369;
  explicit CFiltersPage(CMyeq& device);
  // A Linkwitz-Riley crossover keeps an even order.
  void ApplyToModel() override;
};

class CGainMatrixPage : public CBiampPage {
public:
  static constexpr UINT kTemplate = 371;
  explicit CGainMatrixPage(CMyeq& device);
};

class CSystemControlDlg : public plugin::CDeviceControlDlg<CMyeq> {
public:
  static constexpr UINT kTemplate = 129;

  explicit CSystemControlDlg(CMyeq& device);

protected:
  void AfterWrites() override;
  void ApplyPages() override;

private:
  CGeneralPage m_general;
  CFiltersPage m_filters;
  CGainMatrixPage m_matrix;
};

}  // namespace biamp
