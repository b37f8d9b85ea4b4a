// The install path's speed: packs one file as the build does, then installs
// it through an install file under a root, with the container's status
// events, a listener on every broadcast and the message pump after every
// block, timed inside the process. Driven by tools/bench/install.sh; not a
// test.
//   velk-bench-install pack SOURCE ARCHIVE STREAM   (STREAM: the entry's zlib bytes)
//   velk-bench-install install ARCHIVE SOURCE DEST_FOLDER
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tree_support.h"
#include "velk/installer/qvrl_compress.h"
#include "velk/installer/tree_services_win.h"
#include "velk/ui/application.h"

namespace {

using namespace velk::installer;
namespace archive = velk::archive;
using velk::installer::testing::TestRoot;

class RootDest : public DestDirSpecifier {
 public:
  void Validate(TInstallContainer&) override {}
  std::string Resolve(TInstallContainer& o) override { return o.AsInstallObject()->Container()->GetDestDir(); }
  bool IsContainerDestDir() const override { return true; }
};

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

int Run(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (argc != 5 || (mode != "pack" && mode != "install")) {
    std::fprintf(stderr, "usage: velk-bench-install pack SOURCE ARCHIVE STREAM | install ARCHIVE SOURCE DEST\n");
    return 2;
  }
  KitModule kit;
  WindowsTreeServices windows;
  if (getenv("PUMP_EVERY_BLOCK"))  // the archive's pump unthrottled, for comparison
    Kit().archive = std::make_unique<TQvrlCompress>(CompressServices{
        &NativeFileSystem(), [] { velk::ui::Application.ProcessMessages(); }, {}, NativeFileVersion()});
  const std::string source = mode == "pack" ? argv[2] : argv[3];
  const std::string archivePath = mode == "pack" ? argv[3] : argv[2];
  RootDest dest;
  TConfiguration config;
  config.BeginLoading();
  auto* root = config.Make<TestRoot>();
  root->product.clear();  // no uninstall record in the machine's registry
  root->SetArchiveFile(archivePath);
  root->SetDestDir(mode == "install" ? argv[4] : FolderOf(source));
  auto* file = config.Make<TCustomInstallFile>();
  file->SetName("fpayload");
  file->FileName = file->DestName = NameOf(source);
  file->IncludeFromDir = FolderOf(source);
  file->SetContainer(root);
  file->SetDestDirType(&dest);
  file->SetArchiveFileType(&StandardContainerArchiveSpecifier());
  config.EndLoading();

  if (mode == "pack") {
    Kit().archive->CompressionLevel = colDefault;
    root->Compress(46);
    TQvrlCompress reader;
    reader.SetCompressedFile(archivePath);
    if (reader.FileCount() != 1) return 1;
    const archive::HeaderRecord& h = reader.Headers().GetFileHeaders(0).Record;
    std::ifstream in(archivePath, std::ios::binary);
    in.seekg(h.data_start);
    std::vector<char> bytes(static_cast<std::size_t>(h.PackedSize()));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(argv[4], std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::printf("packed %d bytes into %lld\n", h.file_size, static_cast<long long>(h.PackedSize()));
    return 0;
  }
  // Events on: the container's status event and a listener on every
  // broadcast, as the wizard's progress page has them.
  long events = 0;
  root->OnStatus = [&](TCustomInstallFile&, std::uint32_t, std::uint32_t) { ++events; };
  auto* grab = config.Make<TGrabCall>();
  grab->SetContainer(root);
  grab->OnCall = [&](TInstallContainer*, int, TKitObject*) { ++events; };
  const auto start = std::chrono::steady_clock::now();
  root->Process();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("installed %s in %.0f ms (%ld events)\n", file->FullDestPath().c_str(), ms, events);
  std::printf("ms=%.0f\n", ms);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
