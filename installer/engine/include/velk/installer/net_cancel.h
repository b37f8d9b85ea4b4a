#pragma once
// The network source's global cancel flag: a Cancel on a copy-progress form
// raises it, and the network source checks it after every download chunk
// and stops. Constant-initialised, so it holds before anything else runs.
#include <atomic>

namespace velk::installer {

inline constinit std::atomic<bool> gNetSourceCancel{false};

inline void RaiseNetSourceCancel() { gNetSourceCancel.store(true); }
inline void ClearNetSourceCancel() { gNetSourceCancel.store(false); }
inline bool NetSourceCancelRaised() { return gNetSourceCancel.load(); }

}  // namespace velk::installer
