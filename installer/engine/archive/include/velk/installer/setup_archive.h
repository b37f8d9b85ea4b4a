#pragma once
// The setup archive and the self-extracting tail, byte for byte.
//
// One definition shared by the installer (which writes and reads archives),
// the loader (which only reads them) and the test tools. Everything here is
// platform-free: fields are put and taken one at a time in little-endian
// order, never by casting a struct (the date at offset 4 of a header is an
// unaligned 64-bit float).
//
// Archive (offsets from the archive's first byte S):
//   S+0  Int32  entry count
//   S+4  UInt8  HeadersTogether: 0 = each header right before its data,
//               1 = all headers in one block (a disk set)
//   S+5  the first 172-byte header
// Every header holds the offset of the next one; the packed data of an entry
// is one zlib stream from DataStart to DataEnd inclusive.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velk::installer::archive {

inline constexpr int kCountSize = 5;       // Int32 count + flag byte
inline constexpr int kHeaderSize = 172;
inline constexpr int kTailSize = 56;
inline constexpr std::size_t kMaxSourcePath = 100;
inline constexpr std::size_t kMaxFileVersion = 20;
inline constexpr int kIndexedIds = 2000;   // entry ids 0..1999 are indexed

// Raised by the readers for anything that is not a well-formed archive; the
// installer turns it into its "could possible be corrupt" message, the
// loader into its own.
class ArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The stored 172-byte header record.
struct HeaderRecord {
  std::int32_t list_index = 0;
  double file_date = 0;          // days since 1899-12-30
  std::uint8_t last_disk = 0;
  std::int32_t data_end = 0;     // inclusive
  std::string source_path;       // at most 100 characters
  std::int32_t next_header = 0;
  std::int32_t file_size = 0;
  std::int32_t data_start = 0;
  std::int32_t archive_size_after = 0;
  std::uint8_t first_disk = 0;
  std::int32_t entry_id = 0;
  std::string file_version;      // at most 20 characters

  // Bytes of packed data; meaningful for a one-file archive and, summed
  // over its parts, for a disk set.
  std::int64_t PackedSize() const { return std::int64_t{data_end} - data_start + 1; }
};

using HeaderBytes = std::array<std::uint8_t, kHeaderSize>;

// Writes every field and zeroes the pads. A string longer than its limit is
// refused (std::length_error): the caller decides whether to cut or fail.
HeaderBytes EncodeHeader(const HeaderRecord& header);
// Reads every field; a length byte over its limit raises ArchiveError.
HeaderRecord DecodeHeader(const std::uint8_t* bytes);

// Little-endian field access, bounds left to the caller.
void PutInt32(std::uint8_t* at, std::int32_t value);
std::int32_t GetInt32(const std::uint8_t* at);

// The file-name part of a stored path: the text after the last "\", "/" or
// ":". Readers use it as the name of the extracted file.
std::string FileNamePart(const std::string& path);
// A name that Windows opens as a device in every folder: CON, PRN, AUX,
// NUL, COM1-9 and LPT1-9, in any letter case, with or without an
// extension. Written to, it would print, dial or vanish instead of making
// a file.
bool IsDeviceName(const std::string& name);
// False for an empty name, "." and ".." (such a name would write outside
// the target folder or onto it) and for a device name.
bool IsUsableFileName(const std::string& name);

// ---- the tail of a self-extracting file ------------------------------------
struct SelfExtractTail {
  std::int32_t loader_first = 0;  // file offsets, inclusive
  std::int32_t loader_last = 0;
  std::int32_t main_first = 0;    // both 0 when there is no main archive
  std::int32_t main_last = 0;
  bool HasMain() const { return main_first != 0 || main_last != 0; }
};

std::array<std::uint8_t, kTailSize> EncodeTail(const SelfExtractTail& tail);
// `last` holds the file's last min(56, file_size) bytes: true when they begin
// with the tail's marker, whether or not its offsets fit the file.
bool HasTailMarker(const std::uint8_t* last, std::int64_t last_size);
// `last` holds the file's last min(56, file_size) bytes. True with `tail`
// filled only when the marker is there and the offsets are ordered inside
// the file before the tail; anything else is "not self-extracting".
bool ReadTail(const std::uint8_t* last, std::int64_t last_size, std::int64_t file_size,
              SelfExtractTail& tail);

// ---- reading the header block ----------------------------------------------
// Positioned reads over the file that holds the archive.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes at `position`; returns how many were read
  // (fewer only at the end of the file or on an error).
  virtual std::size_t ReadAt(std::int64_t position, void* buffer, std::size_t size) = 0;
  virtual std::int64_t Size() = 0;
};

// A ByteSource over bytes in memory (tests, the fuzz target).
class MemorySource : public ByteSource {
 public:
  MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t ReadAt(std::int64_t position, void* buffer, std::size_t size) override;
  std::int64_t Size() override { return static_cast<std::int64_t>(size_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

struct HeaderBlock {
  std::uint8_t headers_together = 0;
  std::vector<HeaderRecord> headers;
  std::vector<std::int64_t> positions;  // each header's offset from S
};

// Reads and checks the count, the flag and every header of the archive that
// starts at `offset` and holds `archive_size` bytes (to the end of the file
// when negative). Raises ArchiveError on anything out of order; never reads
// outside the archive and never allocates more than the archive can hold.
HeaderBlock ReadHeaderBlock(ByteSource& source, std::int64_t offset, std::int64_t archive_size = -1);

// Serialises the count and flag; with headers_together, also every header
// with NextHeader set to its own position + 172 (the disk-set layout).
std::vector<std::uint8_t> EncodeHeaderBlock(HeaderBlock& block);

// ---- inflating one entry with bounds ---------------------------------------
// One zlib stream that must give exactly `file_size` bytes and end exactly
// where its input ends. Output past file_size, input left over after the
// stream's end, a stream that has not ended when the input has, and any
// zlib error raise ArchiveError.
class BoundedInflate {
 public:
  explicit BoundedInflate(std::int64_t file_size);
  ~BoundedInflate();
  BoundedInflate(const BoundedInflate&) = delete;
  BoundedInflate& operator=(const BoundedInflate&) = delete;

  // Inflates from the pending input into `out` until it is full, the input
  // runs out or the stream ends; returns the bytes produced.
  std::size_t Fill(std::uint8_t* out, std::size_t capacity);
  // Hands the next chunk of packed data (kept by the caller until used up).
  void Give(const std::uint8_t* in, std::size_t size);
  bool NeedsInput() const;
  bool Ended() const { return ended_; }
  // Called when no input remains: checks the stream ended there.
  void Finish() const;
  std::int64_t Produced() const { return produced_; }

 private:
  struct Impl;
  Impl* impl_;
  std::int64_t file_size_;
  std::int64_t produced_ = 0;
  bool ended_ = false;
};

// Inflates the entry `header` of a one-file archive at `offset` into `sink`,
// with the same buffers as the installer (65,536-byte input chunks, 4,096-byte
// output blocks). The sink gets each block. Checks the data bounds against
// the source's size first. For the loader, the tools and the fuzz target.
void InflateEntry(ByteSource& source, std::int64_t offset, const HeaderRecord& header,
                  const std::function<void(const std::uint8_t*, std::size_t)>& sink);

// ---- dates ------------------------------------------------------------------
// A civil local date and time as a day count since 1899-12-30, and back.
struct CivilTime {
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};
double DayCountFromCivil(const CivilTime& t);
// Rounded to the nearest second; false for a count outside the years
// 1601-9999 (or not a number), which no file system can hold.
bool CivilFromDayCount(double days, CivilTime& t);

}  // namespace velk::installer::archive
