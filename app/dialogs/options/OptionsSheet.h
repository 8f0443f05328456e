// The "Options" property sheet that holds every option page; it can open with
// its top-left corner at the mouse.
#pragma once

#include <afx/CPropertySheet.h>

class COptionsSheet : public CPropertySheet {
public:
  explicit COptionsSheet(UINT startPage) : CPropertySheet("Options", nullptr, startPage) {
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
  }

  int m_placeAtCursor = 0;

protected:
  BOOL OnInitDialog() override;
};

// Every option page stores its index of the full set of pages when it
// becomes active, so that "All" opens on it next time.
enum OptionsPage {
  kOptionsColor, kOptionsDelay, kOptionsDevices, kOptionsGraph, kOptionsInput,
  kOptionsLocator, kOptionsPrinting, kOptionsSpectrograph, kOptionsSplHistory, kOptionsZoom, kOptionsPageCount
};
