// What a settings window's fields showed when it last wrote them from the
// model: the text of every edit, the check of every check box and radio
// button, the selection (or text) of every combo box under a window. A field
// that differs from it now is one the user changed; the others can be written
// from the model again without losing anything the user did.
#pragma once

#include <win32/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace plugin {

class ShownFields {
public:
  // One field's state.
  struct Field {
    HWND control = nullptr;
    int kind = 0;  // edit, check, combo
    int value = 0;  // a check's state, a combo's selection
    std::string text;  // an edit's text, a combo's text
    bool operator==(const Field& other) const = default;
  };

  // Every field under root as it is now is what was shown (the other fields keep what they showed).
  void Take(HWND root);
  // The fields under root that differ now from what was shown (all of them before anything was taken).
  std::vector<Field> ChangedSince(HWND root) const;
  // The fields put back as they were read.
  static void Put(const std::vector<Field>& fields);
  // The fields under root written from the model by showModel, and those the user changed put back
  // over them: before an apply, so that it sends only what the user changed.
  void KeepOnlyUserChanges(HWND root, const std::function<void()>& showModel) const;

private:
  static std::vector<Field> Read(HWND root);
  std::map<HWND, Field> m_shown;
};

}  // namespace plugin
