// A device's tabbed System Control window whose pages are each of a type of
// its own, made from the device: the plug-in names the page types and their
// tabs' texts, in the tabs' order, and states only what differs.
#pragma once

#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

#include "device_control_dlg.h"

namespace plugin {

template <class Device, class... Pages>
class CPagedControlDlg : public CDeviceControlDlg<Device> {
public:
  using Tabs = std::array<const char*, sizeof...(Pages)>;

  CPagedControlDlg(Device& device, const DeviceControlForm& form, const Tabs& tabs)
      : CDeviceControlDlg<Device>(device, form), m_pages(ForEachPage<Pages>(device)...) {
    AddPages(tabs, std::index_sequence_for<Pages...>{});
  }

  // The page of tab index.
  template <std::size_t index>
  auto& PageAt() {
    return std::get<index>(m_pages);
  }

private:
  template <class>
  static Device& ForEachPage(Device& device) {
    return device;
  }
  template <std::size_t... index>
  void AddPages(const Tabs& tabs, std::index_sequence<index...>) {
    (this->AddPage(tabs[index], &std::get<index>(m_pages)), ...);
  }

  std::tuple<Pages...> m_pages;
};

}  // namespace plugin
