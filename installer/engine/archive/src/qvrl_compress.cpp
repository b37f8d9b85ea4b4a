// TQvrlCompress: packing files into the archive, extracting them, copying an
// archive to a disk set and copying single files, with the status events.
#include "velk/installer/qvrl_compress.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "velk/installer/format.h"
#include "velk/installer/routines_strings.h"
#include "velk/text_case.h"
#include "velk/scope_guard.h"

namespace velk::installer {

namespace {

constexpr char kCorrupt[] =
    "Could not read the file headers for the compressed file. The Archive file could possible be corrupt";
constexpr char kSizeMismatch[] =
    "The decompressed file's size does not match with the actual size of the file.  The file is %s";
constexpr std::size_t kInflateChunk = 65536, kInflateBlock = 4096, kCopyBlock = 8192, kReadBlock = 65536;
constexpr std::size_t kInflateBatch = 16;  // blocks inflated at a time

// A file that could not be made or opened for writing, with the system's
// reason as the failing call left it.
EqcCannotCreate CannotCreate(const std::string& path, const FileSystem& files) {
  return EqcCannotCreate(Format("Cannot create the file %s", {path}), files.LastFailure());
}

// The folder part of a path, without a trailing separator.
std::string FolderOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// The path with its extension (after the last "." of the name) replaced.
std::string ChangeExt(const std::string& path, const std::string& ext) {
  const std::size_t name = path.find_last_of("\\/:");
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (name != std::string::npos && dot < name)) return path + ext;
  return path.substr(0, dot) + ext;
}

std::string Join(const std::string& folder, char sep, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  return (last == '\\' || last == '/') ? folder + name : folder + sep + name;
}

std::int32_t ToInt32(std::int64_t v) {
  if (v < 0 || v > std::numeric_limits<std::int32_t>::max())
    throw EQvrlCompress("Could not write the file headers for the compressed file");
  return static_cast<std::int32_t>(v);
}

void WriteCount(ArchiveFile& file, std::int32_t count) {
  std::uint8_t bytes[4];
  archive::PutInt32(bytes, count);
  if (!file.Seek(0) || file.Write(bytes, 4) != 4)
    throw EQvrlCompress("Could not write the file headers for the compressed file");
}

void WriteHeaderAt(ArchiveFile& file, std::int64_t position, const archive::HeaderRecord& h) {
  const archive::HeaderBytes bytes = archive::EncodeHeader(h);
  if (!file.Seek(position) || file.Write(bytes.data(), bytes.size()) != bytes.size())
    throw EQvrlCompress("Could not write the file headers for the compressed file");
}

// What the installer's version comparisons read, taken from the
// component's own files and version reader.
class ComponentFileFacts : public FileFacts {
 public:
  ComponentFileFacts(FileSystem& files, const std::function<std::string(const std::string&)>& version)
      : files_(files), version_(version) {}
  std::string FileVersion(const std::string& file) override { return version_ ? version_(file) : std::string(); }
  std::optional<double> FileDate(const std::string& file) override { return files_.FileDate(file); }
  bool FileExists(const std::string& file) override { return files_.Exists(file); }

 private:
  FileSystem& files_;
  const std::function<std::string(const std::string&)>& version_;
};

}  // namespace

TQvrlCompress::TQvrlCompress(Services services) : services_(std::move(services)), files_(*services_.files) {
  if (!services_.decide.newer_than_file)
    services_.decide.newer_than_file = [this](const std::string& version, double date, const std::string& target,
                                              TOverwriteType mode) {
      ComponentFileFacts facts(files_, services_.file_version);
      return CompareEntryForOverwrite(version, date, target, mode, facts);
    };
  if (!services_.decide.file_newer_by_name)
    services_.decide.file_newer_by_name = [this](const std::string& source, const std::string& target,
                                                 TOverwriteType mode) {
      ComponentFileFacts facts(files_, services_.file_version);
      return CompareFilesForOverwrite(source, target, mode, facts);
    };
}

TQvrlCompress::~TQvrlCompress() = default;

void TQvrlCompress::SetCompressedFile(const std::string& path) {
  if (EqualNoCase(path, compressed_file_)) return;
  // Moving between the parts of one disk set keeps the loaded headers.
  if (!EqualNoCase(ChangeExt(path, ".1"), ChangeExt(compressed_file_, ".1"))) headers_loaded_ = false;
  compressed_file_ = path;
}

