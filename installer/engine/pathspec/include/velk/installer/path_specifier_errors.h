#pragma once
// The errors the path specifiers raise, with the texts formatted in place.
#include <stdexcept>

namespace velk::installer {

class IEPathSpecifier : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class IEPathSpecifierList : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class IEInstall : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace velk::installer
