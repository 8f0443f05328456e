// Power Comparator Configuration (dialog 454): a modeless editor of the two
// groups of 1/24-octave bands whose powers the power-compare mode compares,
// the mode's display type and its printout. Every change is stored at once.
#pragma once

#include <KaSettings.h>
#include <afx/CDialog.h>

#include <vector>

class CPowerComparatorDlg : public CDialog {
public:
  enum {
    IDD = 454,
    kFirstOctave = 1661, kLastOctave = 1671, kFirstA = 1672, kFirstB = 1696, kRows = 24,
    kPercentage = 1744, kDecibels = 1745, kInterval = 1746, kFile = 1747, kBrowse = 1748,
  };
  // Opens the window, or focuses the one open; `open` follows the window's
  // life. bandCentres: the centres of the 1/24-octave band table (band k at
  // index k), the bands the groups' flags stand for whatever the analyzer shows.
  static void Open(CWnd* parent, KaSettings& settings, std::vector<double> bandCentres, CPowerComparatorDlg*& open);

protected:
  CPowerComparatorDlg(KaSettings& settings, std::vector<double> bandCentres, CPowerComparatorDlg*& open)
      : CDialog(IDD, nullptr), m_settings(settings), m_centres(std::move(bandCentres)), m_open(open) {
    // A band has a flag in each group or is not offered.
    if (m_centres.size() > sizeof m_settings.m_powerGroupA) m_centres.resize(sizeof m_settings.m_powerGroupA);
  }
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override { CloseWhenValid(); }
  void OnCancel() override { CloseWhenValid(); }
  void PostNcDestroy() override;
  void OnOctave(UINT id);
  void OnBandA(UINT id);
  void OnBandB(UINT id);
  void OnDisplayType(UINT id);
  void OnIntervalLeft();
  void OnFileLeft();
  void OnBrowse();
  DECLARE_MESSAGE_MAP()

private:
  void Refresh();
  bool StoreInterval();
  void CloseWhenValid();
  void Toggle(BYTE* group, UINT id, UINT first);
  // The band of a row of the selected octave; -1 for a row beyond its last band.
  int BandOfRow(int row) const;

  KaSettings& m_settings;
  std::vector<double> m_centres;
  CPowerComparatorDlg*& m_open;
  int m_octave = 0;
  std::vector<int> m_rowBands;  // the bands of the selected octave's rows
  int m_seconds = 1;  // the printout interval as typed
};
