// The file open and save dialogs: folder navigation, filters, default extension, existence and overwrite
// checks, and the explorer-style custom child dialog with its hook and notifications. Paths are those of
// this system ("/home/u/x.eqp"); program paths given as the initial folder or file are mapped first.
#include "common_dialog_error.h"
#include "dialog_internal.h"
#include "template_writer.h"

#include <win32/kernel.h>
#include <win32/resources.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fnmatch.h>
#include <system_error>

namespace fs = std::filesystem;

namespace w32c {
namespace {

// Runs the modal open and save dialogs and reports their outcome through the caller's
// OPENFILENAMEA. Run checks the structure, works out filters and starting folder, builds a
// template in memory and hands a FileDialog on its own stack to MainProc. From there Fill lists a
// folder, Ok decides what the typed text means, and Finish checks the path, asks the child dialog
// and writes the results. The error code is kept per thread, cleared at the start of each run and
// read back by CommDlgExtendedError.
thread_local DWORD t_error = 0;

// State of one running dialog. Run owns it and the dialog window keeps a plain pointer to it, so
// it must outlive the window.
struct FileDialog {
  OPENFILENAMEA *ofn = nullptr;
  bool save = false;
  std::string folder;
  std::vector<std::pair<std::string, std::string>> filters;  // description, patterns
  // Zero-based, while nFilterIndex in the caller's structure counts from 1.
  int filter = 0;
  std::string pattern;  // typed wildcard, overriding the filter while set
  // Null when the caller asked for no hook or template; Notify then does nothing.
  HWND child = nullptr;
  // Kept in the same order as the list box, so a selection index can be used here directly.
  std::vector<std::string> entries;  // list box contents: "[name]" folders then files
};

// In dialog units. MakeChild maps the same size to pixels to find where the child dialog begins.
const int kStandardWidth = 280, kStandardHeight = 130;
// The sunken field the folder is shown in (dialog units); its text stands inside it clear of its edge.
const RECT kFolderField{50, 6, 272, 18};

std::string NameOf(const std::string &path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Tries each pattern of a semicolon-separated list, ignoring case. With "*.txt; *.c" the second
// piece is " *.c", loses its leading blank and matches "MAIN.C".
bool MatchesPatterns(const std::string &name, const std::string &patterns) {
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string p = patterns.substr(start, end - start);
    p.erase(0, p.find_first_not_of(' '));
    // For fnmatch "*.*" demands a dot; as "*" it also takes names such as "Makefile".
    if (p == "*.*") p = "*";
    if (!p.empty() && fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    // After the last piece end equals the size, so start passes it and the loop ends.
    start = end + 1;
  }
  return false;
}

// A typed wildcard wins over the chosen filter; with neither, each file matches.
std::string CurrentPatterns(FileDialog *fd) {
  if (!fd->pattern.empty()) return fd->pattern;
  if (fd->filter >= 0 && fd->filter < static_cast<int>(fd->filters.size())) return fd->filters[static_cast<size_t>(fd->filter)].second;
  return "*";
}

// Sends a WM_NOTIFY to the child dialog. The answer is left untouched when there is no child, so
// callers must set it beforehand.
void Notify(HWND dlg, FileDialog *fd, UINT code, LRESULT *answer = nullptr) {
  if (!fd->child) return;
  OFNOTIFYA n{};
  n.hdr.hwndFrom = dlg;
  n.hdr.idFrom = 0;
  n.hdr.code = code;
  n.lpOFN = fd->ofn;
  n.pszFile = fd->ofn->lpstrFile;
  LRESULT r = SendMessageA(fd->child, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
  if (answer) *answer = r;
}

// Rereads the folder and rebuilds entries and the list box together. A folder that can't be read
// gives an empty iteration through ec, not an exception.
void Fill(HWND dlg, FileDialog *fd) {
  fd->entries.clear();
  std::vector<std::string> dirs, files;
  std::error_code ec;
  for (const fs::directory_entry &e : fs::directory_iterator(fd->folder, ec)) {
    std::string name = e.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // Folders skip the pattern test, so navigation stays possible under a narrow filter.
    if (e.is_directory(ec)) dirs.push_back(name);
    else if (MatchesPatterns(name, CurrentPatterns(fd))) files.push_back(name);
  }
  auto byName = [](const std::string &a, const std::string &b) { return lstrcmpi(a.c_str(), b.c_str()) < 0; };
  std::sort(dirs.begin(), dirs.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  // The root has no parent to go up to.
  if (fd->folder != "/") fd->entries.push_back("[..]");
  for (const std::string &d : dirs) fd->entries.push_back("[" + d + "]");
  for (const std::string &f : files) fd->entries.push_back(f);
  HWND list = GetDlgItem(dlg, lst1);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const std::string &e : fd->entries) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.c_str()));
  SetDlgItemTextA(dlg, stc4, fd->folder.c_str());
}

// Resolves the target first, so "/home/u/.." becomes "/home". If it can't be resolved or is no
// folder, the dialog stays where it was and no notification goes out.
void ChangeFolder(HWND dlg, FileDialog *fd, const std::string &to) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::path(to), ec);
  if (ec || !fs::is_directory(p, ec)) return;
  fd->folder = p.string();
  Fill(dlg, fd);
  // Sent after the refill, so a hook asking for the folder path gets the new one.
  Notify(dlg, fd, CDN_FOLDERCHANGE);
}

