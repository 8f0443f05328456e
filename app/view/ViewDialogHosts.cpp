#include "ViewDialogHosts.h"

#include "KaView.h"

#include <KaAppServices.h>
#include <ref_register.h>
#include <RefTraceEditorDlg.h>
#include <octave_tables.h>

namespace {
KaAppServices* App() { return KaApp(); }

class RefEditorHost : public IRefEditorHost {
public:
  bool IsTransferMode() override { return App() && App()->IsTransferMode(); }
  const double* BandFrequencies(LONG rate) override {
    KaAppServices* app = App();
    return app && app->m_pOctaves ? app->m_pOctaves->FreqsFor(static_cast<unsigned>(rate)) : nullptr;
  }
  int SmoothingType() override { return App() ? App()->m_smoothingType : 0; }
  void ViewCommand(UINT id) override {
    if (CKaView* view = CKaView::GetView(); view && view->GetSafeHwnd())
      ::SendMessageA(view->GetSafeHwnd(), WM_COMMAND, id, 0);
  }
  void ShowEditedRef(int n, CRefRegister* reg) override {
    CKaView* view = CKaView::GetView();
    if (!view) return;
    if (reg->HoldsTrace()) view->loadRefRegister(n, reg);
    view->newRef(n, 1, 1);
  }
};
}  // namespace

IRefEditorHost& ViewRefEditorHost() {
  static RefEditorHost host;
  return host;
}