void TQvrlCompress::SetFilesToProcess(const std::vector<std::string>& lines) {
  files_to_process_.clear();
  for (const std::string& line : lines)
    if (!Trim(line).empty()) files_to_process_.push_back(line);
}

void TQvrlCompress::Pump() {
  if (services_.process_messages) services_.process_messages();
}

void TQvrlCompress::Status(TlzhFileStats& stats) {
  if (OnStatus) OnStatus(*this, stats);
}

void TQvrlCompress::DiskFull() {
  if (OnFullDisk) {
    OnFullDisk(*this);
    return;
  }
  throw EqcDiskFull(kQcDiskFull);
}

// How an operation ends when an exception passes: the user's abort is
// reported through OnAborted; anything else marks the run aborted and goes
// on to the caller (a silent abort only where the operation allows it).
template <class Body, class Cleanup>
void TQvrlCompress::Guarded(bool swallow_silent_abort, Body body, Cleanup cleanup) {
  // The cleanup runs however the operation ends.
  const auto finally = velk::OnScopeExit([&cleanup] { cleanup(); });
  try {
    body();
  } catch (const EqcAborted&) {
    if (OnAborted) OnAborted(*this);
  } catch (const EAbort&) {
    if (swallow_silent_abort) return;
    Abort = true;
    throw;
  } catch (...) {
    Abort = true;
    throw;
  }
}

// ---- headers ------------------------------------------------------------------

void TQvrlCompress::ReadHeaders() {
  std::unique_ptr<ArchiveFile> file;
  if (files_.Exists(compressed_file_)) file = files_.OpenRead(compressed_file_);
  if (!file) throw EQvrlCompress(Format("Cannot open the compressed file %s", {compressed_file_}));
  id_table_.fill(0);
  try {
    headers_.ReadFromStream(*file, Offset);
  } catch (const std::exception&) {
    headers_.Clear();
    headers_loaded_ = false;
    throw EQvrlCompress(kCorrupt);
  }
  for (int i = 0; i < headers_.Count(); ++i) {
    const std::int32_t id = headers_.GetFileHeaders(i).Record.entry_id;
    if (id >= 0 && id < archive::kIndexedIds) id_table_[static_cast<std::size_t>(id)] = i;
  }
  headers_loaded_ = true;
}

int TQvrlCompress::FileCount() {
  if (!headers_loaded_ && mode_ != kModeCompressing) ReadHeaders();
  return headers_.Count();
}

void TQvrlCompress::GetFileStats(int index, TlzhFileStats& stats) {
  if (!headers_loaded_ && mode_ != kModeCompressing) ReadHeaders();
  if (index < 0 || index >= headers_.Count())
    throw EQvrlCompress(Format("Tried to access the %dth file. This file is not defined", {index}));
  headers_.InitTotals(Stats);
  Stats.FillFromHeader(headers_.GetFileHeaders(index).Record);
  stats = Stats;
}

std::int32_t TQvrlCompress::IndexOfID(std::int32_t id) {
  if (!headers_loaded_) ReadHeaders();
  return id >= 0 && id < archive::kIndexedIds ? id_table_[static_cast<std::size_t>(id)] : 0;
}

// ---- packing --------------------------------------------------------------------

