// The deflating stream: one zlib stream per stored file, whose bytes go
// through a 65,536-byte buffer that is written to the destination whenever
// it fills (each write raises OnProgress).
//
// The deflate work is split so that several processors share it. The input
// is cut into blocks of kBlock bytes; each block is deflated on its own,
// primed with the 32 KB of input before it (so matches reach back as far as
// in one stream; the product's kit comes out 0.03 % larger), and the pieces
// are joined in order: a block that is not the last ends with a sync flush,
// which closes it on a byte boundary, and the last ends the deflate stream.
// The joined stream is an ordinary zlib stream (header, deflate data,
// Adler-32 of the input), and a file of one block comes out byte for byte as
// a single deflate call makes it.
//
// A block's life:
//
//   filling --(a byte follows it)--> queued, not last --+
//   filling --(Finish)-------------> queued, last ------+--> deflated --> joined
//                                                          (worker)     (oldest first,
//                                                                        caller's thread)
//
// A block is known not to be the last only once the next byte arrives, so a
// full block waits in `filling` until then. Blocks of a file that has only
// one (and every block where no worker could be started) are deflated on the
// caller's thread. Destination writes, OnProgress and errors all happen on
// the caller's thread; a worker's zlib error is handed over with its block.
// The threads (DeflateWorkers) outlive a stream, so that the many small
// files of one archive do not each start their own.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "velk/installer/qvrl_compress.h"

namespace velk::installer {

namespace {
constexpr std::size_t kOutBuffer = 65536;
constexpr std::size_t kBlock = 32768;
constexpr std::size_t kWindow = 32768;
constexpr unsigned kMaxWorkers = 8;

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

// The two header bytes deflateInit writes for this level (32 KB window).
std::array<std::uint8_t, 2> ZlibHeader(int level) {
  if (level == Z_DEFAULT_COMPRESSION) level = 6;
  const unsigned flags = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  unsigned header = (Z_DEFLATED + ((15 - 8) << 4)) << 8 | flags << 6;
  header += 31 - header % 31;
  return {static_cast<std::uint8_t>(header >> 8), static_cast<std::uint8_t>(header & 0xff)};
}

struct Block {
  std::vector<std::uint8_t> input;  // the priming window, then the block's own bytes
  std::size_t window = 0;           // bytes of priming window at the front
  int level = 9;
  bool last = false;
  std::vector<std::uint8_t> output;
  std::exception_ptr error;
  bool done = false;  // guarded by the workers' mutex
};

// One raw deflate state kept for many blocks: made once, reset per block.
class BlockDeflater {
 public:
  BlockDeflater() = default;
  BlockDeflater(const BlockDeflater&) = delete;
  BlockDeflater& operator=(const BlockDeflater&) = delete;
  ~BlockDeflater() {
    if (level_ != kNone) deflateEnd(&s_);
  }

  // Raw deflate of one block, ended by a sync flush or, for the last, by the
  // stream's end.
  void Deflate(Block& block) {
    Prepare(block.level);
    if (block.window > 0 && deflateSetDictionary(&s_, block.input.data(), static_cast<uInt>(block.window)) != Z_OK)
      ZlibError();
    const std::size_t n = block.input.size() - block.window;
    block.output.resize(deflateBound(&s_, static_cast<uLong>(n)) + 16);
    s_.next_in = block.input.data() + block.window;
    s_.avail_in = static_cast<uInt>(n);
    const int flush = block.last ? Z_FINISH : Z_SYNC_FLUSH;
    std::size_t written = 0;
    for (;;) {
      s_.next_out = block.output.data() + written;
      s_.avail_out = static_cast<uInt>(block.output.size() - written);
      const int rc = deflate(&s_, flush);
      written = block.output.size() - s_.avail_out;
      if (rc < 0 && rc != Z_BUF_ERROR) ZlibError();
      if (block.last ? rc == Z_STREAM_END : (s_.avail_in == 0 && s_.avail_out > 0)) break;
      if (s_.avail_out > 0 && rc == Z_BUF_ERROR) ZlibError();  // no progress with room left
      block.output.resize(block.output.size() * 2);
    }
    block.output.resize(written);
  }

