// Hostile files, devices and signals: what the reader makes of PNG bytes
// built here by hand, targets that are no regular file for the command and
// for Ctrl+S, --from files that lie or cannot be read, a stop while the file
// is encoded, a file size limit, and one grammar for the view's texts on the
// command line and in a file.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <zlib.h>
#include <QBuffer>
#include <QCryptographicHash>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "MainFixture.h"
#include "PictureDialogs.h"
#include "PictureFile.h"
#include "RenderCommand.h"
#include "SavedPicture.h"
#include "TestMain.h"
#include "ViewTexts.h"

using namespace kd;
using namespace kdtest;

namespace {

// CRC-32 as the PNG format defines it, bit by bit.
quint32 Crc(const QByteArray& bytes) {
  // The register starts as all ones and is inverted at the end, as the chunk check values need.
  // Starting from zero would make leading zero bytes vanish from the result, and a header's width
  // and height begin with such bytes.
  quint32 c = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    // The cast to quint8 matters where char is signed: the byte 0x89 would otherwise widen to
    // 0xFFFFFF89 and flip the register's upper 24 bits as well.
    c ^= quint8(byte);
    // Eight steps take in one byte, lowest bit first. The constant is the CRC polynomial with its
    // bits reversed, which is why the register shifts right.
    for (int k = 0; k < 8; ++k)
      c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// Writes the most significant byte first, the order PNG uses for lengths, sizes and check values:
// 400 is 0x190 and becomes the bytes 00 00 01 90.
QByteArray Be32(quint32 v) {
  const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  return QByteArray(bytes, 4);
}

// Frames data as one chunk: length, type, data, check value. The length counts the data alone,
// while the check value covers type and data. An empty chunk is therefore 4 + 4 + 0 + 4 = 12
// bytes, the number the tests chop off to lose IEND. Neither the type nor the data is checked
// here, so the tests can build chunks that break the format.
QByteArray Chunk(const char* type, const QByteArray& data) {
  const QByteArray typed = QByteArray(type) + data;
  return Be32(quint32(data.size())) + typed + Be32(Crc(typed));
}

// A helper, because QByteArray("\0") reads its argument as a C string and comes out empty. The
// size given here keeps the one zero byte.
QByteArray Nul() {
  return QByteArray(1, '\0');
}

// A zlib stream: Qt's compressed form without its length in front.
QByteArray Zlib(const QByteArray& data) {
  // qCompress puts the unpacked length in four bytes ahead of the stream. Left in place, they
  // would stand where a PNG reader looks for the zlib header.
  return qCompress(data).mid(4);
}

// The first NUL ends the keyword and the value runs to the end of the chunk. A NUL inside value is
// thus put into the file as it is, which the tests for a text holding a NUL rely on.
QByteArray Text(const QByteArray& key, const QByteArray& value) {
  return Chunk("tEXt", key + Nul() + value);
}
QByteArray ZText(const QByteArray& key, const QByteArray& value) {
  // The first NUL ends the keyword, the second is the compression method, 0 for zlib. Only the
  // value is packed.
  return Chunk("zTXt", key + Nul() + Nul() + Zlib(value));
}
QByteArray IText(const QByteArray& key, const QByteArray& value, bool compressed) {
  // After the keyword's NUL come the compression flag and the method 0, then the language tag "tr"
  // with its NUL, then the NUL of an empty translated keyword, then the text. The flag and the
  // packing of the value both follow `compressed`, so they cannot disagree.
  return Chunk("iTXt", key + Nul() + char(compressed) + Nul() + "tr" + Nul() + Nul() +
                           (compressed ? Zlib(value) : value));
}

const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);

QByteArray Header(quint32 w, quint32 h, bool interlaced = false) {
  // The four bytes are bit depth 8, colour type 2 (RGB), compression method 0 and filter method 0.
  // Their count is given because the literal holds NULs. The data is 13 bytes and the chunk 25, so
  // with the signature the first chunk after the header begins at offset 33. A third argument
  // binds to `interlaced`, also when it is a number: a bit depth needs the overload below with its
  // colour type.
  return Chunk("IHDR", Be32(w) + Be32(h) + QByteArray("\x08\x02\x00\x00", 4) + char(interlaced));
}

// The header of a w by h picture of the bit depth and colour type given.
QByteArray Header(quint32 w, quint32 h, int depth, int colour, bool interlaced = false) {
  // Depth and colour go in unchecked, so a pair the format forbids, such as a palette of 16 bits,
  // can be written for the tests that expect a refusal.
  return Chunk("IHDR",
               Be32(w) + Be32(h) + char(depth) + char(colour) + Nul() + Nul() + char(interlaced));
}

// The filtered image data of a w by h picture, every byte 0, counted from
// the format: a row is its filter byte and its pixels' bits in whole bytes;
// an interlaced picture has a row of each of its seven passes for each row
// that pass has pixels in, which is counted here pixel by pixel.
int ImageBytes(int w, int h, int depth, int colour, bool interlaced) {
  // Samples per pixel by colour type: grey (0) and palette (3) have one, grey with alpha (4) two,
  // RGB (2) three, and what is left, RGBA, four.
  const int channels = colour == 0 || colour == 3 ? 1 : colour == 4 ? 2 : colour == 2 ? 3 : 4;
  // Rounds the pixels' bits up to whole bytes and adds the filter byte. Three RGB pixels of 8 bits
  // give 1 + (72 + 7) / 8 = 10, three grey pixels of 1 bit give 1 + (3 + 7) / 8 = 2. A row without
  // pixels is 0, not 1: an interlaced pass has no filter byte where it has no pixels.
  const auto row = [&](int pixels) { return pixels ? 1 + (pixels * channels * depth + 7) / 8 : 0; };
  if (!interlaced) return h * row(w);
  // Adam7: the pass of the pixel at x, y.
  static const int pass[8][8] = {{1, 6, 4, 6, 2, 6, 4, 6}, {7, 7, 7, 7, 7, 7, 7, 7},
                                 {5, 6, 5, 6, 5, 6, 5, 6}, {7, 7, 7, 7, 7, 7, 7, 7},
                                 {3, 6, 4, 6, 3, 6, 4, 6}, {7, 7, 7, 7, 7, 7, 7, 7},
                                 {5, 6, 5, 6, 5, 6, 5, 6}, {7, 7, 7, 7, 7, 7, 7, 7}};
  int bytes = 0;
  for (int p = 1; p <= 7; ++p)
    for (int y = 0; y < h; ++y) {
      // The pixels of row y that belong to pass p. The pattern repeats every 8 pixels both ways,
      // hence the remainders. Most rows have none for a given pass, and row(0) then adds nothing.
      int pixels = 0;
      for (int x = 0; x < w; ++x)
        pixels += pass[y % 8][x % 8] == p;
      bytes += row(pixels);
    }
  // A 4 by 4 RGB picture of 8 bits: passes 1 and 4 have one row of one pixel (4 bytes each), pass
  // 5 one row of two (7), pass 6 two rows of two (14), pass 7 two rows of four (26), passes 2 and
  // 3 none. That is 55 bytes, against 52 when not interlaced.
  return bytes;
}

// A whole picture of that kind with the chunks given before its image data,
// which is as long as its size says, and `more` bytes beyond.
QByteArray Picture(quint32 w, quint32 h, int depth, int colour, bool interlaced,
                   const QByteArrayList& before, int more = 0) {
  // The count is exact, so a test with `more` at 1 goes exactly one byte past what the reader may
  // accept, and a test with 0 sits on the bound.
  const int bytes = ImageBytes(int(w), int(h), depth, colour, interlaced) + more;
  // Zero bytes are valid for every kind built here: filter type 0, then samples of 0, or index 0
  // in a palette. `before` lands between header and image data, which is where a palette has to
  // stand.
  return kSignature + Header(w, h, depth, colour, interlaced) + before.join() +
         Chunk("IDAT", Zlib(QByteArray(bytes, '\0'))) + Chunk("IEND", {});
}

// A PNG file with the chunks given before and after its picture data, which
// is one black row: what it says of its height is not checked against it.
QByteArray Png(quint32 w, quint32 h, const QByteArrayList& before,
               const QByteArrayList& after = {}) {
  QByteArray file = kSignature + Header(w, h) + before.join();
  // One RGB row is a filter byte and three bytes a pixel, 1201 bytes for a width of 400. The width
  // counted is capped at 16384, so a header that claims 40000 still gets a row of 49153 bytes. The
  // stream is complete but short of the declared height, and the tests that read such files expect
  // that to be accepted.
  file += Chunk("IDAT", Zlib(QByteArray(1 + 3 * int(std::min(w, 16384u)), '\0')));
  return file + after.join() + Chunk("IEND", {});
}

// The texts of a Mandelbrot picture, with one value replaced.
QByteArrayList ViewTexts(const QByteArray& key = {}, const QByteArray& value = {}) {
  // The Picture text comes first, and readsSavedPicture replaces it by its index 0, so the order
  // is part of what callers use. The values say a centre of 0.5, 0 and a scale of 0xc.8p+3, which
  // is 12.5 * 8 = 100 pixels a unit.
  QByteArrayList texts;
  for (const auto& [k, v] : {std::pair<QByteArray, QByteArray>{"Picture", "Mandelbrot"},
                             {"Centre", "0x1p-1,0x0p+0"},
                             {"PixelsPerUnit", "0xc.8p+3"},
                             {"IterationLimit", "50"},
                             {"ColourOrder", "1"}})
    texts << Text(k, k == key ? value : v);
  // A key that is not one of the five replaces nothing and adds nothing. The default empty key
  // gives the texts unchanged.
  return texts;
}

// An older file at path is truncated by the open. The QFile closes on return, so the bytes are on
// their way to the file before a caller reads it. The result has to be checked, or a later read
// would test something else.
bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives the same empty array as an empty file. Comparisons with
// contents that are not empty fail in both cases.
QByteArray Contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QDir::System is what lists FIFOs, devices and links to nothing, and Hidden shows a temporary
// file whose name begins with a dot. Without them a leftover could go unseen. The names come
// sorted, so two listings can be compared as lists.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
}

// Flattens the texts to key, value, key, value in the file's order. Callers compare the whole list
// or look up a key and take the element after it.
QByteArrayList Pairs(const TextChunks& texts) {
  QByteArrayList list;
  for (const auto& [k, v] : texts)
    list << QByteArray::fromStdString(k) << QByteArray::fromStdString(v);
  return list;
}

// lstat looks at a link itself, not at what it points to, so a link that was replaced by a file
// shows as a changed kind. 0 means that nothing can be found at the path.
mode_t Kind(const QString& path) {
  struct stat st;
  return lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// Makes a thing of the kind at path; false when this machine does not let us.
bool Make(const QString& kind, const QString& path, const QString& folder) {
  // The calls below are the system's own and need the name as bytes. mknod for a device usually
  // needs privileges; the false it then leads to makes the callers skip their row instead of
  // failing.
  const QByteArray name = QFile::encodeName(path);
  if (kind == "character device")  // the numbers of a null device: nothing reaches anything
    return mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  if (kind == "FIFO") return mkfifo(name.constData(), 0666) == 0;
  if (kind == "directory") return QDir().mkdir(path);
  // The link's target is a relative name, resolved in the link's own folder, so path must lie
  // directly in folder. The file's contents are fixed because commandTargets and saveTargets tell
  // an overwritten file by them or by the picture found there.
  if (kind == "link to a file")
    return Write(folder + "/real.png", "an older picture") &&
           symlink("real.png", name.constData()) == 0;
  if (kind == "dangling link") return symlink("nothing.png", name.constData()) == 0;
  // A kind not listed here also ends as false, which a caller shows as a skipped row.
  return false;
}

// The thing is as it was made.
void CheckUntouched(const QString& kind, const QString& path, const QString& folder) {
  // A QCOMPARE that fails in here marks the test as failed but returns from this function only.
  // The calling test goes on with its own checks.
  if (kind == "character device") QCOMPARE(Kind(path), mode_t(S_IFCHR));
  if (kind == "FIFO") QCOMPARE(Kind(path), mode_t(S_IFIFO));
  if (kind == "directory") {
    QCOMPARE(Kind(path), mode_t(S_IFDIR));
    // The directory must still be empty: a temporary file left inside it would not show in a
    // listing of its parent.
    QCOMPARE(Entries(path), QStringList());
  }
  if (kind == "link to a file" || kind == "dangling link") {
    QCOMPARE(Kind(path), mode_t(S_IFLNK));
    // symLinkTarget gives an absolute path, so the relative name the link was made with is joined
    // to folder before the two are compared.
    QCOMPARE(QFileInfo(path).symLinkTarget(),
             QDir(folder).filePath(kind == "dangling link" ? "nothing.png" : "real.png"));
  }
}

// Rows shared by commandTargets and saveTargets, so that the command and the window are held to
// the same list of kinds. In the last row both reasons are empty, which the tests take to mean
// that the write succeeds through the link.
void TargetRows() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("reason");   // the command's, in English; empty: written
  QTest::addColumn<QString>("turkish");  // the window's
  QTest::newRow("character device") << "character device"
                                    << "it is a character device, not a regular file"
                                    << "bu bir karakter aygıtı, sıradan bir dosya değil";
  QTest::newRow("FIFO") << "FIFO"
                        << "it is a FIFO, not a regular file"
                        << "bu bir FIFO, sıradan bir dosya değil";
  QTest::newRow("directory") << "directory"
                             << "it is a directory"
                             << "bu bir dizin";
  QTest::newRow("dangling link") << "dangling link"
                                 << "it is a symbolic link to nothing"
                                 << "bu hiçbir şeye varmayan bir simgesel bağ";
  QTest::newRow("link to a file") << "link to a file"
                                  << ""
                                  << "";
}