// The root already ends in a slash; adding another would give "//name".
std::string Join(const std::string &folder, const std::string &name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// The path the typed name stands for.
std::string PathOfTyped(FileDialog *fd, const std::string &typed) {
  if (typed.empty()) return "";
  // Judged on the text as typed, before mapping: a leading slash or backslash, or a colon in
  // second place as in "C:", means the current folder is not put in front.
  bool absolute = typed[0] == '/' || typed[0] == '\\' || (typed.size() > 1 && typed[1] == ':');
  std::string mapped = W32MapPath(typed.c_str());
  return absolute ? mapped : Join(fd->folder, mapped);
}

// Takes the path as the dialog's result. False leaves the dialog open for another try; true means
// it has been ended, which includes the case of a buffer too small.
bool Finish(HWND dlg, FileDialog *fd, std::string path) {
  OPENFILENAMEA *ofn = fd->ofn;
  std::string name = NameOf(path);
  if (name.find('.') == std::string::npos && ofn->lpstrDefExt && *ofn->lpstrDefExt) {
    std::error_code ec;
    // When opening, an existing file without an extension keeps its name; otherwise "notes" with
    // default "txt" becomes "notes.txt". Saving adds the extension either way.
    if (fd->save || !fs::exists(path, ec)) path += std::string(".") + ofn->lpstrDefExt;
  }
  std::error_code ec;
  std::string title = ofn->lpstrTitle ? ofn->lpstrTitle : (fd->save ? "Save As" : "Open");
  // For "/x" the last slash is at 0, so one character is kept and the parent is "/", not an empty
  // string.
  std::string parent = path.substr(0, path.find_last_of('/') == 0 ? 1 : path.find_last_of('/'));
  // Opening checks the parent folder whatever the flags; saving does so only with
  // OFN_PATHMUSTEXIST.
  if (((ofn->Flags & OFN_PATHMUSTEXIST) || !fd->save) && !fs::is_directory(parent, ec)) {
    MessageBoxA(dlg, (path + "\nPath does not exist.\nCheck the path and try again.").c_str(), title.c_str(),
                MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  bool exists = fs::exists(path, ec);
  if (!fd->save && (ofn->Flags & OFN_FILEMUSTEXIST) && !exists) {
    MessageBoxA(dlg, (path + "\nFile not found.\nPlease verify the correct file name was given.").c_str(),
                title.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (fd->save && (ofn->Flags & OFN_OVERWRITEPROMPT) && exists) {
    if (MessageBoxA(dlg, (path + " already exists.\nDo you want to replace it?").c_str(), title.c_str(),
                    MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
      return false;
  }
  // The closing zero counts too: "/home/u/x.eqp" has 13 characters and needs nMaxFile of at least
  // 14.
  if (path.size() + 1 > ofn->nMaxFile) {
    // The buffer is too small: its first two bytes get the size needed.
    if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
      // Held to 0xFFFF because the size is passed back in a WORD.
      WORD need = static_cast<WORD>(std::min<size_t>(path.size() + 1, 0xFFFF));
      std::memcpy(ofn->lpstrFile, &need, 2);
    }
    t_error = FNERR_BUFFERTOOSMALL;
    // Any result other than IDOK makes Run return FALSE, and the caller finds the reason in
    // t_error.
    EndDialog(dlg, IDABORT);
    return true;
  }
  // Kept so that a refusal can put the buffer back as it was.
  std::string oldFile = ofn->lpstrFile;
  std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
  LRESULT refuse = 0;
  // The path is already in lpstrFile here, so the hook can inspect it through pszFile; a nonzero
  // answer keeps the dialog open.
  Notify(dlg, fd, CDN_FILEOK, &refuse);
  if (refuse) {
    std::memcpy(ofn->lpstrFile, oldFile.c_str(), oldFile.size() + 1);
    return false;
  }
  size_t slash = path.find_last_of('/');
  // Both offsets count from the start of the path: "/home/u/x.eqp" gives 8 for the name and 10 for
  // the extension.
  ofn->nFileOffset = static_cast<WORD>(slash == std::string::npos ? 0 : slash + 1);
  size_t dot = path.find_last_of('.');
  // A dot before the name belongs to a folder: in "/a.b/c" it stands at 2, the name starts at 5,
  // and the result is 0.
  ofn->nFileExtension = static_cast<WORD>(dot == std::string::npos || dot < ofn->nFileOffset ? 0 : dot + 1);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
    // Cut to leave room for the closing zero; a title buffer of 8 takes 7 characters.
    std::string t = NameOf(path).substr(0, ofn->nMaxFileTitle - 1);
    std::memcpy(ofn->lpstrFileTitle, t.c_str(), t.size() + 1);
  }
  ofn->nFilterIndex = static_cast<DWORD>(fd->filter + 1);
  EndDialog(dlg, IDOK);
  return true;
}

// Acts on the typed text in a fixed order: nothing typed opens the selected folder, a wildcard
// filters the list, a folder is entered, and the rest goes to Finish.
void Ok(HWND dlg, FileDialog *fd) {
  std::string typed = WindowText(GetDlgItem(dlg, edt1));
  if (typed.empty()) {
    int sel = static_cast<int>(SendDlgItemMessageA(dlg, lst1, LB_GETCURSEL, 0, 0));
    if (sel >= 0 && fd->entries[static_cast<size_t>(sel)][0] == '[') {
      std::string e = fd->entries[static_cast<size_t>(sel)];
      // Strips the brackets: "[docs]" becomes "docs", and "[..]" becomes "..", which ChangeFolder
      // resolves to the parent.
      ChangeFolder(dlg, fd, Join(fd->folder, e.substr(1, e.size() - 2)));
    }
    return;
  }
  if (typed.find_first_of("*?") != std::string::npos) {
    // Stays in force across folder changes until another filter is picked.
    fd->pattern = typed;
    Fill(dlg, fd);
    return;
  }
  std::string path = PathOfTyped(fd, typed);
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    SetDlgItemTextA(dlg, edt1, "");
    ChangeFolder(dlg, fd, path);
    return;
  }
  Finish(dlg, fd, path);
}

// Copies as much as fits, always closed by a zero, and returns the full size needed even when it
// cut the text or had no buffer. "/home" into 4 bytes stores "/ho" and returns 6.
LRESULT CopyOut(const std::string &s, WPARAM size, LPARAM buffer) {
  if (buffer && size > 0) {
    size_t n = std::min<size_t>(size - 1, s.size());
    std::memcpy(reinterpret_cast<char *>(buffer), s.data(), n);
    reinterpret_cast<char *>(buffer)[n] = 0;
  }
  return static_cast<LRESULT>(s.size() + 1);
}

// Serves a child dialog without a hook; TRUE on WM_INITDIALOG leaves the initial focus to the
// system.
INT_PTR CALLBACK ChildProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

// Creates the caller's child dialog inside the main one. The procedure gets the OPENFILENAMEA as
// the lParam of WM_INITDIALOG.
void MakeChild(HWND dlg, FileDialog *fd) {
  OPENFILENAMEA *ofn = fd->ofn;
  if (!(ofn->Flags & OFN_EXPLORER) || !(ofn->Flags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE))) return;
  DLGPROC proc = (ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook ? reinterpret_cast<DLGPROC>(ofn->lpfnHook) : ChildProc;
  if (ofn->Flags & OFN_ENABLETEMPLATE)
    fd->child = CreateDialogParamA(ofn->hInstance, ofn->lpTemplateName, dlg, proc, reinterpret_cast<LPARAM>(ofn));
  else if (ofn->Flags & OFN_ENABLETEMPLATEHANDLE)
    fd->child = CreateDialogIndirectParamA(ofn->hInstance, reinterpret_cast<LPCDLGTEMPLATE>(ofn->hInstance), dlg,
                                           proc, reinterpret_cast<LPARAM>(ofn));
  else {
    // A hook without a template still needs a window to receive notifications, so it gets an empty
    // one of no size.
    TemplateWriter empty(DS_CONTROL | WS_CHILD, "", 0, 0, 0, 0);
    fd->child = CreateDialogIndirectParamA(nullptr, empty.get(), dlg, proc, reinterpret_cast<LPARAM>(ofn));
  }
  if (!fd->child) return;
  // The child goes below the standard controls and the dialog grows to hold it.
  RECT standard{0, 0, kStandardWidth, kStandardHeight};
  // The child is placed in pixels, while the layout constants are in dialog units.
  MapDialogRect(dlg, &standard);
  RECT cr;
  // In screen coordinates, but only the width and height are used.
  GetWindowRect(fd->child, &cr);
  SetWindowPos(fd->child, nullptr, 0, standard.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(fd->child, SW_SHOW);
  RECT wr, client;
  GetWindowRect(dlg, &wr);
  GetClientRect(dlg, &client);
  // Widens only when needed: a child of 500 pixels in a client area of 420 adds 80, a narrower one
  // adds 0.
  int extraW = std::max(0, static_cast<int>(cr.right - cr.left) - static_cast<int>(client.right));
  SetWindowPos(dlg, nullptr, 0, 0, wr.right - wr.left + extraW, wr.bottom - wr.top + (cr.bottom - cr.top),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK MainProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored the pointer; messages can arrive before that.
  auto *fd = reinterpret_cast<FileDialog *>(GetWindowLongPtrA(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      fd = reinterpret_cast<FileDialog *>(lParam);
      SetWindowLongPtrA(dlg, DWLP_USER, lParam);
      for (auto &f : fd->filters) SendDlgItemMessageA(dlg, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.first.c_str()));
      SendDlgItemMessageA(dlg, cmb1, CB_SETCURSEL, static_cast<WPARAM>(fd->filter), 0);
      // Only the name is proposed; Run has already chosen the folder.
      std::string initial = fd->ofn->lpstrFile ? NameOf(W32MapPath(fd->ofn->lpstrFile)) : "";
      if (fd->ofn->lpstrFile && !*fd->ofn->lpstrFile) initial.clear();
      // A proposed name such as "*.eqp" works as a typed wildcard, and must be set before Fill
      // reads it.
      if (initial.find_first_of("*?") != std::string::npos) fd->pattern = initial;
      SetDlgItemTextA(dlg, edt1, initial.c_str());
      Fill(dlg, fd);
      MakeChild(dlg, fd);
      // Needs the child, so it comes after MakeChild.
      Notify(dlg, fd, CDN_INITDONE);
      // The name proposed stands selected: a name typed takes its place.
      SetFocus(GetDlgItem(dlg, edt1));
      SendDlgItemMessageA(dlg, edt1, EM_SETSEL, 0, -1);
      // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
      // focus elsewhere.
      return FALSE;
    }
    case WM_COMMAND: {
      if (!fd) return FALSE;
      WORD id = LOWORD(wParam), code = HIWORD(wParam);
      if (id == IDOK && code == BN_CLICKED) {
        Ok(dlg, fd);
        return TRUE;
      }
      if (id == IDCANCEL && code == BN_CLICKED) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      if (id == lst1 && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        int sel = static_cast<int>(SendDlgItemMessageA(dlg, lst1, LB_GETCURSEL, 0, 0));
        if (sel < 0) return TRUE;
        std::string e = fd->entries[static_cast<size_t>(sel)];
        bool folder = e[0] == '[';
        // A single click on a file copies its name to the edit box; a folder opens only on a
        // double click.
        if (code == LBN_SELCHANGE) {
          if (!folder) {
            SetDlgItemTextA(dlg, edt1, e.c_str());
            Notify(dlg, fd, CDN_SELCHANGE);
          }
        } else if (folder) {
          SetDlgItemTextA(dlg, edt1, "");
          ChangeFolder(dlg, fd, Join(fd->folder, e.substr(1, e.size() - 2)));
        } else {
          // Ok takes the name from the edit box, not from the list.
          Ok(dlg, fd);
        }
        return TRUE;
      }
      if (id == cmb1 && code == CBN_SELCHANGE) {
        fd->filter = static_cast<int>(SendDlgItemMessageA(dlg, cmb1, CB_GETCURSEL, 0, 0));
        // A typed wildcard left in place would override the filter just picked.
        fd->pattern.clear();
        Fill(dlg, fd);
        Notify(dlg, fd, CDN_TYPECHANGE);
        return TRUE;
      }
      return FALSE;
    }
    case CDM_GETSPEC:
      // A dialog procedure's return value only says whether the message was handled, so the real
      // answer goes through DWLP_MSGRESULT.
      SetWindowLongPtrA(dlg, DWLP_MSGRESULT, CopyOut(WindowText(GetDlgItem(dlg, edt1)), wParam, lParam));
      return TRUE;
    case CDM_GETFILEPATH:
      SetWindowLongPtrA(dlg, DWLP_MSGRESULT,
                        CopyOut(PathOfTyped(fd, WindowText(GetDlgItem(dlg, edt1))), wParam, lParam));
      return TRUE;
    case CDM_GETFOLDERPATH:
      SetWindowLongPtrA(dlg, DWLP_MSGRESULT, CopyOut(fd->folder, wParam, lParam));
      return TRUE;
    case CDM_SETCONTROLTEXT:
      SetDlgItemTextA(dlg, static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam));
      return TRUE;
    case CDM_HIDECONTROL:
      ShowWindow(GetDlgItem(dlg, static_cast<int>(wParam)), SW_HIDE);
      InvalidateRect(dlg, nullptr, TRUE);  // the folder's field goes with its text
      return TRUE;
    case CDM_SETDEFEXT:
      return TRUE;  // the default extension is read from the OPENFILENAME when the name is taken
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dlg, &ps);
      RECT field = kFolderField;
      MapDialogRect(dlg, &field);
      // The edge is painted by the dialog, not by the static control, so it must follow that
      // control's visibility.
      if (IsWindowVisible(GetDlgItem(dlg, stc4))) DrawEdge(dc, &field, BDR_SUNKENOUTER, BF_RECT);
      EndPaint(dlg, &ps);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL Run(LPOPENFILENAMEA ofn, bool save) {
  // Cleared first, so that after a cancel CommDlgExtendedError gives 0 and can be told from a
  // failure.
  t_error = 0;
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAMEA)) {
    t_error = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
    t_error = CDERR_INITIALIZATION;
    return FALSE;
  }
  // Looked up beforehand, so a missing template gets its own error code before a window appears.
  if ((ofn->Flags & OFN_ENABLETEMPLATE) && !FindResource(ofn->hInstance, ofn->lpTemplateName, RT_DIALOG)) {
    t_error = CDERR_FINDRESFAILURE;
    return FALSE;
  }
  FileDialog fd;
  fd.ofn = ofn;
  fd.save = save;
  // The filter string holds pairs of zero-ended strings, "Text\0*.txt\0All\0*.*\0\0"; an empty
  // description ends the list.
  for (const char *p = ofn->lpstrFilter; p && *p;) {
    std::string desc = p;
    p += desc.size() + 1;
    std::string pat = p;
    p += pat.size() + 1;
    fd.filters.emplace_back(desc, pat);
  }
  // Index 2 from the caller selects entry 1 here; 0 or an index past the end falls back to the
  // first filter.
  fd.filter = ofn->nFilterIndex > 0 ? static_cast<int>(ofn->nFilterIndex) - 1 : 0;
  if (fd.filter >= static_cast<int>(fd.filters.size())) fd.filter = 0;
  std::error_code ec;
  std::string start;
  if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir) start = W32MapPath(ofn->lpstrInitialDir);
  // The initial folder comes first, then the folder of the proposed file, then the current
  // directory.
  if (start.empty() || !fs::is_directory(start, ec)) {
    std::string f = *ofn->lpstrFile ? W32MapPath(ofn->lpstrFile) : "";
    size_t slash = f.find_last_of('/');
    // For a file directly under the root the slash is at 0, and one character is kept to give "/".
    start = slash != std::string::npos ? f.substr(0, slash ? slash : 1) : fs::current_path(ec).string();
  }
  fd.folder = fs::weakly_canonical(fs::path(start), ec).string();
  if (fd.folder.empty()) fd.folder = "/";
  std::string title = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Save As" : "Open");
  TemplateWriter t(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER, title, 0, 0, kStandardWidth,
                   kStandardHeight);
  t.add("Static", save ? "Save &in:" : "Look &in:", 0xFFFF, SS_LEFT, 7, 8, 40, 9);
  // Set inside kFolderField by 2 units at the sides and 1 above and below: left 52, top 7, width
  // 218, height 10.
  t.add("Static", "", stc4, SS_LEFT | SS_PATHELLIPSIS | SS_NOPREFIX | SS_CENTERIMAGE, kFolderField.left + 2,
        kFolderField.top + 1, kFolderField.right - kFolderField.left - 4, kFolderField.bottom - kFolderField.top - 2);
  t.add("ListBox", "", lst1, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, 7, 22, 265, 62);
  // The order of the controls matters: a label's mnemonic moves the focus to the next control that
  // can take it, here the edit box.
  t.add("Static", "File &name:", stc3, SS_LEFT, 7, 92, 50, 9);
  t.add("Edit", "", edt1, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 60, 90, 150, 12);
  t.add("Button", save ? "&Save" : "&Open", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 220, 89, 52, 14);
  t.add("Static", save ? "Save as &type:" : "Files of &type:", 0x0441, SS_LEFT, 7, 110, 50, 9);
  t.add("ComboBox", "", cmb1, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 60, 108, 150, 80);
  t.add("Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 220, 107, 52, 14);
  // The call returns only once the dialog has ended, which is why passing the address of a local
  // is sound.
  INT_PTR r = DialogBoxIndirectParamA(nullptr, t.get(), ofn->hwndOwner, MainProc, reinterpret_cast<LPARAM>(&fd));
  // -1 means the dialog could not be created; no button ends it with that value.
  if (r == -1) {
    t_error = CDERR_DIALOGFAILURE;
    return FALSE;
  }
  return r == IDOK;
}

}  // namespace

// Gives code outside the unnamed namespace a way to set the calling thread's error.
void SetCommonDialogError(DWORD code) { t_error = code; }

}  // namespace w32c

using namespace w32c;

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) { return Run(ofn, false); }
BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn) { return Run(ofn, true); }
DWORD CommDlgExtendedError() { return t_error; }

// Returns 0 when the title was copied, -1 when there is no name, or the buffer size needed.
// "/home/u/x.eqp" with size 4 returns 6 and leaves the title untouched.
short GetFileTitleA(LPCSTR file, LPSTR title, WORD size) {
  if (!file) return -1;
  std::string path = file;
  size_t cut = path.find_last_of("/\\:");
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  if (name.empty()) return -1;
  if (!title || size == 0) return static_cast<short>(name.size() + 1);
  if (name.size() + 1 > size) return static_cast<short>(name.size() + 1);
  std::memcpy(title, name.c_str(), name.size() + 1);
  return 0;
}
