/*
 * Ties a document class, a frame class and a view class to one resource id, and creates and tracks
 * the documents made from them. OpenDocumentFile drives the single document case: it reuses or
 * creates the document, makes a frame if needed, loads or resets the content, and finally shows
 * the frame. The list of documents and each document's back pointer change together in AddDocument
 * and RemoveDocument.
 */
#include <afx/AfxStrings.h>
#include <afx/CDocTemplate.h>
#include <afx/CDocument.h>
#include <afx/CFrameWnd.h>
#include <afx/CView.h>
#include <afx/CWinApp.h>
#include <tqlog.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

CDocTemplate::~CDocTemplate() {
  // Documents may outlive the template and must not keep a pointer to it.
  for (CDocument* doc : m_docs) doc->m_pDocTemplate = nullptr;
}

void CDocTemplate::LoadTemplate() {
  // The string is loaded once; GetDocString finds nothing in it before that.
  if (m_strDocStrings.IsEmpty()) m_strDocStrings.LoadString(m_nIDResource);
}

BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const {
  return AfxExtractSubString(text, m_strDocStrings, static_cast<int>(index));
}

void CDocTemplate::AddDocument(CDocument* doc) {
  // Adding a document twice leaves a single entry.
  if (std::find(m_docs.begin(), m_docs.end(), doc) == m_docs.end()) m_docs.push_back(doc);
  doc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc) {
  m_docs.erase(std::remove(m_docs.begin(), m_docs.end(), doc), m_docs.end());
  doc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
  CObject* made = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
  if (made == nullptr || !made->IsKindOf(RUNTIME_CLASS(CDocument))) {
    _log(1, "CreateNewDocument: the document class cannot be created\n");
    // Covers both failures: an object of the wrong class is freed, and deleting null does nothing.
    delete made;
    return nullptr;
  }
  CDocument* doc = static_cast<CDocument*>(made);
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
  // The context travels through LoadFrame, so that the view can be created with the right class
  // and linked to this document.
  CCreateContext context;
  context.m_pCurrentFrame = other;
  context.m_pCurrentDoc = doc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  CObject* made = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
  if (made == nullptr || !made->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
    _log(1, "CreateNewFrame: the frame class cannot be created\n");
    delete made;
    return nullptr;
  }
  CFrameWnd* frame = static_cast<CFrameWnd*>(made);
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
    return nullptr;  // a frame that failed has deleted itself (PostNcDestroy)
  }
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible) {
  frame->InitialUpdateFrame(doc, makeVisible);
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  // Works on a copy, since closing a document can remove it from m_docs during the loop.
  std::vector<CDocument*> docs = m_docs;
  for (CDocument* doc : docs) doc->OnCloseDocument();
}

void CSingleDocTemplate::AddDocument(CDocument* doc) {
  CDocTemplate::AddDocument(doc);
  m_pOnlyDoc = doc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc) {
  CDocTemplate::RemoveDocument(doc);
  // Removing some other document must not clear the current one.
  if (m_pOnlyDoc == doc) m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* doc) {
  CString title;
  if (!GetDocString(title, docName) || title.IsEmpty()) title = "Untitled";
  doc->SetTitle(title);
}

// A null path means a new, untitled document. Returns null when the user keeps the modified
// document, or when creating or loading fails.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR path, BOOL makeVisible) {
  CDocument* doc = m_pOnlyDoc;
  CFrameWnd* frame = nullptr;
  bool created = false;
  if (doc != nullptr) {
    // One document at a time: the document object and its frame are reused.
    if (!doc->SaveModified()) return nullptr;
    POSITION pos = doc->GetFirstViewPosition();
    // With no view there is no frame to reuse, so a new one is made below for the existing
    // document.
    if (CView* view = doc->GetNextView(pos)) frame = view->GetParentFrame();
  } else {
    doc = CreateNewDocument();
    if (doc == nullptr) return nullptr;
    created = true;
  }
  if (frame == nullptr) {
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;  // the frame's failure must not take the document along
    frame = CreateNewFrame(doc, nullptr);
    // Restored on both paths, before a failed frame is handled.
    doc->m_bAutoDelete = autoDelete;
    if (frame == nullptr) {
      // Only a document made in this call is deleted; a reused one stays with the template.
      if (created) delete doc;
      return nullptr;
    }
  }
  if (path == nullptr) {
    // The title comes first, so OnNewDocument already sees it and may replace it.
    SetDefaultTitle(doc);
    if (!doc->OnNewDocument()) {
      if (created) frame->DestroyWindow();
      return nullptr;
    }
  } else {
    if (!doc->OnOpenDocument(path)) {
      // Only a frame that came with a new document is destroyed; when the document was reused, its
      // window stays open.
      if (created) frame->DestroyWindow();
      return nullptr;
    }
    // The path is recorded only after loading succeeded, so a failure never leaves the document
    // under the new name.
    doc->SetPathName(path);
  }
  CWinApp* app = AfxGetApp();
  // The first frame becomes the main window before it is shown; one that is already set is kept.
  if (created && app != nullptr && app->m_pMainWnd == nullptr) app->m_pMainWnd = frame;
  InitialUpdateFrame(frame, doc, makeVisible);
  return doc;
}