void TQvrlCompress::CompressFiles(bool append, std::int32_t id) {
  Abort = false;
  mode_ = kModeCompressing;
  headers_.HeadersTogether = 0;
  Offset = 0;
  // The end of the last entry known to be whole; the file is cut there
  // however the run ends, so a failure leaves no half-written entry behind.
  std::int64_t stored_end = -1;
  Guarded(true, [&] {
    const std::string folder = FolderOf(compressed_file_);
    if (!folder.empty()) files_.ForceDirectories(folder);
    // Every new header is made before the archive is touched, so a missing
    // source or an over-long path leaves an existing archive as it was.
    std::vector<TFileHeader> added;
    for (std::size_t i = 0; i < files_to_process_.size(); ++i) {
      TFileHeader h;
      h.FillFromFile(files_to_process_[i], files_, services_.file_version);
      h.Record.list_index = static_cast<std::int32_t>(i + 1);
      added.push_back(std::move(h));
    }
    // The archive among its own sources would be read while it is written
    // (and, created anew, read back empty or growing without end).
    if (files_.Exists(compressed_file_))
      for (const TFileHeader& h : added)
        if (files_.SameFile(h.Record.source_path, compressed_file_))
          throw EQvrlCompress(Format("Cannot add the archive %s to itself", {compressed_file_}));
    if (append && files_.Exists(compressed_file_)) {
      archive_ = files_.OpenReadWrite(compressed_file_);
      if (!archive_) throw CannotCreate(compressed_file_, files_);
      try {
        headers_.ReadFromStream(*archive_, 0);
      } catch (const std::exception&) {
        throw EQvrlCompress(kCorrupt);
      }
      // The data of a disk set lies on other disks: appending would rewrite
      // its layout flag and lose it.
      if (headers_.HeadersTogether != 0)
        throw EQvrlCompress(Format("Cannot add files to %s: it is the first disk of a disk set", {compressed_file_}));
    } else {
      archive_ = files_.Create(compressed_file_);
      if (!archive_) throw CannotCreate(compressed_file_, files_);
      headers_.Clear();
    }
    id_table_.fill(0);
    for (int i = 0; i < headers_.Count(); ++i) {
      const std::int32_t old_id = headers_.GetFileHeaders(i).Record.entry_id;
      if (old_id >= 0 && old_id < archive::kIndexedIds) id_table_[static_cast<std::size_t>(old_id)] = i;
    }
    for (TFileHeader& h : added) headers_.Add(std::move(h));

    // The stored count only ever names finished entries, so an archive that
    // an abort or a failure leaves behind still reads (appended entries are
    // counted one by one as they are done).
    std::int32_t stored = 0;
    for (int i = 0; i < headers_.Count(); ++i) stored += headers_.GetFileHeaders(i).FromArchive ? 1 : 0;
    headers_.WriteToStream(*archive_);
    WriteCount(*archive_, stored);
    headers_.InitTotals(Stats);
    Stats.TotalPackedSize = 0;
    // New entries follow the last stored one (bytes after it, left by an
    // earlier failure, are written over).
    std::int64_t at = archive::kCountSize;
    for (int i = 0; i < headers_.Count(); ++i)
      if (headers_.GetFileHeaders(i).FromArchive) at = headers_.GetFileHeaders(i).Record.next_header;
    stored_end = at;

    for (int i = 0; i < headers_.Count(); ++i) {
      TFileHeader& header = headers_.GetFileHeaders(i);
      if (header.FromArchive) continue;
      auto source = files_.OpenRead(header.Record.source_path);
      if (!source) throw EQvrlCompress(Format("Cannot open the file %s", {header.Record.source_path}));
      const std::int64_t h = at;
      WriteHeaderAt(*archive_, h, header.Record);
      header.Record.data_start = ToInt32(archive_->Position());
      DeflateCurrent(*source, header);
      const std::int64_t end = archive_->Position();
      Stats.TotalPackedSize = ToInt32(Stats.TotalPackedSize + (end - header.Record.data_start));
      header.Record.data_end = ToInt32(end - 1);
      header.Record.next_header = ToInt32(end);
      header.Record.archive_size_after = ToInt32(end);
      header.Record.entry_id = id;
      if (id >= 0 && id < archive::kIndexedIds) id_table_[static_cast<std::size_t>(id)] = i;
      WriteHeaderAt(*archive_, h, header.Record);
      header.FromArchive = true;
      WriteCount(*archive_, ++stored);
      archive_->Seek(end);
      at = stored_end = end;
      if (OnAfterAdding) OnAfterAdding(*this, Stats);
    }
  }, [&] {
    if (archive_ && stored_end >= 0) archive_->Truncate(stored_end);
    headers_loaded_ = false;
    archive_.reset();
    files_to_process_.clear();
  });
}

void TQvrlCompress::DeflateCurrent(ArchiveFile& source, TFileHeader& header) {
  Stats.FillFromHeader(header.Record);
  Stats.PackedSize = 0;
  Stats.PackRatio = 0;
  if (OnBeforeAdding) OnBeforeAdding(*this, Stats);
  const std::int64_t data_start = header.Record.data_start;
  std::vector<std::uint8_t> buffer(kReadBlock);
  std::int64_t read = 0;
  {
    if (!deflate_workers_) deflate_workers_ = MakeDeflateWorkers();
    TCompressionStream stream(CompressionLevel, *archive_, deflate_workers_);
    stream.OnProgress = [&] { AddStatus(&source, data_start); };
    for (;;) {
      const std::size_t n = source.Read(buffer.data(), buffer.size());
      if (n == 0) break;
      read += static_cast<std::int64_t>(n);
      stream.Write(buffer.data(), n);
    }
    stream.Finish();
  }
  // The file may have changed since its size was taken: the header tells
  // what was packed.
  header.Record.file_size = ToInt32(read);
  Stats.UnpackedSize = header.Record.file_size;
  Stats.PackedSize = ToInt32(archive_->Position() - data_start);
  Stats.PackRatio = Percent(Stats.PackedSize, Stats.UnpackedSize);
  Stats.Finished = true;
  AddStatus(&source, data_start);
  Stats.Finished = false;
}

