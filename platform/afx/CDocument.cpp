/*
 * Keeps a document's link to its views, its title and path, and the sequence that closes it.
 * AddView and RemoveView hold both sides of the link in step, m_viewList here and m_pDocument in
 * the view, then call OnChangedViewList, which closes an auto-delete document once the list is
 * empty. OnCloseDocument destroys the frames around the views and may end by deleting the object,
 * so callers must not touch the document after a call that can lead there.
 */
#include <afx/AfxMessageBox.h>
#include <afx/AfxStrings.h>
#include <afx/CDocTemplate.h>
#include <afx/CDocument.h>
#include <afx/CFrameWnd.h>
#include <afx/CView.h>
#include <afx/CWinApp.h>
#include <afx/DDX.h>
#include <afx/afxres_ids.h>
#include <tqlog.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
END_MESSAGE_MAP()

CDocument::~CDocument() {
  // Views are unhooked rather than deleted, so a view that outlives the document finds a null
  // pointer instead of a dangling one.
  for (CView* view : m_viewList) view->m_pDocument = nullptr;
  if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR title) {
  m_strTitle = title ? title : "";
  for (CView* view : m_viewList) {
    CFrameWnd* frame = view->GetParentFrame();
    if (frame != nullptr) frame->OnUpdateFrameTitle(TRUE);
  }
}

void CDocument::SetPathName(LPCTSTR path, BOOL addToMRU) {
  m_strPathName = path ? path : "";
  CString title = m_strPathName;
  // The later of the two separators wins, and -1 from both means a bare name. "docs\old/a.txt"
  // gives the title "a.txt".
  int slash = std::max(title.ReverseFind('/'), title.ReverseFind('\\'));
  if (slash >= 0) title = title.Mid(slash + 1);
  SetTitle(title);
  if (addToMRU && AfxGetApp() != nullptr) AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* view) {
  if (view == nullptr || std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end()) return;
  m_viewList.push_back(view);
  view->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* view) {
  auto it = std::find(m_viewList.begin(), m_viewList.end(), view);
  if (it == m_viewList.end()) return;
  m_viewList.erase(it);
  // The view must be unhooked before the notification below, which can delete this document when
  // the last view has gone.
  view->m_pDocument = nullptr;
  OnChangedViewList();
}

void CDocument::OnChangedViewList() {
  // A document whose last view went away closes too.
  if (m_viewList.empty() && m_bAutoDelete) OnCloseDocument();
}

POSITION CDocument::GetFirstViewPosition() const {
  return m_viewList.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

// The position is a 1-based index cast to a pointer, so that null can mean the end. With two views
// it runs 1, 2, null; an index past the list, as after a removal, yields null as well.
CView* CDocument::GetNextView(POSITION& position) const {
  size_t index = reinterpret_cast<uintptr_t>(position);
  if (index == 0 || index > m_viewList.size()) {
    position = nullptr;
    return nullptr;
  }
  CView* view = m_viewList[index - 1];
  position = index < m_viewList.size() ? reinterpret_cast<POSITION>(static_cast<uintptr_t>(index + 1)) : nullptr;
  return view;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  // Iterates over a copy because an OnUpdate handler that adds or removes a view would invalidate
  // iterators into m_viewList.
  std::vector<CView*> views = m_viewList;
  for (CView* view : views)
    if (view != sender) view->OnUpdate(sender, hint, hintObject);
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR path) {
  _log(1, "OnOpenDocument: no serialisation for \"%s\"\n", path ? path : "");
  return FALSE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR path) {
  _log(1, "OnSaveDocument: no serialisation for \"%s\"\n", path ? path : "");
  return FALSE;
}

void CDocument::OnCloseDocument() {
  BOOL autoDelete = m_bAutoDelete;
  // Destroying frames can remove the last view, and OnChangedViewList would then re-enter this
  // method and delete the document in mid-loop.
  m_bAutoDelete = FALSE;  // not while the frames go
  // Frames are gathered first, since destroying them can change m_viewList. Two views sharing a
  // frame yield one entry, so that it is destroyed once.
  std::vector<CFrameWnd*> frames;
  for (CView* view : m_viewList) {
    CFrameWnd* frame = view->GetParentFrame();
    if (frame != nullptr && std::find(frames.begin(), frames.end(), frame) == frames.end()) frames.push_back(frame);
  }
  for (CFrameWnd* frame : frames) frame->DestroyWindow();
  m_bAutoDelete = autoDelete;
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

// TRUE means the caller may go on closing. Cancel stops it, No goes on without saving, and Yes
// passes on the result of the save, so a failed save stops the close too.
BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
  CString prompt;
  LPCTSTR inserts[] = {name};
  AfxFormatStrings(prompt, AfxStandardPrompt(AFX_IDP_ASK_TO_SAVE), inserts, 1);
  switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL: return FALSE;
    case IDYES: return OnSaveDocument(m_strPathName);
    default: return TRUE;
  }
}

BOOL CDocument::CanCloseFrame(CFrameWnd*) { return SaveModified(); }

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  if (CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(id, code, extra, handlerInfo);
}
