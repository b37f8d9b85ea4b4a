#pragma once
// The one scope guard: work that must happen however a block is left
// (normally, by return or by an exception), such as giving a flag back its
// value. Built through the helpers below; it cannot be copied or moved, so
// the work runs exactly once, where the guard was declared.
#include <utility>

namespace velk {

template <class F>
class ScopeGuard {
 public:
  explicit ScopeGuard(F onExit) : onExit_(std::move(onExit)) {}
  ~ScopeGuard() { onExit_(); }
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;

 private:
  F onExit_;
};

// Runs `onExit` when the block is left; it must not throw.
template <class F>
[[nodiscard]] ScopeGuard<F> OnScopeExit(F onExit) {
  return ScopeGuard<F>(std::move(onExit));
}

// Sets `variable` to `value` for the rest of the block and gives it back the
// value it had before, however the block is left.
template <class T, class V>
[[nodiscard]] auto Temporarily(T& variable, V&& value) {
  T before = std::move(variable);
  variable = std::forward<V>(value);
  return OnScopeExit([&variable, before = std::move(before)]() mutable { variable = std::move(before); });
}

}  // namespace velk
