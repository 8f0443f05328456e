// Window objects: the handle maps, taking over windows of any class at
// creation, subclassing, message reflection to controls, self-deletion, bar
// layout on every edge and the parsing of dialog data exchange.
#include <gtest/gtest.h>

#include <afx/afxwin.h>
#include <katesting/dialog_driver.h>
#include <win32/modal_close.h>

#include <vector>

#include "sample_ids.h"

namespace {

HWND RawWindow(LPCSTR cls = "Static") {
  return CreateWindowExA(0, cls, "raw", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
}

TEST(HandleMaps, TemporaryAndPermanentObjects) {
  HWND raw = RawWindow();
  ASSERT_NE(raw, nullptr);
  CWnd* temp = CWnd::FromHandle(raw);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->m_hWnd, raw);
  EXPECT_EQ(CWnd::FromHandle(raw), temp);
  EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

  CWnd owner;
  ASSERT_TRUE(owner.Attach(raw));
  EXPECT_EQ(CWnd::FromHandle(raw), &owner);
  EXPECT_EQ(CWnd::FromHandlePermanent(raw), &owner);
  CWnd second;
  EXPECT_FALSE(second.Attach(raw));  // one permanent object per window
  EXPECT_EQ(owner.Detach(), raw);
  EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
  CWnd::DeleteTempMap();
  DestroyWindow(raw);
}

class CreateCounter : public CWnd {
public:
  int creates = 0;
  int sizes = 0;
  int OnCreate(LPCREATESTRUCT cs) {
    ++creates;
    return CWnd::OnCreate(cs);
  }
  void OnSize(UINT, int, int) { ++sizes; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CreateCounter, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

TEST(WindowCreation, ObjectGetsTheFirstMessagesOfAnyClass) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "AfxPlainTestClass";
  RegisterClassA(&wc);
  for (LPCSTR cls : {static_cast<LPCSTR>(nullptr), "AfxPlainTestClass", "Button"}) {
    SCOPED_TRACE(cls ? cls : "default class");
    CreateCounter wnd;
    ASSERT_TRUE(wnd.CreateEx(0, cls, "w", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(wnd.creates, 1);
    EXPECT_GE(wnd.sizes, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    wnd.DestroyWindow();
    EXPECT_EQ(wnd.m_hWnd, nullptr);
  }
  // The class keeps its own procedure for windows made without an object.
  WNDCLASSA after{};
  ASSERT_TRUE(GetClassInfoA(nullptr, "AfxPlainTestClass", &after));
  EXPECT_EQ(after.lpfnWndProc, &DefWindowProcA);
  HWND raw = RawWindow("AfxPlainTestClass");
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(raw, GWLP_WNDPROC)), &DefWindowProcA);
  DestroyWindow(raw);
}

class SelfDeleting : public CWnd {
public:
  explicit SelfDeleting(bool* gone) : gone_(gone) {}
  ~SelfDeleting() override { *gone_ = true; }
  void PostNcDestroy() override { delete this; }

private:
  bool* gone_;
};

TEST(WindowCreation, PostNcDestroyEndsAHeapObjectWithItsWindow) {
  bool gone = false;
  auto* wnd = new SelfDeleting(&gone);
  ASSERT_TRUE(wnd->CreateEx(0, nullptr, "w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  HWND hwnd = wnd->m_hWnd;
  DestroyWindow(hwnd);
  EXPECT_TRUE(gone);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

class TextSpy : public CWnd {
public:
  int texts = 0;
  LRESULT OnSetTextMessage(WPARAM, LPARAM) {
    ++texts;
    return Default();  // the window's own procedure still sets the text
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TextSpy, CWnd)
  ON_MESSAGE(WM_SETTEXT, OnSetTextMessage)
END_MESSAGE_MAP()

TEST(Subclassing, MessagesPassThroughTheObjectToTheOldProcedure) {
  HWND raw = RawWindow();
  WNDPROC before = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(raw, GWLP_WNDPROC));
  TextSpy spy;
  ASSERT_TRUE(spy.SubclassWindow(raw));
  SetWindowTextA(raw, "changed");
  EXPECT_EQ(spy.texts, 1);
  char text[16] = {};
  GetWindowTextA(raw, text, sizeof text);
  EXPECT_STREQ(text, "changed");
  EXPECT_EQ(spy.UnsubclassWindow(), raw);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(raw, GWLP_WNDPROC)), before);
  SetWindowTextA(raw, "again");
  EXPECT_EQ(spy.texts, 1);
  DestroyWindow(raw);
}

class OwnDrawnButton : public CButton {
public:
  int draws = 0;
  int clicks = 0;
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    ++draws;
    EXPECT_EQ(item->hwndItem, m_hWnd);
  }
  void OnReflectedClick() { ++clicks; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(OwnDrawnButton, CButton)
  ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

class ButtonParent : public CWnd {
public:
  int parentClicks = 0;
  void OnClicked() { ++parentClicks; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ButtonParent, CWnd)
  ON_BN_CLICKED(7, OnClicked)
END_MESSAGE_MAP()

TEST(Reflection, ControlTakesBackItsDrawingAndNotifications) {
  ButtonParent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
  OwnDrawnButton button;
  ASSERT_TRUE(button.Create("b", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 80, 40), &parent, 7));
  button.Invalidate();
  button.UpdateWindow();
  EXPECT_GE(button.draws, 1);
  katesting::PressButton(parent.m_hWnd, 7);
  EXPECT_EQ(button.clicks, 1);
  EXPECT_EQ(parent.parentClicks, 0);
  parent.DestroyWindow();
}

TEST(BarLayout, BarsTakeTheirEdgesInOrderAndTheViewTheRest) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1600, 900)));
  CView* none = nullptr;
  (void)none;
  CDialogBar top, left, bottom, right;
  ASSERT_TRUE(top.Create(frame, IDD_BAR, CBRS_TOP, 1));
  ASSERT_TRUE(left.Create(frame, IDD_BAR, CBRS_ALIGN_LEFT, 2));
  ASSERT_TRUE(bottom.Create(frame, IDD_BAR, CBRS_BOTTOM, 3));
  ASSERT_TRUE(right.Create(frame, IDD_BAR, CBRS_RIGHT, 4));
  CRect client;
  frame->GetClientRect(&client);
  auto place = [&](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    frame->ScreenToClient(&r);
    return r;
  };
  CRect t = place(top), l = place(left), b = place(bottom), r = place(right);
  CSize size = top.m_sizeDefault;
  EXPECT_EQ(t, CRect(0, 0, client.right, size.cy));
  EXPECT_EQ(l, CRect(0, size.cy, size.cx, client.bottom));
  EXPECT_EQ(b, CRect(size.cx, client.bottom - size.cy, client.right, client.bottom));
  EXPECT_EQ(r, CRect(client.right - size.cx, size.cy, client.right, client.bottom - size.cy));
  EXPECT_EQ(frame->GetClientAreaForView(), CRect(size.cx, size.cy, client.right - size.cx, client.bottom - size.cy));
  // A hidden bar gives its edge back.
  frame->ShowControlBar(&top, FALSE, FALSE);
  EXPECT_EQ(place(left).top, 0);
  frame->DestroyWindow();  // deletes the frame
}

// A dialog whose exchange is one value of a chosen type, for the parsing cases.
class OneValueDialog : public CDialog {
public:
  OneValueDialog() : CDialog(IDD_SETTINGS) {}
  std::function<void(CDataExchange*)> exchange;
  void DoDataExchange(CDataExchange* dx) override {
    if (exchange) exchange(dx);
  }
};

TEST(DataExchange, TextIsParsedWholeAndRefusedWithTheStandardPrompt) {
  katesting::MessageBoxes boxes;
  OneValueDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_SETTINGS));
  struct Case {
    const char* text;
    int kind;  // 0 int, 1 UINT, 2 BYTE, 3 float, 4 double
    bool ok;
    double value;
    const char* prompt;
  };
  const Case cases[] = {
      {" 12 ", 0, true, 12, nullptr},
      {"-7", 0, true, -7, nullptr},
      {"", 0, false, 0, "Please enter an integer."},
      {"3.5", 0, false, 0, "Please enter an integer."},
      {"99999999999", 0, false, 0, "Please enter an integer."},
      {"-1", 1, false, 0, "Please enter a positive integer."},
      {"4000000000", 1, true, 4000000000.0, nullptr},
      {"256", 2, false, 0, "Please enter an integer between 0 and 255."},
      {"1.5e3", 3, true, 1500, nullptr},
      {"abc", 3, false, 0, "Please enter a number."},
      {"1e300", 3, false, 0, "Please enter a number."},
      {"-0.25", 4, true, -0.25, nullptr},
      // What the C library reads besides decimals is no number.
      {"0x10", 3, false, 0, "Please enter a number."},
      {" -0X1p3", 4, false, 0, "Please enter a number."},
      {"inf", 3, false, 0, "Please enter a number."},
      {"nan", 4, false, 0, "Please enter a number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetDlgItemTextA(dialog.m_hWnd, IDC_LEVEL, c.text);
    double got = -1;
    dialog.exchange = [&](CDataExchange* dx) {
      switch (c.kind) {
        case 0: { int v = 0; DDX_Text(dx, IDC_LEVEL, v); got = v; break; }
        case 1: { UINT v = 0; DDX_Text(dx, IDC_LEVEL, v); got = v; break; }
        case 2: { BYTE v = 0; DDX_Text(dx, IDC_LEVEL, v); got = v; break; }
        case 3: { float v = 0; DDX_Text(dx, IDC_LEVEL, v); got = v; break; }
        default: { double v = 0; DDX_Text(dx, IDC_LEVEL, v); got = v; break; }
      }
    };
    int before = boxes.count();
    EXPECT_EQ(dialog.UpdateData(TRUE), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(got, c.value);
      EXPECT_EQ(boxes.count(), before);
    } else {
      ASSERT_EQ(boxes.count(), before + 1);
      EXPECT_EQ(boxes.at(before).text, c.prompt);
    }
  }
  // Loading writes six significant digits for a float.
  float third = 1.0f / 3.0f;
  dialog.exchange = [&](CDataExchange* dx) { DDX_Text(dx, IDC_LEVEL, third); };
  EXPECT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(katesting::ItemText(dialog.m_hWnd, IDC_LEVEL), "0.333333");
  dialog.DestroyWindow();
}