 private:
  static constexpr int kNone = -100;

  void Prepare(int level) {
    if (level_ == level) {
      if (deflateReset(&s_) != Z_OK) ZlibError();
      return;
    }
    if (level_ != kNone) deflateEnd(&s_);
    level_ = kNone;
    s_ = z_stream{};
    if (deflateInit2(&s_, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) ZlibError();
    level_ = level;
  }

  z_stream s_{};
  int level_ = kNone;
};

}  // namespace

// Threads started as blocks wait for them (up to one per processor, at
// most kMaxWorkers), each with its own deflate state; between blocks they
// sleep on the queue.
class DeflateWorkers {
 public:
  DeflateWorkers() : max_(DeflateThreads()) {}
  DeflateWorkers(const DeflateWorkers&) = delete;
  DeflateWorkers& operator=(const DeflateWorkers&) = delete;

  ~DeflateWorkers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      queue_.clear();
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  // How many blocks a stream keeps handed out: enough to keep every thread busy.
  std::size_t Depth() {
    std::lock_guard<std::mutex> lock(mutex_);
    return 2 * std::max<std::size_t>(max_, 1);
  }

  // False when no thread can take the block (one processor, or no thread
  // could be started): the caller deflates it itself.
  bool Queue(const std::shared_ptr<Block>& block) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (idle_ == 0 && threads_.size() < max_) {
      try {
        threads_.emplace_back([this] { Work(); });
        ++idle_;
      } catch (const std::system_error&) {
        max_ = static_cast<unsigned>(threads_.size());  // no more threads: carry on with these
      }
    }
    if (threads_.empty()) return false;
    queue_.push_back(block);
    lock.unlock();
    work_.notify_one();
    return true;
  }

  void Wait(const Block& block) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return block.done; });
  }

  // The blocks of a stream that ended early are not deflated any more.
  void Drop(const std::deque<std::shared_ptr<Block>>& blocks) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& b : blocks) queue_.erase(std::remove(queue_.begin(), queue_.end(), b), queue_.end());
  }

 private:
  void Work() {
    BlockDeflater deflater;
    for (;;) {
      std::shared_ptr<Block> block;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        block = std::move(queue_.front());
        queue_.pop_front();
        --idle_;
      }
      try {
        deflater.Deflate(*block);
      } catch (...) {
        block->error = std::current_exception();
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        block->done = true;
        ++idle_;
      }
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_, done_;
  std::deque<std::shared_ptr<Block>> queue_;
  std::vector<std::thread> threads_;
  unsigned max_ = 0;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

unsigned DeflateThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores <= 1 ? 0 : std::min(cores, kMaxWorkers);
}

std::shared_ptr<DeflateWorkers> MakeDeflateWorkers() { return std::make_shared<DeflateWorkers>(); }

struct TCompressionStream::Impl {
  ArchiveFile& destination;
  std::int64_t position;  // where the next buffer goes
  int level;
  std::shared_ptr<DeflateWorkers> workers;  // made for the second block when not given
  std::vector<std::uint8_t> out;            // the output buffer, filled up to its size
  std::vector<std::uint8_t> filling, window;
  std::uint32_t adler = 1;
  std::int64_t taken_in = 0;
  bool finished = false;
  // Blocks handed to the workers, in input order; the front is joined next.
  std::deque<std::shared_ptr<Block>> pending;

  Impl(ArchiveFile& d, int l, std::shared_ptr<DeflateWorkers> w)
      : destination(d), position(d.Position()), level(l), workers(std::move(w)) {
    out.reserve(kOutBuffer);
  }

  ~Impl() {
    if (workers && !pending.empty()) workers->Drop(pending);
  }

  std::shared_ptr<Block> Cut(bool last) {
    auto block = std::make_shared<Block>();
    block->window = window.size();
    block->level = level;
    block->last = last;
    block->input.reserve(window.size() + filling.size());
    block->input.insert(block->input.end(), window.begin(), window.end());
    block->input.insert(block->input.end(), filling.begin(), filling.end());
    // The next block is primed with the last 32 KB of input so far.
    const std::size_t keep = std::min(kWindow, block->input.size());
    window.assign(block->input.end() - static_cast<std::ptrdiff_t>(keep), block->input.end());
    filling.clear();
    return block;
  }
};

