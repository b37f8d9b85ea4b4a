#pragma once
// A hidden form owned by the application for tests of real windows; errors
// that reach the application are collected instead of shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velk/ui/core.h"

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    velk::ui::Application.OnException = [this](const std::exception& e) { errors.push_back(e.what()); };
    form = new velk::ui::Form(&velk::ui::Application);
    form->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override {
    delete form;
    velk::ui::Application.OnException = nullptr;
  }
  // Lets posted messages and timers through until `done` holds (2 s at most).
  template <class F>
  bool PumpUntil(F done) {
    for (int i = 0; i < 200 && !done(); ++i) {
      velk::ui::Application.ProcessMessages();
      if (!done()) Sleep(10);
    }
    return done();
  }
  static std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
  }
  static std::string TextOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
  }

  velk::ui::Form* form = nullptr;
  std::vector<std::string> errors;
};
