// The deflating stream on its own: what it writes must be one zlib stream of
// the input at every level and size (across the blocks it deflates side by
// side), byte for byte what one deflate call makes for a small file, about
// as small as one call makes for a large one, written in whole buffers with
// a progress event each, and an error from the progress event must stop it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <stdexcept>

#include "archive_support.h"
#include "velk/installer/qvrl_compress.h"

namespace {

using namespace velk::installer;
using velk::test::Bytes;
using velk::test::Content;
using velk::test::Files;
using velk::test::Noise;
using velk::test::Path;
using velk::test::TempFolder;

struct Written {
  std::string bytes;
  std::vector<std::int64_t> progress_at;  // the destination's size at each progress event
};

// Streams `data` in pieces of `piece` bytes into a file of its own.
Written Stream(const TempFolder& dir, const std::string& data, TCompressionLevel level, std::size_t piece = 65536) {
  const std::string path = Path(dir, "z.bin");
  Written w;
  {
    auto file = Files().Create(path);
    if (!file) throw std::runtime_error("cannot create " + path);
    TCompressionStream s(level, *file);
    s.OnProgress = [&] { w.progress_at.push_back(file->Size()); };
    for (std::size_t at = 0; at < data.size(); at += piece)
      s.Write(data.data() + at, std::min(piece, data.size() - at));
    EXPECT_EQ(s.Seek(0, SEEK_CUR), static_cast<std::int64_t>(data.size()));
    s.Finish();
  }
  w.bytes = Bytes(path);
  return w;
}

std::string Inflate(const std::string& packed, std::size_t size) {
  std::string out(size + 1, '\0');
  uLongf n = static_cast<uLongf>(out.size());
  const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &n,
                            reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size()));
  if (rc != Z_OK) return "<inflate error " + std::to_string(rc) + ">";
  out.resize(n);
  return out;
}

std::string OneCall(const std::string& data, int level) {
  std::string out(compressBound(static_cast<uLong>(data.size())), '\0');
  uLongf n = static_cast<uLongf>(out.size());
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(data.data()),
                      static_cast<uLong>(data.size()), level),
            Z_OK);
  out.resize(n);
  return out;
}

TEST(CompressionStream, WritesOneZlibStreamOfTheInputAtEveryLevelAndSize) {
  TempFolder dir;
  const struct {
    TCompressionLevel level;
    int zlib;
  } levels[] = {{colNone, 0}, {colFastest, 1}, {colDefault, Z_DEFAULT_COMPRESSION}, {colMax, 9}};
  // Around the 32 KB block and the 64 KB output buffer, and many blocks of
  // text and of noise.
  const std::size_t sizes[] = {0, 1, 32767, 32768, 32769, 65536, 131072, 1000003};
  for (const auto& l : levels) {
    for (std::size_t size : sizes) {
      for (int noisy = 0; noisy < 2; ++noisy) {
        const std::string data = noisy ? Noise(size, 7) : Content(size, 3);
        const Written w = Stream(dir, data, l.level, 40000);
        SCOPED_TRACE("level " + std::to_string(l.zlib) + ", " + std::to_string(size) + " bytes, noise " +
                     std::to_string(noisy));
        EXPECT_EQ(Inflate(w.bytes, size), data);
        // Up to one block the stream is what a single deflate call makes.
        if (size <= 32768) {
          EXPECT_EQ(w.bytes, OneCall(data, l.zlib));
        }
        // Every buffer but the last is written whole, with its event.
        EXPECT_EQ(w.progress_at.size(), w.bytes.size() / 65536);
        for (std::size_t i = 0; i < w.progress_at.size(); ++i)
          EXPECT_EQ(w.progress_at[i], static_cast<std::int64_t>((i + 1) * 65536));
      }
    }
  }
}

TEST(CompressionStream, BlocksReachBackIntoTheBytesBeforeThem) {
  // A 20 KB stretch of noise repeated: one stream stores it once; blocks
  // that did not see the 32 KB before them would store it again in each.
  const std::string stretch = Noise(20000, 11);
  std::string data;
  while (data.size() < 1500000) data += stretch;
  TempFolder dir;
  const Written w = Stream(dir, data, colMax);
  EXPECT_EQ(Inflate(w.bytes, data.size()), data);
  EXPECT_LT(w.bytes.size(), OneCall(data, 9).size() * 11 / 10);
}

TEST(CompressionStream, StreamsSharingWorkersEachGetTheirOwnBytes) {
  // One set of threads for several streams at once, as one archive's files
  // use it one after another.
  TempFolder dir;
  auto workers = MakeDeflateWorkers();
  std::vector<std::string> data;
  std::vector<std::unique_ptr<velk::installer::ArchiveFile>> files;
  std::vector<std::unique_ptr<TCompressionStream>> streams;
  for (int i = 0; i < 3; ++i) {
    data.push_back(Content(400000 + 1000 * i, 20 + i));
    files.push_back(Files().Create(Path(dir, "s" + std::to_string(i))));
    ASSERT_TRUE(files.back());
    streams.push_back(std::make_unique<TCompressionStream>(colMax, *files.back(), workers));
  }
  for (std::size_t at = 0; at < 401000; at += 50000)
    for (int i = 0; i < 3; ++i)
      if (at < data[i].size()) streams[i]->Write(data[i].data() + at, std::min<std::size_t>(50000, data[i].size() - at));
  for (auto& s : streams) s->Finish();
  streams.clear();
  files.clear();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Inflate(Bytes(Path(dir, "s" + std::to_string(i))), data[i].size()), data[i]) << i;
}

TEST(CompressionStream, AnErrorFromTheProgressEventStopsIt) {
  TempFolder dir;
  const std::string data = Noise(3000000, 5);
  auto file = Files().Create(Path(dir, "z.bin"));
  ASSERT_TRUE(file);
  int events = 0;
  try {
    TCompressionStream s(colMax, *file);
    s.OnProgress = [&] {
      if (++events == 3) throw std::runtime_error("stop");
    };
    s.Write(data.data(), data.size());
    s.Finish();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "stop");
  }
  EXPECT_EQ(events, 3);
  EXPECT_EQ(file->Size(), 3 * 65536);  // nothing written after the error
}

TEST(CompressionStream, IsWriteOnlyAndAnswersBytesTakenIn) {
  TempFolder dir;
  auto file = Files().Create(Path(dir, "z.bin"));
  ASSERT_TRUE(file);
  TCompressionStream s(colMax, *file);
  s.Write("abcdef", 6);
  EXPECT_EQ(s.Seek(0, SEEK_CUR), 6);
  auto message = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  char c;
  EXPECT_EQ(message([&] { s.Read(&c, 1); }), "Invalid stream operation");
  EXPECT_EQ(message([&] { s.Seek(1, SEEK_CUR); }), "Invalid stream operation");
  EXPECT_EQ(message([&] { s.Seek(0, SEEK_SET); }), "Invalid stream operation");
  s.Finish();
  EXPECT_GT(file->Size(), 2);
}

}  // namespace
