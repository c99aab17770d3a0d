#include "PictureFile.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <numeric>
#include <utility>

namespace kd {

namespace {

Reason KindReason(mode_t mode) {
  if (S_ISDIR(mode)) return {QStringLiteral("it is a directory"), QStringLiteral("bu bir dizin")};
  if (S_ISFIFO(mode))
    return {QStringLiteral("it is a FIFO, not a regular file"),
            QStringLiteral("bu bir FIFO, sıradan bir dosya değil")};
  if (S_ISCHR(mode))
    return {QStringLiteral("it is a character device, not a regular file"),
            QStringLiteral("bu bir karakter aygıtı, sıradan bir dosya değil")};
  if (S_ISBLK(mode))
    return {QStringLiteral("it is a block device, not a regular file"),
            QStringLiteral("bu bir blok aygıtı, sıradan bir dosya değil")};
  if (S_ISSOCK(mode))
    return {QStringLiteral("it is a socket, not a regular file"),
            QStringLiteral("bu bir soket, sıradan bir dosya değil")};
  return {QStringLiteral("it is not a regular file"), QStringLiteral("bu sıradan bir dosya değil")};
}

// The length of the valid UTF-8 sequence at bytes[i], 0 when none starts there.
qsizetype Utf8Length(const QByteArray& bytes, qsizetype i) {
  const auto at = [&](qsizetype k) { return k < bytes.size() ? uchar(bytes[k]) : 0; };
  const uchar b = at(i);
  const auto follows = [&](qsizetype k) { return (at(k) & 0xC0) == 0x80; };
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return follows(i + 1) ? 2 : 0;
  if (b >= 0xE0 && b <= 0xEF) {
    // No overlong form, and no surrogate (ED A0 to ED BF).
    const uchar low = b == 0xE0 ? 0xA0 : 0x80, high = b == 0xED ? 0x9F : 0xBF;
    return at(i + 1) >= low && at(i + 1) <= high && follows(i + 2) ? 3 : 0;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    // No overlong form, nothing past U+10FFFF.
    const uchar low = b == 0xF0 ? 0x90 : 0x80, high = b == 0xF4 ? 0x8F : 0xBF;
    return at(i + 1) >= low && at(i + 1) <= high && follows(i + 2) && follows(i + 3) ? 4 : 0;
  }
  return 0;
}

Reason NotUtf8() {
  return {QStringLiteral("its name is not valid UTF-8, and would name another file"),
          QStringLiteral("adı geçerli UTF-8 değil, başka bir dosyayı adlandırırdı")};
}

// QSaveFile writes where a chain of symbolic links ends, following their
// targets read as text: one that is not valid UTF-8 would lead elsewhere.
// Empty when Qt's end of the chain is the file the system reaches.
Reason LinkReason(const QString& path, const struct stat& reached) {
  QFileInfo end(path);
  for (int depth = 128; --depth && end.isSymLink();)
    end.setFile(end.symLinkTarget());
  struct stat st;
  if (end.filePath() == path || (::stat(QFile::encodeName(end.filePath()).constData(), &st) == 0 &&
                                 st.st_dev == reached.st_dev && st.st_ino == reached.st_ino))
    return {};
  return {QStringLiteral("it is a symbolic link to a name that is not valid UTF-8, and would "
                         "write another file"),
          QStringLiteral("geçerli UTF-8 olmayan bir ada varan bir simgesel bağ, başka bir "
                         "dosyaya yazardı")};
}

// A file descriptor, closed with its owner.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int f) : fd(f) {}
  Descriptor(Descriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// A regular file opened for reading, fd -1 with the reason otherwise.
Descriptor OpenForReading(const QString& path, Reason& error) {
  if (Reason why = NameReason(path); !why.isEmpty()) {
    error = why;
    return Descriptor(-1);
  }
  const QByteArray name = QFile::encodeName(path);
  struct stat st;
  // Looked at before it is opened: opening a device may do something.
  if (::stat(name.constData(), &st) != 0) {
    error = SystemReason(errno);
    return Descriptor(-1);
  }
  if (!S_ISREG(st.st_mode)) {
    error = KindReason(st.st_mode);
    return Descriptor(-1);
  }
  // And again once open, where nothing can block: it may have been swapped.
  Descriptor file{::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
    error = SystemReason(errno);
    return Descriptor(-1);
  }
  if (!S_ISREG(st.st_mode)) {
    error = KindReason(st.st_mode);
    return Descriptor(-1);
  }
  return file;
}

}  // namespace

Reason NameReason(const QString& path) {
  if (path.contains(QChar(0)))
    return {QStringLiteral("its name holds a NUL"), QStringLiteral("adında bir NUL var")};
  const QByteArray bytes = QFile::encodeName(path);
  if (QFile::decodeName(bytes) != path) return NotUtf8();
  return {};
}

Reason ListedNameReason(const QString& path) {
  if (Reason why = NameReason(path); !why.isEmpty()) return why;
  const QByteArray bytes = QFile::encodeName(path);
  if (!path.contains(QChar(QChar::ReplacementCharacter))) return {};
  const QList<QByteArray> parts = bytes.split('/');
  for (qsizetype k = 0; k < parts.size(); ++k) {
    const QString part = QFile::decodeName(parts[k]);
    if (!part.contains(QChar(QChar::ReplacementCharacter))) continue;
    QByteArray folder = bytes.left(
        std::accumulate(parts.cbegin(), parts.cbegin() + k, qsizetype(0),
                        [](qsizetype n, const QByteArray& p) { return n + p.size() + 1; }));
    if (folder.isEmpty()) folder = ".";
    DIR* listing = ::opendir(folder.constData());
    if (!listing) continue;  // nothing to confuse it with that can be seen
    bool twin = false;
    while (const dirent* entry = ::readdir(listing))
      if (parts[k] != entry->d_name && QFile::decodeName(entry->d_name) == part) twin = true;
    ::closedir(listing);
    if (twin)
      return {QStringLiteral("another name in its folder reads the same (one not valid UTF-8)"),
              QStringLiteral("klasöründe aynı okunan başka bir ad var (geçerli UTF-8 olmayan)")};
  }
  return {};
}

QString FileNameFromBytes(const QByteArray& bytes) {
  const QString name = QFile::decodeName(bytes);
  if (QFile::encodeName(name) == bytes) return name;
  QString kept;
  for (qsizetype i = 0; i < bytes.size();) {
    if (const qsizetype n = Utf8Length(bytes, i)) {
      kept += QString::fromUtf8(bytes.constData() + i, n);
      i += n;
    } else {
      kept += QChar(char16_t(0xDC00 + uchar(bytes[i++])));
    }
  }
  return kept;
}

QString ShownName(const QString& path) {
  QString shown;
  for (const QChar c : path)
    if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
      shown += QStringLiteral("\\x%1").arg(c.unicode() - 0xDC00, 2, 16, QLatin1Char('0'));
    else if (c.unicode() == 0)  // would end the message's text there
      shown += QStringLiteral("\\x00");
    else
      shown += c;
  return shown;
}

Reason TargetReason(const QString& path) {
  if (Reason why = NameReason(path); !why.isEmpty()) return why;
  const QByteArray name = QFile::encodeName(path);
  struct stat st;
  if (::stat(name.constData(), &st) == 0)
    return S_ISREG(st.st_mode) ? LinkReason(path, st) : KindReason(st.st_mode);
  const int error = errno;
  if (error != ENOENT) return SystemReason(error);
  // Written through, it would make a file where the link points.
  if (::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode))
    return {QStringLiteral("it is a symbolic link to nothing"),
            QStringLiteral("bu hiçbir şeye varmayan bir simgesel bağ")};
  return {};  // a new file, or no folder for it, which opening says
}

Reason ReadableReason(const QString& path) {
  Reason error;
  OpenForReading(path, error);
  return error;
}

Reason OpenPictureFile(QSaveFile& file) {
  if (Reason why = TargetReason(file.fileName()); !why.isEmpty()) return why;
  // Unbuffered, so that a failed write reports at once and with the system's
  // reason; the buffered device reports it late, or as "Unknown error".
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return SystemReason(file.errorString());
  return {};
}

PngRows ColourRows(const Colour* pixels, int w) {
  return [pixels, w](int y, std::uint8_t* rgb) {
    const Colour* row = pixels + std::size_t(y) * std::size_t(w);
    for (int x = 0; x < w; ++x, rgb += 3) {
      rgb[0] = std::uint8_t(Red(row[x]));
      rgb[1] = std::uint8_t(Green(row[x]));
      rgb[2] = std::uint8_t(Blue(row[x]));
    }
  };
}

namespace {

// Commits the file when the encoding gave no reason and was not stopped.
Reason Commit(Reason why, QSaveFile& file, const PngProgress& progress) {
  if (why.isEmpty() && progress.stop && progress.stop->load()) why = PngStopped();
  // What stands at the name now is replaced: it must still be a file.
  if (why.isEmpty()) why = TargetReason(file.fileName());
  if (!why.isEmpty()) {
    file.cancelWriting();
    file.commit();  // removes the temporary file
    return why;
  }
  if (!file.commit()) return SystemReason(file.errorString());
  return {};
}

}  // namespace

Reason WritePng(int width, int height, const PngRows& rows, const TextChunks& texts,
                QSaveFile& file, const PngProgress& progress) {
  return Commit(EncodePng(width, height, rows, texts, file, progress), file, progress);
}

Reason WritePngBands(int width, int height, int bandRows, const PngBands& bands,
                     const TextChunks& texts, QSaveFile& file, int workers,
                     const PngProgress& progress) {
  return Commit(EncodePngBands(width, height, bandRows, bands, texts, file, workers, progress),
                file, progress);
}

bool ReadPng(const QString& path, TextChunks& texts, QSize& size, Reason& error) {
  texts.clear();
  const Descriptor file = OpenForReading(path, error);
  if (file.fd < 0) return false;
  int width = 0, height = 0;
  error = DecodePngTexts(file.fd, width, height, texts);
  if (!error.isEmpty()) {
    texts.clear();
    return false;
  }
  size = QSize(width, height);
  return true;
}

}  // namespace kd