// The program started with no display, in folder.
void Start(QProcess& p, const QString& folder, const QStringList& arguments) {
  // The child gets the test run's environment without the display variables. QT_QPA_PLATFORM goes
  // too, since a platform chosen for the tests would otherwise reach the child and give it a
  // display of a kind.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    env.remove(QLatin1String(name));
  p.setProcessEnvironment(env);
  // With the folder as working directory the tests can pass bare names such as out.png, and the
  // messages they compare hold no temporary path.
  p.setWorkingDirectory(folder);
  // Returns as soon as the start is under way. The caller waits for the end and looks at the exit
  // status.
  p.start(KD_BINARY, arguments);
}

// The centre cw by ch pixels of an 8-bit RGB PNG file, read here on its own:
// the image data inflated as it comes and each row unfiltered, only the
// rows above the crop's last kept, so a giant file needs little memory. A
// null image when the file is not of that form.
QImage CentreOfPng(const QString& path, int cw, int ch) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // 33 bytes are the signature (8) and the whole IHDR chunk (25). Its type is at offset 12, the
  // width at 16, the height at 20, the bit depth at 24 and the colour type at 25. The rows are
  // then taken as not interlaced.
  const QByteArray head = f.read(33);
  if (head.size() != 33 || head.mid(12, 4) != "IHDR" || head[24] != 8 || head[25] != 2) return {};
  // Each byte goes through quint8 first, because a signed char above 0x7F would smear ones over
  // the higher bytes.
  auto be32 = [](const char* p) {
    return quint32(quint8(p[0])) << 24 | quint32(quint8(p[1])) << 16 | quint32(quint8(p[2])) << 8 |
           quint8(p[3]);
  };
  const int w = int(be32(head.constData() + 16)), h = int(be32(head.constData() + 20));
  // The two halves are rounded on their own: for a width of 20000 and a crop of 401 this is 10000
  // - 200 = 9800, while (20000 - 401) / 2 would be 9799, one pixel off. The crop must not be
  // larger than the picture, or the origin turns negative and the copy below reads outside the
  // row.
  const int x0 = w / 2 - cw / 2, y0 = h / 2 - ch / 2;  // the centred picture's origin
  const std::size_t n = std::size_t(w) * 3;
  // `row` holds one filtered row with its filter byte, `line` the same row unfiltered, `prior` the
  // one above. prior starts as zeros because the format counts the row above the first as zeros.
  std::vector<quint8> row(n + 1), prior(n, 0), line(n);
  // How much of `row` is already inflated. It lives outside the chunk loop because a chunk of
  // image data may end in the middle of a row.
  std::size_t filled = 0;
  int y = 0;
  QImage crop(cw, ch, QImage::Format_RGB32);
  z_stream z = {};
  if (inflateInit(&z) != Z_OK) return {};
  int result = Z_OK;
  while (result != Z_STREAM_END) {
    // The length and type of the next chunk. A file that ends here leaves the loop without
    // Z_STREAM_END, which gives a null image at the end.
    const QByteArray lengthType = f.read(8);
    if (lengthType.size() != 8) break;
    const QByteArray data = f.read(qint64(be32(lengthType.constData())));
    // Passes over the chunk's check value, which is not compared here. It has to be read even for
    // chunks that are skipped, or the next length would be taken from it.
    f.read(4);
    // Texts and other chunks are skipped; the IDAT chunks are fed in turn to one inflate stream,
    // since together they form a single one.
    if (lengthType.mid(4) != "IDAT") continue;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    // One turn inflates at most the rest of the current row, so a large chunk needs no buffer for
    // its unpacked form.
    while (z.avail_in > 0 && result == Z_OK) {
      z.next_out = row.data() + filled;
      z.avail_out = uInt(row.size() - filled);
      result = inflate(&z, Z_NO_FLUSH);
      filled = row.size() - z.avail_out;
      // The row is not complete yet. The loop condition then decides: more input in this chunk,
      // the next chunk, or the end of the stream.
      if (filled < row.size()) continue;
      filled = 0;
      for (std::size_t i = 0; i < n; ++i) {
        // a is the byte one pixel to the left, b the one above, c the one above a. The distance is
        // 3 because a pixel is three bytes, and left of the first pixel a and c count as 0.
        const int a = i >= 3 ? line[i - 3] : 0, b = prior[i], c = i >= 3 ? prior[i - 3] : 0;
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        // Indexed by the row's filter type: none, left, above, the mean of both, and Paeth, which
        // takes whichever of a, b and c is nearest to a + b - c, ties going to a and then b. With
        // a = 10, b = 20, c = 12 the sum is 18, the distances are 8, 2 and 6, and b is taken.
        const int predictor[5] = {0, a, b, (a + b) / 2,
                                  pa <= pb && pa <= pc ? a : (pb <= pc ? b : c)};
        // The sum wraps at 256, as the filters are defined. A filter type above 4 is treated as
        // none, which keeps the index within the table.
        line[i] = quint8(row[i + 1] + (row[0] < 5 ? predictor[row[0]] : 0));
      }
      if (y >= y0 && y < y0 + ch)
        for (int x = 0; x < cw; ++x) {
          const quint8* px = line.data() + std::size_t(x0 + x) * 3;
          crop.setPixel(x, y - y0, qRgb(px[0], px[1], px[2]));
        }
      // Swapping makes this row the prior one without a copy. The old contents now in `line` do no
      // harm: line[i - 3] is written before it is read in the next row.
      std::swap(line, prior);
      ++y;
    }
  }
  inflateEnd(&z);
  // Both conditions are needed: a stream that ends early leaves y below h, and a crop whose rows
  // were never filled must not be returned.
  return result == Z_STREAM_END && y == h ? crop : QImage();
}

}  // namespace