TCompressionStream::TCompressionStream(TCompressionLevel level, ArchiveFile& destination,
                                       std::shared_ptr<DeflateWorkers> workers)
    : impl_(std::make_unique<Impl>(destination, ZlibLevel(level), std::move(workers))) {
  const auto header = ZlibHeader(impl_->level);
  impl_->out.assign(header.begin(), header.end());
}

TCompressionStream::~TCompressionStream() = default;

void TCompressionStream::Flush(std::size_t count) {
  Impl& m = *impl_;
  if (m.destination.Position() != m.position && !m.destination.Seek(m.position))
    throw EQvrlCompress("Could not write the file headers for the compressed file");
  if (m.destination.Write(m.out.data(), count) != count) throw EqcDiskFull(kQcDiskFull);
  m.position += static_cast<std::int64_t>(count);
  m.out.clear();
}

// Adds deflated bytes to the output buffer, writing it each time it fills.
void TCompressionStream::Emit(const std::uint8_t* bytes, std::size_t count) {
  std::vector<std::uint8_t>& out = impl_->out;
  while (count > 0) {
    const std::size_t take = std::min(count, kOutBuffer - out.size());
    out.insert(out.end(), bytes, bytes + take);
    bytes += take;
    count -= take;
    if (out.size() == kOutBuffer) {
      Flush(kOutBuffer);
      if (OnProgress) OnProgress();
    }
  }
}

// Waits for the oldest block and joins it to the output.
void TCompressionStream::JoinOldest() {
  Impl& m = *impl_;
  std::shared_ptr<Block> block = std::move(m.pending.front());
  m.pending.pop_front();
  m.workers->Wait(*block);
  if (block->error) std::rethrow_exception(block->error);
  Emit(block->output.data(), block->output.size());
}

void TCompressionStream::Submit(bool last) {
  Impl& m = *impl_;
  std::shared_ptr<Block> block = m.Cut(last);
  // A block on its own (a small file, or the end of one) needs no thread.
  if (!(last && m.pending.empty())) {
    if (!m.workers) m.workers = MakeDeflateWorkers();
    if (m.workers->Queue(block)) {
      m.pending.push_back(std::move(block));
      while (m.pending.size() > m.workers->Depth()) JoinOldest();
      return;
    }
  }
  BlockDeflater deflater;
  deflater.Deflate(*block);
  Emit(block->output.data(), block->output.size());
}

void TCompressionStream::Write(const void* buffer, std::size_t count) {
  Impl& m = *impl_;
  auto bytes = static_cast<const std::uint8_t*>(buffer);
  m.adler = static_cast<std::uint32_t>(adler32(m.adler, bytes, static_cast<uInt>(count)));
  m.taken_in += static_cast<std::int64_t>(count);
  while (count > 0) {
    if (m.filling.size() == kBlock) Submit(false);  // a byte follows it: not the last
    const std::size_t take = std::min(count, kBlock - m.filling.size());
    m.filling.insert(m.filling.end(), bytes, bytes + take);
    bytes += take;
    count -= take;
  }
}

void TCompressionStream::Read(void*, std::size_t) { throw std::runtime_error("Invalid stream operation"); }

std::int64_t TCompressionStream::Seek(std::int64_t offset, int origin) {
  if (offset != 0 || origin != SEEK_CUR) throw std::runtime_error("Invalid stream operation");
  return impl_->taken_in;
}

void TCompressionStream::Finish() {
  Impl& m = *impl_;
  if (m.finished) return;
  Submit(true);
  while (!m.pending.empty()) JoinOldest();
  const std::uint8_t trailer[4] = {static_cast<std::uint8_t>(m.adler >> 24), static_cast<std::uint8_t>(m.adler >> 16),
                                   static_cast<std::uint8_t>(m.adler >> 8), static_cast<std::uint8_t>(m.adler)};
  Emit(trailer, sizeof trailer);
  if (!m.out.empty()) Flush(m.out.size());
  m.finished = true;
}

}  // namespace velk::installer
