// Writing beside the target and moving into place.
#include "velk/installer/staged_file.h"

#include <atomic>
#include <chrono>
#include <cstdio>

namespace velk::installer {

namespace {

// Names tried for the temporary file: "~qv" and four hex digits, 8.3-safe.
// The start varies so that two installers in one folder rarely collide;
// CreateNew settles any collision that happens.
constexpr int kNamesTried = 256;

unsigned FirstName() {
  static std::atomic<unsigned> counter{0};
  const auto ticks = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  return ticks ^ (counter++ * 40503u);
}

// In the target's folder, written with the target's own separator.
std::string TemporaryName(const std::string& target, unsigned n) {
  char name[16];
  std::snprintf(name, sizeof name, "~qv%04x.tmp", n & 0xFFFFu);
  const std::size_t cut = target.find_last_of("\\/");
  if (cut == std::string::npos) return name;
  return target.substr(0, cut + 1) + name;
}

}  // namespace

std::unique_ptr<StagedFile> StagedFile::Create(FileSystem& files, const std::string& target) {
  const unsigned first = FirstName();
  for (int i = 0; i < kNamesTried; ++i) {
    std::string temporary = TemporaryName(target, first + static_cast<unsigned>(i));
    if (auto file = files.CreateNew(temporary))
      return std::unique_ptr<StagedFile>(new StagedFile(files, target, std::move(temporary), std::move(file)));
  }
  return nullptr;
}

StagedFile::StagedFile(FileSystem& files, std::string target, std::string temporary,
                       std::unique_ptr<ArchiveFile> file)
    : files_(files), target_(std::move(target)), temporary_(std::move(temporary)), file_(std::move(file)) {}

StagedFile::~StagedFile() {
  if (!done_) Discard(Result::kNotMoved);
}

StagedFile::Result StagedFile::Discard(Result why) {
  file_.reset();
  files_.Remove(temporary_);
  done_ = true;
  return why;
}

StagedFile::Result StagedFile::Commit(std::int64_t size, std::optional<double> date) {
  if (done_) return Result::kNotMoved;
  if (file_->Size() != size) return Discard(Result::kWrongSize);
  file_.reset();  // closed first: an open file can't be moved on Windows
  // The date goes on before the move, so the target never shows the new
  // content with a wrong date.
  if (date && !files_.SetFileDate(temporary_, *date)) return Discard(Result::kDateNotSet);
  if (!files_.Replace(temporary_, target_)) return Discard(Result::kNotMoved);
  done_ = true;
  return Result::kInPlace;
}

}  // namespace velk::installer
