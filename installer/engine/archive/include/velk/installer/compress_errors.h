#pragma once
// The archive component's errors: EQvrlCompress and its kinds belong to the
// installer's exception family; EAbort is the silent abort an event handler
// raises to end an operation without a message.
#include <exception>

#include "velk/installer/exceptions.h"

namespace velk::installer {

inline constexpr char kQcDiskFull[] = "The disk is full";
inline constexpr char kQcAborted[] = "Operation aborted by user";

class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace velk::installer
