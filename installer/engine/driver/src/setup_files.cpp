/*
 * Reads and writes the byte layouts the installer uses: the tail that ends a self-extracting
 * program, the program with its parts appended, and the binary file list. JoinSelfExtracting
 * appends the loader and the optional main archive to the program, then an encoded tail holding
 * each part's inclusive byte range. ReadSelfExtractTail reads that tail back from the last
 * kTailSize bytes, and CopyFileRange copies one range out to its own file. EncodeFileList and
 * DecodeFileList share one fixed-width record layout.
 */
#include "velk/installer/setup_files.h"

#include <array>
#include <bit>
#include <cstring>

#include "velk/installer/exceptions.h"
#include "velk/installer/messages.h"

namespace velk::installer {

namespace {

constexpr std::size_t kCopyBlock = 8192;

// Stores the double's bits lowest byte first, so the list reads the same on any host byte order;
// GetDouble reverses this.
void PutDouble(std::uint8_t* at, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

double GetDouble(const std::uint8_t* at) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= std::uint64_t{at[i]} << (8 * i);
  return std::bit_cast<double>(bits);
}

// Text of a fixed field: up to the first zero, never past the field.
std::string FieldText(const std::uint8_t* at, std::size_t width) {
  const void* zero = std::memchr(at, 0, width);
  const std::size_t n = zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - at) : width;
  return std::string(reinterpret_cast<const char*>(at), n);
}

// Appends the whole of `source` to `target` at its current end; the bytes copied.
std::int64_t AppendAll(FileSystem& files, ArchiveFile& target, const std::string& source, std::int64_t& expected) {
  // When the source cannot be opened, expected becomes 1 and 0 is returned, so the caller's copied
  // < expected test fails.
  auto in = files.OpenRead(source);
  if (!in) return expected = 1, 0;  // nothing arrived of a file that should
  expected = in->Size();
  std::array<std::uint8_t, 65536> buffer;
  std::int64_t copied = 0;
  for (;;) {
    const std::size_t got = in->Read(buffer.data(), buffer.size());
    if (got == 0) break;
    const std::size_t put = target.Write(buffer.data(), got);
    copied += static_cast<std::int64_t>(put);
    // A short write stops the copy, and the shortfall shows as copied being below expected.
    if (put < got) break;
  }
  return copied;
}

}  // namespace

archive::SelfExtractTail ReadSelfExtractTail(FileSystem& files, const std::string& path) {
  archive::SelfExtractTail tail;
  auto file = files.OpenRead(path);
  const std::int64_t size = file ? file->Size() : -1;
  std::array<std::uint8_t, archive::kTailSize> last{};
  // Seek is reached only when size is at least kTailSize, which a missing file's -1 never is. A
  // short file, a failed read or a tail that ReadTail rejects all throw.
  const bool read = size >= archive::kTailSize && file->Seek(size - archive::kTailSize) &&
                    file->Read(last.data(), last.size()) == last.size();
  if (!read || !archive::ReadTail(last.data(), archive::kTailSize, size, tail))
    throw IEInstall(messages::kCannotReadExtractionInfo, {path});
  return tail;
}

void JoinSelfExtracting(FileSystem& files, const std::string& setupExe, const std::string& setup1,
                        const std::string& files1) {
  auto exe = files.OpenReadWrite(setupExe);
  if (!exe) throw IEInstall(messages::kCannotLoadSelfExtractor, {setup1, setupExe});
  archive::SelfExtractTail tail;
  // Appends one part at the current end and stores its inclusive offsets: with a 1000-byte program
  // and a 500-byte part, first is 1000, last is 1499, and the next part starts at 1500. A part
  // that is missing, empty or only partly copied, or whose end would pass INT32_MAX, throws.
  auto append = [&](const std::string& part, std::int32_t& first, std::int32_t& last) {
    const std::int64_t start = exe->Size();
    if (!exe->Seek(start)) throw IEInstall(messages::kCannotLoadSelfExtractor, {part, setupExe});
    std::int64_t expected = 0;
    const std::int64_t copied = AppendAll(files, *exe, part, expected);
    if (copied < expected || copied == 0 || start + copied > INT32_MAX)
      throw IEInstall(messages::kCannotLoadSelfExtractor, {part, setupExe});
    first = static_cast<std::int32_t>(start);
    last = static_cast<std::int32_t>(start + copied - 1);
  };
  append(setup1, tail.loader_first, tail.loader_last);
  // files1 is optional; without it the main range keeps the value the tail was constructed with.
  if (files.Exists(files1)) append(files1, tail.main_first, tail.main_last);
  const auto bytes = archive::EncodeTail(tail);
  // The tail is written after both parts, so it ends the file.
  if (!exe->Seek(exe->Size()) || exe->Write(bytes.data(), bytes.size()) != bytes.size())
    throw IEInstall(messages::kCannotLoadSelfExtractor, {setup1, setupExe});
}

