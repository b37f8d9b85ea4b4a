#pragma once
// TQvrlCompress: writes and reads the setup archive (see setup_archive.h for
// the bytes). Platform-free: files come through a FileSystem, the overwrite
// decision and a file's version text through injected functions, and
// pending window messages are let through by an injected pump after every
// block, so a Cancel button can set Abort while an operation runs.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "velk/installer/archive_files.h"
#include "velk/installer/compress_errors.h"
#include "velk/installer/setup_archive.h"
#include "velk/installer/staged_file.h"
#include "velk/installer/version_compare.h"

namespace velk::installer {

enum TCompressionLevel { colNone, colFastest, colDefault, colMax };

// The version comparisons (answers of OverwriteResult). Left empty, the
// installer's own comparisons decide, over the component's files and
// version reader.
struct OverwriteDecision {
  // An archive entry's version and date against a file on disk.
  std::function<int(const std::string& version, double date, const std::string& target, TOverwriteType)>
      newer_than_file;
  // One file on disk against another.
  std::function<int(const std::string& source, const std::string& target, TOverwriteType)> file_newer_by_name;
};

// Percent of part in whole, rounded half to even; 0 when whole is 0.
// Saturates at 255 (the fields are bytes).
std::uint8_t Percent(double part, double whole);

struct TlzhFileStats {
  std::uint8_t FilePercent = 0;
  std::int32_t FileDone = 0;
  std::string EntryName;
  std::int32_t PackedSize = 0;
  std::uint8_t PackRatio = 0;
  std::int32_t UnpackedSize = 0;
  archive::HeaderRecord HeaderCopy;
  bool Finished = false;
  std::uint8_t TotalPercent = 0;
  std::int32_t TotalDone = 0;
  std::int32_t TotalPackedSize = 0;
  std::uint8_t TotalPackRatio = 0;
  std::int32_t TotalSize = 0;

  // EntryName, sizes, ratio and HeaderCopy from the header; the file's
  // progress restarts; the totals stay.
  void FillFromHeader(const archive::HeaderRecord& header);
};

struct TFileHeader {
  bool FromArchive = false;
  archive::HeaderRecord Record;

  // The header of a file to add: path (before any ";"), date, size and
  // version. A path over 100 characters is refused, never cut: a cut path
  // could not be found again by name.
  void FillFromFile(const std::string& line, FileSystem& files,
                    const std::function<std::string(const std::string&)>& file_version);
};

class TFileHeaders {
 public:
  std::uint8_t HeadersTogether = 0;

  int Count() const { return static_cast<int>(list_.size()); }
  TFileHeader& GetFileHeaders(int index);
  const TFileHeader& GetFileHeaders(int index) const { return const_cast<TFileHeaders*>(this)->GetFileHeaders(index); }
  void Add(TFileHeader header);
  void Clear() { list_.clear(); }
  int IndexOfFile(const std::string& name) const;
  void InitTotals(TlzhFileStats& stats) const;
  void SumSizes(TlzhFileStats& stats) const;
  // Reads (and checks) the header block of the archive at `offset`.
  void ReadFromStream(ArchiveFile& file, std::int64_t offset);
  // Count and flag at position 0; with HeadersTogether, every header after them.
  void WriteToStream(ArchiveFile& file);

 private:
  std::vector<TFileHeader> list_;
};

// A write-only deflating stream over a destination file.
// Threads that deflate the blocks of TCompressionStreams (see
// compression_stream.cpp). One set serves every stream given it, so a run
// of many files starts its threads once; they end with the last owner.
class DeflateWorkers;
std::shared_ptr<DeflateWorkers> MakeDeflateWorkers();

class TCompressionStream {
 public:
  // Without workers of its own to use, the stream makes a set for itself
  // once it has more than one block.
  TCompressionStream(TCompressionLevel level, ArchiveFile& destination,
                     std::shared_ptr<DeflateWorkers> workers = nullptr);
  ~TCompressionStream();
  TCompressionStream(const TCompressionStream&) = delete;
  TCompressionStream& operator=(const TCompressionStream&) = delete;

  void Write(const void* buffer, std::size_t count);
  [[noreturn]] void Read(void* buffer, std::size_t count);
  // Only a seek by 0 from the current position is allowed: it answers the
  // number of bytes taken in.
  std::int64_t Seek(std::int64_t offset, int origin);
  // Ends the zlib stream and writes what is left. Destroying the stream
  // without it drops what was not written yet.
  void Finish();

  std::function<void()> OnProgress;

