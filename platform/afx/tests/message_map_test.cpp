// Message maps: lookup through the class chain, command routing, control and
// common-control notifications, reflection, and window messages unpacked for
// their handlers.
#include <afx/CCmdTarget.h>
#include <afx/CCmdUI.h>
#include <afx/CPoint.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stand-ins for the window system's structures: the maps only carry their
// addresses.
struct Header {
  // The tests fill this in themselves, and a handler prints it through header() to show that the
  // very same structure arrived. It need not equal the id given to OnCmdMsg: the reflected click
  // carries 9 here while the lookup is made with id 0.
  UINT_PTR idFrom;
  UINT code;
};
struct DrawItemData {
  UINT CtlType;
};
// Only the address may travel between this cast and header(). The real NMHDR begins with a window
// handle, so reading its fields through this pointer would use the wrong offsets.
tagNMHDR* asNMHDR(Header* h) { return reinterpret_cast<tagNMHDR*>(h); }
const Header* header(tagNMHDR* h) { return reinterpret_cast<const Header*>(h); }

class Base : public CCmdTarget {
public:
  // Handlers append here in the order they run, so one comparison at the end of a test checks
  // which handlers ran, with what arguments and in what order.
  std::vector<std::string> calls;
  void record(std::string what) { calls.push_back(std::move(what)); }

protected:
  void OnFileOpen() { record("base:open"); }
  void OnSave() { record("base:save"); }
  void OnPreset(UINT id) { record("preset " + std::to_string(id)); }
  // The return value decides the routing: 300 gives TRUE and ends it, while 301 gives FALSE, so
  // OnCmdMsg reports the command as unhandled although this body has run and recorded it.
  BOOL OnMaybe(UINT id) {
    record("maybe " + std::to_string(id));
    return id == 300;
  }
  void OnClicked() { record("clicked"); }
  void OnEditKillFocus(UINT id) { record("edit " + std::to_string(id)); }
  // Writes 1 where OnTab writes 0. Both differ from the test's starting value of -5, so each write
  // to the result can be seen.
  void OnDelta(tagNMHDR* h, LRESULT* result) {
    record("delta from " + std::to_string(header(h)->idFrom));
    *result = 1;
  }
  void OnTab(UINT id, tagNMHDR*, LRESULT* result) {
    record("tab " + std::to_string(id));
    *result = 0;
  }
  // Adding the two parameters lets one number prove that both arrived and that the return value
  // came back: 40 and 2 give 42.
  LRESULT OnUserMessage(WPARAM w, LPARAM l) {
    record("user");
    return static_cast<LRESULT>(w + l);
  }
  void OnSize(UINT type, int cx, int cy) { record("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy)); }
  void OnTimer(UINT id) { record("timer " + std::to_string(id)); }
  void OnLButtonDown(UINT flags, CPoint point) {
    record("down " + std::to_string(flags) + " " + std::to_string(point.x) + "," + std::to_string(point.y));
  }
  // The window pointer is printed as a number and never dereferenced, because the test's handle
  // map passes a bare handle value off as a CWnd.
  void OnContextMenu(CWnd* wnd, CPoint point) {
    record("menu " + std::to_string(reinterpret_cast<uintptr_t>(wnd)) + " " + std::to_string(point.x) + "," +
           std::to_string(point.y));
  }
  // As in OnContextMenu, the pointers are mere numbers. The brush value 77 is equally artificial
  // and has to come back to the sender as the message result.
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    record("color " + std::to_string(reinterpret_cast<uintptr_t>(dc)) + " " +
           std::to_string(reinterpret_cast<uintptr_t>(wnd)) + " " + std::to_string(kind));
    return reinterpret_cast<HBRUSH>(uintptr_t{77});
  }
  // Shares id 101 with OnSave. The two rows differ in notification code, so a CN_COMMAND lookup of
  // 101 has to reach OnSave and not this handler.
  void OnUpdateSave(CCmdUI* item) { item->Enable(FALSE); }

  DECLARE_MESSAGE_MAP()
};

// Range rows include both ends: 200 and 210 reach OnPreset, 199 and 211 find nothing. The tests
// depend on the gaps between these ids, so a new row must not take 102, 104, 199, 211 or 999.
BEGIN_MESSAGE_MAP(Base, CCmdTarget)
  ON_COMMAND(100, OnFileOpen)
  ON_COMMAND(101, OnSave)
  ON_UPDATE_COMMAND_UI(101, OnUpdateSave)
  ON_COMMAND_RANGE(200, 210, OnPreset)
  ON_COMMAND_EX(300, OnMaybe)
  ON_COMMAND_EX(301, OnMaybe)
  ON_BN_CLICKED(400, OnClicked)
  ON_CONTROL_RANGE(EN_KILLFOCUS, 500, 510, OnEditKillFocus)
  ON_NOTIFY(UDN_DELTAPOS, 600, OnDelta)
  ON_NOTIFY_RANGE(TCN_SELCHANGE, 700, 710, OnTab)
  ON_MESSAGE(WM_USER + 0x71, OnUserMessage)
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_CONTEXTMENU()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// Overrides one command, adds one, and inherits the rest.
class Derived : public Base {
protected:
  // Not a virtual override. It replaces OnFileOpen because the row for 100 in Derived's table is
  // met before the search moves on to Base's table.
  void OnOpenHere() { record("derived:open"); }
  void OnExtra() { record("derived:extra"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Derived, Base)
  ON_COMMAND(100, OnOpenHere)
  ON_COMMAND(102, OnExtra)
  ON_COMMAND(103, OnSave)  // a base class's handler under another id
END_MESSAGE_MAP()

// A control handling its own notifications through reflection.
class Control : public CCmdTarget {
public:
  // Kept separately from Base's list because Control derives straight from CCmdTarget and so
  // inherits none of Base's rows.
  std::vector<std::string> calls;

protected:
  void OnReflectedClick() { calls.push_back("reflected click"); }
  void OnReflectedNotify(tagNMHDR* h, LRESULT*) { calls.push_back("reflected notify " + std::to_string(header(h)->code)); }
  // The cast works for this one field because CtlType is also the first member of the real
  // DRAWITEMSTRUCT.
  void DrawItem(tagDRAWITEMSTRUCT* item) { calls.push_back("draw " + std::to_string(reinterpret_cast<DrawItemData*>(item)->CtlType)); }
  DECLARE_MESSAGE_MAP()
};

// These rows match message numbers shifted by WM_REFLECT_BASE, which keeps a control's own
// notifications apart from the plain ones that a parent would handle.
BEGIN_MESSAGE_MAP(Control, CCmdTarget)
  ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
  ON_NOTIFY_REFLECT(NM_CLICK, OnReflectedNotify)
  ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

}  // namespace

TEST(MessageMap, CommandsFindTheMostDerivedHandlerThenTheBaseClasses) {
  Derived target;
  EXPECT_TRUE(target.OnCmdMsg(100, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(target.OnCmdMsg(101, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(target.OnCmdMsg(102, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(target.OnCmdMsg(103, CN_COMMAND, nullptr, nullptr));
  EXPECT_FALSE(target.OnCmdMsg(104, CN_COMMAND, nullptr, nullptr));
  // Traced by id: 100 stops at Derived's row, so "base:open" is absent; 101 falls through to Base;
  // 102 is Derived's own; 103 reaches Base's OnSave through Derived's table. 104 matches nothing
  // and adds no entry.
  EXPECT_EQ(target.calls, (std::vector<std::string>{"derived:open", "base:save", "derived:extra", "base:save"}));

  Base base;
  EXPECT_TRUE(base.OnCmdMsg(100, CN_COMMAND, nullptr, nullptr));
  // The chain runs from a class to its bases and never downwards, so Base knows nothing of
  // Derived's 102.
  EXPECT_FALSE(base.OnCmdMsg(102, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(base.calls, (std::vector<std::string>{"base:open"}));
}

TEST(MessageMap, RangesPassTheIdAndExtendedHandlersDecideTheRouting) {
  Base target;
  EXPECT_FALSE(target.OnCmdMsg(199, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(target.OnCmdMsg(200, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(target.OnCmdMsg(210, CN_COMMAND, nullptr, nullptr));
  EXPECT_FALSE(target.OnCmdMsg(211, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(target.OnCmdMsg(300, CN_COMMAND, nullptr, nullptr));
  EXPECT_FALSE(target.OnCmdMsg(301, CN_COMMAND, nullptr, nullptr));  // handled but passed on
  // "maybe 301" is in the list even though its call returned FALSE: the handler ran and then
  // declined.
  EXPECT_EQ(target.calls, (std::vector<std::string>{"preset 200", "preset 210", "maybe 300", "maybe 301"}));
}

TEST(MessageMap, HandlerInfoAsksWithoutCalling) {
  Derived target;
  AFX_CMDHANDLERINFO info = {nullptr, nullptr};
  // With an info structure supplied, OnCmdMsg fills in the target and function instead of calling
  // the handler. The row for 101 lies in Base's table, yet the target reported is the Derived
  // object itself.
  EXPECT_TRUE(target.OnCmdMsg(101, CN_COMMAND, nullptr, &info));
  EXPECT_EQ(info.pTarget, &target);
  EXPECT_NE(info.pmf, nullptr);
  EXPECT_FALSE(target.OnCmdMsg(999, CN_COMMAND, nullptr, &info));
  EXPECT_TRUE(target.calls.empty());
}

// Lookups are remembered: asked again, and more of them than are kept, of a
// class and of its base (which answer some ids differently), each answer is
// still the row a walk through the class's tables finds.
TEST(MessageMap, RepeatedLookupsFindWhatTheTablesSay) {
  // The reference answer: a plain search, table by table from the most derived class upwards,
  // where the first match wins. It ends when a map has no base function or that function returns
  // null.
  auto walk = [](const CCmdTarget& target, UINT message, UINT code, UINT id) -> AFX_PMSG {
    for (const AFX_MSGMAP* map = target.GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
      if (const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(map->lpEntries, message, code, id)) return entry->pfn;
    return nullptr;
  };
  Derived derived;
  Base base;
  // The second round asks the same questions once more, when answers may come from memory. One
  // round makes 1500 x 2 x 2 = 6000 lookups.
  for (int round = 0; round < 2; ++round) {
    for (UINT id = 0; id < 1500; ++id) {
      // Both objects are asked about the same id in turn, so an answer remembered for the wrong
      // class shows up at once. Id 100 has a different handler in each, and 102 exists in Derived
      // alone.
      for (CCmdTarget* target : {static_cast<CCmdTarget*>(&derived), static_cast<CCmdTarget*>(&base)}) {
        for (UINT code : {UINT(CN_COMMAND), UINT(EN_KILLFOCUS)}) {
          // Reset for each lookup so that a miss must leave pmf null and cannot pass on the
          // previous answer. Supplying it also keeps the handlers from running thousands of times.
          AFX_CMDHANDLERINFO info = {nullptr, nullptr};
          const AFX_PMSG expected = walk(*target, WM_COMMAND, code, id);
          ASSERT_EQ(target->OnCmdMsg(id, static_cast<int>(code), nullptr, &info), expected != nullptr)
              << "round " << round << ", id " << id << ", code " << code;
          ASSERT_EQ(info.pmf, expected) << "round " << round << ", id " << id << ", code " << code;
        }
      }
    }
  }
}

TEST(MessageMap, ControlNotificationsMatchCodeAndId) {
  Base target;
  EXPECT_TRUE(target.OnCmdMsg(400, BN_CLICKED, nullptr, nullptr));
  EXPECT_FALSE(target.OnCmdMsg(400, BN_DOUBLECLICKED, nullptr, nullptr));
  EXPECT_TRUE(target.OnCmdMsg(505, EN_KILLFOCUS, nullptr, nullptr));
  EXPECT_FALSE(target.OnCmdMsg(505, EN_SETFOCUS, nullptr, nullptr));
  // BN_CLICKED and CN_COMMAND are both 0, so this asks for code 1, which has no row for id 400.
  EXPECT_FALSE(target.OnCmdMsg(400, CN_COMMAND + 1, nullptr, nullptr));
  EXPECT_EQ(target.calls, (std::vector<std::string>{"clicked", "edit 505"}));
}

TEST(MessageMap, CommonControlNotificationsCarryTheHeaderAndResult) {
  Base target;
  Header delta = {600, UDN_DELTAPOS};
  // A value that neither handler writes, so the checks below cannot pass by accident.
  LRESULT result = -5;
  AFX_NOTIFY notify = {&result, asNMHDR(&delta)};
  // The code argument packs two things: the notification code in the low word and the message in
  // the high word. A high word of zero means WM_COMMAND, which is why the bare code further down
  // finds no row.
  EXPECT_TRUE(target.OnCmdMsg(600, static_cast<int>(MAKELONG(UDN_DELTAPOS, WM_NOTIFY)), &notify, nullptr));
  EXPECT_EQ(result, 1);
  Header tab = {703, TCN_SELCHANGE};
  // Only the header pointer changes. The result pointer still leads to the same variable, where
  // OnTab's 0 must replace the 1 left by OnDelta.
  notify.pNMHDR = asNMHDR(&tab);
  EXPECT_TRUE(target.OnCmdMsg(703, static_cast<int>(MAKELONG(TCN_SELCHANGE, WM_NOTIFY)), &notify, nullptr));
  EXPECT_EQ(result, 0);
  // The same id as a WM_COMMAND code does not reach a WM_NOTIFY row.
  EXPECT_FALSE(target.OnCmdMsg(600, static_cast<int>(LOWORD(UDN_DELTAPOS)), &notify, nullptr));
  EXPECT_EQ(target.calls, (std::vector<std::string>{"delta from 600", "tab 703"}));
}

TEST(MessageMap, ReflectedNotificationsReachTheControl) {
  Control control;
  EXPECT_TRUE(control.OnCmdMsg(0, static_cast<int>(MAKELONG(BN_CLICKED, WM_REFLECT_BASE + WM_COMMAND)), nullptr, nullptr));
  EXPECT_FALSE(control.OnCmdMsg(0, BN_CLICKED, nullptr, nullptr));  // unreflected: not the control's
  Header click = {9, NM_CLICK};
  LRESULT result = 0;
  AFX_NOTIFY notify = {&result, asNMHDR(&click)};
  EXPECT_TRUE(control.OnCmdMsg(0, static_cast<int>(MAKELONG(NM_CLICK, WM_REFLECT_BASE + WM_NOTIFY)), &notify, nullptr));
  DrawItemData item = {4};
  LRESULT answer = -1;
  // Owner drawing arrives as a window message, not through OnCmdMsg, so the reflected number is
  // passed directly. The unshifted WM_DRAWITEM on the next line has no row and is refused.
  EXPECT_TRUE(AfxDispatchWindowMessage(&control, WM_REFLECT_BASE + WM_DRAWITEM, 9, reinterpret_cast<LPARAM>(&item), &answer));
  EXPECT_FALSE(AfxDispatchWindowMessage(&control, WM_DRAWITEM, 9, reinterpret_cast<LPARAM>(&item), &answer));
  EXPECT_EQ(control.calls, (std::vector<std::string>{"reflected click", "reflected notify " + std::to_string(NM_CLICK), "draw 4"}));
}

TEST(MessageMap, WindowMessagesAreUnpackedForTheirHandlers) {
  Derived target;  // inherits every window row
  // Starts at -1 so that the 0 expected after WM_SIZE shows that dispatching to a void handler
  // sets the result.
  LRESULT result = -1;
  EXPECT_TRUE(AfxDispatchWindowMessage(&target, WM_SIZE, 2, MAKELPARAM(640, 480), &result));
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(AfxDispatchWindowMessage(&target, WM_TIMER, 1, 0, &result));
  // The coordinates are signed 16-bit halves of the parameter. -3 is packed as 0xFFFD and must be
  // sign-extended, or the handler would see 65533.
  EXPECT_TRUE(AfxDispatchWindowMessage(&target, WM_LBUTTONDOWN, 0x0001, MAKELPARAM(-3, 20), &result));
  EXPECT_TRUE(AfxDispatchWindowMessage(&target, WM_USER + 0x71, 40, 2, &result));
  EXPECT_EQ(result, 42);
  EXPECT_FALSE(AfxDispatchWindowMessage(&target, WM_PAINT, 0, 0, &result));
  // Derived does have a command row for 100, but commands are routed through OnCmdMsg and this
  // function declines them.
  EXPECT_FALSE(AfxDispatchWindowMessage(&target, WM_COMMAND, 100, 0, &result));
  EXPECT_EQ(target.calls, (std::vector<std::string>{"size 2 640x480", "timer 1", "down 1 -3,20", "user"}));
}

TEST(MessageMap, HandlersTakingWindowObjectsWaitForTheHandleMaps) {
  Base target;
  LRESULT result = 0;
  // Without maps there is no way to turn a handle into the CWnd or CDC the handler expects, so
  // dispatch must return FALSE and leave the handler uncalled.
  AfxSetHandleMaps(nullptr);
  EXPECT_FALSE(AfxDispatchWindowMessage(&target, WM_CONTEXTMENU, 0x10, MAKELPARAM(5, 6), &result));
  EXPECT_FALSE(AfxDispatchWindowMessage(&target, WM_CTLCOLORSTATIC, 0x20, 0x30, &result));
  EXPECT_TRUE(target.calls.empty());

  // Maps that hand the handle values through show what the handler gets.
  AFX_HANDLE_MAPS maps = {[](HWND h) { return reinterpret_cast<CWnd*>(h); },
                          [](HDC h) { return reinterpret_cast<CDC*>(h); }};
  AfxSetHandleMaps(&maps);
  EXPECT_TRUE(AfxDispatchWindowMessage(&target, WM_CONTEXTMENU, 0x10, MAKELPARAM(5, 6), &result));
  EXPECT_TRUE(AfxDispatchWindowMessage(&target, WM_CTLCOLORSTATIC, 0x20, 0x30, &result));
  EXPECT_EQ(result, 77);
  // The maps were set by a free function and not on the target, so they are cleared here to keep
  // them from reaching other tests.
  AfxSetHandleMaps(nullptr);
  // 0x10 is the window, printed as 16; 0x20 and 0x30 are the device context and the window,
  // printed as 32 and 48. The colour kind is not a parameter of the message but follows from its
  // number.
  EXPECT_EQ(target.calls, (std::vector<std::string>{"menu 16 5,6", "color 32 48 " + std::to_string(CTLCOLOR_STATIC)}));
}
