// The Generate Options window of the view, and the view's modeless windows
// closed when the settings are loaded anew.
#include <afx/CCmdUI.h>

#include "KaView.h"
#include "ViewAppPeers.h"

#include <CompareDelaysDlg.h>
#include <GenOptions.h>
#include <KaApp.h>

void CKaView::OnGeneratorOptions() {
  if (m_genOptions) {
    m_genOptions->SetFocus();
    return;
  }
  auto* dialog = new CGenOptions([this](int on) { generate(on); }, [this] { m_genOptions = nullptr; });
  m_genOptions = dialog;
  if (!dialog->Create(CGenOptions::IDD, nullptr)) {
    m_genOptions = nullptr;
    delete dialog;
  }
}

// The input here is always the sound card (no wave file plays as the input).
void CKaView::OnUpdateGeneratorOptions(CCmdUI* ui) { ui->Enable(TRUE); }

void CKaView::refreshGeneratorOptions() {
  if (m_genOptions) m_genOptions->UpdateControls();
}

void ViewAppPeers::DestroyModelessWindows() {
  if (CKaView* view = CKaView::GetView()) {
    if (view->m_compareDelays) view->m_compareDelays->DestroyWindow();
    if (view->m_genOptions) view->m_genOptions->DestroyWindow();
  }
  CKaAppPeers::DestroyModelessWindows();
}
