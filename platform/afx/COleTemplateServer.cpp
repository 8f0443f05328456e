/*
 * Serves the documents of a document template as COM objects. ConnectTemplate has to supply the
 * class ID and the template first: without a template both registration and creation fail.
 * CreateObject opens a new hidden document and returns its IDispatch.
 */
#include <afx/CDocTemplate.h>
#include <afx/CDocument.h>
#include <afx/COleTemplateServer.h>
#include <tqlog.h>
#include <win32/oleauto.h>

COleTemplateServer::COleTemplateServer() : COleObjectFactory(GUID{}, nullptr, FALSE, nullptr) {}

void COleTemplateServer::ConnectTemplate(REFCLSID clsid, CDocTemplate* docTemplate, BOOL multiInstance) {
  m_clsid = clsid;
  m_pDocTemplate = docTemplate;
  m_bMultiInstance = multiInstance;
}

BOOL COleTemplateServer::UpdateRegistry(OLE_APPTYPE appType, LPCTSTR* registerIfMissing, LPCTSTR* overwrite,
                                        BOOL bRegister) {
  if (m_pDocTemplate == nullptr) {
    _log(1, "COleTemplateServer::UpdateRegistry: no document template connected\n");
    return FALSE;
  }
  CString className, longName, shortName;
  if (!m_pDocTemplate->GetDocString(className, CDocTemplate::regFileTypeId) || className.IsEmpty()) {
    _log(1, "COleTemplateServer::UpdateRegistry: the template has no file type id\n");
    return FALSE;
  }
  m_pDocTemplate->GetDocString(longName, CDocTemplate::regFileTypeName);
  m_pDocTemplate->GetDocString(shortName, CDocTemplate::fileNewName);
  // Without a new-file name the type name serves as the short name.
  if (shortName.IsEmpty()) shortName = longName;
  // The one-argument overload and Unregister reuse this type.
  m_appType = appType;
  // m_lpszProgID only points at characters, so the text is kept in a member that outlives
  // className.
  m_strProgID = className;
  m_lpszProgID = m_strProgID;
  if (!bRegister) return AfxOleUnregisterServerClass(m_clsid, className, shortName, longName, appType);
  return AfxOleRegisterServerClass(m_clsid, className, shortName, longName, appType, registerIfMissing, overwrite);
}

BOOL COleTemplateServer::UpdateRegistry(BOOL bRegister) {
  return UpdateRegistry(m_appType, nullptr, nullptr, bRegister);
}

BOOL COleTemplateServer::Unregister() { return UpdateRegistry(m_appType, nullptr, nullptr, FALSE); }

IUnknown* COleTemplateServer::CreateObject() {
  if (m_pDocTemplate == nullptr) return nullptr;
  // A null path makes a new, untitled document, and FALSE keeps its frame hidden.
  CDocument* doc = m_pDocTemplate->OpenDocumentFile(nullptr, FALSE);
  if (doc == nullptr) return nullptr;
  IDispatch* dispatch = doc->GetIDispatch(TRUE);  // the reference CreateInstance hands on
  if (dispatch == nullptr) _log(1, "COleTemplateServer: the document does not enable automation\n");
  return dispatch;
}