void TQvrlCompress::AddStatus(ArchiveFile* source, std::int64_t data_start) {
  if (Abort) throw EqcAborted(kQcAborted);
  Pump();
  if (!archive_) throw EQvrlCompress("AddStatus has Nil DestFile");
  const auto done = static_cast<std::int32_t>(source->Position());
  Stats.TotalDone += done - Stats.FileDone;
  Stats.FileDone = done;
  Stats.PackedSize = static_cast<std::int32_t>(archive_->Position() - data_start);
  Stats.FilePercent = Percent(Stats.FileDone, Stats.UnpackedSize);
  Stats.TotalPercent = Percent(Stats.TotalDone, Stats.TotalSize);
  Status(Stats);
}

// ---- extracting ------------------------------------------------------------------

// A device name is refused by name (it would not make a file on Windows);
// any other unusable name can only come from a damaged header.
void TQvrlCompress::CheckTargetName(const std::string& entry, const std::string& name) const {
  if (archive::IsDeviceName(name))
    throw EQvrlCompress(
        Format("Cannot write <%s> as %s: that is the name of a device, not of a file", {entry, name}));
  if (!archive::IsUsableFileName(name)) throw EQvrlCompress(kCorrupt);
}

std::string TQvrlCompress::TargetPath(const std::string& entry) const {
  const std::string name = archive::FileNamePart(TargetName);
  CheckTargetName(entry, name);
  return Join(ExtractDirectory, files_.Separator(), name);
}

// Acts on a version comparison's answer: true to write the target.
bool TQvrlCompress::DecideReplace(int answer, std::string& target, TlzhFileStats& stats) {
  switch (answer) {
    case orTakeSource:
      if (OnReplace) {
        OnReplace(*this, stats);
        target = TargetPath(stats.EntryName);
      }
      return true;
    case orSame:
    case orKeepDestination:
      return false;
    default:
      throw EQvrlCompress("Error comparing file versions in TQvrlCompress");
  }
}

void TQvrlCompress::ExtractFiles() {
  Abort = false;
  mode_ = kModeExtracting;
  Guarded(true, [&] {
    if (!headers_loaded_) ReadHeaders();
    current_disk_ = 0;
    headers_.InitTotals(Stats);
    headers_.SumSizes(Stats);
    for (const std::string& line : files_to_process_) {
      const int i = headers_.IndexOfFile(line);
      if (i < 0)
        throw EQvrlCompress(Format("The file <%s> was not found in the archive <%s>", {line, compressed_file_}));
      const archive::HeaderRecord header = headers_.GetFileHeaders(i).Record;
      Stats.FillFromHeader(header);
      if (Trim(TargetName).empty()) TargetName = archive::FileNamePart(header.source_path);
      if (OnBeforeExtracting) OnBeforeExtracting(*this, Stats);
      std::string target = TargetPath(header.source_path);
      bool extract = true;
      if (files_.Exists(target)) {
        const int answer =
            services_.decide.newer_than_file(header.file_version, header.file_date, target, Overwrite);
        extract = DecideReplace(answer, target, Stats);
      }
      if (extract) {
        ExtractEntry(header, target);
      } else {
        Stats.Finished = true;
        Status(Stats);
      }
      TargetName.clear();
    }
  }, [&] {
    archive_.reset();
    files_to_process_.clear();
    TargetName.clear();
  });
}

