#pragma once
// InternetApi over WININET.DLL, loaded by name at the first Load and freed
// with the object; the entry points are looked up in a fixed order and the
// first one missing is named in the error.
#include <memory>

#include "velk/installer/net_location.h"

namespace velk::installer {

std::unique_ptr<InternetApi> MakeWinInetApi();

}  // namespace velk::installer
