/*
 * Answers the reference dialogs by forwarding each question to the running application or the
 * current view. The two adapters hold no data and look up application and view at every call, so
 * one static instance of each can serve dialog after dialog. Requests that need the view are
 * dropped when there is none.
 */
#include "ViewDialogHosts.h"

#include "KaView.h"

#include <KaAppServices.h>
#include <ref_register.h>
#include <RefTraceEditorDlg.h>
#include <ref_pages_host.h>
#include <ref_saving.h>
#include <octave_tables.h>

namespace {
KaAppServices* App() { return KaApp(); }

// Copes with a missing application by answering false, null or 0. RefPagesHostOfView below has no
// such check and may be used only while the application object exists.
class RefEditorHost : public IRefEditorHost {
public:
  bool IsTransferMode() override { return App() && App()->IsTransferMode(); }
  const double* BandFrequencies(LONG rate) override {
    KaAppServices* app = App();
    // Null means that no band table is available, so the caller must test the result.
    return app && app->m_pOctaves ? app->m_pOctaves->FreqsFor(static_cast<unsigned>(rate)) : nullptr;
  }
  int SmoothingType() override { return App() ? App()->m_smoothingType : 0; }
  // The command is sent, not posted: the view has handled it by the time this returns.
  void ViewCommand(UINT id) override {
    if (CKaView* view = CKaView::GetView(); view && view->GetSafeHwnd())
      ::SendMessageA(view->GetSafeHwnd(), WM_COMMAND, id, 0);
  }
  void ShowEditedRef(int n, CRefRegister* reg) override {
    CKaView* view = CKaView::GetView();
    if (!view) return;
    // An empty register is not loaded into the view, but newRef still runs for slot n, after the
    // load when there is one.
    if (reg->HoldsTrace()) view->loadRefRegister(n, reg);
    view->newRef(n, 1, 1);
  }
};

class RefPagesHostOfView : public RefPagesHost {
public:
  int Message(const char* text, UINT type) override { return App()->AppMessageBox(text, type); }
  int MessageId(UINT id, const char* insert) override { return App()->AppMessageBoxFmt2(id, insert, ""); }
  CRefRegister* RefBank(int bank) override { return App()->RefBank(bank); }
  bool IsTransferMode() override { return App()->IsTransferMode() != 0; }
  int ActiveRefGroup() override { return App()->m_refGroup; }
  void SetActiveRefGroup(int group) override { App()->m_refGroup = group; }
  // Only groups 0 to 4 have an entry, and the shown slot is its two lowest bits: a stored 6 gives
  // slot 2. Other groups answer 0.
  int ShownRefSlot(int group) override { return group >= 0 && group <= 4 ? App()->ShownSlots()[group] & 3 : 0; }
  CRefInput* RefInput(int group) override { return App()->RefInput(group); }
  COLORREF RefRegisterColor(int group, int slot) override { return App()->GetRefRegisterColor(group, slot); }
  CRefRegisterHost& RegisterHost() override { return App()->RefRegisterHost(); }
  WeightingCurve* WeightingCurves() override { return App()->m_pWeightingList; }
  bool IsReadableRefGroup(const char* path) override { return App()->IsReadableRefGroup(path) != 0; }
  void LoadRefGroup(const char* path) override { App()->loadrefs(path); }
  bool SaveRefGroup(const char* path, const char* comment) override { return App()->saverefs(path, comment) != 0; }
  const char* LastRefDir() override { return App()->m_lastRefDir; }
  void RememberRefFolderOf(const char* path) override {
    // The folder is written into the application's own buffer, the one LastRefDir returns, so a
    // pointer obtained earlier sees the new text.
    StoreFolderOf(path, App()->m_lastRefDir, sizeof App()->m_lastRefDir);
  }
  void SetRefStatus(const char* comment, const char* weighting) override {
    if (CKaView* view = CKaView::GetView()) view->setRefStatus(comment, weighting);
  }
  void EraseAllRefs() override {
    if (CKaView* view = CKaView::GetView()) view->eraseAllRefs(0);
  }
};
}  // namespace

IRefEditorHost& ViewRefEditorHost() {
  // Created on the first call and kept until the program ends, so dialogs may hold the reference.
  static RefEditorHost host;
  return host;
}

RefPagesHost& ViewRefPagesHost() {
  static RefPagesHostOfView host;
  return host;
}
