// The addresses of a host list's elements, for loops that hand records on by
// address (cookies, handles) or may change the list they walk.
#pragma once

#include <list>
#include <vector>

template <class T>
std::vector<T*> Addresses(std::list<T>& list) {
  std::vector<T*> addresses;
  addresses.reserve(list.size());
  for (T& element : list) addresses.push_back(&element);
  return addresses;
}