// Every function with a _data twin runs once for each row the twin adds. They share one temporary
// folder, which cleanup() empties after each row, so the tests can reuse names such as f.png and
// out.png and can compare whole listings of the folder. Qt Test runs the slots in the order they
// are declared, and the tests that start the program as a process stand at the end for the reason
// given there.
class TestFiles : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.filePath(name); }

 private slots:
  void cleanup() {
    // Qt cannot name it: a name that is not valid UTF-8.
    ::unlink((QFile::encodeName(dir.path()) + "/\xff.png").constData());
    // Kind() does not follow links, so a link is removed as a link and what it points to is
    // removed as an entry of its own.
    for (const QString& name : Entries(dir.path())) {
      const QString path = Path(name);
      if (Kind(path) == S_IFDIR) {
        // A directory its owner may not read, write or enter could not be emptied, so the
        // permissions are put back first.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(path).removeRecursively();
      } else {
        QFile::remove(path);
      }
    }
  }

  // Every text as the file holds it, in its order, whatever its kind.
  void readsTexts_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArrayList>("texts");  // key, value, key, value...
    QTest::addColumn<QSize>("declared");
    // No text at all is still a good file: the reader succeeds with an empty list and the declared
    // size.
    QTest::newRow("none") << Png(400, 320, {}) << QByteArrayList() << QSize(400, 320);
    QTest::newRow("plain") << Png(400, 320, {Text("Picture", "Julia"), Text("Software", "x")})
                           << QByteArrayList{"Picture", "Julia", "Software", "x"}
                           << QSize(400, 320);
    QTest::newRow("compressed") << Png(400, 320, {ZText("Centre", "0x1p-1,0x0p+0")})
                                << QByteArrayList{"Centre", "0x1p-1,0x0p+0"} << QSize(400, 320);
    // The language tag "tr" that IText writes is not part of what is read back; the packed and the
    // plain form give the same kind of pair.
    QTest::newRow("international")
        << Png(400, 320, {IText("A", "plain", false), IText("B", "packed", true)})
        << QByteArrayList{"A", "plain", "B", "packed"} << QSize(400, 320);
    QTest::newRow("after the picture data")
        << Png(400, 320, {Text("A", "1")}, {Text("B", "2")}) << QByteArrayList{"A", "1", "B", "2"}
        << QSize(400, 320);
    // Nothing is trimmed: a leading space, a line end, a byte order mark and a tab come back as
    // they went in. Whether such a value is valid is for ReadPicture to say. The literal for C is
    // split in two because a digit straight after \xBF would be read as part of the escape.
    QTest::newRow("kept as they are") << Png(400, 320,
                                             {Text("A", " 40"), Text("B", "0.5,0\n"),
                                              IText("C",
                                                    "\xEF\xBB\xBF"
                                                    "1",
                                                    false),
                                              ZText("E", QByteArray("\t1 ", 3))})
                                      << QByteArrayList{"A",
                                                        " 40",
                                                        "B",
                                                        "0.5,0\n",
                                                        "C",
                                                        "\xEF\xBB\xBF"
                                                        "1",
                                                        "E",
                                                        QByteArray("\t1 ", 3)}
                                      << QSize(400, 320);
    // ReadPng hands on both texts. That a key found twice is refused is decided later, by the
    // functions that look for it, as keyFoundTwice checks.
    QTest::newRow("a key twice")
        << Png(400, 320, {Text("IterationLimit", "50"), Text("IterationLimit", "60")})
        << QByteArrayList{"IterationLimit", "50", "IterationLimit", "60"} << QSize(400, 320);
    // 1000 texts are the most a file may hold; refusesDamaged has the row with 1001. The keys
    // differ, so the order is checked as well.
    QByteArrayList thousand, pairs;
    for (int i = 0; i < 1000; ++i) {
      thousand << Text("K" + QByteArray::number(i), QByteArray::number(i));
      pairs << "K" + QByteArray::number(i) << QByteArray::number(i);
    }
    QTest::newRow("1000 texts") << Png(1, 1, thousand) << pairs << QSize(1, 1);
    // The header claims 40000 by 40000 pixels over a single short row of data. The reader is
    // expected to report the declared size and leave it to the caller to decide what to do with
    // it.
    QTest::newRow("a lying size") << Png(40000, 40000, {Text("A", "1")}) << QByteArrayList{"A", "1"}
                                  << QSize(40000, 40000);
    QTest::newRow("a keyword with single spaces and Latin-1 letters")
        << Png(4, 4, {Text("A key \xE7", "1")}) << QByteArrayList{"A key \xE7", "1"} << QSize(4, 4);
    // The lower case first letter marks the chunk as one a reader may skip. refusesDamaged has the
    // same chunk in capitals, which must be refused.
    QTest::newRow("an unknown chunk a reader may skip")
        << Png(4, 4, {Chunk("abCd", "whatever"), Text("A", "1")}) << QByteArrayList{"A", "1"}
        << QSize(4, 4);
    // Colour type 3 with two palette entries of three bytes. The image data is 4 rows of 1 + 4
    // bytes, 20 in all.
    QTest::newRow("a palette image with its palette")
        << kSignature + Chunk("IHDR", Be32(4) + Be32(4) + QByteArray("\x08\x03\x00\x00\x00", 5)) +
               Chunk("PLTE", QByteArray(6, '\x7f')) + Text("A", "1") +
               Chunk("IDAT", Zlib(QByteArray(20, '\0'))) + Chunk("IEND", {})
        << QByteArrayList{"A", "1"} << QSize(4, 4);
    // The stream unpacks to 52 bytes, 4 rows of 1 + 4 * 3, and is cut after its fifth packed byte.
    // The two chunks follow each other directly, which is what sets this apart from data split by
    // another chunk.
    QTest::newRow("image data in several chunks")
        << kSignature + Header(4, 4) + Chunk("IDAT", Zlib(QByteArray(52, '\0')).left(5)) +
               Chunk("IDAT", Zlib(QByteArray(52, '\0')).mid(5)) + Text("A", "1") + Chunk("IEND", {})
        << QByteArrayList{"A", "1"} << QSize(4, 4);
    // 79 letters are the longest keyword the format allows; 80 are refused in refusesDamaged.
    QTest::newRow("a keyword of 79 letters")
        << Png(4, 4, {Text(QByteArray(79, 'K'), "1")}) << QByteArrayList{QByteArray(79, 'K'), "1"}
        << QSize(4, 4);
    // 20 bytes are fewer than the 55 the seven passes of a 4 by 4 RGB picture take, and the file
    // is accepted all the same. The whole interlaced pictures are further down.
    QTest::newRow("interlaced") << kSignature + Header(4, 4, true) + Text("A", "1") +
                                       Chunk("IDAT", Zlib(QByteArray(20, '\0'))) + Chunk("IEND", {})
                                << QByteArrayList{"A", "1"} << QSize(4, 4);
    // Whole pictures of every kind a PNG file may be, their image data as long
    // as their size says.
    for (const int depth : {1, 2, 4})
      QTest::addRow("grey of bit depth %d", depth)
          << Picture(3, 2, depth, 0, false, {Text("A", "1")}) << QByteArrayList{"A", "1"}
          << QSize(3, 2);
    // Six bytes are two colours, the most that 1 bit can index. A third is refused in
    // refusesDamaged.
    QTest::newRow("a palette of 1 bit, two colours")
        << Picture(3, 2, 1, 3, false, {Chunk("PLTE", "abcdef"), Text("A", "1")})
        << QByteArrayList{"A", "1"} << QSize(3, 2);
    // 48 bytes are sixteen colours, the most for 4 bits. Five pixels of 4 bits fill two and a half
    // bytes, so the rounding up to whole bytes is tested too.
    QTest::newRow("a palette of 4 bits, sixteen colours")
        << Picture(5, 3, 4, 3, false, {Chunk("PLTE", QByteArray(48, 'p')), Text("A", "1")})
        << QByteArrayList{"A", "1"} << QSize(5, 3);
    QTest::newRow("grey with alpha")
        << Picture(3, 2, 8, 4, false, {Text("A", "1")}) << QByteArrayList{"A", "1"} << QSize(3, 2);
    QTest::newRow("grey with alpha of 16 bits")
        << Picture(3, 2, 16, 4, false, {Text("A", "1")}) << QByteArrayList{"A", "1"} << QSize(3, 2);
    // An RGB picture may carry a palette as a hint, so the reader must take it here but refuse it
    // in a grey picture.
    QTest::newRow("a suggested palette in an RGB picture of 16 bits")
        << Picture(3, 2, 16, 2, false, {Chunk("PLTE", "abc"), Text("A", "1")})
        << QByteArrayList{"A", "1"} << QSize(3, 2);
    // Neither side is a multiple of 8, so the passes end in incomplete blocks. The data is 99
    // pixels of 3 bytes and 19 filter bytes, 316 in all; not interlaced it would be 9 * 34 = 306,
    // so a reader that counts plain rows refuses this file.
    QTest::newRow("interlaced, its seven passes whole")
        << Picture(11, 9, 8, 2, true, {Text("A", "1")}) << QByteArrayList{"A", "1"} << QSize(11, 9);
    QTest::newRow("interlaced grey of 1 bit, whole")
        << Picture(13, 10, 1, 0, true, {Text("A", "1")}) << QByteArrayList{"A", "1"}
        << QSize(13, 10);
    QTest::newRow("interlaced grey with alpha, whole")
        << Picture(6, 7, 8, 4, true, {Text("A", "1")}) << QByteArrayList{"A", "1"} << QSize(6, 7);
    // The bound is on the values: a text of exactly that many bytes is accepted although its
    // keyword comes on top.
    const QByteArray bound(int(kPngMaxTextBytes), 'v');
    QTest::newRow("exactly the bytes allowed")
        << Png(4, 4, {Text("A", bound)}) << QByteArrayList{"A", bound} << QSize(4, 4);
    // Packed texts count with their unpacked length and all texts count together: 1000 bytes in
    // one and the rest in the other reach the bound exactly.
    QTest::newRow("exactly the bytes allowed, compressed")
        << Png(4, 4, {ZText("A", bound.left(1000)), IText("B", bound.mid(1000), true)})
        << QByteArrayList{"A", bound.left(1000), "B", bound.mid(1000)} << QSize(4, 4);
  }
  void readsTexts() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArrayList, texts);
    QVERIFY(Write(Path("f.png"), file));
    TextChunks read;
    QSize size;
    Reason error;
    // On a failure the reader's own reason is printed, which tells a wrong refusal from a file
    // that could not be opened.
    QVERIFY2(ReadPng(Path("f.png"), read, size, error), qPrintable(error.english));
    QCOMPARE(Pairs(read), texts);
    QFETCH(QSize, declared);
    QCOMPARE(size, declared);
  }

  // What the encoder writes, Qt's own reader gives back pixel for pixel,
  // whichever filter each row takes.
  void encoderRoundTrip_data() {
    QTest::addColumn<QImage>("image");
    // Format_RGB32 is fixed here because encoderRoundTrip compares in that format.
    auto image = [](int w, int h, const std::function<QRgb(int, int)>& pixel) {
      QImage i(w, h, QImage::Format_RGB32);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          i.setPixel(x, y, pixel(x, y));
      return i;
    };
    QTest::newRow("one pixel") << image(1, 1, [](int, int) { return qRgb(1, 2, 3); });
    QTest::newRow("flat") << image(7, 5, [](int, int) { return qRgb(255, 0, 128); });
    // The values wrap at 256, so the rows are smooth for long stretches with a jump between them.
    QTest::newRow("gradients") << image(300, 20, [](int x, int y) {
      return qRgb(x & 255, (x + 3 * y) & 255, (255 - y * 9) & 255);
    });
    // A linear congruential generator: its low bits repeat after few steps, so the lowest 8 are
    // shifted out. The lambda below captures seed by reference and thereby carries it from pixel
    // to pixel.
    quint32 seed = 12345;  // a fixed noise, so every row is coded differently
    QTest::newRow("noise") << image(64, 64, [&](int, int) {
      seed = seed * 1103515245u + 12345u;
      return QRgb(0xFF000000u | (seed >> 8));
    });
    // Rows without a neighbour to the left beyond the first pixel. qRgb keeps the low 8 bits of
    // each part, so y = 299 gives 43, 212, 149.
    QTest::newRow("one column") << image(1, 300,
                                         [](int, int y) { return qRgb(y, 255 - y, y / 2); });
  }
  void encoderRoundTrip() {
    QFETCH(QImage, image);
    // An empty Reason means success; on a failure the comparison shows the reason itself.
    QCOMPARE(WritePng(image, {{"Software", "x"}}, Path("e.png")), Reason());
    // Qt may load the file in another format, and images of different formats are not equal
    // whatever their pixels, so the loaded one is converted first.
    QCOMPARE(QImage(Path("e.png")).convertToFormat(QImage::Format_RGB32), image);
  }

  // Bytes that are no whole PNG file: one reason, nothing read.
  void refusesDamaged_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");
    // The rows below damage copies of this file. Its layout is fixed: signature at 0, header chunk
    // at 8, first text at 33, and the last 12 bytes are the IEND chunk.
    const QByteArray good = Png(400, 320, ViewTexts());
    QTest::newRow("text") << QByteArray("some notes\n") << "not a PNG file";
    QTest::newRow("empty") << QByteArray() << "not a PNG file";
    QTest::newRow("signature alone") << kSignature << "it is a damaged PNG file: it ends early";
    QByteArray badCrc = good;
    // The header's check value begins at 8 + 8 + 13 = 29. Changing it, and not the data, leaves a
    // header that would otherwise be valid.
    badCrc[29] = char(badCrc[29] ^ 1);  // the header's check value
    QTest::newRow("header's check")
        << badCrc << "it is a damaged PNG file: its IHDR chunk fails its check";
    QByteArray badText = good;
    // Past the 33 bytes before it and its own 8 of length and type, offset 2 is the letter c of
    // the keyword Picture. The keyword stays well formed, so only the check value can give the
    // change away.
    badText[33 + 8 + 2] = 'X';  // inside the first text
    QTest::newRow("a text's check")
        << badText << "it is a damaged PNG file: its tEXt chunk fails its check";
    // Takes away the 12 bytes of IEND and the 4 of the IDAT chunk's check value. All image data is
    // there, yet the chunk is not complete.
    QTest::newRow("cut in the picture data")
        << good.left(good.size() - 16) << "it is a damaged PNG file: it ends early";
    QTest::newRow("no end chunk") << good.left(good.size() - 12)
                                  << "it is a damaged PNG file: it ends early";
    // IEND is there with its type, but half of its check value is missing: recognising the end
    // chunk is not enough.
    QTest::newRow("cut in a check value")
        << good.left(good.size() - 2) << "it is a damaged PNG file: it ends early";
    QTest::newRow("text before the header")
        << kSignature + Text("A", "1") + Header(4, 4) + Chunk("IEND", {})
        << "it is a damaged PNG file: it does not begin with its header";
    // 12 bytes where a header has 13; the interlace byte is missing. The chunk's check value is
    // right for what is there, so the length has to be looked at.
    QTest::newRow("header too short")
        << kSignature + Chunk("IHDR", Be32(4) + Be32(4) + QByteArray("\x08\x02\x00\x00", 4))
        << "it is a damaged PNG file: its header is not valid";
    // Zero is refused for a side, and so is anything above 2147483647, the row after this one.
    QTest::newRow("zero width") << kSignature + Header(0, 4) + Chunk("IEND", {})
                                << "it is a damaged PNG file: its header is not valid";
    QTest::newRow("width beyond the format")
        << kSignature + Header(0x80000000u, 4) + Chunk("IEND", {})
        << "it is a damaged PNG file: its header is not valid";
    QTest::newRow("compression method 1")
        << kSignature + Chunk("IHDR", Be32(4) + Be32(4) + QByteArray("\x08\x02\x01\x00\x00", 5)) +
               Chunk("IEND", {})
        << "it is a damaged PNG file: its header is not valid";
    QTest::newRow("filter method 1")
        << kSignature + Chunk("IHDR", Be32(4) + Be32(4) + QByteArray("\x08\x02\x00\x01\x00", 5)) +
               Chunk("IEND", {})
        << "it is a damaged PNG file: its header is not valid";
    QTest::newRow("interlace method 2")
        << kSignature + Chunk("IHDR", Be32(4) + Be32(4) + QByteArray("\x08\x02\x00\x00\x02", 5)) +
               Chunk("IEND", {})
        << "it is a damaged PNG file: its header is not valid";
    QTest::newRow("two headers") << kSignature + Header(4, 4) + Header(4, 4) + Chunk("IEND", {})
                                 << "it is a damaged PNG file: it has two headers";
    // The length is the first value above 2147483647 and no data follows. The reason shows that
    // the length is refused for itself, before the reader looks for that many bytes.
    QTest::newRow("chunk length beyond the format")
        << kSignature + Header(4, 4) + Be32(0x80000000u) + "IDAT"
        << "it is a damaged PNG file: a chunk's header is not valid";
    QTest::newRow("chunk type not letters")
        << kSignature + Header(4, 4) + Chunk("ID4T", "x")
        << "it is a damaged PNG file: a chunk's header is not valid";
    // A keyword of no letters. The next row has no NUL at all, so there the keyword never ends;
    // both give the same reason.
    QTest::newRow("text without keyword")
        << Png(4, 4, {Chunk("tEXt", Nul() + "1")})
        << "it is a damaged PNG file: a text has no valid keyword";
    QTest::newRow("text without NUL") << Png(4, 4, {Chunk("tEXt", "Picture")})
                                      << "it is a damaged PNG file: a text has no valid keyword";
    QTest::newRow("compressed text broken")
        << Png(4, 4, {Chunk("zTXt", "A" + Nul() + Nul() + "not zlib")})
        << "it is a damaged PNG file: a compressed text does not inflate";
    // The last four bytes of a zlib stream are its checksum. With three of them gone the text
    // unpacks in full but the stream has no end, and that must count as damaged.
    QTest::newRow("compressed text cut")
        << Png(4, 4, {Chunk("zTXt", "A" + Nul() + Nul() + Zlib(QByteArray(100, 'x')).chopped(3))})
        << "it is a damaged PNG file: a compressed text does not inflate";
    // The chunk ends right after the compression flag, before the method and the two strings that
    // must follow.
    QTest::newRow("international text cut")
        << Png(4, 4, {Chunk("iTXt", "A" + Nul() + '\0')})
        << "it is a damaged PNG file: an international text is not valid";
    // The same key each time: the reason must be the number of texts, since ReadPng does not mind
    // a repeated key.
    QByteArrayList many;
    for (int i = 0; i < 1001; ++i)
      many << Text("K", "1");
    QTest::newRow("1001 texts") << Png(4, 4, many) << "it holds more than 1000 texts";
    // 2 MiB of one letter packs into a few kilobytes.
    QTest::newRow("a text inflating past the bound")
        << Png(4, 4, {ZText("A", QByteArray(2 << 20, 'a'))})
        << "its texts hold more than 1048576 bytes";
    // Four of these are 1000000 bytes and fit, the fifth makes 1250000 and does not. Each is small
    // on its own, so the bound has to be kept over all texts.
    QByteArrayList large;
    for (int i = 0; i < 5; ++i)
      large << ZText("A", QByteArray(250000, 'a'));
    QTest::newRow("texts together past the bound")
        << Png(4, 4, large) << "its texts hold more than 1048576 bytes";
    // A filter byte and 4 * 3 bytes of samples. Fewer rows than the header says are accepted, so
    // in the rows below it is the damage named and not the missing rows that causes the refusal.
    const QByteArray row = Zlib(QByteArray(13, '\0'));  // one row of a 4 by 4 picture
    QTest::newRow("no image data") << kSignature + Header(4, 4) + Text("A", "1") + Chunk("IEND", {})
                                   << "it is a damaged PNG file: it has no image data";
    QTest::newRow("image data that is no zlib stream")
        << kSignature + Header(4, 4) + Chunk("IDAT", "not zlib") + Chunk("IEND", {})
        << "it is a damaged PNG file: its image data does not inflate";
    QTest::newRow("image data cut")
        << kSignature + Header(4, 4) + Chunk("IDAT", row.chopped(3)) + Chunk("IEND", {})
        << "it is a damaged PNG file: its image data does not inflate";
    // The first chunk already ends the stream, so the byte in the second belongs to nothing.
    QTest::newRow("bytes after the image data's stream")
        << kSignature + Header(4, 4) + Chunk("IDAT", row) + Chunk("IDAT", "x") + Chunk("IEND", {})
        << "it is a damaged PNG file: its image data does not inflate";
    // 53 bytes are one more than the 4 * 13 = 52 the picture takes. Too little data is accepted,
    // too much is not.
    QTest::newRow("image data beyond its size")
        << kSignature + Header(4, 4) + Chunk("IDAT", Zlib(QByteArray(53, '\0'))) + Chunk("IEND", {})
        << "it is a damaged PNG file: its image data holds more than its size";
    // The same stream as an accepted one, but with a text between its two parts. IDAT chunks have
    // to follow each other directly.
    QTest::newRow("image data split by a text")
        << kSignature + Header(4, 4) + Chunk("IDAT", row.left(4)) + Text("A", "1") +
               Chunk("IDAT", row.mid(4)) + Chunk("IEND", {})
        << "it is a damaged PNG file: its image data is split by other chunks";
    QTest::newRow("bytes after the end") << Png(4, 4, ViewTexts()) + "x"
                                         << "it is a damaged PNG file: it goes on after its end";
    QTest::newRow("a chunk after the end") << Png(4, 4, ViewTexts()) + Text("A", "1")
                                           << "it is a damaged PNG file: it goes on after its end";
    // The capital first letter marks a chunk without which the picture cannot be understood, so it
    // may not be skipped. The reason names the type.
    QTest::newRow("an unknown critical chunk")
        << Png(4, 4, {Chunk("ABCD", "x")})
        << "it is a PNG file with a critical chunk this program does not know (ABCD)";
    const QByteArray paletted =
        kSignature + Chunk("IHDR", Be32(4) + Be32(4) + QByteArray("\x08\x03\x00\x00\x00", 5));
    QTest::newRow("a palette image without its palette")
        << paletted + Chunk("IDAT", Zlib(QByteArray(20, '\0'))) + Chunk("IEND", {})
        << "it is a damaged PNG file: its palette is missing";
    // The palette is looked for when the image data begins, so one that comes later counts as
    // missing. In an RGB picture, where a palette is optional, the same order is reported as a
    // palette that is not valid.
    QTest::newRow("a palette after the image data")
        << paletted + Chunk("IDAT", Zlib(QByteArray(20, '\0'))) + Chunk("PLTE", "abc") +
               Chunk("IEND", {})
        << "it is a damaged PNG file: its palette is missing";
    // Colour type 0 may have no palette at all, unlike RGB.
    QTest::newRow("a palette in a grey picture")
        << kSignature + Chunk("IHDR", Be32(4) + Be32(4) + QByteArray("\x08\x00\x00\x00\x00", 5)) +
               Chunk("PLTE", "abc") + Chunk("IDAT", Zlib(QByteArray(20, '\0'))) + Chunk("IEND", {})
        << "it is a damaged PNG file: its palette is not valid";
    // Entries are three bytes each, so a length that is no multiple of three cannot be a palette.
    QTest::newRow("a palette of four bytes")
        << paletted + Chunk("PLTE", "abcd") + Chunk("IDAT", Zlib(QByteArray(20, '\0'))) +
               Chunk("IEND", {})
        << "it is a damaged PNG file: its palette is not valid";
    QTest::newRow("two palettes") << paletted + Chunk("PLTE", "abc") + Chunk("PLTE", "abc") +
                                         Chunk("IDAT", Zlib(QByteArray(20, '\0'))) +
                                         Chunk("IEND", {})
                                  << "it is a damaged PNG file: its palette is not valid";
    QTest::newRow("an empty palette")
        << paletted + Chunk("PLTE", {}) + Chunk("IDAT", Zlib(QByteArray(20, '\0'))) +
               Chunk("IEND", {})
        << "it is a damaged PNG file: its palette is not valid";
    QTest::newRow("a palette in a grey picture with alpha")
        << Picture(4, 4, 8, 4, false, {Chunk("PLTE", "abc")})
        << "it is a damaged PNG file: its palette is not valid";
    QTest::newRow("a palette after the image data of an RGB picture")
        << kSignature + Header(4, 4, 8, 2) + Chunk("IDAT", Zlib(QByteArray(52, '\0'))) +
               Chunk("PLTE", "abc") + Chunk("IEND", {})
        << "it is a damaged PNG file: its palette is not valid";
    // Nine bytes are three colours, while 1 bit can index two.
    QTest::newRow("a palette of more colours than its bits hold")
        << Picture(3, 2, 1, 3, false, {Chunk("PLTE", "abcdefghi")})
        << "it is a damaged PNG file: its palette is not valid";
    // The pair of colour type and bit depth is refused with the header, before the palette is
    // looked at. The two rows after it do the same for grey.
    QTest::newRow("a palette picture of 16 bits")
        << Picture(3, 2, 16, 3, false, {Chunk("PLTE", "abc")})
        << "it is a damaged PNG file: its header is not valid";
    QTest::newRow("grey of 3 bits")
        << Picture(3, 2, 3, 0, false, {}) << "it is a damaged PNG file: its header is not valid";
    QTest::newRow("grey with alpha of 4 bits")
        << Picture(3, 2, 4, 4, false, {}) << "it is a damaged PNG file: its header is not valid";
    // The picture takes 2 rows of 1 + 1 bytes, so the data is 5 bytes instead of 4. Counting whole
    // bytes a pixel would expect 8 and miss it.
    QTest::newRow("grey of 1 bit, a byte more than its size")
        << Picture(3, 2, 1, 0, false, {}, 1)
        << "it is a damaged PNG file: its image data holds more than its size";
    QTest::newRow("grey with alpha, a byte more than its size")
        << Picture(3, 2, 8, 4, false, {}, 1)
        << "it is a damaged PNG file: its image data holds more than its size";
    // 317 bytes, one more than the 316 of the seven passes. With the accepted twin in readsTexts
    // this fixes the count from both sides.
    QTest::newRow("interlaced, a byte more than its seven passes")
        << Picture(11, 9, 8, 2, true, {}, 1)
        << "it is a damaged PNG file: its image data holds more than its size";
    // Flag 1 says compressed, the second 1 is the method, and only method 0 exists.
    QTest::newRow("an international text compressed by method 1")
        << Png(4, 4, {Chunk("iTXt", "A" + Nul() + '\1' + '\1' + Nul() + Nul() + Zlib("1"))})
        << "it is a damaged PNG file: an international text is not valid";
    // The value is 2, 5, NUL, space, 0; its size is given because the literal would end at the
    // NUL. The first NUL in the chunk ends the keyword, this one is a second.
    QTest::newRow("a NUL in a text") << Png(4, 4, {Text("D", QByteArray("25\0 0", 5))})
                                     << "it is a damaged PNG file: a text holds a NUL";
    QTest::newRow("a NUL in a compressed text") << Png(4, 4, {ZText("E", QByteArray("\t1\0", 3))})
                                                << "it is a damaged PNG file: a text holds a NUL";
    QTest::newRow("a NUL in an international text")
        << Png(4, 4, {IText("F", QByteArray("1\0", 2), false)})
        << "it is a damaged PNG file: a text holds a NUL";
    // A control character, a space at the front, one at the end, two in a row, DEL and the Latin-1
    // no-break space. The row names are percent-encoded so that they can be printed and told
    // apart.
    for (const char* key : {"K\x01", " K", "K ", "A  B", "K\x7f", "K\xa0"})
      QTest::addRow("keyword '%s'", QByteArray(key).toPercentEncoding().constData())
          << Png(4, 4, {Text(key, "1")}) << "it is a damaged PNG file: a text has no valid keyword";
    // One byte more than the row in readsTexts that is just accepted.
    const QByteArray past(int(kPngMaxTextBytes) + 1, 'v');
    QTest::newRow("one byte past the bound")
        << Png(4, 4, {Text("A", past)}) << "its texts hold more than 1048576 bytes";
    // Ten plain bytes and the rest packed. The sum passes the bound by one, so both kinds must add
    // to the same count.
    QTest::newRow("one byte past the bound, compressed")
        << Png(4, 4, {Text("A", past.left(10)), ZText("B", past.mid(10))})
        << "its texts hold more than 1048576 bytes";
    // The stream itself is whole and unpacks to "1". The byte after it shows that the end of the
    // stream must be the end of the chunk.
    QTest::newRow("bytes after a compressed text's stream")
        << Png(4, 4, {Chunk("zTXt", "A" + Nul() + Nul() + Zlib("1") + "x")})
        << "it is a damaged PNG file: a compressed text does not inflate";
    QTest::newRow("bytes after an international text's stream")
        << Png(4, 4,
               {Chunk("iTXt", "A" + Nul() + '\1' + Nul() + Nul() + Nul() + Zlib("1") + Nul())})
        << "it is a damaged PNG file: a compressed text does not inflate";
    QTest::newRow("a keyword of 80 letters")
        << Png(4, 4, {Text(QByteArray(80, 'K'), "1")})
        << "it is a damaged PNG file: a text has no valid keyword";
  }
  void refusesDamaged() {
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    QVERIFY(Write(Path("f.png"), file));
    // Starts with a text in it, so that the last check proves the reader empties the list on a
    // refusal and hands over nothing of what it had read before the damage.
    TextChunks read{{"left", "over"}};
    QSize size;
    Reason error;
    QVERIFY(!ReadPng(Path("f.png"), read, size, error));
    QCOMPARE(error.english, reason);
    QVERIFY(read.empty());
  }

  // A file far larger than a picture of its size can be is refused before
  // it is read: here 8 GiB, most of them a hole, after a whole 4 by 4 picture.
  void refusesAFileLargerThanItsPicture() {
    QVERIFY(Write(Path("huge.png"), Png(4, 4, ViewTexts())));
    // The 8 is widened before the shift, since 8 << 30 does not fit an int. The file grows without
    // being written, and a file system that cannot do that skips the test.
    if (!QFile::resize(Path("huge.png"), qint64(8) << 30)) QSKIP("no room for a sparse file here");
    TextChunks read;
    QSize size;
    Reason error;
    QVERIFY(!ReadPng(Path("huge.png"), read, size, error));
    // The file's beginning is a complete picture, so the reason shows that the size is judged
    // before the bytes behind IEND are.
    QCOMPARE(error.english, QStringLiteral("it is larger than a picture of its size can be"));
    // An unknown chunk of a few megabytes beside a 4 by 4 picture is as suspect.
    QVERIFY(Write(Path("huge.png"), Png(4, 4, {Chunk("abCd", QByteArray(3 << 20, 'x'))})));
    QVERIFY(!ReadPng(Path("huge.png"), read, size, error));
    QCOMPARE(error.english, QStringLiteral("it is larger than a picture of its size can be"));
    // 100000 bytes beside the same picture are accepted: the bound leaves room for chunks of a
    // moderate size and lies somewhere below the 3145728 bytes refused above.
    QVERIFY(Write(Path("huge.png"), Png(4, 4, {Chunk("abCd", QByteArray(100000, 'x'))})));
    QVERIFY2(ReadPng(Path("huge.png"), read, size, error), qPrintable(error.english));
  }

  // -o at a thing that is no regular file: refused, nothing replaced; a link
  // to a file writes the file and keeps the link.
  void commandTargets_data() { TargetRows(); }
  void commandTargets() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString target = Path("target.png");
    if (!Make(kind, target, dir.path())) QSKIP("this machine makes no such file here");
    // Taken after Make, so the list already holds the target, and real.png for the link. A command
    // that writes through the link adds no name, which is why one comparison serves all rows.
    const QStringList before = Entries(dir.path());
    QString out, err;
    QTextStream o(&out), e(&err);
    const std::atomic<bool> stop{false};
    const int status = RunRender({"--size", "4x4", "-o", target}, o, e, stop, false);
    // Looked at before the exit code is, so a thing that was replaced is reported even when the
    // status is wrong too.
    CheckUntouched(kind, target, dir.path());
    QCOMPARE(Entries(dir.path()), before);  // no temporary file left either
    if (reason.isEmpty()) {
      QCOMPARE(status, kExitDone);
      QCOMPARE(err, QString());
      // The target is a link, so the new picture must be found in the file it points to, while
      // CheckUntouched has shown that the link is still there.
      QCOMPARE(QImage(Path("real.png")).size(), QSize(4, 4));
    } else {
      QCOMPARE(status, kExitFailed);
      QCOMPARE(err, "kiviosa-dodidu render: cannot write '" + target + "': " + reason + "\n");
      if (kind == "link to a file")
        QCOMPARE(Contents(Path("real.png")), QByteArray("an older picture"));
    }
  }

  // The same for Ctrl+S, after the dialog's "Evet": the error box.
  void saveTargets_data() { TargetRows(); }
  void saveTargets() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QFETCH(QString, turkish);
    const QString target = Path("target.png");
    if (!Make(kind, target, dir.path())) QSKIP("this machine makes no such file here");
    const QStringList before = Entries(dir.path());
    TMainForm* f = StartMainForm();
    QStringList boxes;
    // The hooks stand in for the box and the dialog, so nothing waits for a user. They capture
    // locals by reference and may be called only while this function runs.
    Application->ErrorBox = [&](const QString& c, const QString& t) { boxes << c + "|" + t; };
    Application->SaveDialog = [&](const QString&) { return target; };
    QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
    // Copied before StopMainForm, because the form it comes from is not to be used after that. It
    // is compared with the file once the form is gone.
    const QImage shown = f->Image->Picture().convertToFormat(QImage::Format_RGB32);
    Application->SaveDialog = nullptr;
    StopMainForm();
    CheckUntouched(kind, target, dir.path());
    QCOMPARE(Entries(dir.path()), before);
    if (reason.isEmpty()) {
      QCOMPARE(boxes, QStringList());
      QCOMPARE(QImage(Path("real.png")).convertToFormat(QImage::Format_RGB32), shown);
    } else {
      // Exactly one box, with the path in quotes and the reason in Turkish. A second box or a
      // different order would make the lists differ.
      QCOMPARE(boxes,
               QStringList{"Kiviosa dodidu|\"" + target + "\" kaydedilemedi: " + turkish + "."});
    }
  }

  // Opening (Ctrl+O, a drop, the argument) what is no picture file: the box,
  // without blocking on a FIFO.
  void openRefuses_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "FIFO"
                          << "bu bir FIFO, sıradan bir dosya değil";
    QTest::newRow("character device") << "character device"
                                      << "bu bir karakter aygıtı, sıradan bir dosya değil";
    QTest::newRow("directory") << "directory"
                               << "bu bir dizin";
    QTest::newRow("damaged") << "damaged"
                             << "bozuk bir PNG dosyası: erken bitiyor";
  }
  void openRefuses() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = Path("open.png");
    // Without its last 12 bytes the file has no IEND chunk, which is the reason the row expects.
    if (kind == "damaged")
      QVERIFY(Write(path, Png(400, 320, ViewTexts()).chopped(12)));
    else if (!Make(kind, path, dir.path()))
      QSKIP("this machine makes no such file here");
    TMainForm* f = StartMainForm();
    QStringList boxes;
    Application->ErrorBox = [&](const QString& c, const QString& t) { boxes << c + "|" + t; };
    Application->OpenDialog = [&](const QString&) { return path; };
    // The view before the key press; the same string afterwards shows that a refused file changed
    // nothing in the window.
    const QString view = ViewState();
    QTest::keyClick(f, Qt::Key_O, Qt::ControlModifier);
    Application->OpenDialog = nullptr;
    const QString after = ViewState();
    StopMainForm();
    QCOMPARE(boxes, QStringList{"Kiviosa dodidu|\"" + path + "\" açılamadı: " + reason + "."});
    QCOMPARE(after, view);
  }

  // A name a file dialog lists reads U+FFFD for each byte that is not
  // UTF-8, and a dropped file's URL carries such bytes: neither reaches the
  // file whose name Qt reads the same. The box says why; nothing changes.
  void windowNamesAsBytes_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("name");  // what the dialog gives, or the URL's path
    QTest::addColumn<QString>("box");
    // The two reasons in use: one for a name that Qt reads the same as another entry of the
    // folder, one for a name that is not valid UTF-8 itself.
    const QString twin = "klasöründe aynı okunan başka bir ad var (geçerli UTF-8 olmayan)";
    const QString notUtf8 = "adı geçerli UTF-8 değil, başka bir dosyayı adlandırırdı";
    QTest::newRow("Ctrl+S, a listed name") << "save"
                                           << "\uFFFD.png"
                                           << " kaydedilemedi: " + twin;
    // A lone low surrogate, which no valid UTF-8 decodes to. The box is expected to show it as the
    // byte \xfe.
    QTest::newRow("Ctrl+S, a name not valid UTF-8") << "save" << QString(QChar(0xDCFE)) + ".png"
                                                    << " kaydedilemedi: " + notUtf8;
    QTest::newRow("Ctrl+O, a listed name") << "open"
                                           << "\uFFFD.png"
                                           << " açılamadı: " + twin;
    QTest::newRow("a drop") << "drop"
                            << "%FF.png"
                            << " açılamadı: " + notUtf8;
    // Decoded, the path is U+FFFD.png, a NUL, then .png. Cut at the NUL it would name a file that
    // exists in this test, so the name has to be refused as a whole.
    QTest::newRow("a drop with a NUL") << "drop"
                                       << "%EF%BF%BD.png%00.png"
                                       << " açılamadı: adında bir NUL var";
  }
  void windowNamesAsBytes() {
    QFETCH(QString, action);
    QFETCH(QString, name);
    QFETCH(QString, box);
    // Two pictures of another view, one under a name Qt reads as the other's.
    const QByteArray folder = QFile::encodeName(dir.path());
    // Draws a small picture to use as the contents of both files. Its centre is 1,1, so opening
    // either file by mistake would move the view and show in ViewState.
    QString out, err;
    QTextStream o(&out), e(&err);
    const std::atomic<bool> stop{false};
    QCOMPARE(
        RunRender({"--size", "8x8", "--centre", "1,1", "-o", Path("seed.png")}, o, e, stop, false),
        kExitDone);
    const QByteArray picture = Contents(Path("seed.png"));
    QVERIFY(QFile::rename(Path("seed.png"), Path("\uFFFD.png")));
    // Built as bytes and opened with the system's own call, because a QString cannot carry the
    // byte 0xFF through QFile's encoding.
    const QByteArray mine = folder + "/\xff.png";
    const int fd = ::open(mine.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, picture.constData(), size_t(picture.size())), ssize_t(picture.size()));
    ::close(fd);
    TMainForm* f = StartMainForm();
    QStringList boxes;
    Application->ErrorBox = [&](const QString& c, const QString& t) { boxes << c + "|" + t; };
    const QString path = Path(name);
    // Both hooks give the same path; the action decides which of them is called.
    Application->SaveDialog = [&](const QString&) { return path; };
    Application->OpenDialog = [&](const QString&) { return path; };
    const QString view = ViewState();
    // The name the box is expected to show: bytes that are not UTF-8 and a NUL appear as \x and
    // two hex digits, a U+FFFD as itself.
    QString shown = path;  // as the box shows it
    if (name.startsWith(QChar(0xDCFE))) shown = dir.path() + "/\\xfe.png";
    if (action == "save") QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
    if (action == "open") QTest::keyClick(f, Qt::Key_O, Qt::ControlModifier);
    if (action == "drop") {
      QMimeData data;
      // The folder's own bytes are percent-encoded with the slashes kept. The name is added as it
      // stands, since it is already encoded and a second pass would turn %FF into %25FF.
      data.setUrls(
          {QUrl::fromEncoded("file://" + folder.toPercentEncoding("/") + "/" + name.toLatin1())});
      shown = dir.path() +
              (name.contains("%00") ? QString("/\uFFFD.png\\x00.png") : QString("/\\xff.png"));
      QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
      // The enter event goes first, as in a real drag, where a target has to accept the drag
      // before anything can be dropped on it.
      QApplication::sendEvent(f, &enter);
      QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(f, &drop);
      QCoreApplication::processEvents();  // the drop opens once it has been answered
    }
    Application->SaveDialog = nullptr;
    Application->OpenDialog = nullptr;
    const QString after = ViewState();
    StopMainForm();
    QCOMPARE(boxes, QStringList{"Kiviosa dodidu|\"" + shown + "\"" + box + "."});
    QCOMPARE(after, view);
    QCOMPARE(Contents(Path("\uFFFD.png")), picture);
    // One byte longer than the picture, so that a file that had grown would give a longer read.
    // The extra byte is taken off again before the contents are compared.
    QByteArray held(picture.size() + 1, 0);
    const int in = ::open(mine.constData(), O_RDONLY);
    QCOMPARE(::read(in, held.data(), size_t(held.size())), ssize_t(picture.size()));
    ::close(in);
    QCOMPARE(held.chopped(1), picture);
    int entries = 0;  // no temporary file: counted by bytes, which Qt would read as one
    if (DIR* listing = opendir(folder.constData())) {
      for (const dirent* entry; (entry = readdir(listing));)
        entries += entry->d_name[0] != '.';
      closedir(listing);
    }
    // The two are the file named U+FFFD.png and the one named with the byte 0xFF.
    QCOMPARE(entries, 2);
  }

  // A stop while the file is encoded, seen between rows and before the
  // rename: nothing written, the old file kept.
  void stopWhileEncoding_data() {
    // Each `at` is a value the progress callback reports. A row that names a number it never gets
    // would end as a finished picture and fail on the status.
    QTest::addColumn<int>("at");  // the rows encoded when the stop comes; 0: none
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("first row") << 1 << 8 << 32;
    QTest::newRow("middle") << 17 << 8 << 32;
    QTest::newRow("last row, before the rename") << 32 << 8 << 32;
    QTest::newRow("no stop") << 0 << 8 << 32;
    // Band by band: the rows come a band at a time.
    QTest::newRow("banded, first band") << 256 << 16385 << 600;
    // 16385 is one pixel wider than a picture drawn as a whole may be, which makes these rows take
    // the banded path. At 600 all rows are encoded and only the rename is left to be stopped.
    QTest::newRow("banded, last band, before the rename") << 600 << 16385 << 600;
    QTest::newRow("banded, no stop") << 0 << 16385 << 600;
  }
  void stopWhileEncoding() {
    QFETCH(int, at);
    QFETCH(int, w);
    QFETCH(int, h);
    const QByteArray old = "an older picture";
    QVERIFY(Write(Path("out.png"), old));
    // Not const as in the other tests: the callback sets it during the render, while RunRender
    // holds a reference to it.
    std::atomic<bool> stop{false};
    int rows = 0;
    QString out, err;
    QTextStream o(&out), e(&err);
    const QString size = QStringLiteral("%1x%2").arg(w).arg(h);
    const int status =
        RunRender({"--size", size, "-o", Path("out.png")}, o, e, stop, false, [&](int done) {
          rows = done;
          if (done == at) stop = true;
        });
    // Holds for both outcomes: a finished render has replaced the old file, a stopped one has left
    // it, and neither leaves a temporary file beside it.
    QCOMPARE(Entries(dir.path()), QStringList{"out.png"});
    if (at == 0) {
      QCOMPARE(status, kExitDone);
      // The last number reported is the full height, so the callback has seen the picture to its
      // end.
      QCOMPARE(rows, h);
      QCOMPARE(QImage(Path("out.png")).size(), QSize(w, h));
      return;
    }
    QCOMPARE(status, kExitStopped);
    // The callback is not called again after the stop, so the number it last saw is the one at
    // which the stop was set.
    QCOMPARE(rows, at);  // not a row more
    QCOMPARE(err, QStringLiteral("kiviosa-dodidu render: stopped; nothing written\n"));
    QCOMPARE(Contents(Path("out.png")), old);
  }

  // Something else put at the name while the file is encoded is not
  // replaced: the kind is looked at again just before the rename.
  void targetSwappedWhileEncoding_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "FIFO"
                          << "it is a FIFO, not a regular file";
    QTest::newRow("directory") << "directory"
                               << "it is a directory";
    QTest::newRow("dangling link") << "dangling link"
                                   << "it is a symbolic link to nothing";
  }
  void targetSwappedWhileEncoding() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString target = Path("out.png");
    QVERIFY(Write(target, "an older picture"));
    bool swapped = false;
    QString out, err;
    QTextStream o(&out), e(&err);
    const std::atomic<bool> stop{false};
    const int status =
        RunRender({"--size", "8x32", "-o", target}, o, e, stop, false, [&](int done) {
          // Acts once, at row 16 of 32, when the target has been looked at for the first time and
          // the encoding is half done.
          if (done != 16) return;
          // The old file has to go first: neither mkfifo, mkdir nor symlink replaces an existing
          // name.
          QFile::remove(target);
          swapped = Make(kind, target, dir.path());
        });
    // Stays false when Make failed or the callback never got to row 16. The render's result then
    // says nothing about a swap.
    if (!swapped) QSKIP("this machine makes no such file here");
    QCOMPARE(status, kExitFailed);
    QCOMPARE(err, "kiviosa-dodidu render: cannot write '" + target + "': " + reason + "\n");
    CheckUntouched(kind, target, dir.path());
    QCOMPARE(Entries(dir.path()), QStringList{"out.png"});  // no temporary file left
  }

  // The same picture gives the same bytes on every machine: the encoder's
  // filters, its compressor's settings and the chunks' order are pinned.
  void encodedBytesArePinned_data() {
    // The arguments of a render, or none, in which case encodedBytesArePinned encodes a noise
    // picture with WritePng directly.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("sha1");
    QTest::newRow("order 1") << QStringList{"--centre", "-0.75,0.1", "--scale", "400",
                                            "--size",   "40x32",     "--order", "1"}
                             << QByteArray("2d75c9ba6c0a847daffe6ba20440716c1aa041ee");
    QTest::newRow("order 2") << QStringList{"--centre", "-0.75,0.1", "--scale", "400",
                                            "--size",   "40x32",     "--order", "2"}
                             << QByteArray("65f24b47266939fbcfd5c25e8b71da81135fb6b7");
    QTest::newRow("order 3") << QStringList{"--centre", "-0.75,0.1", "--scale", "400",
                                            "--size",   "40x32",     "--order", "3"}
                             << QByteArray("c51750e8db11c50cfe84c0fcc385792bcbbb4be4");
    // Noise does not compress: two IDAT chunks.
    QTest::newRow("noise in several chunks")
        << QStringList() << QByteArray("bd4694708421cf1e8b74b0386961206c12fdb8e0");
  }
  void encodedBytesArePinned() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, sha1);
    const QString path = Path("pinned.png");
    // Noise barely packs, so the 300 * 901 = 270300 bytes of filtered rows stay large enough to
    // fill more than one chunk. The seed is fixed; the hash holds for this sequence only, so a
    // change to it or to the order of the loops needs a new hash.
    if (arguments.isEmpty()) {
      QImage noise(300, 300, QImage::Format_RGB32);
      quint32 seed = 2024;
      for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
          seed = seed * 1103515245u + 12345u;
          noise.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
      QCOMPARE(WritePng(noise, {{"Software", "x"}}, path), Reason());
    } else {
      QString out, err;
      QTextStream o(&out), e(&err);
      const std::atomic<bool> stop{false};
      QCOMPARE(RunRender(arguments + QStringList{"-o", path}, o, e, stop, false), kExitDone);
    }
    // Any change in the encoder's output shows here even if the picture is still right. A hash may
    // be renewed only when the bytes were meant to change.
    QCOMPARE(QCryptographicHash::hash(Contents(path), QCryptographicHash::Sha1).toHex(), sha1);
  }

  // The streamed encoder: the picture QImage reads back, the same bytes on
  // any number of threads, pinned; the reader takes it.
  void bandEncoder_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("band");
    QTest::addColumn<QByteArray>("sha1");
    QTest::newRow("one pixel") << 1 << 1 << 256
                               << QByteArray("53d52de14e29e9d722e5410721c05beab43e56c3");
    // 600 rows in bands of 256 are asked for as 256, 256 and 88.
    QTest::newRow("three bands, the last short")
        << 300 << 600 << 256 << QByteArray("58c99c53c10fdeee0b9a35bc89a228fdbe023b23");
    QTest::newRow("wide: pieces of 17 rows")
        << 20000 << 60 << 256 << QByteArray("52d2f276c22fce1d7e7772b8e658c15355d75e21");
    // Three rows in bands of two, so the last band is a single row.
    QTest::newRow("the widest, bands of 2")
        << 65535 << 3 << 2 << QByteArray("96d4b44aefb1fa3afd45b262794bda30dc7dbbec");
  }
  void bandEncoder() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, band);
    QFETCH(QByteArray, sha1);
    QImage image(w, h, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Noise in the left part, smooth runs right of it: both kinds of rows.
        seed = seed * 1103515245u + 12345u;
        // From x = 200 on red changes once in 256 pixels, green not at all within a row, and blue
        // repeats every 7, which packs well. On the left nothing does.
        image.setPixel(x, y, x < 200 ? 0xFF000000u | (seed >> 8) : qRgb(x / 256, y, x % 7 * 30));
      }
    int asked = 0;
    // Stands for the drawing code that hands over pixels. It insists on being asked for the bands
    // in order, without gaps and with the right number of rows; anything else returns false, and
    // the encoder's Reason then fails the test. Of 600 rows it expects (0, 256), (256, 256) and
    // (512, 88).
    const PngBands bands = [&](int first, int rows, std::uint8_t* rgb) {
      if (first != asked || rows != std::min(band, h - first)) return false;
      asked += rows;
      // The rows are packed one after the other, w * 3 bytes each with no padding; rgb simply runs
      // on from row to row.
      for (int y = first; y < first + rows; ++y)
        for (int x = 0; x < w; ++x, rgb += 3) {
          const QRgb c = image.pixel(x, y);
          rgb[0] = std::uint8_t(qRed(c)), rgb[1] = std::uint8_t(qGreen(c));
          rgb[2] = std::uint8_t(qBlue(c));
        }
      return true;
    };
    const TextChunks texts = {{"Software", "x"}, {"Title", "bands"}};
    QByteArray first;
    // The first run sets the bytes and the others must equal them, so how the work is split among
    // threads cannot show in the file.
    for (int workers : {0, 1, 6}) {
      QBuffer buffer;
      buffer.open(QIODevice::WriteOnly);
      // Has to go back to 0 before each run, or the next encoder's first request would be refused.
      asked = 0;
      QCOMPARE(EncodePngBands(w, h, band, bands, texts, buffer, workers), Reason());
      QCOMPARE(asked, h);
      if (first.isEmpty()) first = buffer.data();
      QVERIFY(buffer.data() == first);
    }
    QVERIFY(Write(Path("bands.png"), first));
    QCOMPARE(QImage(Path("bands.png")).convertToFormat(QImage::Format_RGB32), image);
    TextChunks read;
    QSize size;
    Reason error;
    QVERIFY2(ReadPng(Path("bands.png"), read, size, error), qPrintable(error.english));
    QCOMPARE(size, QSize(w, h));
    QVERIFY(read == texts);
    QCOMPARE(QCryptographicHash::hash(first, QCryptographicHash::Sha1).toHex(), sha1);
  }

  // render above 4096x4096 pixels goes band by band: the same bytes on one
  // thread and on all, pinned, and a centre crop of a 20000 by 20000
  // picture is the picture the whole-picture path draws at that size.
  void bandedRender_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("alone");  // also on one thread
    QTest::addColumn<bool>("crop");   // its density is the picture's own: no crop has it
    QTest::addColumn<QByteArray>("sha1");
    // 4097 * 4097 is 16785409 pixels, just above the 16777216 of 4096 by 4096, so this is nearly
    // the smallest square that is drawn in bands.
    QTest::newRow("4097 x 4097, far out")
        << QStringList{"--centre", "100,100", "--limit", "8", "--size", "4097x4097"} << true << true
        << QByteArray("a1ea85960788ee4f7dc6100a50255a536e82969c");
    QTest::newRow("16385 x 7, wider than a whole picture")
        << QStringList{"--limit", "50", "--size", "16385x7"} << true << true
        << QByteArray("ff73c4109f1fcbd433ac14da486cd647708f4dcb");
    // 4200 * 4000 is 16800000 pixels, above the bound by the product although one side is below
    // 4096.
    QTest::newRow("gece, auto, 4200 x 4000")
        << QStringList{"--centre", "-0.75,0.1", "--scale", "4000000", "--limit",
                       "300",      "--colours", "gece",    "--size",  "4200x4000"}
        << true << false << QByteArray("7948db0853f3f3881461ded7d8bbbf789071d6f6");
    QTest::newRow("20000 x 20000, limit 8")
        << QStringList{"--limit", "8", "--size", "20000x20000"} << false << true
        << QByteArray("2131ab509ebaac89c0d46483261966cc70d28ca3");
  }
  void bandedRender() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, alone);
    QFETCH(bool, crop);
    QFETCH(QByteArray, sha1);
