// The sample application: one document type shown by a frame with a dialog
// bar, a view, a settings dialog and an options sheet.
#pragma once

#include <afx/COleTemplateServer.h>
#include <afx/afxwin.h>

class CSampleApp : public CWinApp {
public:
  CSampleApp() : CWinApp("Sample") {}
  BOOL InitInstance() override;
  BOOL OnIdle(LONG count) override;
  int m_idleCalls = 0;
  void (*m_idleHook)(LONG count) = nullptr;  // lets a driver act once the queue is empty
  BOOL m_checked = FALSE;  // the state the "Checked" command toggles
  // As a program the sample is also an automation server of its document:
  // OLE starts, the template is connected to CLSID_SampleDocument, the
  // command line is parsed, a start with "Embedding" or "Automation" only
  // registers the class objects, any other start writes the registration.
  BOOL m_bOleServer = FALSE;
  COleTemplateServer m_server;

protected:
  void OnAppCommand();
  DECLARE_MESSAGE_MAP()
};

CSampleApp& SampleApp();

// {6C1F2B80-3D4E-4A5B-9C6D-7E8F90A1B2C3}
DEFINE_GUID(CLSID_SampleDocument, 0x6C1F2B80, 0x3D4E, 0x4A5B, 0x9C, 0x6D, 0x7E, 0x8F, 0x90, 0xA1, 0xB2, 0xC3);