// Copies count bytes from offset first into a newly created target, in blocks of at most
// kCopyBlock, and returns the bytes written; a count of 20000 goes as 8192, 8192 and 3616. A
// result below count means a short read, a short write, or 0 when opening or seeking failed.
// afterBlock runs after every block, including a final short one.
std::int64_t CopyFileRange(FileSystem& files, const std::string& source, std::int64_t first, std::int64_t count,
                           const std::string& target, const std::function<void()>& afterBlock) {
  auto in = files.OpenRead(source);
  auto out = files.Create(target);
  if (!in || !out || !in->Seek(first)) return 0;
  std::array<std::uint8_t, kCopyBlock> buffer;
  std::int64_t done = 0;
  while (done < count) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(count - done, kCopyBlock));
    const std::size_t got = in->Read(buffer.data(), want);
    const std::size_t put = got ? out->Write(buffer.data(), got) : 0;
    done += static_cast<std::int64_t>(put);
    if (afterBlock) afterBlock();
    if (got < want || put < got) break;
  }
  return done;
}

std::vector<std::uint8_t> EncodeFileList(const std::vector<FileListRecord>& records,
                                         const std::function<std::string(const FileListRecord&)>& fileOf) {
  // Layout: a 32-bit count, then for each record the size at offset 0, the date at 4, the name at
  // 12 and the version at 52. The buffer starts zero-filled, so unused field bytes stay zero. A
  // name longer than kFileListNameLimit throws, naming its file through fileOf when given; the
  // version is cut at 20 bytes.
  std::vector<std::uint8_t> bytes(4 + records.size() * kFileListRecordSize, 0);
  archive::PutInt32(bytes.data(), static_cast<std::int32_t>(records.size()));
  std::uint8_t* at = bytes.data() + 4;
  for (const FileListRecord& r : records) {
    if (r.name.size() > kFileListNameLimit)
      throw IEInstall(messages::kComponentNameTooLong, {r.name, fileOf ? fileOf(r) : r.name});
    archive::PutInt32(at, r.size);
    PutDouble(at + 4, r.date);
    std::memcpy(at + 12, r.name.data(), r.name.size());
    std::memcpy(at + 52, r.version.data(), std::min<std::size_t>(r.version.size(), 20));
    at += kFileListRecordSize;
  }
  return bytes;
}

std::vector<FileListRecord> DecodeFileList(const std::uint8_t* data, std::size_t size, const std::string& source) {
  if (size < 4) throw IEInstall(messages::kCannotReadRemoteList, {source});
  // With 4 bytes plus two whole records, counts 0 to 2 are accepted, and a count of 3 or -1
  // throws.
  const std::int32_t count = archive::GetInt32(data);
  // The count is checked against the bytes before anything is allocated.
  if (count < 0 || static_cast<std::uint64_t>(count) > (size - 4) / kFileListRecordSize)
    throw IEInstall(messages::kCannotReadRemoteList, {source});
  std::vector<FileListRecord> records(static_cast<std::size_t>(count));
  const std::uint8_t* at = data + 4;
  for (FileListRecord& r : records) {
    r.size = archive::GetInt32(at);
    r.date = GetDouble(at + 4);
    // Fields are read up to their first zero byte, so a name that fills all 40 bytes of its field
    // still decodes.
    r.name = FieldText(at + 12, 40);
    r.version = FieldText(at + 52, 20);
    at += kFileListRecordSize;
  }
  return records;
}

}  // namespace velk::installer
