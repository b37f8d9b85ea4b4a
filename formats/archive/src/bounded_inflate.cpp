// Inflating one entry with its bounds: the output may not pass the stored
// size and the stream must end exactly where the entry's packed data ends.
#include <zlib.h>

#include <cstring>
#include <vector>

#include "velk/formats/setup_archive.h"

namespace velk::archive {

// Holds the zlib stream behind a pointer; the destructor ends it with inflateEnd.
struct BoundedInflate::Impl {
  z_stream stream{};
};

// A throwing constructor never runs the destructor, so the Impl is freed here before throwing.
BoundedInflate::BoundedInflate(std::int64_t file_size) : impl_(new Impl), file_size_(file_size) {
  if (inflateInit(&impl_->stream) != Z_OK) {
    delete impl_;
    throw ArchiveError("error");
  }
}

BoundedInflate::~BoundedInflate() {
  inflateEnd(&impl_->stream);
  delete impl_;
}

// Only points zlib at the caller's bytes, so the buffer must stay alive until NeedsInput reports
// it consumed.
void BoundedInflate::Give(const std::uint8_t* in, std::size_t size) {
  impl_->stream.next_in = const_cast<Bytef*>(in);
  impl_->stream.avail_in = static_cast<uInt>(size);
}

bool BoundedInflate::NeedsInput() const { return impl_->stream.avail_in == 0; }

std::size_t BoundedInflate::Fill(std::uint8_t* out, std::size_t capacity) {
  z_stream& s = impl_->stream;
  // Room for one byte more than the entry may still give, so that a stream
  // that runs long is caught without writing past the size.
  const std::int64_t room = file_size_ - produced_ + 1;
  // With file_size 10 and 8 bytes produced, room is 3; a 4096-byte capacity is cut to 3, and a
  // third byte from the stream makes produced 11, which is caught below.
  if (static_cast<std::int64_t>(capacity) > room) capacity = static_cast<std::size_t>(room);
  s.next_out = out;
  s.avail_out = static_cast<uInt>(capacity);
  // Stops when the output is full, the stream has ended, or the given input is used up; the caller
  // then supplies more with Give.
  while (s.avail_out > 0 && !ended_ && s.avail_in > 0) {
    const uInt before_in = s.avail_in, before_out = s.avail_out;
    const int rc = inflate(&s, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) {
      ended_ = true;
    } else if (rc != Z_OK) {
      throw ArchiveError(rc == Z_BUF_ERROR ? "inflate made no progress" : "corrupt packed data");
    } else if (s.avail_in == before_in && s.avail_out == before_out) {
      throw ArchiveError("inflate made no progress");
    }
  }
  const std::size_t n = capacity - s.avail_out;
  produced_ += static_cast<std::int64_t>(n);
  if (produced_ > file_size_) throw ArchiveError("packed data gives more than the file's size");
  if (ended_ && s.avail_in > 0) throw ArchiveError("packed data goes on after the stream's end");
  return n;
}

void BoundedInflate::Finish() const {
  if (!ended_) throw ArchiveError("packed data ends before the stream does");
  if (impl_->stream.avail_in > 0) throw ArchiveError("packed data goes on after the stream's end");
}

// Reads the inclusive range first..last in chunks of up to 64 KiB, and hands the sink 4096-byte
// blocks; only the last block may be shorter.
void InflateEntry(ByteSource& source, std::int64_t offset, const HeaderRecord& h,
                  const std::function<void(const std::uint8_t*, std::size_t)>& sink) {
  const std::int64_t first = offset + h.data_start;
  const std::int64_t last = offset + std::int64_t{h.data_end};
  if (h.data_start < 0 || first > last + 1 || last >= source.Size() || h.file_size < 0)
    throw ArchiveError("data outside the archive");
  BoundedInflate inflater(h.file_size);
  std::vector<std::uint8_t> chunk(65536);
  std::uint8_t block[4096];
  std::int64_t pos = first;
  for (;;) {
    std::size_t n = 0;
    while (n < sizeof block && !inflater.Ended()) {
      if (inflater.NeedsInput()) {
        const std::int64_t want = std::min<std::int64_t>(65536, last + 1 - pos);
        // No packed bytes remain: leave the loop, and Finish then reports a stream that has not
        // ended.
        if (want <= 0) break;
        const std::size_t got = source.ReadAt(pos, chunk.data(), static_cast<std::size_t>(want));
        if (got != static_cast<std::size_t>(want)) throw ArchiveError("short read of packed data");
        pos += want;
        inflater.Give(chunk.data(), got);
      }
      n += inflater.Fill(block + n, sizeof block - n);
    }
    if (n == 0) break;
    sink(block, n);
  }
  inflater.Finish();
  // The stream ended at a chunk boundary while packed bytes were still unread.
  if (pos != last + 1) throw ArchiveError("packed data goes on after the stream's end");
  // Catches output shorter than the header's size; longer output already threw in Fill.
  if (inflater.Produced() != h.file_size) throw ArchiveError("unpacked size differs from the header's");
}

}  // namespace velk::archive
