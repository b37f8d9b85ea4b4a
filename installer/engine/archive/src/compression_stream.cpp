// The deflating stream: bytes written to it go through deflate into a
// 65,536-byte buffer, which is written to the destination whenever it fills.
#include <zlib.h>

#include <cstdio>
#include <vector>

#include "velk/installer/qvrl_compress.h"

namespace velk::installer {

namespace {
constexpr std::size_t kOutBuffer = 65536;

int ZlibLevel(TCompressionLevel level) {
  switch (level) {
    case colNone: return 0;
    case colFastest: return 1;
    case colDefault: return Z_DEFAULT_COMPRESSION;
    case colMax: return 9;
  }
  return 9;
}

[[noreturn]] void ZlibError() { throw std::runtime_error("error"); }
}  // namespace

struct TCompressionStream::Impl {
  ArchiveFile& destination;
  std::int64_t position;  // where the next buffer goes
  z_stream stream{};
  std::vector<std::uint8_t> out = std::vector<std::uint8_t>(kOutBuffer);
  bool finished = false;
  explicit Impl(ArchiveFile& d) : destination(d), position(d.Position()) {}
};

TCompressionStream::TCompressionStream(TCompressionLevel level, ArchiveFile& destination)
    : impl_(std::make_unique<Impl>(destination)) {
  if (deflateInit(&impl_->stream, ZlibLevel(level)) != Z_OK) ZlibError();
  impl_->stream.next_out = impl_->out.data();
  impl_->stream.avail_out = kOutBuffer;
}

TCompressionStream::~TCompressionStream() { deflateEnd(&impl_->stream); }

void TCompressionStream::Flush(std::size_t count) {
  Impl& m = *impl_;
  if (m.destination.Position() != m.position && !m.destination.Seek(m.position))
    throw EQvrlCompress("Could not write the file headers for the compressed file");
  if (m.destination.Write(m.out.data(), count) != count) throw EqcDiskFull(kQcDiskFull);
  m.position += static_cast<std::int64_t>(count);
  m.stream.next_out = m.out.data();
  m.stream.avail_out = kOutBuffer;
}

void TCompressionStream::Write(const void* buffer, std::size_t count) {
  z_stream& s = impl_->stream;
  s.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
  s.avail_in = static_cast<uInt>(count);
  while (s.avail_in > 0) {
    if (deflate(&s, Z_NO_FLUSH) < 0) ZlibError();
    if (s.avail_out == 0) {
      Flush(kOutBuffer);
      if (OnProgress) OnProgress();
    }
  }
}

void TCompressionStream::Read(void*, std::size_t) { throw std::runtime_error("Invalid stream operation"); }

std::int64_t TCompressionStream::Seek(std::int64_t offset, int origin) {
  if (offset != 0 || origin != SEEK_CUR) throw std::runtime_error("Invalid stream operation");
  return static_cast<std::int64_t>(impl_->stream.total_in);
}

void TCompressionStream::Finish() {
  if (impl_->finished) return;
  z_stream& s = impl_->stream;
  s.next_in = nullptr;
  s.avail_in = 0;
  for (;;) {
    const int rc = deflate(&s, Z_FINISH);
    if (rc < 0) ZlibError();
    if (s.avail_out == 0) {
      Flush(kOutBuffer);
      if (OnProgress) OnProgress();
    }
    if (rc == Z_STREAM_END) break;
  }
  const std::size_t rest = kOutBuffer - s.avail_out;
  if (rest > 0) Flush(rest);
  impl_->finished = true;
}

}  // namespace velk::installer