void TQvrlCompress::ExtractEntry(const archive::HeaderRecord& header, const std::string& target) {
  std::string path = compressed_file_;
  archive_ = OpenDiskFile(header.first_disk == 0 ? 1 : header.first_disk, false, path);
  disk_path_ = path;
  current_disk_ = header.first_disk;
  const std::string folder = FolderOf(target);
  if (!folder.empty()) files_.ForceDirectories(folder);
  // The entry goes to a file beside the target and replaces it only once it
  // is whole and checked: a damaged entry, a missing disk, a full disk or a
  // cancel leaves the old target as it was and nothing else behind.
  auto out = StagedFile::Create(files_, target);
  if (!out) throw CannotCreate(target, files_);
  if (!archive_->Seek(std::int64_t{Offset} + header.data_start)) throw EQvrlCompress(kCorrupt);
  InflateCurrent(header, out->File());
  PutInPlace(*out, header.file_size, header.file_date, target, header.source_path);
  archive_.reset();
  Stats.Finished = true;
  Status(Stats);
}

// Moves a complete file into place or says why it was not.
void TQvrlCompress::PutInPlace(StagedFile& staged, std::int64_t size, std::optional<double> date,
                               const std::string& target, const std::string& entry) {
  switch (staged.Commit(size, date)) {
    case StagedFile::Result::kInPlace:
      return;
    case StagedFile::Result::kWrongSize:
      throw EQvrlCompress(Format(kSizeMismatch, {entry}));
    case StagedFile::Result::kDateNotSet:
      throw EQvrlCompress("Cannot set the date of the file just extracted.");
    case StagedFile::Result::kNotMoved:
      break;
  }
  throw CannotCreate(target, files_);
}

// Writes the whole block or raises. A short write goes to DiskFull; when
// that returns (its handler freed space) the rest is written again, and a
// retry that writes nothing at all is a full disk, so a handler that frees
// nothing ends the operation instead of looping or losing the bytes.
void TQvrlCompress::WriteAll(ArchiveFile& file, const std::uint8_t* data, std::size_t size) {
  std::size_t done = file.Write(data, size);
  while (done < size) {
    DiskFull();
    const std::size_t more = file.Write(data + done, size - done);
    if (more == 0) throw EqcDiskFull(kQcDiskFull);
    done += more;
  }
}

// Inflating one entry, across the disks of a disk set:
//
//   Block --(chunk read, bytes inflated)--------------> Block (until 4,096 out)
//   Block --(block has bytes)--> Abort? Pump, write, OnStatus --> Block
//   Block --(no bytes, CurrentDisk < LastDisk)---------> next disk's file from 0 --> Block
//   Block --(no bytes on the last disk)----------------> End
//   End   --(stream ended exactly at Offset+DataEnd)---> Done
//   any   --(zlib error, output past FileSize, input after the stream's end,
//            stream unfinished at DataEnd, short read)-> Corrupt
//
// On the last disk reads stop at Offset+DataEnd, so nothing of the next
// entry (or past the archive) is ever read.
//
// zlib is asked for sixteen blocks at a time, which are then written and
// reported one block at a time as above: each call to inflate finishes its
// last bytes on a slow path and copies its output into the stream's window,
// so 4 KB calls cost a tenth more of the whole under Wine. A part's end or
// the stream's end cuts the batch short, so the blocks are the same.
void TQvrlCompress::InflateCurrent(const archive::HeaderRecord& header, ArchiveFile& target) {
  try {
    archive::BoundedInflate inflater(header.file_size);
    std::vector<std::uint8_t> chunk(kInflateChunk);
    std::vector<std::uint8_t> batch(kInflateBatch * kInflateBlock);
    const std::int64_t end = std::int64_t{Offset} + header.data_end + 1;  // on the last disk
    std::int64_t pos = std::int64_t{Offset} + header.data_start;
    for (;;) {
      const bool last_disk = current_disk_ >= header.last_disk;
      std::size_t n = 0;
      while (n < batch.size() && !inflater.Ended()) {
        if (inflater.NeedsInput()) {
          std::size_t want = kInflateChunk;
          if (last_disk) want = static_cast<std::size_t>(std::clamp<std::int64_t>(end - pos, 0, kInflateChunk));
          const std::size_t got = want == 0 ? 0 : archive_->Read(chunk.data(), want);
          if (got == 0) break;
          if (last_disk && got != want) throw archive::ArchiveError("archive shorter than its headers say");
          pos += static_cast<std::int64_t>(got);
          inflater.Give(chunk.data(), got);
        }
        n += inflater.Fill(batch.data() + n, batch.size() - n);
      }
      // The batch's blocks; an empty batch is the one empty block.
      for (std::size_t at = 0; at < n || at == 0; at += kInflateBlock) {
        const std::size_t size = std::min(kInflateBlock, n - at);
        if (Abort) throw EqcAborted(kQcAborted);
        Pump();
        if (size == 0) break;
        WriteAll(target, batch.data() + at, size);
        Stats.FileDone += static_cast<std::int32_t>(size);
        Stats.TotalDone += static_cast<std::int32_t>(size);
        Stats.FilePercent = Percent(Stats.FileDone, Stats.UnpackedSize);
        Stats.TotalPercent = Percent(Stats.TotalDone, Stats.TotalSize);
        Status(Stats);
      }
      if (n == 0) {
        if (current_disk_ < header.last_disk) {
          ++current_disk_;
          archive_ = OpenDiskFile(current_disk_, false, disk_path_);
          pos = 0;
          continue;
        }
        break;
      }
    }
    inflater.Finish();
    if (pos != end) throw archive::ArchiveError("packed data goes on after the stream's end");
  } catch (const archive::ArchiveError&) {
    throw EQvrlCompress(kCorrupt);
  }
}

