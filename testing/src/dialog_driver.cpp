// Drives dialogs, message boxes and menus from a test.
#include <katesting/dialog_driver.h>
#include <win32/clipboard.h>
#include <win32/controls.h>
#include <win32/kernel.h>
#include <win32/message_box_default.h>

#include <cstring>
#include <string>
#include <vector>

namespace katesting {

// The observer is registered with this object's address, so the object must stay where it is until
// the destructor removes it.
ModalHandlers::ModalHandlers() { id_ = W32AddModalObserver(&ModalHandlers::Observe, this); }
ModalHandlers::~ModalHandlers() { W32RemoveModalObserver(id_); }
void ModalHandlers::on(UINT templateId, Handler handler) { byId_[templateId] = std::move(handler); }
void ModalHandlers::on(const std::string &templateName, Handler handler) { byName_[templateName] = std::move(handler); }
void ModalHandlers::otherwise(Handler handler) { other_ = std::move(handler); }

void ModalHandlers::Observe(HWND modal, BOOL entering, void *self) {
  if (!entering) return;
  auto *me = static_cast<ModalHandlers *>(self);
  UINT id = 0;
  std::string name;
  bool fromTemplate = W32GetDialogTemplateId(modal, &id, &name) != FALSE;
  // Recorded before the lookup, so modals without a handler are listed too.
  me->seen_.push_back(id);
  Handler *h = nullptr;
  // A template with a number is looked up by number only, one with id 0 by name only; whatever
  // finds no entry goes to other_, if set. Testing count() first keeps operator[] from inserting
  // an empty handler, which would throw when called.
  if (fromTemplate && id && me->byId_.count(id)) h = &me->byId_[id];
  else if (fromTemplate && !id && me->byName_.count(name)) h = &me->byName_[name];
  else if (me->other_) h = &me->other_;
  if (h) (*h)(modal);
}

MessageBoxes::MessageBoxes() {
  // Old records go first, so that count() and at() speak only of boxes shown from here on.
  W32ClearMessageBoxRecords();
  W32SetMessageBoxHook(&MessageBoxes::Answer, this);
}
MessageBoxes::~MessageBoxes() { W32SetMessageBoxHook(nullptr, nullptr); }
int MessageBoxes::count() const { return W32MessageBoxCount(); }
W32MessageBoxRecord MessageBoxes::at(int index) const {
  W32MessageBoxRecord r{};
  W32GetMessageBoxRecord(index, &r);
  return r;
}

int MessageBoxes::Answer(HWND, const char *, const char *, UINT type, void *self) {
  auto *me = static_cast<MessageBoxes *>(self);
  // Queued answers are used up from the front, one per box. With only IDNO queued, the first box
  // gets IDNO and the second the default answer for its type.
  if (!me->answers_.empty()) {
    int a = me->answers_.front();
    me->answers_.erase(me->answers_.begin());
    return a;
  }
  return W32MessageBoxDefaultAnswer(type);
}

std::string ItemText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

std::string TabText(HWND tabs, int index) {
  char text[64] = "";
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return text;
}

std::string WindowText(HWND h) {
  if (!h) return "";
  int n = GetWindowTextLengthA(h);
  // GetWindowTextA also writes a terminating zero: a text of 3 characters needs a buffer of 4,
  // which is then cut back to 3.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  GetWindowTextA(h, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

void SetItemText(HWND dialog, int id, const std::string &text) {
  HWND h = GetDlgItem(dialog, id);
  if (!h) return;
  // Moving the focus first lets the control that had it handle losing it before the new text
  // arrives.
  SetFocus(h);
  SetWindowTextA(h, text.c_str());
  PumpPending();
}

void PressButton(HWND dialog, int id) {
  if (HWND h = GetDlgItem(dialog, id)) SendMessageA(h, BM_CLICK, 0, 0);
  // Runs what the click has posted before the caller looks at the result.
  PumpPending();
}

// The dropped list of a combo box is a top-level window, not a child of the dialog. Closed combo
// boxes keep theirs hidden, hence the visibility test.
HWND DroppedComboList() {
  // FindWindow would also look at other processes' windows.
  for (HWND w = FindWindowExA(nullptr, nullptr, "ComboLBox", nullptr); w;
       w = FindWindowExA(nullptr, w, "ComboLBox", nullptr))
    if (IsWindowVisible(w)) return w;
  return nullptr;
}

POINT CentreOf(HWND control) {
  RECT r;
  GetClientRect(control, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Goes through Click at the button's centre, in its client coordinates, where PressButton sends
// BM_CLICK.
void ClickButton(HWND dialog, int id) {
  HWND h = GetDlgItem(dialog, id);
  if (!h) return;
  POINT c = CentreOf(h);
  Click(h, c.x, c.y);
}

bool ChooseComboItem(HWND dialog, int id, const std::string &text) {
  HWND h = GetDlgItem(dialog, id);
  if (!h) return false;
  // Searches from the first item and takes the first that begins with the text, ignoring case:
  // "out" would choose "Out 1".
  LRESULT i = SendMessageA(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  if (i == CB_ERR) return false;
  // A selection made by message does not notify the parent, so the dialog would miss the change
  // without this.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(h));
  PumpPending();
  return true;
}

// Sends the parent only the notification that an arrow press would cause. The control's own
// position is not moved, and the parent's reply is not passed on.
void StepUpDown(HWND parent, int id, int delta) {
  NMUPDOWN change{};
  change.hdr.hwndFrom = GetDlgItem(parent, id);
  change.hdr.idFrom = static_cast<UINT_PTR>(id);
  change.hdr.code = UDN_DELTAPOS;
  change.iDelta = delta;
  SendMessageA(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&change));
}

// Returns the child window that holds the control, not the control itself: a custom template sits
// in the file dialog as a child dialog, one level down.
HWND FileDialogTemplateChild(HWND fileDialog, int id) {
  for (HWND c = GetWindow(fileDialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (GetDlgItem(c, id)) return c;
  return nullptr;
}

// Finds the window that has a direct child with this id, or null. With a parent, its descendants
// at every depth are searched but not the parent itself; without one, only top-level windows are.
HWND WindowWith(HWND parent, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  auto look = [](HWND w, LPARAM data) -> BOOL {
    auto* s = reinterpret_cast<Search*>(data);
    if (!GetDlgItem(w, s->id)) return TRUE;
    s->found = w;
    return FALSE;
  };
  if (parent) EnumChildWindows(parent, look, reinterpret_cast<LPARAM>(&search));
  else EnumWindows(look, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<int> ControlsOver(HWND dialog, int id) {
  std::vector<int> over;
  HWND control = GetDlgItem(dialog, id);
  if (!control) return over;
  RECT mine;
  GetWindowRect(control, &mine);
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char cls[16] = "";
    GetClassNameA(c, cls, sizeof cls);
    // A group box surrounds other controls by design, so lying over them does not count.
    const bool groupBox = std::string(cls) == "Button" && (GetWindowLongA(c, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
    if (c == control || groupBox || !IsWindowVisible(c)) continue;
    RECT theirs, both;
    GetWindowRect(c, &theirs);
    // Rectangles that only touch do not intersect: 10..20 and 20..30 share no pixel.
    if (IntersectRect(&both, &mine, &theirs)) over.push_back(GetDlgCtrlID(c));
  }
  return over;
}

bool PutOnClipboard(const std::string &text) {
  // The clipboard requires a movable block, and CF_TEXT ends at a zero, hence the extra byte.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!block) return false;
  std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  if (!OpenClipboard(nullptr)) {
    GlobalFree(block);
    return false;
  }
  EmptyClipboard();
  const bool taken = SetClipboardData(CF_TEXT, block) != nullptr;
  // Once SetClipboardData succeeds the system owns the block and it must not be freed here; after
  // a failure it is still ours.
  if (!taken) GlobalFree(block);
  CloseClipboard();
  return taken;
}

}  // namespace katesting
