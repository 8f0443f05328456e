// Pages whose buttons lead to other pages: each button names the page it goes
// to (-1 ends the wizard). A welcome page also shows the wizard's cartoon.
#pragma once

#include "CWizardPage.h"

#include <initializer_list>
#include <vector>

struct PageLink {
  UINT button;
  int page;
};

class CLinkPage : public CWizardPage {
public:
  CLinkPage(std::initializer_list<PageLink> links) : m_links(links) {}

protected:
  void OnButton(UINT id) override;

private:
  std::vector<PageLink> m_links;
};

class CCartoonPage : public CLinkPage {
public:
  using CLinkPage::CLinkPage;

protected:
  // The cartoon bitmap "CARTOON" on the owner-drawn control, red transparent.
  void ShowCartoon(UINT control);
  // The page's top-right corner on the top-right corner of the main window's
  // Delay control; that position is saved for the pages that follow.
  void PlaceAtDelayControl();

  CBarBitmap m_cartoon;
};
