/*
 * Remembers the state of edits, checkable buttons and combo boxes below a window, keyed by window
 * handle, so that user input can later be told from values the program wrote. Read collects the
 * current state through AddField; Take stores it, and ChangedSince reads again and compares.
 * KeepOnlyUserChanges relies on an earlier Take, since without one every field counts as changed.
 */
#include "shown_fields.h"

#include <win32/controls.h>
#include <win32/user.h>

#include "control_state.h"

namespace plugin {
namespace {

enum Kind { kNone, kEdit, kCheck, kCombo };

std::string ClassOf(HWND window) {
  char name[32] = "";
  ::GetClassNameA(window, name, sizeof name);
  return name;
}

// Push buttons and group boxes share the Button class with check boxes, so the style's type bits
// decide.
Kind KindOf(HWND window) {
  const std::string kind = ClassOf(window);
  if (kind == "Edit") return ClassOf(::GetParent(window)) == "ComboBox" ? kNone : kEdit;  // a combo's own edit
  if (kind == "ComboBox") return kCombo;
  if (kind != "Button") return kNone;
  switch (::GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON: return kCheck;
    default: return kNone;
  }
}

// EnumChildWindows also descends into nested children, so fields on inner pages are collected too;
// TRUE keeps the walk going.
BOOL CALLBACK AddField(HWND window, LPARAM list) {
  const Kind kind = KindOf(window);
  if (kind == kNone) return TRUE;
  ShownFields::Field field;
  field.control = window;
  field.kind = kind;
  if (kind == kCheck) field.value = static_cast<int>(::SendMessageA(window, BM_GETCHECK, 0, 0));
  if (kind == kCombo) field.value = static_cast<int>(::SendMessageA(window, CB_GETCURSEL, 0, 0));
  if (kind != kCheck) field.text = ControlText(window);
  reinterpret_cast<std::vector<ShownFields::Field>*>(list)->push_back(std::move(field));
  return TRUE;
}

}  // namespace

std::vector<ShownFields::Field> ShownFields::Read(HWND root) {
  std::vector<Field> fields;
  if (root) ::EnumChildWindows(root, AddField, reinterpret_cast<LPARAM>(&fields));
  return fields;
}

void ShownFields::Take(HWND root) {
  for (Field& field : Read(root)) m_shown[field.control] = std::move(field);
}

std::vector<ShownFields::Field> ShownFields::ChangedSince(HWND root) const {
  std::vector<Field> changed;
  for (Field& now : Read(root)) {
    const auto shown = m_shown.find(now.control);
    if (shown == m_shown.end() || !(shown->second == now)) changed.push_back(std::move(now));
  }
  return changed;
}

void ShownFields::Put(const std::vector<Field>& fields) {
  for (const Field& field : fields) {
    if (!::IsWindow(field.control)) continue;
    switch (field.kind) {
      case kCheck: ::SendMessageA(field.control, BM_SETCHECK, static_cast<WPARAM>(field.value), 0); break;
      case kCombo: {
        // CBS_DROPDOWNLIST is 3, both low type bits set. Such a combo has no edit, so even -1 goes
        // to CB_SETCURSEL and clears the selection; in the other types -1 means no entry is
        // selected and the text is restored instead.
        const bool list = (::GetWindowLongA(field.control, GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
        if (field.value >= 0 || list) ::SendMessageA(field.control, CB_SETCURSEL, static_cast<WPARAM>(field.value), 0);
        else SetTextIfChanged(field.control, field.text);
        break;
      }
      default: SetTextIfChanged(field.control, field.text); break;
    }
  }
}

void ShownFields::KeepOnlyUserChanges(HWND root, const std::function<void()>& showModel) const {
  // Must be read before showModel overwrites the controls, or the user's input would be lost.
  const std::vector<Field> changed = ChangedSince(root);
  showModel();
  Put(changed);
}

}  // namespace plugin
