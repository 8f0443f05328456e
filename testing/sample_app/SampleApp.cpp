/*
 * Starts the sample either with a new document in its frame or, as an automation server, with its
 * class objects registered and no document opened. The command handlers append words to one shared
 * log, whose order shows which object took each command.
 */
#include "SampleApp.h"

#include "SampleDoc.h"
#include "SampleFrame.h"
#include "SampleLog.h"
#include "SampleView.h"
#include "sample_ids.h"

namespace {
CSampleApp theSampleApp;
}

CSampleApp& SampleApp() { return theSampleApp; }

std::vector<std::string>& SampleLog() {
  static std::vector<std::string> log;
  return log;
}

BEGIN_MESSAGE_MAP(CSampleApp, CWinApp)
  ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
  ON_COMMAND(ID_APP_EXIT, CWinApp::OnAppExit)
  ON_COMMAND(ID_SAMPLE_APPCMD, OnAppCommand)
END_MESSAGE_MAP()

BOOL CSampleApp::InitInstance() {
  if (m_bOleServer && !AfxOleInit()) return FALSE;
  Enable3dControls();
  // A repeated InitInstance on the same object finds the template already there and does not add a
  // second one.
  if (GetDocTemplates().empty()) {
    auto* docTemplate = new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CSampleDoc), RUNTIME_CLASS(CSampleFrame),
                                               RUNTIME_CLASS(CSampleView));
    AddDocTemplate(docTemplate);
    m_server.ConnectTemplate(CLSID_SampleDocument, docTemplate, TRUE);
  }
  if (m_bOleServer) {
    CCommandLineInfo info;
    ParseCommandLine(info);
    if (info.m_bRunEmbedded || info.m_bRunAutomated) {
      COleTemplateServer::RegisterAll();
      // Returns before OnFileNew, so this start succeeds without a main window.
      return TRUE;
    }
    m_server.UpdateRegistry(OAT_DISPATCH_OBJECT);
    COleObjectFactory::UpdateRegistryAll();
  }
  OnFileNew();
  return m_pMainWnd != nullptr;
}

BOOL CSampleApp::OnIdle(LONG count) {
  ++m_idleCalls;
  BOOL more = CWinApp::OnIdle(count);
  // The hook runs after the base class's idle work and cannot change the returned value.
  if (m_idleHook) m_idleHook(count);
  return more;
}

void CSampleApp::OnAppCommand() { SampleLog().push_back("app"); }
