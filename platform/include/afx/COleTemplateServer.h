// COleTemplateServer: the class factory of a program's documents, for
// clients that create them by class id (a full server or an automation
// server; a member of the application object).
//
// ConnectTemplate names the class id and the document template; a client's
// CreateInstance then opens a new document of the template, invisibly, and
// hands out the document's IDispatch (the document enables automation;
// without it creation fails). UpdateRegistry writes the server's records
// from the template's document strings: the class name (the ProgID) is the
// regFileTypeId string, the long type name regFileTypeName, the short type
// name fileNewName. RegisterAll (COleObjectFactory) makes the class objects
// of the program's connected template servers available.
//
// Only this process can use a registered class object: this system has no
// calls between processes, so no other program can start this one as a
// server or reach its documents. A start with "Embedding" or "Automation"
// therefore ends by itself once its start-up is complete and no object is
// held (afx/AfxOleAppControl.h).
#pragma once

#include <afx/AfxOleRegistration.h>
#include <afx/COleObjectFactory.h>
#include <afx/CString.h>

class CDocTemplate;

class W32_API COleTemplateServer : public COleObjectFactory {
public:
  COleTemplateServer();

  void ConnectTemplate(REFCLSID clsid, CDocTemplate* docTemplate, BOOL multiInstance);
  // FALSE when no template is connected, its regFileTypeId string is empty
  // or a registry write failed (nothing is written then for the first two).
  BOOL UpdateRegistry(OLE_APPTYPE appType = OAT_INPLACE_SERVER, LPCTSTR* registerIfMissing = nullptr,
                      LPCTSTR* overwrite = nullptr, BOOL bRegister = TRUE);
  // As the factory list asks (UpdateRegistryAll): the kind of the last
  // UpdateRegistry call (OAT_INPLACE_SERVER before any).
  BOOL UpdateRegistry(BOOL bRegister) override;
  // Removes the records UpdateRegistry wrote.
  BOOL Unregister();

  CDocTemplate* m_pDocTemplate = nullptr;

protected:
  IUnknown* CreateObject() override;

private:
  OLE_APPTYPE m_appType = OAT_INPLACE_SERVER;
  CString m_strProgID;
};
