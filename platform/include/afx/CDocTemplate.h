// CDocTemplate: makes a document together with its frame and view, all three
// by dynamic creation from their run-time classes; the resource id names the
// frame's menu, accelerators, icon and the document strings
// ("<window title>\n<doc name>\n...").
// CSingleDocTemplate keeps one document at a time: a new document reuses the
// document object and frame.
#pragma once

#include <afx/CCmdTarget.h>
#include <afx/CString.h>

#include <vector>

class CDocument;
class CFrameWnd;

class W32_API CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)
public:
  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

  ~CDocTemplate() override;
  // Reads the document strings (once).
  virtual void LoadTemplate();
  BOOL GetDocString(CString& text, DocStringIndex index) const;

  virtual CDocument* CreateNewDocument();
  virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
  virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);
  // A new document (path null) or one read from a file; null on failure.
  virtual CDocument* OpenDocumentFile(LPCTSTR path, BOOL makeVisible = TRUE) = 0;
  virtual void AddDocument(CDocument* doc);
  virtual void RemoveDocument(CDocument* doc);
  virtual void SetDefaultTitle(CDocument* doc) = 0;
  virtual void CloseAllDocuments(BOOL endSession);
  const std::vector<CDocument*>& GetDocuments() const { return m_docs; }

  UINT m_nIDResource;
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;
  CString m_strDocStrings;

protected:
  CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
               const CRuntimeClass* viewClass);
  std::vector<CDocument*> m_docs;
};

class W32_API CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)
public:
  CSingleDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                     const CRuntimeClass* viewClass)
      : CDocTemplate(resourceId, docClass, frameClass, viewClass) {}
  CDocument* OpenDocumentFile(LPCTSTR path, BOOL makeVisible = TRUE) override;
  void SetDefaultTitle(CDocument* doc) override;
  CDocument* m_pOnlyDoc = nullptr;
  void AddDocument(CDocument* doc) override;
  void RemoveDocument(CDocument* doc) override;
};
