#pragma once
// The network transfers' cancel flag: set by the copy-progress form's
// cancel button, read between two chunks of a download; cleared when the
// installer starts.
namespace velk::installer {

extern volatile bool NetCancelRequested;

}  // namespace velk::installer
