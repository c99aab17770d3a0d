#include "PngFile.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "ColumnJob.h"

namespace kd {

const char kPngStopped[] = "stopped";

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void Put32(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v >> 24);
  p[1] = std::uint8_t(v >> 16);
  p[2] = std::uint8_t(v >> 8);
  p[3] = std::uint8_t(v);
}

std::uint32_t Get32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Writes whole chunks; the first failure is kept and every later write skipped.
class ChunkWriter {
 public:
  explicit ChunkWriter(QIODevice& out) : out_(out) {}
  bool Bytes(const void* data, std::size_t n) {
    if (!error_.isEmpty()) return false;
    const char* p = static_cast<const char*>(data);
    for (std::size_t done = 0; done < n;) {
      const qint64 written = out_.write(p + done, qint64(n - done));
      if (written <= 0) {
        error_ = SystemReason(out_.errorString());
        if (out_.errorString().isEmpty())
          error_ = {QStringLiteral("the file takes no more bytes"),
                    QStringLiteral("dosya daha fazla bayt almıyor")};
        return false;
      }
      done += std::size_t(written);
    }
    return true;
  }
  bool Chunk(const char (&type)[5], const std::uint8_t* data, std::size_t n) {
    std::uint8_t head[8];
    Put32(head, std::uint32_t(n));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (n) crc = crc32(crc, data, uInt(n));
    std::uint8_t tail[4];
    Put32(tail, std::uint32_t(crc));
    return Bytes(head, 8) && (n == 0 || Bytes(data, n)) && Bytes(tail, 4);
  }
  const Reason& Error() const { return error_; }

 private:
  QIODevice& out_;
  Reason error_;
};

// The five filters of a row, each in a loop of its own the compiler can
// widen: x the byte, a the one a pixel left, b the one above, c above and
// left. Left of the first pixel a and c are zero.
void Filters(const std::uint8_t* x, const std::uint8_t* b, std::size_t n,
             std::uint8_t* const (&f)[5]) {
  constexpr std::size_t bpp = 3;
  const std::size_t first = std::min(n, bpp);
  for (std::size_t i = 0; i < first; ++i) {
    f[0][i] = f[1][i] = x[i];
    f[2][i] = std::uint8_t(x[i] - b[i]);
    f[3][i] = std::uint8_t(x[i] - (b[i] >> 1));
    f[4][i] = std::uint8_t(x[i] - b[i]);  // Paeth's predictor of (0, b, 0) is b
  }
  const std::uint8_t* a = x - bpp;
  const std::uint8_t* c = b - bpp;
  for (std::size_t i = first; i < n; ++i)
    f[0][i] = x[i];
  for (std::size_t i = first; i < n; ++i)
    f[1][i] = std::uint8_t(x[i] - a[i]);
  for (std::size_t i = first; i < n; ++i)
    f[2][i] = std::uint8_t(x[i] - b[i]);
  for (std::size_t i = first; i < n; ++i)
    f[3][i] = std::uint8_t(x[i] - ((a[i] + b[i]) >> 1));
  for (std::size_t i = first; i < n; ++i) {
    const int p = a[i] + b[i] - c[i];
    const int pa = std::abs(p - a[i]), pb = std::abs(p - b[i]), pc = std::abs(p - c[i]);
    const int predictor = (pa <= pb && pa <= pc) ? a[i] : (pb <= pc ? b[i] : c[i]);
    f[4][i] = std::uint8_t(x[i] - predictor);
  }
}

unsigned SignedSum(const std::uint8_t* f, std::size_t n) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < n; ++i)
    sum += unsigned(std::abs(int(std::int8_t(f[i]))));
  return sum;
}

// The row filtered five ways; the one whose bytes, read as signed, sum the
// least goes into out (with its type first), as libpng's default chooses.
void FilterRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t n,
               std::vector<std::uint8_t> (&trial)[5], std::vector<std::uint8_t>& out) {
  std::uint8_t* const f[5] = {trial[0].data(), trial[1].data(), trial[2].data(), trial[3].data(),
                              trial[4].data()};
  Filters(row, above, n, f);
  unsigned sums[5];
  for (int k = 0; k < 5; ++k)
    sums[k] = SignedSum(f[k], n);
  const int best = int(std::min_element(sums, sums + 5) - sums);
  out[0] = std::uint8_t(best);
  std::copy_n(f[best], n, out.data() + 1);
}

}  // namespace

