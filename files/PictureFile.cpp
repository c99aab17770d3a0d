#include "PictureFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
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

Reason TargetReason(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st;
  if (::stat(name.constData(), &st) == 0)
    return S_ISREG(st.st_mode) ? Reason() : KindReason(st.st_mode);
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

Reason WritePng(int width, int height, const PngRows& rows, const TextChunks& texts,
                QSaveFile& file, const PngProgress& progress) {
  Reason why = EncodePng(width, height, rows, texts, file, progress);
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