#if defined(__SANITIZE_THREAD__)
    // Every byte of 1.2 GB of rows written and read under ThreadSanitizer
    // outlasts the test's time; the other builds draw it.
    if (arguments.contains("20000x20000")) QSKIP("20000 x 20000 is drawn in the other builds");
#endif
    const QString path = Path("banded.png");
    // The number of threads in use before the test, put back after each render.
    const int all = DrawingWorkers();
    QByteArray first;
    for (int workers : alone ? QList<int>{all, 1} : QList<int>{all}) {
      // With `alone` the picture is drawn again on one thread, and both files must have the same
      // hash. It is a setting of the whole process, not an argument of the render.
      SetDrawingWorkers(workers);
      QString out, err;
      QTextStream o(&out), e(&err);
      const std::atomic<bool> stop{false};
      const int status = RunRender(arguments + QStringList{"-o", path}, o, e, stop, false);
      // Put back before the checks, since a QCOMPARE that fails returns at once and would leave
      // the later tests on one thread.
      SetDrawingWorkers(all);
      QCOMPARE(status, kExitDone);
      QVERIFY(err.isEmpty());
      // Only the hash is kept between the runs, not the file.
      const QByteArray hash =
          QCryptographicHash::hash(Contents(path), QCryptographicHash::Sha1).toHex();
      if (first.isEmpty()) first = hash;
      QCOMPARE(hash, first);
    }
    QCOMPARE(first, sha1);
    TextChunks read;
    QSize size;
    Reason error;
    QVERIFY2(ReadPng(path, read, size, error), qPrintable(error.english));
    // With density auto the colours depend on the picture as a whole, so a smaller picture of the
    // same view would have others.
    if (!crop) return;
    // The centre as the whole-picture path draws it, of the same view.
    const int cw = 401, ch = 321;
    // The same arguments with only the size changed. Centre and scale stay, so the small picture
    // shows the middle of the large one pixel for pixel.
    QStringList small = arguments;
    small[small.indexOf("--size") + 1] = QStringLiteral("%1x%2").arg(cw).arg(ch);
    QString out, err;
    QTextStream o(&out), e(&err);
    const std::atomic<bool> stop{false};
    QCOMPARE(RunRender(small + QStringList{"-o", Path("whole.png")}, o, e, stop, false), kExitDone);
    const QImage whole = QImage(Path("whole.png")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!whole.isNull());
    // Left out for the picture of 16385 by 7, which is lower than the crop and would break what
    // CentreOfPng needs.
    if (size.width() >= cw && size.height() >= ch) QCOMPARE(CentreOfPng(path, cw, ch), whole);
    // Tests the test's own reader: the crop is as large as this file, so the origin is 0, 0 and
    // the whole picture must come back as Qt reads it.
    QCOMPARE(CentreOfPng(Path("whole.png"), cw, ch), whole);
  }

  // One grammar: a text the command line takes, a file's chunk takes, with
  // the same value; one refused is refused by both.
  void commandLineGrammar_data() { ViewTextRows(); }
  // `written` is the value the program should put into the file for `text`, empty when the text
  // must be refused. fileGrammar uses the same rows, and that is what holds the two ways in to one
  // grammar.
  void commandLineGrammar() {
    QFETCH(QString, option);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, written);
    QString out, err;
    QTextStream o(&out), e(&err);
    const std::atomic<bool> stop{false};
    const int status =
        RunRender({"--size", "1x1", option, text, "-o", Path("out.png")}, o, e, stop, false);
    if (written.isEmpty()) {
      QCOMPARE(status, kExitBadArguments);
      // The message must begin with the option's name; its wording after that is left open.
      QVERIFY2(err.startsWith("kiviosa-dodidu render: " + option + ": "), qPrintable(err));
      return;
    }
    QCOMPARE(status, kExitDone);
    TextChunks texts;
    QSize size;
    Reason error;
    QVERIFY(ReadPng(Path("out.png"), texts, size, error));
    const QByteArrayList pairs = Pairs(texts);
    // The value stands right after its key in the flattened list. The size is 1x1 because only the
    // texts matter here.
    QCOMPARE(pairs.value(pairs.indexOf(key.toLatin1()) + 1), written.toLatin1());
  }
  void fileGrammar_data() { ViewTextRows(); }
  void fileGrammar() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, written);
    // Puts the text in place of one of the view's five values and leaves the others valid, so a
    // refusal can come from this text alone.
    QVERIFY(Write(Path("f.png"), Png(4, 4, ViewTexts(key.toLatin1(), text.toUtf8()))));
    TextChunks texts;
    QSize size;
    Reason error;
    // A NUL is no part of a text: the file itself is refused.
    if (text.contains(QChar(0))) {
      QVERIFY(written.isEmpty());
      QVERIFY(!ReadPng(Path("f.png"), texts, size, error));
      QCOMPARE(error.english, QStringLiteral("it is a damaged PNG file: a text holds a NUL"));
      return;
    }
    QVERIFY2(ReadPng(Path("f.png"), texts, size, error), qPrintable(error.english));
    Reason reason;
    // The default settings are where the reading starts from. On a refusal the result is empty and
    // reason says why.
    const auto read = ReadPicture(texts, PictureSettings{}, &reason);
    if (written.isEmpty()) {
      QVERIFY(!read);
      QVERIFY2(reason.english.contains("missing or"), qPrintable(reason.english));
      return;
    }
    QVERIFY2(read, qPrintable(reason.english));
    // Writes the picture that was read as texts again. The value is thereby compared in the form
    // the program itself writes, the one the command line test finds in its file.
    const QByteArrayList pairs = Pairs(DescribePicture(*read));
    QCOMPARE(pairs.value(pairs.indexOf(key.toLatin1()) + 1), written.toLatin1());
  }

  // A file's limit is refused below 8, where the field would make it 8.
  void fileLimitAtItsBound_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("limit");  // 0: refused
    // The bound itself is accepted, in decimal and with the $ notation, which reads as 8 too.
    QTest::newRow("8") << QByteArray("8") << 8;
    QTest::newRow("$8") << QByteArray("$8") << 8;
    QTest::newRow("7") << QByteArray("7") << 0;
    QTest::newRow("-8") << QByteArray("-8") << 0;
    QTest::newRow("$FFFFFFFF") << QByteArray("$FFFFFFFF") << 0;
  }
  void fileLimitAtItsBound() {
    QFETCH(QByteArray, text);
    QFETCH(int, limit);
    QVERIFY(Write(Path("f.png"), Png(4, 4, ViewTexts("IterationLimit", text))));
    TextChunks texts;
    QSize size;
    Reason error;
    // ReadPng accepts the file in every row, as the limit is no matter of the PNG format. The
    // refusal comes from ReadPicture.
    QVERIFY(ReadPng(Path("f.png"), texts, size, error));
    Reason reason;
    const auto read = ReadPicture(texts, PictureSettings{}, &reason);
    if (limit == 0) {
      QVERIFY(!read);
      QCOMPARE(reason.english, QStringLiteral("its iteration limit is missing or below 8"));
    } else {
      QVERIFY2(read, qPrintable(reason.english));
      QCOMPARE(read->limit, limit);
    }
  }

  // A key the program reads, found twice: which one is meant is not known.
  void keyFoundTwice_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    for (const char* key : {"Picture", "Centre", "PixelsPerUnit", "IterationLimit", "ColourOrder"})
      QTest::newRow(key) << QByteArray(key) << QByteArray();  // the same value again
    // From here on, the keys with a value are not among the view's texts, so the test has to add
    // both copies itself.
    QTest::newRow("TotalZoom") << QByteArray("TotalZoom") << QByteArray("0x1p+0");
    QTest::newRow("ViewPixelsPerUnit") << QByteArray("ViewPixelsPerUnit") << QByteArray("0x1p+0");
    // No value, because keyFoundTwice sets up a Julia picture for this key that already has the
    // text once.
    QTest::newRow("JuliaC") << QByteArray("JuliaC") << QByteArray();
    QTest::newRow("ColourScheme") << QByteArray("ColourScheme") << QByteArray("gece");
    QTest::newRow("Density") << QByteArray("Density") << QByteArray("5");
    QTest::newRow("Offset") << QByteArray("Offset") << QByteArray("0");
  }
  void keyFoundTwice() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QByteArrayList texts = ViewTexts();
    // A Mandelbrot picture has no JuliaC text, so the whole list is replaced by one that has it.
    if (key == "JuliaC")
      texts = {Text("Picture", "Julia"), Text("JuliaC", "0x1p-1,0x0p+0"), Text("ColourOrder", "2")};
    // Goes over a copy, since the loop appends to texts. The first 8 bytes of a chunk are its
    // length and type; the NUL after the key makes sure that the whole keyword matches and not
    // only its beginning.
    for (const QByteArray& chunk : QByteArrayList(texts))
      if (chunk.mid(8).startsWith(key + '\0')) texts << chunk;
    if (!value.isEmpty()) texts << Text(key, value) << Text(key, value);
    QVERIFY(Write(Path("f.png"), Png(4, 4, texts)));
    TextChunks read;
    QSize size;
    Reason error;
    // The file passes ReadPng with both copies; the refusal must come from the function that looks
    // for the key.
    QVERIFY(ReadPng(Path("f.png"), read, size, error));
    const QString expected = "its text " + QString::fromLatin1(key) + " is found twice";
    Reason reason;
    // Three functions read these keys between them: the total and the scale per logical pixel have
    // readers of their own, the rest belong to ReadPicture.
    if (key == "TotalZoom") {
      QVERIFY(!ReadTotalZoom(read, &reason));
    } else if (key == "ViewPixelsPerUnit") {
      QVERIFY(!ReadViewScale(read, &reason));
    } else {
      QVERIFY(!ReadPicture(read, PictureSettings{}, &reason));
    }
    QCOMPARE(reason.english, expected);
  }

  // What the window and the command take from a Mandelbrot picture's texts
  // beside its view: the scale per logical pixel, the ratio and the total.
  void readsSavedPicture_data() {
    QTest::addColumn<QByteArrayList>("more");  // texts after the view's
    QTest::addColumn<QString>("reason");       // empty: read
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("viewScale");
    QTest::addColumn<QString>("total");
    // Without further texts the ratio is 1 and the logical scale is the picture's own, 100. The
    // total is 0x8p-3 = 1, the logical scale divided by 100.
    QTest::newRow("at logical pixels") << QByteArrayList() << "" << 1.0 << "0xc.8p+3"
                                       << "0x8p-3";
    // 100 device pixels a unit, 40 logical ones: the ratio is what they say.
    QTest::newRow("a logical scale and no ratio")
        << QByteArrayList{Text("ViewPixelsPerUnit", "40")} << "" << 2.5 << "0xap+2"
        << "0xc.ccccccccdp-5";
    // 100 device pixels against 40 logical ones would give 2.5, but the file's own ratio of 2 is
    // taken as it stands. The total follows the logical scale: 40 / 100 = 0.4, which is
    // 0xc.ccccccccdp-5.
    QTest::newRow("a logical scale and a ratio of its own")
        << QByteArrayList{Text("ViewPixelsPerUnit", "40"), Text("DevicePixelRatio", "2")} << ""
        << 2.0 << "0xap+2"
        << "0xc.ccccccccdp-5";
    // A value given twice is refused even though both copies agree.
    QTest::newRow("a ratio given twice")
        << QByteArrayList{Text("ViewPixelsPerUnit", "50"), Text("DevicePixelRatio", "2"),
                          Text("DevicePixelRatio", "2")}
        << "its text DevicePixelRatio is found twice" << 0.0 << ""
        << "";
    // Within extended, beyond double.
    QTest::newRow("an infinite ratio")
        << QByteArrayList{Text("ViewPixelsPerUnit", "50"), Text("DevicePixelRatio", "1e400")}
        << "its device pixel ratio is not a positive number" << 0.0 << ""
        << "";
    // The name has a space at its end. It is compared as it is, so it names neither kind.
    QTest::newRow("a picture of neither kind")
        << QByteArrayList{Text("Picture", "Mandelbrot ")}
        << "its picture is neither Mandelbrot nor Julia" << 0.0 << ""
        << "";
  }
  void readsSavedPicture() {
    QFETCH(QByteArrayList, more);
    QFETCH(QString, reason);
    // Replaced at index 0, where ViewTexts puts Picture, and taken out of `more`. Left there, the
    // file would hold the key twice and be refused for that reason instead.
    QByteArrayList texts = ViewTexts();
    // A Picture text of its own takes the place of the view's.
    if (!more.isEmpty() && more[0].mid(8).startsWith("Picture\0")) texts[0] = more.takeFirst();
    QVERIFY(Write(Path("f.png"), Png(4, 4, texts + more)));
    SavedPictureFault fault = SavedPictureFault::None;
    Reason why;
    const auto saved = ReadSavedPicture(Path("f.png"), &fault, &why);
    if (!reason.isEmpty()) {
      QVERIFY(!saved);
      // The file itself is a sound PNG, so the fault has to be the kind that concerns the view.
      QCOMPARE(fault, SavedPictureFault::NoView);
      QCOMPARE(why.english, reason);
      return;
    }
    QVERIFY2(saved, qPrintable(why.english));
    QTEST(saved->ratio, "ratio");
    QTEST(Hex(saved->viewScale), "viewScale");
    QTEST(Hex(saved->total), "total");
    // The scale per device pixel stays 100 in every row that is read; the ratio and the logical
    // scale do not change it.
    QCOMPARE(Hex(saved->settings.view.pixelScale), QStringLiteral("0xc.8p+3"));
  }

  // A scheme's texts read with the command line's grammar; a density or an
  // offset needs the scheme, a Julia picture has none.
  void schemeTexts_data() {
    QTest::addColumn<QByteArrayList>("texts");
    QTest::addColumn<QString>("reason");  // empty: read
    // A null argument leaves its text out of the file. An empty one would put an empty text in, so
    // the test is isNull and not isEmpty.
    auto scheme = [](QByteArray name, QByteArray density, QByteArray offset) {
      QByteArrayList t = ViewTexts();
      if (!name.isNull()) t << Text("ColourScheme", name);
      if (!density.isNull()) t << Text("Density", density);
      if (!offset.isNull()) t << Text("Offset", offset);
      return t;
    };
    const QByteArray none;
    QTest::newRow("a palette") << scheme("alev", "40", "-3") << QString();
    // auto and no offset is accepted, so the offset may be missing while a scheme is there. The
    // rows further down show that the reverse is refused.
    QTest::newRow("auto, no offset") << scheme("#000000,#ffffff", "auto", none) << QString();
    QTest::newRow("an unknown palette")
        << scheme("mavi", "40", "0")
        << "its colour scheme is neither a palette (gece, alev, deniz, gokkusagi, safak) nor a "
           "list #rrggbb,#rrggbb,...";
    QTest::newRow("one colour") << scheme("#000000", "40", "0")
                                << "its colour scheme lists one colour: a palette takes 2 to 256";
    QTest::newRow("a bad colour") << scheme("#00000g,#000000", "40", "0")
                                  << "its colour scheme has an entry that is not a colour #rrggbb";
    QTest::newRow("density 0") << scheme("gece", "0", "0")
                               << "its density is neither auto nor an integer from 1 to 2147483647";
    // The space alone makes it invalid: ReadPng does not trim a value and ReadPicture does not
    // either.
    QTest::newRow("density with a space")
        << scheme("gece", " 5", "0")
        << "its density is neither auto nor an integer from 1 to 2147483647";
    // 2147483648 is one above the largest int and must not wrap round to a negative offset.
    QTest::newRow("an offset beyond")
        << scheme("gece", "5", "2147483648")
        << "its offset is not an integer from -2147483647 to 2147483647";
    QTest::newRow("a density alone")
        << scheme(none, "5", none) << "its density or offset has no colour scheme";
    QTest::newRow("an offset alone")
        << scheme(none, none, "5") << "its density or offset has no colour scheme";
    QTest::newRow("a Julia picture")
        << QByteArrayList{Text("Picture", "Julia"), Text("JuliaC", "0x1p-1,0x0p+0"),
                          Text("ColourOrder", "2"), Text("ColourScheme", "gece")}
        << "its Julia picture carries a colour scheme";
  }
  void schemeTexts() {
    QFETCH(QByteArrayList, texts);
    QFETCH(QString, reason);
    QVERIFY(Write(Path("f.png"), Png(4, 4, texts)));
    TextChunks read;
    QSize size;
    Reason error;
    QVERIFY(ReadPng(Path("f.png"), read, size, error));
    Reason why;
    const auto picture = ReadPicture(read, PictureSettings{}, &why);
    // why stays empty when the picture is read, so this one comparison covers accepted rows as
    // well.
    QCOMPARE(why.english, reason);
    QCOMPARE(bool(picture), reason.isEmpty());
    // The texts must also have arrived in the picture: a reader that ignored them would pass the
    // checks above.
    if (picture) QVERIFY(picture->scheme);
  }

  // The program as a shell starts it, last: QProcess starts its child as
  // vfork does, sharing our memory until the exec, which ThreadSanitizer
  // takes for a fork of ours, after which no thread may start here.
  // --from a file that lies or is no file: exit 1, one line, no output, and
  // nothing from libpng. The program, as a shell starts it.
  void fromFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("more");  // arguments
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");  // after "kiviosa-dodidu render: "
    // The size that counts is the one the header declares; the file holds a single short row of
    // data.
    QTest::newRow("40000 x 40000") << "40000x40000" << QStringList() << 1
                                   << "'from.png' is 40000x40000 pixels, more than 16384 a "
                                      "side: give --size";
    QTest::newRow("16385 x 1") << "16385x1" << QStringList() << 1
                               << "'from.png' is 16385x1 pixels, more than 16384 a side: give "
                                  "--size";
    // With --size the file's own size is not used, so the same file that was refused above is
    // accepted.
    QTest::newRow("40000 x 40000 at a size given")
        << "40000x40000" << QStringList{"--size", "8x8"} << 0 << "";
    // 16384 is the largest side taken from a file, and the row with 16385 is refused. Both
    // directions are tested, since width and height are checked apart.
    QTest::newRow("16384 x 1, the largest side") << "16384x1" << QStringList() << 0 << "";
    QTest::newRow("1 x 16384, the largest side") << "1x16384" << QStringList() << 0 << "";
    QTest::newRow("1 x 16385") << "1x16385" << QStringList() << 1
                               << "'from.png' is 1x16385 pixels, more than 16384 a side: give "
                                  "--size";
    QTest::newRow("FIFO") << "FIFO" << QStringList() << 1
                          << "cannot read 'from.png': it is a FIFO, not a regular file";
    QTest::newRow("character device")
        << "character device" << QStringList() << 1
        << "cannot read 'from.png': it is a character device, not a regular file";
    QTest::newRow("directory") << "directory" << QStringList() << 1
                               << "cannot read 'from.png': it is a directory";
    QTest::newRow("missing") << "missing" << QStringList() << 1
                             << "cannot read 'from.png': No such file or directory";
    QTest::newRow("unreadable") << "unreadable" << QStringList() << 1
                                << "cannot read 'from.png': Permission denied";
    QTest::newRow("header's check")
        << "damaged" << QStringList() << 1
        << "cannot read 'from.png': it is a damaged PNG file: its IHDR chunk fails its check";
    QTest::newRow("truncated") << "truncated" << QStringList() << 1
                               << "cannot read 'from.png': it is a damaged PNG file: it ends early";
    QTest::newRow("a key twice") << "twice" << QStringList() << 1
                                 << "'from.png' gives no view: its text IterationLimit is found "
                                    "twice";
    // The window's reader: the scale per logical pixel is read here too.
    QTest::newRow("the logical scale twice")
        << "logical twice" << QStringList() << 1
        << "'from.png' gives no view: its text ViewPixelsPerUnit is found twice";
    QTest::newRow("a logical scale of 0")
        << "logical 0" << QStringList() << 1
        << "'from.png' gives no view: its scale per logical pixel is not a positive number";
    QTest::newRow("a ratio of 0") << "ratio 0" << QStringList() << 1
                                  << "'from.png' gives no view: its device pixel ratio is not a "
                                     "positive number";
    QTest::newRow("a total of 0") << "total 0" << QStringList() << 1
                                  << "'from.png' gives no view: its total magnification is 0";
    // The scale is positive and valid as a number, but the total worked out from it would come out
    // as 0, so the file is refused for the scale.
    QTest::newRow("a scale whose total would be 0")
        << "scale 1e-40" << QStringList() << 1
        << "'from.png' gives no view: its scale is below what the total magnification holds";
  }
  void fromFiles() {
    QFETCH(QString, kind);
    QFETCH(QStringList, more);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QString from = Path("from.png");
    QByteArray good = Png(400, 320, ViewTexts());
    if (kind == "40000x40000") QVERIFY(Write(from, Png(40000, 40000, ViewTexts())));
    const QRegularExpression sides("^([0-9]+)x([0-9]+)$");
    QSize fileSize;
    // Remembers the size that a kind written as numbers declares, for the check of the output
    // further down. The other kinds leave fileSize invalid; they end with status 1 and never use
    // it.
    if (const auto m = sides.match(kind); m.hasMatch()) {
      fileSize = QSize(m.captured(1).toInt(), m.captured(2).toInt());
      if (kind != "40000x40000")
        QVERIFY(
            Write(from, Png(quint32(fileSize.width()), quint32(fileSize.height()), ViewTexts())));
    }
    if (kind == "FIFO" || kind == "character device" || kind == "directory")
      if (!Make(kind, from, dir.path())) QSKIP("this machine makes no such file here");
    if (kind == "unreadable") {
      if (geteuid() == 0) QSKIP("a root user reads any file");
      QVERIFY(Write(from, good));
      // The file is there and complete, but its owner may only write to it, so it is the open for
      // reading that fails.
      QFile::setPermissions(from, QFileDevice::WriteOwner);
    }
    // Byte 29 is the first of the header's check value, the same damage as in refusesDamaged.
    if (kind == "damaged") QVERIFY(Write(from, good.left(29) + char(good[29] ^ 1) + good.mid(30)));
    if (kind == "truncated") QVERIFY(Write(from, good.left(good.size() / 2)));
    if (kind == "twice")
      QVERIFY(Write(from, Png(4, 4, ViewTexts() << Text("IterationLimit", "9"))));
    if (kind == "logical twice")
      QVERIFY(Write(from, Png(4, 4,
                              ViewTexts() << Text("ViewPixelsPerUnit", "50")
                                          << Text("ViewPixelsPerUnit", "50"))));
    if (kind == "logical 0")
      QVERIFY(Write(from, Png(4, 4, ViewTexts() << Text("ViewPixelsPerUnit", "0"))));
    if (kind == "ratio 0")
      QVERIFY(Write(from, Png(4, 4,
                              ViewTexts() << Text("ViewPixelsPerUnit", "50")
                                          << Text("DevicePixelRatio", "0"))));
    if (kind == "total 0")
      QVERIFY(Write(from, Png(4, 4, ViewTexts() << Text("TotalZoom", "0x0p+0"))));
    if (kind == "scale 1e-40") QVERIFY(Write(from, Png(4, 4, ViewTexts("PixelsPerUnit", "1e-40"))));
    // Taken when the input is in place, so that a refused run can be shown to have added neither
    // out.png nor a temporary file.
    const QStringList before = Entries(dir.path());

    QProcess p;
    Start(p, dir.path(), QStringList{"render", "--from", "from.png", "-o", "out.png"} + more);
    // Two minutes. A command that blocks on opening the FIFO would otherwise hold up the whole
    // suite.
    if (!p.waitForFinished(120000)) {
      // Blocked on the FIFO: a writer lets it go, so that the suite goes on.
      const int writer = open(QFile::encodeName(from).constData(), O_WRONLY | O_NONBLOCK);
      // The open is non-blocking and gives -1 when nobody is reading from the FIFO, so there may
      // be nothing to close.
      if (writer >= 0) close(writer);
      p.kill();
      p.waitForFinished();
      QFAIL("the command did not end");
    }
    // Checked before the code: after a crash exitCode says nothing.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), status);
    QCOMPARE(p.readAllStandardOutput(), QByteArray());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (status == 0) {
      QCOMPARE(err, QString());
      // Without --size the output takes the size the input declares; in the one accepted row that
      // gives it, the size is 8 by 8.
      QCOMPARE(QImage(Path("out.png")).size(), more.isEmpty() ? fileSize : QSize(8, 8));
      return;
    }
    // The whole of standard error is compared, so a line from a library beside the program's own
    // would fail the test.
    QCOMPARE(err, "kiviosa-dodidu render: " + message + "\n");
    QCOMPARE(Entries(dir.path()), before);
  }

  // The window's own argument: what is no regular file is told on the
  // terminal, before any display is opened.
  void windowArgument_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "FIFO"
                          << "it is a FIFO, not a regular file";
    QTest::newRow("directory") << "directory"
                               << "it is a directory";
    QTest::newRow("missing") << "missing"
                             << "No such file or directory";
  }
  void windowArgument() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // For "missing" nothing is made; the absent file is the case itself.
    if (kind != "missing" && !Make(kind, Path("p.png"), dir.path()))
      QSKIP("this machine makes no such file here");
    QProcess p;
    // No render argument, so this is the start of the window. Start has removed the display
    // variables, and the message must still be the one about the file and not one about the
    // display.
    Start(p, dir.path(), {"p.png"});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
             "kiviosa-dodidu: cannot read 'p.png': " + reason + "\n");
  }

  // A file size limit: the write fails with its reason, and no signal ends
  // the program.
  void fileSizeLimit() {
    QProcess p;
    // Runs in the child between its start and the exec, so the limit of 4096 bytes holds for the
    // program and not for the test.
    p.setChildProcessModifier([] {
      rlimit small{4096, 4096};
      setrlimit(RLIMIT_FSIZE, &small);
    });
    Start(p, dir.path(), {"render", "--size", "400x320", "-o", "out.png"});
    QVERIFY(p.waitForFinished(120000));
    // The system's default answer to a write past the limit is the signal SIGXFSZ, which ends the
    // process. A normal exit shows that the program got the error from the write instead.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(p.readAllStandardError(),
             QByteArray("kiviosa-dodidu render: cannot write 'out.png': File too large\n"));
    // Neither out.png nor the part that was written before the limit may stay behind.
    QCOMPARE(Entries(dir.path()), QStringList());
  }
};

// The test class is declared in a .cpp with Q_OBJECT, so the output of moc has to be included
// here, after the class. Without it the class's meta object is not defined and the program does
// not link.
KD_TEST_MAIN(TestFiles)
#include "test_files.moc"