TEST(DrawingObjects, OwnershipAndTemporaryObjects) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr));
  HPEN made = nullptr;
  {
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    made = static_cast<HPEN>(pen.m_hObject);
    ASSERT_NE(made, nullptr);
    CClientDC dc(&wnd);
    CPen* old = dc.SelectObject(&pen);
    ASSERT_NE(old, nullptr);
    EXPECT_NE(old, &pen);
    EXPECT_EQ(CPen::FromHandle(static_cast<HPEN>(old->m_hObject)), old);  // the same temporary object
    EXPECT_EQ(CPen::FromHandle(made), &pen);                            // the permanent one
    dc.MoveTo(0, 5);
    dc.LineTo(50, 5);
    EXPECT_EQ(dc.GetPixel(10, 5), RGB(255, 0, 0));
    dc.SelectObject(old);
    CGdiObject::DeleteTempMap();
  }
  // The pen object deleted its pen; a detached handle stays with the caller.
  EXPECT_EQ(GetObjectType(made), 0u);
  CBrush brush(RGB(1, 2, 3));
  HGDIOBJ kept = brush.Detach();
  EXPECT_EQ(brush.m_hObject, nullptr);
  EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_BRUSH));
  DeleteObject(kept);
  wnd.DestroyWindow();
}

}  // namespace

