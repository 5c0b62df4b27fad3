/*
 * Buffers text for one output file, or in memory, writing each "\n" as CR LF and optionally
 * converting UTF-8 to Windows-1251; it also builds the numbered names of split result files. Text
 * enters through write or writeEncoded, which cut it at line breaks and pass each run to
 * writeRuns. writeRuns asks room for space, fills it and calls commit, which flushes the buffer to
 * the file once 64 KiB are waiting. ok_ holds the first failure and blocks later writes until
 * create sets it again.
 */
#include "export/result_writer.h"

#include "export/ansi_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace sonvera {
namespace {


// Pads to at least four digits: 42 gives "_0042", while 10000 gives "_10000" and is not cut.
std::string numbered(unsigned fileNumber) {
  char text[16];
  std::snprintf(text, sizeof text, "_%04u", fileNumber);
  return text;
}

}  // namespace

ResultWriter::~ResultWriter() { release(); }

ResultWriter::ResultWriter(ResultWriter&& other) noexcept
    : file_(std::move(other.file_)),
      path_(std::move(other.path_)),
      buffer_(std::move(other.buffer_)),
      capacity_(std::exchange(other.capacity_, 0)),
      used_(std::exchange(other.used_, 0)),
      ok_(other.ok_),
      memory_(std::exchange(other.memory_, false)),
      encoding_(other.encoding_) {}

ResultWriter& ResultWriter::operator=(ResultWriter&& other) noexcept {
  if (this != &other) {
    // This writer's own open file is flushed and closed before it takes the other's, so its bytes
    // are not lost.
    release();
    file_ = std::move(other.file_);
    path_ = std::move(other.path_);
    buffer_ = std::move(other.buffer_);
    capacity_ = std::exchange(other.capacity_, 0);
    used_ = std::exchange(other.used_, 0);
    ok_ = other.ok_;
    memory_ = std::exchange(other.memory_, false);
    encoding_ = other.encoding_;
  }
  return *this;
}

void ResultWriter::release() noexcept {
  if (file_.isOpen()) {
    // The flush and close results are dropped here; only close() reports them.
    flush();
    file_.close();
  }
}

bool ResultWriter::create(const std::string& path, TextEncoding encoding) {
  // Closing first sends the previous file's buffered bytes to that file, not to the new one.
  if (file_.isOpen()) close();
  path_ = path;
  used_ = 0;
  // A buffer grown larger for earlier output is kept.
  if (capacity_ < kBufferSize) growBuffer(kBufferSize);
  // Our own buffer is the only one, so every failing write shows at once.
  ok_ = file_.create(path);
  encoding_ = encoding;
  if (ok_ && encoding == TextEncoding::Utf8WithBom) write("\xEF\xBB\xBF");
  // ok_ was set by this create alone, so a failure on an earlier file no longer shows.
  return ok_;
}

void ResultWriter::makeRoom(std::size_t bytes) {
  flush();  // in memory the buffer only grows
  // In memory with capacity 65536 and 65000 used, 1000 more bytes grow it to 131072. With a file,
  // used_ is 0 after the flush, so only a run over 64 KiB grows it, e.g. to exactly 200002.
  if (used_ + bytes > capacity_) growBuffer(std::max(capacity_ * 2, used_ + bytes));
}

