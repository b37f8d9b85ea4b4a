// velk-bench-loader: the loader core's inflate of one large entry.
//   velk-bench-loader make PAYLOAD ARCHIVE STREAM  packs PAYLOAD (level 9)
//       into a one-entry archive and writes the same zlib stream alone
//   velk-bench-loader unpack ARCHIVE               unpacks every entry of
//       ARCHIVE to /dev/null through the core, as the loader does
// Timing is left to tools/bench/loader_inflate.sh. Not a test.
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "velk/loader/loader_core.h"

namespace {

using namespace velk::loader;

// Adapts a stdio file to archive::ByteSource. Each read seeks to the absolute offset first and
// returns 0 if the seek fails; otherwise it returns fread's count, which is short at end of file.
class FileSource : public archive::ByteSource {
 public:
  explicit FileSource(std::FILE* f) : f_(f) {}
  std::size_t ReadAt(std::int64_t position, void* buffer, std::size_t size) override {
    if (std::fseek(f_, static_cast<long>(position), SEEK_SET) != 0) return 0;
    return std::fread(buffer, 1, size, f_);
  }
  // Leaves the file position at the end. ReadAt does not depend on that position because it always
  // seeks first.
  std::int64_t Size() override {
    std::fseek(f_, 0, SEEK_END);
    return std::ftell(f_);
  }

 private:
  std::FILE* f_;
};

int Make(const char* payload_path, const char* archive_path, const char* stream_path) {
  std::ifstream in(payload_path, std::ios::binary);
  const std::string payload((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // compressBound gives the worst-case output size. compress2 then overwrites size with the real
  // length, and packed is trimmed to that length below.
  uLongf size = compressBound(static_cast<uLong>(payload.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(payload.data()),
                static_cast<uLong>(payload.size()), 9) != Z_OK)
    return 1;
  packed.resize(size);
  // The archive is laid out as the count field, then one header, then the packed bytes.
  archive::HeaderRecord h;
  h.list_index = 1;
  h.source_path = "grande.bin";
  h.file_size = static_cast<std::int32_t>(payload.size());
  h.data_start = archive::kCountSize + archive::kHeaderSize;
  // data_end is inclusive. With a 1000-byte stream and data_start S, it is S + 999, so next_header
  // is S + 1000, one past the last data byte.
  h.data_end = h.data_start + static_cast<std::int32_t>(packed.size()) - 1;
  h.next_header = h.data_end + 1;
  h.archive_size_after = h.next_header;
  std::string count(archive::kCountSize, '\0');
  // The count field says the archive holds one entry.
  archive::PutInt32(reinterpret_cast<std::uint8_t*>(count.data()), 1);
  const archive::HeaderBytes b = archive::EncodeHeader(h);
  std::ofstream(archive_path, std::ios::binary)
      << count << std::string(reinterpret_cast<const char*>(b.data()), b.size()) << packed;
  // This file holds the same bytes as the archive's data region, with nothing around them.
  std::ofstream(stream_path, std::ios::binary) << packed;
  std::printf("payload %zu bytes, packed %zu bytes\n", payload.size(), packed.size());
  return 0;
}

int Unpack(const char* archive_path) {
  std::FILE* in = std::fopen(archive_path, "rb");
  std::FILE* out = std::fopen("/dev/null", "wb");
  if (!in || !out) return 1;
  FileSource file(in);
  // The window covers the whole file, from offset 0 to its size.
  ArchiveWindow source(file, 0, file.Size());
  const std::vector<Entry> entries = ReadEntries(source);
  Progress progress(entries);
  for (const Entry& e : entries)
    UnpackEntry(
        source, e, "/dev/null",
        [out](const std::uint8_t* block, std::size_t n) { return std::fwrite(block, 1, n, out) == n; }, progress,
        [](int) {});
  std::fclose(out);
  std::fclose(in);
  // Success means the shared progress reached 100 after every entry was unpacked.
  return progress.Position() == 100 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // argc includes the program name, so make's three paths give 5.
    if (argc == 5 && std::strcmp(argv[1], "make") == 0) return Make(argv[2], argv[3], argv[4]);
    if (argc == 3 && std::strcmp(argv[1], "unpack") == 0) return Unpack(argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velk-bench-loader: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "usage: velk-bench-loader make PAYLOAD ARCHIVE STREAM | unpack ARCHIVE\n");
  return 2;
}