std::unique_ptr<ArchiveFile> TQvrlCompress::OpenDiskFile(int disk, bool read_write, std::string& path) {
  archive_.reset();
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (headers_.HeadersTogether == 1) path = ChangeExt(path, "." + std::to_string(disk));
    if (files_.Exists(path)) {
      auto file = read_write ? files_.OpenReadWrite(path) : files_.OpenRead(path);
      if (!file) throw EQvrlCompress(Format("Cannot open the compressed file %s", {path}));
      return file;
    }
    if (!OnNewDisk) throw EQvrlCompress(Format("Could not open the correct disk file %d", {disk}));
    std::string folder = FolderOf(path);
    OnNewDisk(*this, disk, folder);
    path = Join(folder, files_.Separator(), archive::FileNamePart(path));
  }
  throw EQvrlCompress(Format("Cannot open the compressed file %s", {path}));
}

// ---- disk sets -------------------------------------------------------------------

void TQvrlCompress::CopyToDisks(const std::string& target_folder, const std::string& file_name) {
  Abort = false;
  Guarded(false, [&] {
    if (!headers_loaded_) ReadHeaders();
    if (headers_.HeadersTogether != 0)
      throw EQvrlCompress(Format("Cannot copy %s to disks: it is already a disk set", {compressed_file_}));
    current_disk_ = 1;
    // The disk set's headers: all at the front of disk 1. The loaded list
    // keeps describing the source archive.
    TFileHeaders set = headers_;
    set.HeadersTogether = 1;
    set.InitTotals(Stats);
    // Setup files may sit on read-only media: the source is only read.
    auto source = files_.OpenRead(compressed_file_);
    if (!source) throw EQvrlCompress(Format("Cannot open the compressed file %s", {compressed_file_}));
    const std::string name = archive::FileNamePart(file_name);
    const std::string first_path = Join(target_folder, files_.Separator(), name);
    // The part being written: a copy that fails or is cancelled while it is
    // half written leaves nothing of it on the disk in the drive.
    std::string part = first_path;
    std::unique_ptr<ArchiveFile> target;
    try {
      target = files_.Create(first_path);
      if (!target) {
        part.clear();
        throw CannotCreate(first_path, files_);
      }
      set.WriteToStream(*target);
      std::string folder = target_folder;
      for (int i = 0; i < set.Count(); ++i) {
        archive::HeaderRecord& h = set.GetFileHeaders(i).Record;
        const std::int64_t from = std::int64_t{Offset} + h.data_start;
        const std::int64_t source_end = std::int64_t{Offset} + h.data_end + 1;
        Stats.FillFromHeader(h);  // each entry's progress starts at 0
        if (!source->Seek(from)) throw EQvrlCompress(kCorrupt);
        h.data_start = ToInt32(target->Position());
        h.first_disk = static_cast<std::uint8_t>(current_disk_);
        while (CopyBlock(*source, source_end, target, folder, name, part) > 0) {
        }
        h.data_end = ToInt32(target->Position() - 1);
        h.last_disk = static_cast<std::uint8_t>(current_disk_);
      }
      target.reset();
      // Disk 1 holds every header: asked for again when a later disk is in
      // the drive, and its header block written again with the entries'
      // disks and offsets. The parts written are complete by now.
      part.clear();
      std::string first = first_path;
      target = OpenDiskFile(1, true, first);
      set.WriteToStream(*target);
      target.reset();
    } catch (...) {
      target.reset();
      if (!part.empty()) files_.Remove(part);
      throw;
    }
  }, [&] { archive_.reset(); });
}

