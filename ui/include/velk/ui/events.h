#pragma once
// Event types of the framework. An event is a std::function that receives the
// component that fired it (the "Sender"); an empty event is never called.
#include <functional>
#include <utility>

namespace velk::ui {

class Component;

enum class CloseAction { None, Hide, Free };

using NotifyEvent = std::function<void(Component* Sender)>;
using KeyPressEvent = std::function<void(Component* Sender, char& Key)>;
using CloseEvent = std::function<void(Component* Sender, CloseAction& Action)>;
using ChangingEvent = std::function<void(Component* Sender, bool& AllowChange)>;

template <class Event, class... Args>
void Fire(const Event& event, Args&&... args) {
  if (event) event(std::forward<Args>(args)...);
}

}  // namespace velk::ui