namespace {

constexpr UINT kProbe = WM_APP + 7;

// A window object that notes its control id when the probe reaches it, and
// may destroy another window then.
class ProbeNoter : public CWnd {
public:
  std::vector<int>* seen = nullptr;
  HWND destroyOnProbe = nullptr;
  LRESULT OnProbe(WPARAM, LPARAM) {
    seen->push_back(GetDlgCtrlID());
    if (destroyOnProbe) ::DestroyWindow(destroyOnProbe);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ProbeNoter, CWnd)
  ON_MESSAGE(kProbe, OnProbe)
END_MESSAGE_MAP()

// The walk the idle update pass makes: each child, then its own descendants,
// then the next sibling; a window destroyed on the way is not visited; a
// window without an object gets it only when not only permanent ones are asked.
TEST(Descendants, EachChildBeforeItsDescendantsAndTheGoneOnesSkipped) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
  std::vector<int> seen;
  ProbeNoter a, a1, a2, b, c;
  auto make = [&](ProbeNoter& w, CWnd& under, UINT id) {
    w.seen = &seen;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 10, 10, under.m_hWnd,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))));
  };
  make(a, parent, 1);
  make(a1, a, 11);
  make(a2, a, 12);
  make(b, parent, 2);
  make(c, parent, 3);
  HWND raw = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 5, 5, parent.m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(4)), nullptr, nullptr);
  ASSERT_NE(raw, nullptr);

  parent.SendMessageToDescendants(kProbe, 0, 0, TRUE, TRUE);
  EXPECT_EQ(seen, (std::vector<int>{1, 11, 12, 2, 3}));
  seen.clear();
  parent.SendMessageToDescendants(kProbe, 0, 0, FALSE, TRUE);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));

  seen.clear();
  a1.destroyOnProbe = b.m_hWnd;  // b goes while a's descendants are visited
  parent.SendMessageToDescendants(kProbe, 0, 0, TRUE, FALSE);
  EXPECT_EQ(seen, (std::vector<int>{1, 11, 12, 3}));
  parent.DestroyWindow();
}

