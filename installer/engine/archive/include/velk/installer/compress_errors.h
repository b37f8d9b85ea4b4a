#pragma once
// The archive component's errors. Their texts are not translated.
#include <stdexcept>

namespace velk::installer {

class EQvrlCompress : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A write was short and no OnFullDisk handler took it.
class EqcDiskFull : public EQvrlCompress {
 public:
  EqcDiskFull() : EQvrlCompress("The disk is full") {}
};
// The user's Abort, read between blocks.
class EqcAborted : public EQvrlCompress {
 public:
  EqcAborted() : EQvrlCompress("Operation aborted by user") {}
};
// A silent abort: an event handler ends the operation without a message.
class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace velk::installer
