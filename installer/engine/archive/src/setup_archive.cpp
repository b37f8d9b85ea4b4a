// Field codec of the archive header and the self-extracting tail, and the
// date conversion that both the writer and the readers use.
#include "velk/installer/setup_archive.h"

#include <cmath>
#include <cstring>

#include "velk/text_case.h"

namespace velk::installer::archive {

namespace {

// Offsets inside the 172-byte header.
enum : int {
  // Each 32-bit field takes four bytes and the date takes eight, so kFileDate at 4 is followed by
  // kLastDisk at 12. The one-byte disk fields leave gaps at 13-15 and 141-143, which EncodeHeader
  // leaves zero.
  kListIndex = 0, kFileDate = 4, kLastDisk = 12, kDataEnd = 16, kSourcePath = 20,
  kNextHeader = 124, kFileSize = 128, kDataStart = 132, kArchiveSizeAfter = 136,
  kFirstDisk = 140, kEntryId = 144, kFileVersion = 148,
};

// The marker is stored without its terminating zero. The tail is a length byte of 14 followed by
// the 14 letters in bytes 1-14, byte 15 stays zero, and the four offsets start at byte 16.
constexpr char kMarker[] = "SELFEXTRACTING";
constexpr std::size_t kMarkerLength = 14;

// Stores the double's bit pattern least significant byte first, so the file layout does not depend
// on the host's byte order. memcpy moves the bits without type punning.
void PutDouble(std::uint8_t* at, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Reverses PutDouble and returns exactly the bits that were stored, NaN payloads included.
double GetDouble(const std::uint8_t* at) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= std::uint64_t{at[i]} << (8 * i);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Length byte + characters; the field is `limit` + 1 bytes wide.
void PutShortString(std::uint8_t* at, const std::string& text, std::size_t limit) {
  // Throws before any byte is written, so an overlong text leaves the field untouched.
  if (text.size() > limit) throw std::length_error("text longer than its archive field");
  at[0] = static_cast<std::uint8_t>(text.size());
  std::memcpy(at + 1, text.data(), text.size());
}

std::string GetShortString(const std::uint8_t* at, std::size_t limit) {
  const std::size_t length = at[0];
  // A corrupt length byte is rejected here rather than letting the read run past the field into
  // the next one.
  if (length > limit) throw ArchiveError("length byte over its field's limit");
  return std::string(reinterpret_cast<const char*>(at + 1), length);
}

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Counting years from March puts the leap day at the end of the year. For 1970-01-01: y becomes
  // 1969, era 4, yoe 369, doy 306, doe 135080, and 4*146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  // Floors the division for negative years, so year -1 falls in era -1, not era 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

const std::int64_t kEpoch1899 = DaysFromCivil(1899, 12, 30);

}  // namespace

// Little-endian byte order. A negative value is stored as its two's-complement bits through the
// unsigned cast, so -1 becomes FF FF FF FF.
void PutInt32(std::uint8_t* at, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t GetInt32(const std::uint8_t* at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= std::uint32_t{at[i]} << (8 * i);
  return static_cast<std::int32_t>(u);
}

HeaderBytes EncodeHeader(const HeaderRecord& h) {
  // Zero-filling also clears the unused bytes after each short string, so equal records always
  // encode to equal bytes.
  HeaderBytes b{};  // pads stay zero
  PutInt32(&b[kListIndex], h.list_index);
  PutDouble(&b[kFileDate], h.file_date);
  b[kLastDisk] = h.last_disk;
  PutInt32(&b[kDataEnd], h.data_end);
  PutShortString(&b[kSourcePath], h.source_path, kMaxSourcePath);
  PutInt32(&b[kNextHeader], h.next_header);
  PutInt32(&b[kFileSize], h.file_size);
  PutInt32(&b[kDataStart], h.data_start);
  PutInt32(&b[kArchiveSizeAfter], h.archive_size_after);
  b[kFirstDisk] = h.first_disk;
  PutInt32(&b[kEntryId], h.entry_id);
  PutShortString(&b[kFileVersion], h.file_version, kMaxFileVersion);
  return b;
}

// b must point to a whole header. A bad length byte in either string field throws ArchiveError,
// and no partial record is returned.
HeaderRecord DecodeHeader(const std::uint8_t* b) {
  HeaderRecord h;
  h.list_index = GetInt32(b + kListIndex);
  h.file_date = GetDouble(b + kFileDate);
  h.last_disk = b[kLastDisk];
  h.data_end = GetInt32(b + kDataEnd);
  h.source_path = GetShortString(b + kSourcePath, kMaxSourcePath);
  h.next_header = GetInt32(b + kNextHeader);
  h.file_size = GetInt32(b + kFileSize);
  h.data_start = GetInt32(b + kDataStart);
  h.archive_size_after = GetInt32(b + kArchiveSizeAfter);
  h.first_disk = b[kFirstDisk];
  h.entry_id = GetInt32(b + kEntryId);
  h.file_version = GetShortString(b + kFileVersion, kMaxFileVersion);
  return h;
}

// Cuts after the last backslash, slash or colon. "C:setup.ini" gives "setup.ini", "dir/" gives "",
// and a name with no separator comes back unchanged.
std::string FileNamePart(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool IsDeviceName(const std::string& name) {
  // Windows takes the part before the first "." with its trailing blanks
  // dropped; letter case does not matter.
  std::string base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  // For example, "com1 .txt" trims to "com1 ", then "com1", then "COM1", so it is a device name.
  // "nul.tar.gz" reduces to "NUL" and is one as well.
  base = velk::UpperAscii(base);
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  if (base.size() != 4 || (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0)) return false;
  // The digits 1-9 and the superscripts one, two and three (Windows-1252
  // B9, B2, B3), which Windows also reads as port numbers.
  const auto digit = static_cast<unsigned char>(base[3]);
  return (digit >= '1' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

bool IsUsableFileName(const std::string& name) {
  // Rejects the empty name and the two folder-navigation names too, because none of them can name
  // a file of its own.
  return !name.empty() && name != "." && name != ".." && !IsDeviceName(name);
}

std::array<std::uint8_t, kTailSize> EncodeTail(const SelfExtractTail& tail) {
  std::array<std::uint8_t, kTailSize> b{};
  b[0] = static_cast<std::uint8_t>(kMarkerLength);
  std::memcpy(&b[1], kMarker, kMarkerLength);
  PutInt32(&b[16], tail.loader_first);
  PutInt32(&b[20], tail.loader_last);
  PutInt32(&b[24], tail.main_first);
  PutInt32(&b[28], tail.main_last);
  return b;
}

bool HasTailMarker(const std::uint8_t* last, std::int64_t last_size) {
  // The length check comes first, so a buffer shorter than a tail is never read past its end.
  return last_size >= kTailSize && last[0] == kMarkerLength && std::memcmp(last + 1, kMarker, kMarkerLength) == 0;
}

bool ReadTail(const std::uint8_t* last, std::int64_t last_size, std::int64_t file_size,
              SelfExtractTail& tail) {
  // last is expected to hold the file's final bytes. file_size is checked separately because the
  // ranges below are measured against the tail's start in the whole file.
  if (file_size < kTailSize || !HasTailMarker(last, last_size)) return false;
  SelfExtractTail t;
  t.loader_first = GetInt32(last + 16);
  t.loader_last = GetInt32(last + 20);
  t.main_first = GetInt32(last + 24);
  t.main_last = GetInt32(last + 28);
  // Both archives lie before the tail, in order, and neither is empty.
  const std::int64_t tail_start = file_size - kTailSize;
  // Ranges are inclusive: loader_first..loader_last must be non-negative, ascending, and end
  // before the tail.
  if (t.loader_first < 0 || t.loader_last < t.loader_first || t.loader_last >= tail_start) return false;
  // The main archive is checked only when present. It must start after the loader's last byte and
  // also end before the tail.
  if (t.HasMain() &&
      (t.main_first <= t.loader_last || t.main_last < t.main_first || t.main_last >= tail_start))
    return false;
  // tail is assigned only after every check passes, so on false the caller's value is left
  // unchanged.
  tail = t;
  return true;
}

std::size_t MemorySource::ReadAt(std::int64_t position, void* buffer, std::size_t size) {
  // A position at or past the end reads nothing. Near the end, the read is cut short: with size_
  // 10, position 8 and size 5, n is 2.
  if (position < 0 || static_cast<std::uint64_t>(position) >= size_) return 0;
  const std::size_t at = static_cast<std::size_t>(position);
  const std::size_t n = std::min(size, size_ - at);
  std::memcpy(buffer, data_ + at, n);
  return n;
}

double DayCountFromCivil(const CivilTime& t) {
  // Example: 1900-01-01 12:00:00 gives -25567 - (-25569) = 2 days plus 43200/86400, which is 2.5.
  const double days = static_cast<double>(DaysFromCivil(t.year, t.month, t.day) - kEpoch1899);
  return days + (t.hour * 3600 + t.minute * 60 + t.second) / 86400.0;
}

bool CivilFromDayCount(double days, CivilTime& t) {
  // 1601-01-01 and 9999-12-31 as day counts.
  if (!std::isfinite(days) || days < -109205 || days >= 2958466) return false;
  // The range check above keeps the product and the cast within int64. Rounding to whole seconds
  // absorbs the fraction's binary error, so a value a hair under 0.5 days still gives 12:00:00.
  const auto seconds = static_cast<std::int64_t>(std::llround(days * 86400.0));
  std::int64_t whole = seconds / 86400, rest = seconds % 86400;
  // C++ division truncates toward zero, so negative counts need a floor. For -0.25 days, seconds
  // is -21600, which becomes whole -1 and rest 64800: 1899-12-29 18:00.
  if (rest < 0) rest += 86400, whole -= 1;
  // Civil date from days since 1970-01-01.
  std::int64_t z = whole + kEpoch1899 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The subtractions undo the leap days inside the era, so yoe stays in 0..399 even on the last
  // day of a 400-year cycle.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March. Values 10 and 11 are January and February, which belong to the
  // next civil year, hence the +1 added to the year below.
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (m <= 2));
  t.month = m;
  t.day = d;
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return true;
}

}  // namespace velk::installer::archive
