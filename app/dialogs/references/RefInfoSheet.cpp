/*
 * Builds the sheet from one general page and five details pages, runs it modally, then reads the
 * flags the details pages kept to tell the caller what was loaded and whether an edit was asked
 * for.
 */
#include "RefInfoSheet.h"

#include "TabRefDetails.h"
#include "TabRefInfo.h"

#include <afx/CPropertySheet.h>

#include <memory>

RefInfoOutcome RunRefInfoSheet(RefPagesHost& host, CWnd* parent) {
  CPropertySheet sheet("Reference Trace Information", parent);
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  sheet.m_psh.dwFlags &= ~PSH_HASHELP;
  CTabRefInfo general(host);
  sheet.AddPage(&general);
  std::unique_ptr<CTabRefDetails> details[5];
  for (int g = 0; g < 5; ++g) {
    details[g] = std::make_unique<CTabRefDetails>(host, 62126 + g, g, &general);
    sheet.AddPage(details[g].get());
  }
  sheet.DoModal();
  RefInfoOutcome outcome;
  // The page objects outlive their windows, so their flags can still be read after the sheet has
  // closed.
  for (int g = 0; g < 5; ++g) {
    outcome.changed = outcome.changed || details[g]->m_changed;
    if (details[g]->m_editWanted) {
      outcome.editGroup = g;
      outcome.editSlot = details[g]->m_shown;
    }
  }
  return outcome;
}