// A dialog asked for over the main window while another modal dialog has disabled it (a plug-in's note
// during a dialog of the program) is modal over that dialog: a click on the dialog under it leaves the
// note on top and active, and the dialog under it is enabled and active again once the note has ended.
TEST(ModalDialogs, ANoteOverAModalDialogKeepsTheClickOnTheDialogUnderIt) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
  CDialog outer(IDD_SETTINGS, frame), note(IDD_PLUGIN_DIALOG, frame);
  HWND noteWindow = nullptr, outerWindow = nullptr, noteOwner = nullptr, activeAfterClick = nullptr,
       topAfterClick = nullptr;
  BOOL outerEnabledInside = TRUE;
  katesting::ModalHandlers loops;
  loops.on(IDD_PLUGIN_DIALOG, [&](HWND modal) {
    noteWindow = modal;
    noteOwner = ::GetWindow(modal, GW_OWNER);
    outerEnabledInside = ::IsWindowEnabled(outer.m_hWnd);
    CRect under;
    ::GetWindowRect(outer.m_hWnd, &under);
    POINT at{under.right - 8, under.bottom - 8};  // beside the note, on the dialog under it
    W32InjectMouseMove(at.x, at.y);
    W32InjectMouseButton(0, TRUE, at.x, at.y);
    W32InjectMouseButton(0, FALSE, at.x, at.y);
    katesting::PumpPending();
    activeAfterClick = ::GetActiveWindow();
    topAfterClick = ::GetTopWindow(nullptr);
    note.EndDialog(IDOK);
  });
  loops.on(IDD_SETTINGS, [&](HWND modal) {
    outerWindow = modal;
    EXPECT_EQ(note.DoModal(), IDOK);
    EXPECT_EQ(::GetActiveWindow(), modal);  // the activation comes back to the dialog the note disabled
    outer.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  ASSERT_NE(noteWindow, nullptr);
  EXPECT_EQ(noteOwner, outerWindow);
  EXPECT_FALSE(outerEnabledInside);
  EXPECT_EQ(activeAfterClick, noteWindow);
  EXPECT_EQ(topAfterClick, noteWindow);
  EXPECT_EQ(::GetActiveWindow(), frame->m_hWnd);
  frame->DestroyWindow();
}

// A modal dialog opens with the focus on its first field and that field's text selected whole, so that what
// the user types replaces it; so over a frame and with no owner.
class FilledSettings : public CDialog {
public:
  explicit FilledSettings(CWnd* parent) : CDialog(IDD_SETTINGS, parent) {}
  BOOL OnInitDialog() override {
    SetDlgItemText(IDC_LEVEL, "12.5");
    return CDialog::OnInitDialog();
  }
};

TEST(ModalDialogs, TheFirstFieldOpensWithItsTextSelected) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
  for (CWnd* owner : {static_cast<CWnd*>(frame), static_cast<CWnd*>(nullptr)}) {
    FilledSettings dialog(owner);
    int focusId = 0;
    DWORD from = 99, to = 99;
    katesting::ModalHandlers loops;
    loops.on(IDD_SETTINGS, [&](HWND modal) {
      katesting::PumpPending();
      focusId = ::GetDlgCtrlID(::GetFocus());
      ::SendDlgItemMessageA(modal, IDC_LEVEL, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                            reinterpret_cast<LPARAM>(&to));
      dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(focusId, IDC_LEVEL) << (owner ? "over a frame" : "no owner");
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 4u);
  }
  frame->DestroyWindow();
}

// A dialog that says where the keyboard goes holds over that rule: a field whose dialog puts the caret at the
// end of its text when it gets the focus has it there (no selection) when the dialog opens and when Tab moves
// back to it; a dialog that gives a field the focus itself as it opens (its initialisation answers FALSE)
// keeps it there.
class PlacedFocusSettings : public CDialog {
public:
  PlacedFocusSettings(CWnd* parent, bool caretAtEnd) : CDialog(IDD_SETTINGS, parent), m_caretAtEnd(caretAtEnd) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_LEVEL, "12.5");
    SetDlgItemText(IDC_GAIN, "3.25");
    if (m_caretAtEnd) return TRUE;
    GetDlgItem(IDC_GAIN)->SetFocus();
    return FALSE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (m_caretAtEnd && LOWORD(wParam) == IDC_LEVEL && HIWORD(wParam) == EN_SETFOCUS) {
      SendDlgItemMessage(IDC_LEVEL, EM_SETSEL, 4, 4);
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }

private:
  bool m_caretAtEnd;
};

