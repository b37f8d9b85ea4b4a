// Measures the translator under Wine (not a test): parsing both shipped
// languages from the program's resources, and translating the test form
// (texts, then fonts) from English into Portuguese on a shown form.
//   tools/bench/translator.sh [RUNS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "translated_form.h"
#include "velk/installer/translator_component.h"

namespace {

// Converts a span of performance-counter ticks to milliseconds. The counter frequency is queried
// only once, on the first call.
double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  // For example, a frequency of 10,000,000 and a span of 25,000 ticks gives 2.5 ms.
  return (to.QuadPart - from.QuadPart) * 1000.0 / frequency;
}

LARGE_INTEGER Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now;
}

// Takes times by value, so sorting does not disturb the caller's vector. The median is the element
// at size / 2, which is index 10 of 20 runs.
void Report(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf("%-52s median %7.3f ms  min %7.3f  max %7.3f  (%zu runs)\n", what, times[times.size() / 2],
              times.front(), times.back(), times.size());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velk::installer;
  // runs is at least 1, so Report never indexes an empty vector.
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  velk::ui::Application.Initialize();
  velk::ui::Application.OnException = [](const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    std::exit(1);
  };
  TTranslator* translator = CreateMainTranslator(&velk::ui::Application);

  std::vector<double> parse;
  for (int i = 0; i < runs; ++i) {
    // A fresh Translator on each run makes every run parse both languages from nothing.
    Translator fresh;
    const LARGE_INTEGER start = Now();
    const int loaded = LoadTranslatorTexts(fresh, GetModuleHandleA(nullptr));
    parse.push_back(Milliseconds(start, Now()));
    if (loaded != 2) {
      std::fprintf(stderr, "the shipped languages are missing\n");
      return 1;
    }
  }

  std::vector<double> texts, fonts, both;
  for (int i = 0; i < runs; ++i) {
    // Each run uses a new form. It is shown and its messages are processed before the clock
    // starts, so creating the window stays outside the measured time.
    auto* form = new TranslatedTestForm(&velk::ui::Application);
    form->Show();
    velk::ui::Application.ProcessMessages();
    const LARGE_INTEGER start = Now();
    translator->TranslateComponent(qlEnglish, form);
    const LARGE_INTEGER translated = Now();
    translator->ApplyFonts(form, false);
    const LARGE_INTEGER end = Now();
    texts.push_back(Milliseconds(start, translated));
    fonts.push_back(Milliseconds(translated, end));
    both.push_back(Milliseconds(start, end));
    delete form;
  }
  Report("parse English and Portuguese (81 + 81 strings)", parse);
  Report("test form: TranslateComponent", texts);
  Report("test form: ApplyFonts", fonts);
  Report("test form: TranslateComponent + ApplyFonts", both);
  delete translator;
  return 0;
}
