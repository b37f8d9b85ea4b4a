// A file whose size may not pass a cap: writes beyond it come back short.
#include <algorithm>

#include "velk/installer/archive_files.h"

namespace velk::installer {

namespace {

class CappedFile : public ArchiveFile {
 public:
  CappedFile(std::unique_ptr<ArchiveFile> inner, std::shared_ptr<std::int64_t> cap)
      : inner_(std::move(inner)), cap_(std::move(cap)) {}
  std::size_t Read(void* buffer, std::size_t size) override { return inner_->Read(buffer, size); }
  std::size_t Write(const void* buffer, std::size_t size) override {
    // Room is the cap minus the current position, never below 0. For example, with a cap of 100, a
    // position of 90 and a 25-byte write, room is 10, so only 10 bytes reach the inner file and 10
    // is returned, which a writer sees as a short write. Reads, seeks and truncation are passed on
    // unchanged.
    const std::int64_t room = std::max<std::int64_t>(0, *cap_ - inner_->Position());
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(room, static_cast<std::int64_t>(size)));
    // When there is no room, the inner file is not called at all and the write reports 0 bytes.
    return n == 0 ? 0 : inner_->Write(buffer, n);
  }
  bool Seek(std::int64_t position) override { return inner_->Seek(position); }
  std::int64_t Position() override { return inner_->Position(); }
  std::int64_t Size() override { return inner_->Size(); }
  bool Truncate(std::int64_t size) override { return inner_->Truncate(size); }

 private:
  std::unique_ptr<ArchiveFile> inner_;
  // Shared with the file system that opened this file, so a later change to the cap also applies
  // to files already open.
  std::shared_ptr<std::int64_t> cap_;
};

std::unique_ptr<ArchiveFile> Capped(std::unique_ptr<ArchiveFile> file, const std::shared_ptr<std::int64_t>& cap) {
  // A failed open stays null, so the caller sees the inner file system's failure as it is.
  return file ? std::make_unique<CappedFile>(std::move(file), cap) : nullptr;
}

}  // namespace

std::unique_ptr<ArchiveFile> CappedFileSystem::OpenReadWrite(const std::string& path) {
  return Capped(inner_.OpenReadWrite(path), cap_);
}

std::unique_ptr<ArchiveFile> CappedFileSystem::Create(const std::string& path) {
  return Capped(inner_.Create(path), cap_);
}

std::unique_ptr<ArchiveFile> CappedFileSystem::CreateNew(const std::string& path) {
  return Capped(inner_.CreateNew(path), cap_);
}

}  // namespace velk::installer
