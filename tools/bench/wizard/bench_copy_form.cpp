// The copy-progress form's cost: one file extracted from a setup archive,
// its statuses broadcast to a copy-phase manager as the install file does,
// once with the copy form shown and fed, once with no copy form. Prints both
// times and the overhead. Driven by tools/bench/wizard.sh; not a test.
//   velk-bench-wizard WORKDIR [MEGABYTES] [ROUNDS]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "velk/installer/configuration.h"
#include "velk/installer/copy_status.h"
#include "velk/installer/file_container.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/qvrl_compress.h"
#include "velk/installer/translator_component.h"
#include "velk/installer/wizard_pages.h"
#include "velk/split_mix.h"
#include "velk/ui/application.h"

namespace {

using namespace velk::installer;

// A file container that is also the install driver: construction makes it the current driver and
// destruction clears that, so one instance should live at a time. The other overrides give fixed
// answers and drop reboot and unfinished-file reports.
class BenchDriver : public TFileContainer, public InstallDriver {
 public:
  explicit BenchDriver(TConfiguration* owner) : TFileContainer(owner) { SetCurrentDriver(this); }
  ~BenchDriver() override { SetCurrentDriver(nullptr); }
  TInstallContainer& Root() override { return *this; }
  std::string ProductName() const override { return "bench"; }
  bool Running() const override { return true; }
  int DistributeType() const override { return 0; }
  bool Reboot() const override { return false; }
  void SetReboot(bool) override {}
  void AddUnfinished(const std::string&, int) override {}
};

// Data that deflates about as well as programs and tables do.
void WriteSample(const std::string& path, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  // A fixed seed, so every run writes the same bytes and the archive comes out the same.
  velk::SplitMix64 random(29);
  std::vector<char> block(1 << 16);
  for (std::size_t done = 0; done < bytes; done += block.size()) {
    for (std::size_t i = 0; i < block.size(); i += 8) {
      const std::uint64_t v = random.Next();
      // Only the low four bits of the first four bytes of each 8-byte group survive, and the other
      // four bytes are zero. The 65536-byte block is a multiple of 8, so i + k stays inside it.
      for (int k = 0; k < 8; ++k) block[i + k] = static_cast<char>((v >> (8 * k)) & (k < 4 ? 0x0F : 0x00));
    }
    // The last write is cut to what remains. For 100 MB (104857600 bytes, a multiple of 65536),
    // every block is written whole.
    out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), bytes - done)));
  }
}

// Builds a new configuration on each call, so no driver, manager or dialog carries over between
// rounds. Returns the extraction time in milliseconds.
double ExtractOnce(const std::string& archive, const std::string& entry, const std::string& target, bool withForm) {
  TConfiguration config;
  auto* driver = config.Make<BenchDriver>();
  if (withForm) {
    // Only in the form run: a copy-phase manager and a copy dialog are attached to the driver, so
    // the status broadcasts reach the form.
    auto* manager = config.Make<TDialogManager>();
    manager->ManagerType = dmDuringCopyFiles;
    manager->SetContainer(driver);
    auto* dialog = config.Make<TCopyFileDlg>();
    dialog->SetContainer(driver);
    dialog->SetDialogManager(manager);
  }
  CompressServices services;
  // Messages are pumped during extraction in both runs, so that cost is not counted as the form's.
  services.process_messages = [] { velk::ui::Application.ProcessMessages(); };
  TQvrlCompress c(services);
  c.SetCompressedFile(archive);
  c.ExtractDirectory = target;
  c.SetFilesToProcess({entry});
  // Removes the file the previous extraction left, so each round writes it afresh.
  DeleteFileA((target + "\\amostra.bin").c_str());
  int updates = 0;
  c.OnStatus = [&](TQvrlCompress&, TlzhFileStats& stats) {
    // What an install file broadcasts for each archive status.
    TFileStatusParameter status;
    status.FileName = stats.EntryName;
    status.FilePercent = stats.FilePercent;
    status.OverallPercent = stats.TotalPercent;
    driver->Broadcast(driver, call::kFileStatus, &status);
    ++updates;
  };
  const auto start = std::chrono::steady_clock::now();
  c.ExtractFiles();
  // The step-ended broadcast falls inside the timed span.
  driver->Broadcast(driver, call::kStepEnded, nullptr);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "  %s: %.0f ms, %d statuses\n", withForm ? "with the copy form" : "without", ms, updates);
  return ms;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // Takes the upper middle for an even count: four times give the third smallest.
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: velk-bench-wizard WORKDIR [MEGABYTES] [ROUNDS]\n");
    return 2;
  }
  const std::string work = argv[1];
  const std::size_t megabytes = argc > 2 ? static_cast<std::size_t>(std::atoi(argv[2])) : 100;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
  velk::ui::Application.Initialize();
  KitModule kit;
  WizardModule wizard;
  TTranslator* translator = CreateMainTranslator(&velk::ui::Application);
  RegisterWizardForms();
  CreateDirectoryA(work.c_str(), nullptr);
  const std::string sample = work + "\\amostra.bin", archive = work + "\\bench.1", target = work + "\\destino";
  CreateDirectoryA(target.c_str(), nullptr);
  // The shift turns megabytes into bytes: 100 becomes 104857600.
  WriteSample(sample, megabytes << 20);
  {
    // The block ends the packer's life before any round reads the archive.
    TQvrlCompress packer;
    packer.CompressionLevel = colFastest;
    packer.SetCompressedFile(archive);
    packer.SetFilesToProcess({sample});
    packer.CompressFiles(false, 0);
  }
  std::vector<double> without, with;
  for (int round = 0; round < rounds; ++round) {
    // Each round runs both cases back to back, so any slow drift in the machine falls on both
    // series alike.
    without.push_back(ExtractOnce(archive, sample, target, false));
    with.push_back(ExtractOnce(archive, sample, target, true));
  }
  const double a = Median(without), b = Median(with);
  std::printf("%zu MB file, median of %d: without the copy form %.0f ms, with it %.0f ms, overhead %.1f %%\n",
              megabytes, rounds, a, b, a > 0 ? (b - a) * 100.0 / a : 0.0);
  delete translator;
  DeleteFileA(sample.c_str());
  DeleteFileA(archive.c_str());
  DeleteFileA((target + "\\amostra.bin").c_str());
  RemoveDirectoryA(target.c_str());
  RemoveDirectoryA(work.c_str());
  return 0;
}