TEST(ModalDialogs, WhereADialogPutsTheKeyboardHoldsOverTheFirstFieldSelected) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
  struct Case {
    bool caretAtEnd;
    int focus;           // the field with the keyboard once the dialog is open
    DWORD from, to;      // its selection
  };
  for (const Case& c : {Case{true, IDC_LEVEL, 4, 4}, Case{false, IDC_GAIN, 0, 0}}) {
    SCOPED_TRACE(c.caretAtEnd ? "caret at the end" : "focus given in the initialisation");
    PlacedFocusSettings dialog(frame, c.caretAtEnd);
    int focusId = 0, backId = 0;
    DWORD from = 99, to = 99, backFrom = 99, backTo = 99;
    katesting::ModalHandlers loops;
    loops.on(IDD_SETTINGS, [&](HWND modal) {
      katesting::PumpPending();
      focusId = ::GetDlgCtrlID(::GetFocus());
      ::SendMessageA(::GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
      if (c.caretAtEnd) {  // on to the next field and back with the keys
        ::SendMessageA(modal, WM_NEXTDLGCTL, 0, FALSE);
        ::SendMessageA(modal, WM_NEXTDLGCTL, 1, FALSE);
        backId = ::GetDlgCtrlID(::GetFocus());
        ::SendMessageA(::GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&backFrom), reinterpret_cast<LPARAM>(&backTo));
      }
      dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(focusId, c.focus);
    EXPECT_EQ(from, c.from);
    EXPECT_EQ(to, c.to);
    if (c.caretAtEnd) {
      EXPECT_EQ(backId, IDC_LEVEL);
      EXPECT_EQ(backFrom, 4u);
      EXPECT_EQ(backTo, 4u);
    }
  }
  frame->DestroyWindow();
}

}  // namespace

