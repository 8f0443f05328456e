// CDocument: the data of the application, shown by one or more views and
// made by a document template. Commands not taken by the active view come to
// the document, then to its template.
#pragma once

#include <afx/CCmdTarget.h>
#include <afx/CString.h>

#include <vector>

class CDocTemplate;
class CView;
class CFrameWnd;

#ifndef AFX_POSITION_DEFINED
#define AFX_POSITION_DEFINED
struct __POSITION {};
typedef __POSITION* POSITION;
#endif

class W32_API CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
public:
  CDocument() = default;
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  // Sets the title and shows it in the captions of the document's frames.
  virtual void SetTitle(LPCTSTR title);
  const CString& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(LPCTSTR path, BOOL addToMRU = TRUE);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

  // Views.
  void AddView(CView* view);
  void RemoveView(CView* view);
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& position) const;
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

  // Life cycle.
  virtual BOOL OnNewDocument();   // empties the document (DeleteContents), not modified
  // Reading a document from a file needs the document's own serialisation,
  // which this library does not provide: FALSE unless overridden.
  virtual BOOL OnOpenDocument(LPCTSTR path);
  virtual BOOL OnSaveDocument(LPCTSTR path);  // likewise
  virtual void OnCloseDocument();  // closes the document's frames and deletes an auto-delete document
  // An automation client released the document's last reference: it closes.
  void OnFinalRelease() override { OnCloseDocument(); }
  virtual void DeleteContents() {}
  // Asks "Save changes to %1?" when modified: FALSE when the user cancels.
  virtual BOOL SaveModified();
  virtual BOOL CanCloseFrame(CFrameWnd* frame);
  virtual void OnChangedViewList();

  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

  CString m_strTitle;
  CString m_strPathName;
  CDocTemplate* m_pDocTemplate = nullptr;
  BOOL m_bModified = FALSE;
  BOOL m_bAutoDelete = TRUE;
  BOOL m_bEmbedded = FALSE;

protected:
  std::vector<CView*> m_viewList;
  DECLARE_MESSAGE_MAP()
};
