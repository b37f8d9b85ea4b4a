// The header list of the archive component, its status record and the
// percentages the events show.
#include <cmath>
#include <limits>

#include "velk/installer/format.h"
#include "velk/installer/routines_strings.h"
#include "velk/text_case.h"
#include "velk/installer/qvrl_compress.h"

namespace velk::installer {

namespace {

// Reads through an open file for the header-block reader.
class FileSource : public archive::ByteSource {
 public:
  explicit FileSource(ArchiveFile& file) : file_(file) {}
  // A failed seek returns 0 bytes instead of reading from wherever the file happens to be
  // positioned.
  std::size_t ReadAt(std::int64_t position, void* buffer, std::size_t size) override {
    return file_.Seek(position) ? file_.Read(buffer, size) : 0;
  }
  std::int64_t Size() override { return file_.Size(); }

 private:
  // Borrowed, not owned: the ArchiveFile must outlive this source. In ReadFromStream the source is
  // a local that wraps the caller's file.
  ArchiveFile& file_;
};

// Keeps the text before the first ';', or the whole line if there is none (npos makes substr take
// everything). For example, "a.txt;x" gives "a.txt".
std::string BeforeSemicolon(const std::string& line) { return line.substr(0, line.find(';')); }


}  // namespace

// Returns a percentage that fits in one byte. For example, 1 of 8 is 12.5, which rounds to 12. A
// zero whole, a NaN or a negative result gives 0. Anything from 255 up is capped at 255, and a
// packed size larger than the unpacked one yields more than 100.
std::uint8_t Percent(double part, double whole) {
  if (whole == 0) return 0;
  const double p = std::nearbyint(part / whole * 100.0);  // the default rounding: halves to even
  if (!(p > 0)) return 0;
  return p >= 255 ? 255 : static_cast<std::uint8_t>(p);
}

// Resets only the per-entry fields and progress. The totals are left as InitTotals set them.
void TlzhFileStats::FillFromHeader(const archive::HeaderRecord& h) {
  EntryName = h.source_path;
  UnpackedSize = h.file_size;
  // The entry's own packed bytes, not the archive's size after it.
  PackedSize = static_cast<std::int32_t>(std::max<std::int64_t>(0, h.PackedSize()));
  // Computed from the clamped packed size, so a negative PackedSize() shows as 0%.
  PackRatio = Percent(PackedSize, UnpackedSize);
  HeaderCopy = h;
  FileDone = 0;
  FilePercent = 0;
  Finished = false;
}

// The checks run in order: path length, device name, open, then size and date. Each failure throws
// before Record is touched, so the header keeps its previous contents. The size must fit in int32,
// and the version reader is optional.
void TFileHeader::FillFromFile(const std::string& line, FileSystem& files,
                               const std::function<std::string(const std::string&)>& file_version) {
  const std::string path = BeforeSemicolon(line);
  if (path.size() > archive::kMaxSourcePath)
    throw EQvrlCompress(Format("The path %s is longer than 100 characters and cannot be stored in the archive",
                                {path}));
  // Such an entry could never be extracted on Windows (and "reading" it
  // there reads a device).
  const std::string name = archive::FileNamePart(path);
  if (archive::IsDeviceName(name))
    throw EQvrlCompress(Format("Cannot add <%s>: %s is the name of a device, not of a file", {path, name}));
  auto file = files.OpenRead(path);
  if (!file) throw EQvrlCompress(Format("Cannot open the file %s", {path}));
  const std::int64_t size = file->Size();
  const auto date = files.FileDate(path);
  if (size < 0 || size > std::numeric_limits<std::int32_t>::max() || !date)
    throw EQvrlCompress(Format("Cannot open the file %s", {path}));
  // Cleared first, so offsets, ids and disks from an earlier use of this header do not carry over.
  Record = archive::HeaderRecord{};
  Record.source_path = path;
  Record.file_date = *date;
  Record.file_size = static_cast<std::int32_t>(size);
  // The version string is cut to kMaxFileVersion characters.
  if (file_version) Record.file_version = file_version(path).substr(0, archive::kMaxFileVersion);
  FromArchive = false;
}

// The returned reference points into a vector, so a later Add may invalidate it.
TFileHeader& TFileHeaders::GetFileHeaders(int index) {
  if (index < 0 || index >= Count())
    throw EQvrlCompress(Format("%d is an invalid TFileHeader index in TFileHeaders.GetFileHeaders", {index}));
  return list_[static_cast<std::size_t>(index)];
}

void TFileHeaders::Add(TFileHeader header) {
  // A path that is empty or only blanks is refused.
  if (Trim(header.Record.source_path).empty()) throw EQvrlCompress("Tried to add an invalid file header");
  list_.push_back(std::move(header));
}

// Compares case-insensitively after dropping any ';' suffix. Returns the first match, or -1 if
// none matches.
int TFileHeaders::IndexOfFile(const std::string& name) const {
  const std::string wanted = BeforeSemicolon(name);
  for (int i = 0; i < Count(); ++i)
    if (EqualNoCase(list_[static_cast<std::size_t>(i)].Record.source_path, wanted)) return i;
  return -1;
}

// Sums in 64 bits, then caps each total at the int32 maximum. A negative packed size counts as 0.
void TFileHeaders::SumSizes(TlzhFileStats& stats) const {
  std::int64_t size = 0, packed = 0;
  for (const TFileHeader& h : list_) {
    size += h.Record.file_size;
    packed += std::max<std::int64_t>(0, h.Record.PackedSize());
  }
  stats.TotalSize = static_cast<std::int32_t>(std::min<std::int64_t>(size, std::numeric_limits<std::int32_t>::max()));
  stats.TotalPackedSize =
      static_cast<std::int32_t>(std::min<std::int64_t>(packed, std::numeric_limits<std::int32_t>::max()));
}

void TFileHeaders::InitTotals(TlzhFileStats& stats) const {
  stats.TotalDone = 0;
  stats.TotalPercent = 0;
  stats.Finished = false;
  SumSizes(stats);
  stats.TotalPackRatio = Percent(stats.TotalPackedSize, stats.TotalSize);
}

void TFileHeaders::ReadFromStream(ArchiveFile& file, std::int64_t offset) {
  // Cleared before reading, so a failing block read leaves the list empty. A header refused by Add
  // leaves the earlier ones in the list.
  Clear();
  FileSource source(file);
  archive::HeaderBlock block = archive::ReadHeaderBlock(source, offset);
  HeadersTogether = block.headers_together;
  for (archive::HeaderRecord& r : block.headers) {
    TFileHeader h;
    h.FromArchive = true;
    h.Record = std::move(r);
    Add(std::move(h));  // a blank name is refused here like any bad header
  }
}

void TFileHeaders::WriteToStream(ArchiveFile& file) {
  archive::HeaderBlock block;
  block.headers_together = HeadersTogether;
  for (const TFileHeader& h : list_) block.headers.push_back(h.Record);
  const std::vector<std::uint8_t> bytes = archive::EncodeHeaderBlock(block);
  if (!file.Seek(0) || file.Write(bytes.data(), bytes.size()) != bytes.size())
    throw EQvrlCompress("Could not write the file headers for the compressed file");
  // The next_header values held in the block after encoding are copied back to the list only for a
  // disk-set layout.
  if (HeadersTogether == 1)
    for (std::size_t i = 0; i < list_.size(); ++i) list_[i].Record.next_header = block.headers[i].next_header;
}

}  // namespace velk::installer