Reason PngStopped() {
  return {QLatin1String(kPngStopped), QStringLiteral("durduruldu")};
}

namespace {

// The signature, the header and the texts; empty, or why not.
Reason PngHead(ChunkWriter& w, int width, int height, const TextChunks& texts) {
  if (width < 1 || height < 1)
    return {QStringLiteral("a picture has at least one pixel"),
            QStringLiteral("bir resmin en az bir pikseli olur")};
  w.Bytes(kSignature, 8);
  std::uint8_t header[13] = {};
  Put32(header, std::uint32_t(width));
  Put32(header + 4, std::uint32_t(height));
  header[8] = 8;  // bits per sample
  header[9] = 2;  // RGB
  w.Chunk("IHDR", header, sizeof header);
  for (const auto& [key, value] : texts) {
    if (key.empty() || key.size() > 79 || key.find('\0') != std::string::npos ||
        value.find('\0') != std::string::npos)
      return {QStringLiteral("the text '%1' cannot go into a PNG file")
                  .arg(QString::fromStdString(key)),
              QStringLiteral("'%1' metni bir PNG dosyasına yazılamaz")
                  .arg(QString::fromStdString(key))};
    std::vector<std::uint8_t> chunk(key.begin(), key.end());
    chunk.push_back(0);
    chunk.insert(chunk.end(), value.begin(), value.end());
    w.Chunk("tEXt", chunk.data(), chunk.size());
  }
  return w.Error();
}

// Level 2 and the filtered strategy, as Qt's writer used for these files:
// a third of the default level's time for a file a third larger.
constexpr int kLevel = 2;

}  // namespace

