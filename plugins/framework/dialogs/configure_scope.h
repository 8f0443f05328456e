// The life of a device's IEqDevice::Configure: the device's port settings
// that the dialog edits are put back as they were when it ends (the host
// applies the new ones through Connect with the text handed back), and the
// flag that the configuration was asked for from the panel is cleared.
#pragma once

#include <algorithm>
#include <iterator>
#include <tuple>
#include <type_traits>

namespace plugin {

// A variable's value (an array's elements) kept and put back.
template <class T>
class KeptValue {
public:
  explicit KeptValue(T& value) : m_value(value) { Copy(value, m_kept); }
  void Restore() { Copy(m_kept, m_value); }

private:
  static void Copy(const T& from, T& to) {
    if constexpr (std::is_array_v<T>) std::copy(std::begin(from), std::end(from), std::begin(to));
    else to = from;
  }

  T& m_value;
  T m_kept;
};

template <class... T>
class ConfigureScope {
public:
  ConfigureScope(bool& fromPanel, T&... values) : m_fromPanel(fromPanel), m_kept(KeptValue<T>(values)...) {}
  ~ConfigureScope() {
    std::apply([](auto&... kept) { (kept.Restore(), ...); }, m_kept);
    m_fromPanel = false;
  }
  ConfigureScope(const ConfigureScope&) = delete;
  ConfigureScope& operator=(const ConfigureScope&) = delete;

private:
  bool& m_fromPanel;
  std::tuple<KeptValue<T>...> m_kept;
};

}  // namespace plugin