std::int64_t TQvrlCompress::CopyBlock(ArchiveFile& source, std::int64_t source_end,
                                      std::unique_ptr<ArchiveFile>& target, std::string& folder,
                                      const std::string& file_name, std::string& part) {
  if (Abort) throw EqcAborted(kQcAborted);
  std::uint8_t buffer[kCopyBlock];
  const std::int64_t want = std::clamp<std::int64_t>(source_end - source.Position(), 0, kCopyBlock);
  if (want == 0) return 0;
  const std::size_t got = source.Read(buffer, static_cast<std::size_t>(want));
  if (got != static_cast<std::size_t>(want)) throw EQvrlCompress(kCorrupt);
  Pump();
  const std::size_t written = target->Write(buffer, got);
  if (written < got) {
    target.reset();
    if (current_disk_ >= 255) throw EQvrlCompress("There is too little space on this disk to operate");
    ++current_disk_;
    part.clear();  // full, and complete: it stays on its disk
    if (!OnNewDisk)
      throw EQvrlCompress("There was no event handler for the OnNewDisk event, therefore no new disk could be inserted");
    OnNewDisk(*this, current_disk_, folder);
    const std::string path =
        Join(folder, files_.Separator(), ChangeExt(file_name, "." + std::to_string(current_disk_)));
    target = files_.Create(path);
    if (!target) throw CannotCreate(path, files_);
    part = path;
    const std::size_t rest = got - written;
    if (target->Write(buffer + written, rest) < rest)
      throw EQvrlCompress("There is too little space on this disk to operate");
  }
  Stats.FileDone += static_cast<std::int32_t>(got);
  Stats.FilePercent = Percent(Stats.FileDone, Stats.PackedSize);
  Stats.TotalDone += static_cast<std::int32_t>(got);
  Stats.TotalPercent = Percent(Stats.TotalDone, Stats.TotalPackedSize);
  Status(Stats);
  return static_cast<std::int64_t>(got);
}

// ---- one file ----------------------------------------------------------------------

void TQvrlCompress::CopyOneFile(const std::string& source_path, const std::string& target_path) {
  Abort = false;
  Offset = 0;
  ExtractDirectory = FolderOf(target_path);
  TargetName = archive::FileNamePart(target_path);
  CheckTargetName(source_path, TargetName);
  TlzhFileStats stats;
  stats.EntryName = source_path;
  std::string target = target_path;
  if (files_.Exists(target)) {
    const int answer = services_.decide.file_newer_by_name(source_path, target, Overwrite);
    if (!DecideReplace(answer, target, stats)) {
      stats.Finished = true;
      Status(stats);
      return;
    }
  }
  auto source = files_.OpenRead(source_path);
  if (!source) throw EQvrlCompress(Format("Cannot open the file %s", {source_path}));
  const std::int64_t size = source->Size();
  if (size < 0) throw EQvrlCompress(Format("Cannot open the file %s", {source_path}));
  stats.UnpackedSize = static_cast<std::int32_t>(std::min<std::int64_t>(size, std::numeric_limits<std::int32_t>::max()));
  const auto date = files_.FileDate(source_path);
  // As in extraction: the copy replaces the target only when it is whole.
  auto out = StagedFile::Create(files_, target);
  if (!out) throw CannotCreate(target, files_);
  std::vector<std::uint8_t> buffer(kCopyBlock);
  std::int64_t copied = 0;
  for (;;) {
    const std::size_t got = source->Read(buffer.data(), buffer.size());
    if (got > 0) {
      WriteAll(out->File(), buffer.data(), got);
      copied += static_cast<std::int64_t>(got);
      stats.FileDone += static_cast<std::int32_t>(got);
      stats.TotalDone += static_cast<std::int32_t>(got);
      stats.FilePercent = Percent(stats.FileDone, stats.UnpackedSize);
      stats.TotalPercent = stats.FilePercent;
      Status(stats);
      Pump();
      if (Abort) return;  // the caller sees Abort; the old target stays
    }
    if (got < buffer.size()) break;
  }
  // A read that stopped early (a read error, a file cut while copied) must
  // not pass for the whole file.
  if (copied != size) throw EQvrlCompress(Format("Could not read the whole file %s", {source_path}));
  PutInPlace(*out, size, date, target, source_path);
  stats.Finished = true;
  Status(stats);
}

}  // namespace velk::installer
