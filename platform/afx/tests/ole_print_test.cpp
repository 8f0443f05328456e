// The OLE start-up calls and the dialog control site they enable, and a view
// printed through the print pipeline to the PDF printer.
#include <gtest/gtest.h>

#include <afx/afxwin.h>
#include <win32/com.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "sample_ids.h"

namespace {

// Counts the calls; its address also serves as the state pointer that CountingPreCreate hands on
// and CountingCreate checks.
int g_siteCalls = 0;
int g_siteMade = 0;

BOOL CountingPreCreate(CWnd*, const void*, std::vector<BYTE>*, void** state) {
  ++g_siteCalls;
  *state = &g_siteCalls;
  return FALSE;  // the template stays as it is
}
// Called once the dialog's window exists, with the state set by CountingPreCreate.
BOOL CountingCreate(CWnd* dialog, void* state) {
  EXPECT_EQ(state, &g_siteCalls);
  EXPECT_NE(dialog->m_hWnd, nullptr);
  ++g_siteMade;
  return TRUE;
}
void CountingPost(CWnd*, void*) {}

TEST(OleStartup, ComStartsOnceAndContainmentOpensTheDialogControlSite) {
  ASSERT_TRUE(AfxOleInit());
  EXPECT_TRUE(AfxOleInit());
  // COM is running on this thread: a further initialisation only counts.
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  // S_FALSE is still a success, so the extra CoInitialize has to be balanced.
  CoUninitialize();

  const AFX_DIALOG_CONTROL_SITE site = {CountingPreCreate, CountingCreate, CountingPost};
  AfxSetDialogControlSite(&site);
  CDialog before;
  ASSERT_TRUE(before.Create(IDD_SETTINGS));
  EXPECT_EQ(g_siteCalls, 0);  // not before containment is enabled
  before.DestroyWindow();

  // Needs containment to be off still, so nothing run earlier in this process may have enabled it.
  EXPECT_FALSE(AfxIsControlContainerEnabled());
  AfxEnableControlContainer();
  EXPECT_TRUE(AfxIsControlContainerEnabled());
  CDialog after;
  ASSERT_TRUE(after.Create(IDD_SETTINGS));
  EXPECT_EQ(g_siteCalls, 1);
  EXPECT_EQ(g_siteMade, 1);
  after.DestroyWindow();
  // Containment stays enabled after this test; removing the site keeps later dialogs from calling
  // the counting functions.
  AfxSetDialogControlSite(nullptr);
}

class PrintedView : public CView {
public:
  std::string pdf;
  std::vector<UINT> pages;
  int begins = 0, ends = 0;
  void OnDraw(CDC* dc) override { dc->Rectangle(10, 10, 200, 100); }
  // Direct mode skips the print dialog, and the output path takes the place of the user's choice.
  // The maximum of 2 bounds the page loop, giving pages 1 and 2. All of this must be set before
  // DoPreparePrinting.
  BOOL OnPreparePrinting(CPrintInfo* info) override {
    info->m_bDirect = TRUE;
    info->m_strOutput = pdf.c_str();
    info->SetMaxPage(2);
    return DoPreparePrinting(info);
  }
  void OnBeginPrinting(CDC* dc, CPrintInfo*) override {
    EXPECT_TRUE(dc->IsPrinting());
    ++begins;
  }
  void OnPrint(CDC* dc, CPrintInfo* info) override {
    pages.push_back(info->m_nCurPage);
    EXPECT_GT(info->m_rectDraw.Width(), 0);
    CView::OnPrint(dc, info);
  }
  void OnEndPrinting(CDC*, CPrintInfo*) override { ++ends; }
  // In MFC a view deletes itself at this point. This one lives on the stack, so the override must
  // do nothing.
  void PostNcDestroy() override {}
};

TEST(PrintPipeline, DirectPrintWritesEveryPageToThePdfPrinter) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  PrintedView view;
  view.pdf = ::testing::TempDir() + "afx_print_test.pdf";
  // Removes the output of an earlier run, which could otherwise satisfy the header check.
  std::remove(view.pdf.c_str());
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1));
  // SendMessage returns after the command has been handled, so the counters can be read straight
  // away.
  view.SendMessage(WM_COMMAND, ID_FILE_PRINT);
  EXPECT_EQ(view.begins, 1);
  EXPECT_EQ(view.ends, 1);
  EXPECT_EQ(view.pages, (std::vector<UINT>{1, 2}));
  std::ifstream in(view.pdf, std::ios::binary);
  // Filled with zero bytes, so a missing or short file fails the comparison.
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  view.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