 private:
  void Flush(std::size_t count);
  void Emit(const std::uint8_t* bytes, std::size_t count);
  void Submit(bool last);
  void JoinOldest();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// What the archive component is given from outside.
struct CompressServices {
  FileSystem* files = &NativeFileSystem();
  std::function<void()> process_messages;                        // may be empty
  OverwriteDecision decide;
  // A file's version text (FileVersion of its version resource).
  std::function<std::string(const std::string&)> file_version = NativeFileVersion();
};

class TQvrlCompress {
 public:
  using StatsEvent = std::function<void(TQvrlCompress&, TlzhFileStats&)>;
  using NotifyEvent = std::function<void(TQvrlCompress&)>;
  using NewDiskEvent = std::function<void(TQvrlCompress&, int disk_number, std::string& path)>;

  using Services = CompressServices;

  static constexpr int kModeNone = 0, kModeCompressing = 1, kModeExtracting = 2;

  explicit TQvrlCompress(Services services = Services());
  virtual ~TQvrlCompress();

  // ---- published properties ----
  bool Abort = false;
  const std::string& CompressedFile() const { return compressed_file_; }
  void SetCompressedFile(const std::string& path);
  TCompressionLevel CompressionLevel = colMax;
  std::string ExtractDirectory;
  const std::vector<std::string>& FilesToProcess() const { return files_to_process_; }
  void SetFilesToProcess(const std::vector<std::string>& lines);
  std::int32_t Offset = 0;
  TOverwriteType Overwrite = owAlways;

  NotifyEvent OnAborted;
  StatsEvent OnBeforeAdding, OnAfterAdding, OnBeforeExtracting, OnReplace, OnStatus;
  NewDiskEvent OnNewDisk;
  NotifyEvent OnFullDisk;

  // ---- public state ----
  std::string TargetName;
  bool HeadersLoaded() const { return headers_loaded_; }
  int Mode() const { return mode_; }
  int CurrentDisk() const { return current_disk_; }
  const std::array<std::int32_t, archive::kIndexedIds>& IDTable() const { return id_table_; }
  const TFileHeaders& Headers() const { return headers_; }
  TlzhFileStats Stats;

  // ---- operations ----
  int FileCount();
  void GetFileStats(int index, TlzhFileStats& stats);
  void CompressFiles(bool append, std::int32_t id);
  void ExtractFiles();
  void CopyToDisks(const std::string& target_folder, const std::string& file_name);
  void CopyOneFile(const std::string& source, const std::string& target);
  std::int32_t IndexOfID(std::int32_t id);
  // A write came back short. Calls OnFullDisk when assigned (its handler
  // frees space and returns, and the rest is written again; it raises to
  // give up); otherwise raises EqcDiskFull.
  virtual void DiskFull();

 private:
  template <class Body, class Cleanup> void Guarded(bool swallow_silent_abort, Body body, Cleanup cleanup);
  void ReadHeaders();
  void AddStatus(ArchiveFile* source, std::int64_t data_start);
  void DeflateCurrent(ArchiveFile& source, TFileHeader& header);
  void ExtractEntry(const archive::HeaderRecord& header, const std::string& target);
  void InflateCurrent(const archive::HeaderRecord& header, ArchiveFile& target);
  void WriteAll(ArchiveFile& file, const std::uint8_t* data, std::size_t size);
  void PutInPlace(StagedFile& staged, std::int64_t size, std::optional<double> date, const std::string& target,
                  const std::string& entry);
  std::unique_ptr<ArchiveFile> OpenDiskFile(int disk, bool read_write, std::string& path);
  // Copies one block into the disk set; a short write moves on to the next
  // disk, whose part's path `part` then names.
  std::int64_t CopyBlock(ArchiveFile& source, std::int64_t source_end, std::unique_ptr<ArchiveFile>& target,
                         std::string& folder, const std::string& file_name, std::string& part);
  bool DecideReplace(int answer, std::string& target, TlzhFileStats& stats);
  void CheckTargetName(const std::string& entry, const std::string& name) const;
  std::string TargetPath(const std::string& entry) const;
  void Pump();
  void Status(TlzhFileStats& stats);

  Services services_;
  FileSystem& files_;
  std::string compressed_file_;
  std::vector<std::string> files_to_process_;
  TFileHeaders headers_;
  bool headers_loaded_ = false;
  int mode_ = kModeNone;
  int current_disk_ = 0;
  std::array<std::int32_t, archive::kIndexedIds> id_table_{};
  std::shared_ptr<DeflateWorkers> deflate_workers_;  // made by the first packing
  std::unique_ptr<ArchiveFile> archive_;  // the archive (part) being read or written
  std::string disk_path_;                 // where the current disk's file was found
};

}  // namespace velk::installer