Reason EncodePng(int width, int height, const PngRows& rows, const TextChunks& texts,
                 QIODevice& out, const PngProgress& progress) {
  ChunkWriter w(out);
  if (Reason why = PngHead(w, width, height, texts); !why.isEmpty()) return why;

  // Level 2 and the filtered strategy, as Qt's writer used for these files:
  // a third of the default level's time for a file a third larger.
  z_stream z = {};
  if (deflateInit2(&z, kLevel, Z_DEFLATED, 15, 8, Z_FILTERED) != Z_OK)
    return {QStringLiteral("the compressor cannot start"),
            QStringLiteral("sıkıştırıcı başlatılamıyor")};
  struct End {
    z_stream& z;
    ~End() { deflateEnd(&z); }
  } end{z};
  const std::size_t n = std::size_t(width) * 3;
  std::vector<std::uint8_t> row(n), above(n, 0), filtered(n + 1), idat(1 << 18);
  std::vector<std::uint8_t> trial[5];
  for (auto& t : trial)
    t.resize(n);
  // Empty, or why the compressed bytes did not all go out.
  auto pump = [&](int flush) -> Reason {
    int result;
    do {
      z.next_out = idat.data();
      z.avail_out = uInt(idat.size());
      result = deflate(&z, flush);
      if (result == Z_STREAM_ERROR)
        return {QStringLiteral("the compressor failed"),
                QStringLiteral("sıkıştırıcı başarısız oldu")};
      const std::size_t produced = idat.size() - z.avail_out;
      if (produced && !w.Chunk("IDAT", idat.data(), produced)) return w.Error();
    } while (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    return {};
  };
  for (int y = 0; y < height; ++y) {
    if (progress.stop && progress.stop->load(std::memory_order_relaxed)) return PngStopped();
    rows(y, row.data());
    FilterRow(row.data(), above.data(), n, trial, filtered);
    z.next_in = filtered.data();
    z.avail_in = uInt(filtered.size());
    if (Reason why = pump(Z_NO_FLUSH); !why.isEmpty()) return why;
    std::swap(row, above);
    if (progress.rowsDone) progress.rowsDone(y + 1);
  }
  if (Reason why = pump(Z_FINISH); !why.isEmpty()) return why;
  w.Chunk("IEND", nullptr, 0);
  return w.Error();
}

namespace {

// Raw bytes of filtered rows a piece of EncodePngBands holds at most.
constexpr std::size_t kPieceBytes = std::size_t(1) << 20;

Reason CompressorFailed() {
  return {QStringLiteral("the compressor failed"), QStringLiteral("sıkıştırıcı başarısız oldu")};
}

// Raw deflate of n bytes, ended by a sync flush (a last piece: the final
// block), appended to out.
bool DeflatePiece(const std::uint8_t* data, std::size_t n, bool last,
                  std::vector<std::uint8_t>& out) {
  z_stream z = {};
  if (deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK) return false;
  const std::size_t start = out.size();
  out.resize(start + deflateBound(&z, uLong(n)) + 16);
  z.next_in = const_cast<std::uint8_t*>(data);
  z.avail_in = uInt(n);
  const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
  int result;
  do {
    if (z.total_out + start == out.size()) out.resize(out.size() * 2);
    z.next_out = out.data() + start + z.total_out;
    z.avail_out = uInt(out.size() - start - z.total_out);
    result = deflate(&z, flush);
  } while (result == Z_OK && (z.avail_out == 0 || (last && result != Z_STREAM_END)));
  const bool ok = last ? result == Z_STREAM_END : (result == Z_OK || result == Z_BUF_ERROR);
  out.resize(start + z.total_out);
  deflateEnd(&z);
  return ok;
}

}  // namespace

namespace {

// One band on its way into the file: its rows, the row above them, and its
// pieces once compressed.
struct PackedBand {
  int first = 0, rows = 0;
  bool last = false;
  std::vector<std::uint8_t> rgb, above;
  std::vector<std::vector<std::uint8_t>> packed;
  std::vector<uLong> adlers;
  std::vector<std::size_t> lengths;
  std::vector<char> ok;
};

// Filters and compresses the band's pieces of pieceRows rows on `workers`
// threads.
void PackBand(PackedBand& band, std::size_t n, int pieceRows, int workers) {
  const auto count = std::size_t((band.rows + pieceRows - 1) / pieceRows);
  band.packed.assign(count, {});
  band.adlers.assign(count, 0);
  band.lengths.assign(count, 0);
  band.ok.assign(count, 0);
  ForEachChunk(count, 1, workers, [&](std::size_t begin, std::size_t end) {
    std::vector<std::uint8_t> filtered, row(n + 1), trial[5];
    for (auto& t : trial)
      t.resize(n);
    for (std::size_t k = begin; k < end; ++k) {
      const int from = int(k) * pieceRows, to = std::min(band.rows, from + pieceRows);
      filtered.clear();
      for (int y = from; y < to; ++y) {
        const std::uint8_t* line = band.rgb.data() + n * std::size_t(y);
        FilterRow(line, y ? line - n : band.above.data(), n, trial, row);
        filtered.insert(filtered.end(), row.begin(), row.end());
      }
      band.adlers[k] = adler32(adler32(0, nullptr, 0), filtered.data(), uInt(filtered.size()));
      band.lengths[k] = filtered.size();
      band.ok[k] = DeflatePiece(filtered.data(), filtered.size(), band.last && k + 1 == count,
                                band.packed[k]);
    }
  });
}

}  // namespace

Reason EncodePngBands(int width, int height, int bandRows, const PngBands& bands,
                      const TextChunks& texts, QIODevice& out, int workers,
                      const PngProgress& progress) {
  ChunkWriter w(out);
  if (Reason why = PngHead(w, width, height, texts); !why.isEmpty()) return why;
  bandRows = std::max(1, bandRows);
  const std::size_t n = std::size_t(width) * 3;
  const int pieceRows =
      int(std::clamp<std::size_t>(kPieceBytes / (n + 1), 1, std::size_t(bandRows)));
  // The zlib header of level 2: a fast compression, the default window.
  std::uint32_t head = 0x7800 | 1 << 6;
  head += 31 - head % 31;
  uLong adler = adler32(0, nullptr, 0);
  bool headDone = false;
  // Empty, or why the band's pieces did not all go out.
  auto writeBand = [&](PackedBand& band) -> Reason {
    for (std::size_t k = 0; k < band.packed.size(); ++k) {
      if (!band.ok[k]) return CompressorFailed();
      std::vector<std::uint8_t>& bytes = band.packed[k];
      adler = adler32_combine(adler, band.adlers[k], z_off_t(band.lengths[k]));
      if (!headDone) {
        bytes.insert(bytes.begin(), {std::uint8_t(head >> 8), std::uint8_t(head)});
        headDone = true;
      }
      if (band.last && k + 1 == band.packed.size()) {
        std::uint8_t tail[4];
        Put32(tail, std::uint32_t(adler));
        bytes.insert(bytes.end(), tail, tail + 4);
      }
      if (!bytes.empty() && !w.Chunk("IDAT", bytes.data(), bytes.size())) return w.Error();
      std::vector<std::uint8_t>().swap(bytes);
    }
    if (progress.rowsDone) progress.rowsDone(band.first + band.rows);
    return {};
  };
  // A band is compressed while the next one is made: two in flight.
  PackedBand inFlight[2];
  std::thread packer;
  // Also when making a band throws: a running thread may not be dropped.
  struct Join {
    std::thread& t;
    ~Join() {
      if (t.joinable()) t.join();
    }
  } join{packer};
  PackedBand* packing = nullptr;
  // Waits for the band being compressed and writes it.
  auto finish = [&]() -> Reason {
    if (!packing) return {};
    packer.join();
    PackedBand* done = packing;
    packing = nullptr;
    return writeBand(*done);
  };
  std::vector<std::uint8_t> above(n, 0);
  for (int first = 0, slot = 0; first < height; first += bandRows, slot ^= 1) {
    PackedBand& band = inFlight[slot];
    band.first = first;
    band.rows = std::min(bandRows, height - first);
    band.last = first + band.rows == height;
    band.rgb.resize(n * std::size_t(band.rows));
    band.above = above;
    const bool made = !(progress.stop && progress.stop->load(std::memory_order_relaxed)) &&
                      bands(first, band.rows, band.rgb.data());
    if (Reason why = finish(); !why.isEmpty()) return why;
    // Raised while the last band went out: not a row more.
    if (!made || (progress.stop && progress.stop->load(std::memory_order_relaxed)))
      return PngStopped();
    std::copy_n(band.rgb.data() + n * std::size_t(band.rows - 1), n, above.data());
    packing = &band;
    packer = std::thread([&band, n, pieceRows, workers] { PackBand(band, n, pieceRows, workers); });
  }
  if (Reason why = finish(); !why.isEmpty()) return why;
  w.Chunk("IEND", nullptr, 0);
  return w.Error();
}

namespace {

Reason TooLarge() {
  return {QStringLiteral("it is larger than a picture of its size can be"),
          QStringLiteral("boyutundaki bir resmin olabileceğinden büyük")};
}

// Reads the file in blocks, at most limit bytes in all; the first failure is
// kept.
class FileReader {
 public:
  explicit FileReader(int fd) : fd_(fd), block_(1 << 16) {}
  // False at the end of the file or on a failure (then Error() says which).
  bool Read(std::uint8_t* to, std::size_t n) {
    while (n) {
      if (at_ == end_ && !Fill()) return false;
      const std::size_t k = std::min(n, end_ - at_);
      std::memcpy(to, block_.data() + at_, k);
      at_ += k, to += k, n -= k;
    }
    return true;
  }
  // n bytes passed through the running check value and to sink.
  template <class Sink>
  bool Skip(std::size_t n, uLong& crc, Sink sink) {
    while (n) {
      if (at_ == end_ && !Fill()) return false;
      const std::size_t k = std::min(n, end_ - at_);
      crc = crc32(crc, block_.data() + at_, uInt(k));
      sink(block_.data() + at_, k);
      at_ += k, n -= k;
    }
    return true;
  }
  // Bytes past limit in all are refused: Error() then says so.
  void Limit(std::uint64_t limit) { limit_ = limit; }
  const Reason& Error() const { return error_; }

 private:
  bool Fill() {
    // One byte past the limit tells a file that is larger from one that ends there.
    const std::size_t want =
        std::size_t(std::min<std::uint64_t>(block_.size(), limit_ - consumed_ + 1));
    for (;;) {
      const ssize_t got = ::read(fd_, block_.data(), want);
      if (got > 0) {
        at_ = 0, end_ = std::size_t(got);
        consumed_ += std::uint64_t(got);
        if (consumed_ <= limit_) return true;
        error_ = TooLarge();
        return false;
      }
      if (got == 0) return false;
      if (errno == EINTR) continue;
      error_ = SystemReason(errno);
      return false;
    }
  }
  int fd_;
  std::vector<std::uint8_t> block_;
  std::size_t at_ = 0, end_ = 0;
  std::uint64_t consumed_ = 0, limit_ = std::uint64_t(-1) - 1;
  Reason error_;
};

// A compressed text's value, inflated to at most limit bytes: false when it
// does not inflate, or more is in it (tooLong set).
bool Inflate(const std::uint8_t* data, std::size_t n, std::size_t limit, std::string& value,
             bool& tooLong) {
  z_stream z = {};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<std::uint8_t*>(data);
  z.avail_in = uInt(n);
  std::uint8_t block[4096];
  int result;
  do {
    z.next_out = block;
    z.avail_out = sizeof block;
    result = inflate(&z, Z_NO_FLUSH);
    const std::size_t produced = sizeof block - z.avail_out;
    if (value.size() + produced > limit) {
      tooLong = true;
      result = Z_DATA_ERROR;
      break;
    }
    value.append(reinterpret_cast<const char*>(block), produced);
  } while (result == Z_OK);
  inflateEnd(&z);
  // All of it one whole stream.
  return result == Z_STREAM_END && z.avail_in == 0;
}

Reason Damaged(const char* english, const char* turkish) {
  return {QStringLiteral("it is a damaged PNG file: %1").arg(QLatin1String(english)),
          QStringLiteral("bozuk bir PNG dosyası: %1").arg(QString::fromUtf8(turkish))};
}

// The image data, all IDAT chunks together, inflated and thrown away: it must
// be one whole zlib stream that gives at most `bound` bytes.
class ImageData {
 public:
  explicit ImageData(std::uint64_t bound) : bound_(bound), ok_(inflateInit(&z_) == Z_OK) {}
  ~ImageData() { inflateEnd(&z_); }
  ImageData(const ImageData&) = delete;
  ImageData& operator=(const ImageData&) = delete;

  void Feed(const std::uint8_t* data, std::size_t n) {
    if (!ok_ || n == 0) return;
    if (ended_) {  // anything after the stream's end
      ok_ = false;
      return;
    }
    z_.next_in = const_cast<std::uint8_t*>(data);
    z_.avail_in = uInt(n);
    while (ok_ && z_.avail_in > 0) {
      z_.next_out = scratch_;
      z_.avail_out = sizeof scratch_;
      const int result = inflate(&z_, Z_NO_FLUSH);
      produced_ += sizeof scratch_ - z_.avail_out;
      if (produced_ > bound_) {
        ok_ = false;
        tooMuch_ = true;
      } else if (result == Z_STREAM_END) {
        ended_ = true;
        ok_ = z_.avail_in == 0;
      } else if (result != Z_OK && !(result == Z_BUF_ERROR && z_.avail_in == 0)) {
        ok_ = false;
      }
    }
  }
  // Nothing wrong so far.
  bool Ok() const { return ok_; }
  // The whole stream is in.
  bool Whole() const { return ok_ && ended_; }
  // Why not, for a file whose image data is not whole.
  Reason Fault() const {
    return tooMuch_ ? Damaged("its image data holds more than its size",
                              "resim verisi boyutundan fazlasını içeriyor")
                    : Damaged("its image data does not inflate", "resim verisi açılmıyor");
  }

 private:
  z_stream z_ = {};
  std::uint64_t bound_, produced_ = 0;
  bool ok_, ended_ = false, tooMuch_ = false;
  std::uint8_t scratch_[1 << 16];
};

bool IsLetter(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A keyword: 1 to 79 printable Latin-1 characters, no space at either end and
// never two in a row.
bool IsKeyword(const std::uint8_t* p, std::size_t n) {
  if (n == 0 || n > 79 || p[0] == ' ' || p[n - 1] == ' ') return false;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t c = p[i];
    if (!((c >= 32 && c <= 126) || c >= 161)) return false;
    if (c == ' ' && i > 0 && p[i - 1] == ' ') return false;
  }
  return true;
}

Reason TextsTooLong() {
  return {QStringLiteral("its texts hold more than %1 bytes").arg(kPngMaxTextBytes),
          QStringLiteral("metinleri %1 bayttan fazla").arg(kPngMaxTextBytes)};
}

// What the IHDR chunk says.
struct Header {
  std::uint32_t width = 0, height = 0;
  int depth = 0, colour = 0;
  bool interlaced = false;
};

// The header's 13 bytes: empty, or why they are no header.
Reason ReadHeader(const std::vector<std::uint8_t>& data, Header& header) {
  const std::uint32_t w = Get32(data.data()), h = Get32(data.data() + 4);
  const int depth = data[8], colour = data[9];
  const bool depthFits =
      (colour == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
      (colour == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
      ((colour == 2 || colour == 4 || colour == 6) && (depth == 8 || depth == 16));
  if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu || !depthFits || data[10] != 0 ||
      data[11] != 0 || data[12] > 1)
    return Damaged("its header is not valid", "başlığı geçerli değil");
  header = {w, h, depth, colour, data[12] == 1};
  return {};
}

// The bytes of the filtered image data of a w by h picture, all passes of
// an interlaced one together.
std::uint64_t RawBytes(const Header& h, std::uint64_t w, std::uint64_t height) {
  static const int channels[7] = {1, 0, 3, 1, 2, 0, 4};
  const std::uint64_t bits = std::uint64_t(channels[h.colour]) * std::uint64_t(h.depth);
  auto rows = [&](std::uint64_t pw, std::uint64_t ph) {
    return pw && ph ? ph * (1 + (pw * bits + 7) / 8) : 0;
  };
  if (!h.interlaced) return rows(w, height);
  // Adam7: where each pass starts and how far apart its pixels lie.
  static const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, dx[7] = {8, 8, 4, 4, 2, 2, 1};
  static const int y0[7] = {0, 0, 4, 0, 2, 0, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
  std::uint64_t sum = 0;
  for (int k = 0; k < 7; ++k) {
    const std::uint64_t pw = w > std::uint64_t(x0[k]) ? (w - x0[k] + dx[k] - 1) / dx[k] : 0;
    const std::uint64_t ph =
        height > std::uint64_t(y0[k]) ? (height - y0[k] + dy[k] - 1) / dy[k] : 0;
    sum += rows(pw, ph);
  }
  return sum;
}

// The image data a picture of the header's size holds at most, its sides
// taken at most at the largest this program draws, inflated and in the file.
// The file's bound leaves room for a deflate stream of stored blocks, IDAT
// chunks of 256 bytes on average, a palette, the texts allowed and as much
// again of other chunks.
constexpr std::uint64_t kLargestSide = 65535;
std::uint64_t ImageBound(const Header& h) {
  return RawBytes(h, std::min<std::uint64_t>(h.width, kLargestSide),
                  std::min<std::uint64_t>(h.height, kLargestSide));
}
std::uint64_t FileBound(const Header& h) {
  const std::uint64_t raw = ImageBound(h);
  const std::uint64_t stream = raw + 5 * (raw / 16383 + 1) + 6;
  const std::uint64_t texts = 2 * (kPngMaxTextBytes + std::uint64_t(kPngMaxTexts) * (12 + 100));
  return 8 + 25 + (12 + 768) + stream + 12 * (stream / 256 + 1) + 12 + texts;
}

// The key and value of a text chunk of the kind given (tEXt, zTXt or iTXt),
// the value at most room bytes: empty, or why not.
Reason ReadText(const std::string& kind, const std::vector<std::uint8_t>& data, std::size_t room,
                std::string& key, std::string& value) {
  // keyword NUL, then the text as its kind holds it.
  const auto nul = std::find(data.begin(), data.end(), std::uint8_t(0));
  if (nul == data.end() || !IsKeyword(data.data(), std::size_t(nul - data.begin())))
    return Damaged("a text has no valid keyword", "bir metnin geçerli bir anahtar sözcüğü yok");
  key.assign(data.begin(), nul);
  std::size_t at = std::size_t(nul - data.begin()) + 1;
  bool compressed = kind == "zTXt";
  if (kind == "zTXt") {
    if (at >= data.size() || data[at] != 0)
      return Damaged("a compressed text is not valid", "sıkıştırılmış bir metin geçerli değil");
    ++at;
  } else if (kind == "iTXt") {
    // Compression flag, method, language NUL, translated keyword NUL.
    if (at + 2 > data.size() || data[at] > 1 || data[at + 1] != 0)
      return Damaged("an international text is not valid", "uluslararası bir metin geçerli değil");
    compressed = data[at] == 1;
    at += 2;
    for (int field = 0; field < 2; ++field) {
      const auto end = std::find(data.begin() + std::ptrdiff_t(at), data.end(), std::uint8_t(0));
      if (end == data.end())
        return Damaged("an international text is not valid",
                       "uluslararası bir metin geçerli değil");
      at = std::size_t(end - data.begin()) + 1;
    }
  }
  if (!compressed) {
    if (data.size() - at > room) return TextsTooLong();
    value.assign(data.begin() + std::ptrdiff_t(at), data.end());
  } else {
    bool tooLong = false;
    if (!Inflate(data.data() + at, data.size() - at, room, value, tooLong))
      return tooLong ? TextsTooLong()
                     : Damaged("a compressed text does not inflate",
                               "sıkıştırılmış bir metin açılmıyor");
  }
  // A text is a line of characters: a NUL would end it for other readers.
  if (value.find('\0') != std::string::npos)
    return Damaged("a text holds a NUL", "bir metin NUL karakteri içeriyor");
  return {};
}

}  // namespace

Reason DecodePngTexts(int fd, int& width, int& height, TextChunks& texts) {
  texts.clear();
  FileReader in(fd);
  // A read that failed says why; one that found the end, that it ends early.
  auto damaged = [&](const char* english, const char* turkish) {
    return in.Error().isEmpty() ? Damaged(english, turkish) : in.Error();
  };
  std::uint8_t signature[8];
  if (!in.Read(signature, 8) || std::memcmp(signature, kSignature, 8) != 0) {
    if (!in.Error().isEmpty()) return in.Error();
    return {QStringLiteral("not a PNG file"), QStringLiteral("bu bir PNG dosyası değil")};
  }
  std::size_t textBytes = 0;
  Header header;
  bool seenHeader = false, palette = false;
  // Before the image data, in it, or after it: its chunks follow each other.
  enum { Before, Inside, After } data = Before;
  std::optional<ImageData> image;
  for (;;) {
    std::uint8_t head[8];
    if (!in.Read(head, 8)) return damaged("it ends early", "erken bitiyor");
    const std::uint32_t length = Get32(head);
    const std::uint8_t* type = head + 4;
    if (length > 0x7FFFFFFFu || !std::all_of(type, type + 4, IsLetter))
      return damaged("a chunk's header is not valid", "bir öbeğin başlığı geçerli değil");
    const std::string name(reinterpret_cast<const char*>(type), 4);
    if (!seenHeader && name != "IHDR")
      return damaged("it does not begin with its header", "başlığıyla başlamıyor");
    uLong crc = crc32(0, type, 4);
    const bool text = name == "tEXt" || name == "zTXt" || name == "iTXt";
    std::vector<std::uint8_t> bytes;
    if (name == "IHDR" || name == "PLTE" || text) {
      if (text && (texts.size() == kPngMaxTexts))
        return {QStringLiteral("it holds more than %1 texts").arg(kPngMaxTexts),
                QStringLiteral("%1 metinden fazlasını içeriyor").arg(kPngMaxTexts)};
      // Nothing larger than what may be kept is read in.
      if (text && length > kPngMaxTextBytes + 100) return TextsTooLong();
      if (name == "IHDR" && length != 13)
        return damaged("its header is not valid", "başlığı geçerli değil");
      if (name == "PLTE" && (length == 0 || length > 768 || length % 3 != 0))
        return damaged("its palette is not valid", "paleti geçerli değil");
      bytes.resize(length);
      if (!in.Read(bytes.data(), length)) return damaged("it ends early", "erken bitiyor");
      if (length) crc = crc32(crc, bytes.data(), uInt(length));
    } else if (name == "IDAT") {
      if (data == After)
        return damaged("its image data is split by other chunks",
                       "resim verisi başka öbeklerle bölünmüş");
      data = Inside;
      if (!in.Skip(length, crc, [&](const std::uint8_t* p, std::size_t n) { image->Feed(p, n); }))
        return damaged("it ends early", "erken bitiyor");
    } else if (!in.Skip(length, crc, [](const std::uint8_t*, std::size_t) {})) {
      return damaged("it ends early", "erken bitiyor");
    }
    std::uint8_t stored[4];
    if (!in.Read(stored, 4)) return damaged("it ends early", "erken bitiyor");
    if (Get32(stored) != std::uint32_t(crc))
      return {QStringLiteral("it is a damaged PNG file: its %1 chunk fails its check")
                  .arg(QString::fromLatin1(name.c_str())),
              QStringLiteral("bozuk bir PNG dosyası: %1 öbeği denetimden geçmiyor")
                  .arg(QString::fromLatin1(name.c_str()))};
    if (data == Inside && name != "IDAT") data = After;
    if (name == "IEND") {
      if (data == Before) return Damaged("it has no image data", "resim verisi yok");
      if (!image->Whole()) return image->Fault();
      if (header.colour == 3 && !palette) return Damaged("its palette is missing", "paleti eksik");
      std::uint8_t more;
      if (in.Read(&more, 1))
        return Damaged("it goes on after its end", "sonundan sonra da sürüyor");
      return in.Error();
    }
    if (name == "IHDR") {
      if (seenHeader) return damaged("it has two headers", "iki başlığı var");
      if (Reason why = ReadHeader(bytes, header); !why.isEmpty()) return why;
      seenHeader = true;
      width = int(header.width), height = int(header.height);
      // No more than a picture of its size can hold is read, nor inflated.
      const std::uint64_t bound = FileBound(header);
      struct stat st;
      if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) > bound)
        return TooLarge();
      in.Limit(bound);
      image.emplace(ImageBound(header));
    } else if (name == "PLTE") {
      if (palette || data != Before || header.colour == 0 || header.colour == 4 ||
          length / 3 > (header.colour == 3 ? 1u << header.depth : 256u))
        return Damaged("its palette is not valid", "paleti geçerli değil");
      palette = true;
    } else if (name == "IDAT") {
      if (header.colour == 3 && !palette) return Damaged("its palette is missing", "paleti eksik");
      if (!image->Ok()) return image->Fault();
    } else if (text) {
      std::string key, value;
      if (Reason why = ReadText(name, bytes, kPngMaxTextBytes - textBytes, key, value);
          !why.isEmpty())
        return why;
      textBytes += value.size();
      texts.emplace_back(std::move(key), std::move(value));
    } else if (!(type[0] & 0x20)) {
      // A critical chunk is one a reader must understand to read the file.
      return {
          QStringLiteral("it is a PNG file with a critical chunk this program does not know (%1)")
              .arg(QString::fromLatin1(name.c_str())),
          QStringLiteral("bu programın tanımadığı kritik bir öbek içeren bir PNG dosyası (%1)")
              .arg(QString::fromLatin1(name.c_str()))};
    }
  }
}

}  // namespace kd