void ResultWriter::growBuffer(std::size_t capacity) {
  auto grown = std::make_unique_for_overwrite<char[]>(capacity);
  // Only the used_ waiting bytes are carried over; the rest of the new block stays uninitialised.
  if (used_ > 0) std::memcpy(grown.get(), buffer_.get(), used_);
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

void ResultWriter::commitSlowly(const char* end) {
  // Bytes the caller already placed are not counted, since used_ keeps its old value.
  if (!isOpen() || !ok_) {
    ok_ = false;
    return;
  }
  used_ = static_cast<std::size_t>(end - buffer_.get());
  // The buffer is never flushed in memory, so used_ may pass 64 KiB there.
  if (used_ >= kBufferSize && !memory_) flush();
}

// Each run of text up to a line break goes through `put` (which writes it at
// a place with room for its bytes and returns the end), each break as CR LF.
template <typename Put>
void ResultWriter::writeRuns(std::string_view text, Put put) {
  if (!isOpen() || !ok_) {
    ok_ = false;
    return;
  }
  while (!text.empty()) {
    const void* nl = std::memchr(text.data(), '\n', text.size());
    // run counts the bytes before the break, e.g. 3 for "two\nlines".
    const std::size_t run = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text.data()) : text.size();
    // Two extra bytes are reserved for CR LF, even for a last run without a break.
    char* at = put(room(run + 2), text.substr(0, run));
    if (nl) {
      *at++ = '\r';
      *at++ = '\n';
      text.remove_prefix(run + 1);
    } else {
      text = {};
    }
    // Each run must be committed before the next room call, because room places new bytes at used_
    // and commit may flush them.
    commit(at);
  }
}

void ResultWriter::write(std::string_view text) {
  writeRuns(text, [](char* at, std::string_view run) {
    std::memcpy(at, run.data(), run.size());
    return at + run.size();
  });
}

void ResultWriter::writeEncoded(std::string_view utf8) {
  // Other encodings copy the UTF-8 bytes unchanged, invalid ones included.
  if (encoding_ != TextEncoding::Windows1251) return write(utf8);
  writeRuns(utf8, [](char* at, std::string_view run) { return toAnsiAt(at, run); });
}

void ResultWriter::createInMemory() {
  if (isOpen()) close();
  path_.clear();
  used_ = 0;
  ok_ = true;
  memory_ = true;
  encoding_ = TextEncoding::Utf8;
}

std::string ResultWriter::takeText() {
  std::string text(buffer_.get(), used_);
  // Clearing memory_ ends in-memory mode, so isOpen turns false when no file is open.
  used_ = 0;
  memory_ = false;
  return text;
}

std::string ResultWriter::encoded(std::string_view utf8) const {
  return encoding_ == TextEncoding::Windows1251 ? toAnsi(utf8) : std::string(utf8);
}

void ResultWriter::flush() {
  if (!file_.isOpen() || used_ == 0) return;  // in memory: kept
  // After a failure, buffered bytes are dropped rather than written.
  if (ok_ && !file_.write(buffer_.get(), used_)) ok_ = false;
  used_ = 0;
}

bool ResultWriter::close() {
  if (memory_) {
    // In-memory bytes not taken by takeText are discarded.
    memory_ = false;
    used_ = 0;
    return ok_;
  }
  // A second close lands here and repeats the saved ok_.
  if (!file_.isOpen()) return ok_;
  flush();
  if (!file_.close()) ok_ = false;
  return ok_;
}

std::string dataFileName(const std::string& base, const std::string& extension, bool split,
                         unsigned fileNumber) {
  return split ? base + numbered(fileNumber) + extension : base + extension;
}

std::string informationFileName(const std::string& base, bool split, unsigned fileNumber) {
  return (split ? base + numbered(fileNumber) : base) + ".info";
}

std::vector<std::string> resultFileNames(const std::string& base, const std::string& extension, bool split,
                                         unsigned parts, bool informationFiles) {
  std::vector<std::string> names;
  // The product is computed as size_t, so a large parts cannot wrap unsigned arithmetic.
  names.reserve(std::size_t{parts} * (informationFiles ? 2 : 1));
  // For example, two split parts with information files give base_0001.csv, base_0001.info,
  // base_0002.csv and base_0002.info; zero parts give none.
  for (unsigned n = 1; n <= parts; ++n) {
    names.push_back(dataFileName(base, extension, split, n));
    if (informationFiles) names.push_back(informationFileName(base, split, n));
  }
  return names;
}

}  // namespace sonvera