// The frame closed (a signal, the X server gone) while modal loops run over it is not closed under them:
// every loop ends, the innermost first as each gets control back (a dialog by its Cancel, or with IDCANCEL
// when its Cancel does not end it; a menu with nothing chosen; a loop started meanwhile at once), and the
// frame closes once the code that ran them has returned. A close of a window no loop depends on, or of the
// modal dialog itself, is not held back.
namespace closing {
std::vector<std::string> g_ended;
INT_PTR CALLBACK DeafToCancel(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) g_ended.push_back("inner asked to cancel");
  if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) ::EndDialog(dialog, IDOK);
  return msg == WM_INITDIALOG;
}
class Outer : public CDialog {
public:
  explicit Outer(CWnd* parent) : CDialog(IDD_SETTINGS, parent) {}
  void OnCancel() override {
    g_ended.push_back("outer cancelled");
    CDialog::OnCancel();
  }
};
}  // namespace closing

TEST(ModalDialogs, AFrameClosedUnderModalLoopsClosesOnceTheyHaveAllEnded) {
  using closing::g_ended;
  g_ended.clear();
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
  const HWND frameWindow = frame->m_hWnd;
  HWND other = CreateWindowExA(0, "Static", "other", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  closing::Outer outer(frame);
  bool otherClosedAtOnce = false, frameAfterInner = false, frameAfterOuter = false;
  INT_PTR inner = 0, late = 0;
  UINT chosen = 1;
  katesting::ModalHandlers loops;
  loops.on(IDD_SETTINGS, [&](HWND modal) {
    ::PostMessageA(other, WM_CLOSE, 0, 0);
    ::PostMessageA(frameWindow, WM_CLOSE, 0, 0);
    inner = ::DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDD_PLUGIN_DIALOG), modal,
                              closing::DeafToCancel, 0);
    g_ended.push_back("inner ended");
    otherClosedAtOnce = !::IsWindow(other);
    frameAfterInner = ::IsWindow(frameWindow) != FALSE;
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 7, "Item");
    chosen = ::TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, modal, nullptr);
    ::DestroyMenu(menu);
    CDialog started(IDD_PLUGIN_DIALOG, frame);
    late = started.DoModal();
  });
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  frameAfterOuter = ::IsWindow(frameWindow) != FALSE;
  EXPECT_EQ(inner, IDCANCEL);
  EXPECT_EQ(chosen, 0u);
  EXPECT_EQ(late, IDCANCEL);
  EXPECT_EQ(g_ended, (std::vector<std::string>{"inner asked to cancel", "inner ended", "outer cancelled"}));
  EXPECT_TRUE(otherClosedAtOnce);
  EXPECT_TRUE(frameAfterInner);
  EXPECT_TRUE(frameAfterOuter);
  EXPECT_FALSE(W32ModalLoopsEnding());
  katesting::PumpPending();
  EXPECT_FALSE(::IsWindow(frameWindow));  // closed now, and deleted with its window
  if (::IsWindow(frameWindow)) frame->DestroyWindow();

  // The dialog's own close ends it alone.
  auto* second = new CFrameWnd;
  ASSERT_TRUE(second->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
  g_ended.clear();
  closing::Outer alone(second);
  loops.on(IDD_SETTINGS, [&](HWND modal) { ::PostMessageA(modal, WM_CLOSE, 0, 0); });
  EXPECT_EQ(alone.DoModal(), IDCANCEL);
  katesting::PumpPending();
  EXPECT_EQ(g_ended, (std::vector<std::string>{"outer cancelled"}));
  EXPECT_TRUE(::IsWindow(second->m_hWnd));
  second->DestroyWindow();
}
