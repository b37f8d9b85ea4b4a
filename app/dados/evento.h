#pragma once
// A named event of the data module: whoever changes the data raises it, and
// the areas that must follow the change are subscribed to it where the main
// window wires them. A cross-area rule is thus found where its event is
// raised, and no area knows another.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class Evento {
 public:
  using Assinante = std::function<void(Args...)>;

  void Assina(Assinante assinante) { assinantes_.push_back(std::move(assinante)); }
  // Every subscriber in the order it subscribed. By index, so a subscriber
  // that makes another subscribe or the event forget cannot leave this raise
  // on a freed element; nothing is allocated, so a raise from a scope guard
  // cannot throw on its own.
  void Dispara(Args... args) const {
    for (std::size_t i = 0; i < assinantes_.size(); ++i) assinantes_[i](args...);
  }
  void Esquece() { assinantes_.clear(); }

 private:
  std::vector<Assinante> assinantes_;
};
