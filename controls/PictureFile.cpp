#include "PictureFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <stdexcept>
#include <utility>

#include "Application.h"

namespace kd {

namespace {

// Where the next file dialog starts, while the program runs.
QString& LastFolder() {
  static QString folder;
  if (folder.isEmpty()) {
    folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  }
  return folder;
}

}  // namespace

namespace {

QString KindReason(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("it is a directory");
  if (S_ISFIFO(mode)) return QStringLiteral("it is a FIFO, not a regular file");
  if (S_ISCHR(mode)) return QStringLiteral("it is a character device, not a regular file");
  if (S_ISBLK(mode)) return QStringLiteral("it is a block device, not a regular file");
  if (S_ISSOCK(mode)) return QStringLiteral("it is a socket, not a regular file");
  return QStringLiteral("it is not a regular file");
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
Descriptor OpenForReading(const QString& path, QString& error) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st;
  // Looked at before it is opened: opening a device may do something.
  if (::stat(name.constData(), &st) != 0) {
    error = qt_error_string(errno);
    return Descriptor(-1);
  }
  if (!S_ISREG(st.st_mode)) {
    error = KindReason(st.st_mode);
    return Descriptor(-1);
  }
  // And again once open, where nothing can block: it may have been swapped.
  Descriptor file{::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
    error = qt_error_string(errno);
    return Descriptor(-1);
  }
  if (!S_ISREG(st.st_mode)) {
    error = KindReason(st.st_mode);
    return Descriptor(-1);
  }
  return file;
}

// Row y of an RGB32 image as red, green and blue.
PngRows ImageRows(const QImage& image) {
  return [&image](int y, std::uint8_t* rgb) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x, rgb += 3) {
      rgb[0] = std::uint8_t(qRed(line[x]));
      rgb[1] = std::uint8_t(qGreen(line[x]));
      rgb[2] = std::uint8_t(qBlue(line[x]));
    }
  };
}

}  // namespace

QString TargetReason(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st;
  if (::stat(name.constData(), &st) == 0)
    return S_ISREG(st.st_mode) ? QString() : KindReason(st.st_mode);
  const int error = errno;
  if (error != ENOENT) return qt_error_string(error);
  // Written through, it would make a file where the link points.
  if (::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode))
    return QStringLiteral("it is a symbolic link to nothing");
  return {};  // a new file, or no folder for it, which opening says
}

QString ReadableReason(const QString& path) {
  QString error;
  OpenForReading(path, error);
  return error;
}

QString OpenPictureFile(QSaveFile& file) {
  if (QString why = TargetReason(file.fileName()); !why.isEmpty()) return why;
  // Unbuffered, so that a failed write reports at once and with the system's
  // reason; the buffered device reports it late, or as "Unknown error".
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
  return {};
}

QString WritePng(const QImage& image, const TextChunks& texts, const QString& path) {
  QSaveFile file(path);
  if (QString why = OpenPictureFile(file); !why.isEmpty()) return why;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  return WritePng(rgb.width(), rgb.height(), ImageRows(rgb), texts, file);
}

QString WritePng(int width, int height, const PngRows& rows, const TextChunks& texts,
                 QSaveFile& file, const PngProgress& progress) {
  QString why = EncodePng(width, height, rows, texts, file, progress);
  if (why.isEmpty() && progress.stop && progress.stop->load())
    why = QString::fromLatin1(kPngStopped);
  // What stands at the name now is replaced: it must still be a file.
  if (why.isEmpty()) why = TargetReason(file.fileName());
  if (!why.isEmpty()) {
    file.cancelWriting();
    file.commit();  // removes the temporary file
    return why;
  }
  if (!file.commit()) return file.errorString();
  return {};
}

bool ReadPng(const QString& path, TextChunks& texts, QSize& size, QString& error) {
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

void SavePictureAs(QWidget* parent, const QImage& image, const TextChunks& texts,
                   const QString& suggestedName) {
  const QString suggested = QDir(LastFolder()).filePath(suggestedName);
  QString path;
  if (Application && Application->SaveDialog) {
    path = Application->SaveDialog(suggested);
  } else {
    QFileDialog dialog(parent, QStringLiteral("Resmi kaydet"), suggested,
                       QStringLiteral("PNG (*.png)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(suggested);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      path = dialog.selectedFiles().constFirst();
  }
  if (path.isEmpty()) return;
  const QString why = WritePng(image, texts, path);
  if (!why.isEmpty())
    throw std::runtime_error(QStringLiteral("\"%1\" kaydedilemedi: %2")
                                 .arg(QDir::toNativeSeparators(path), why)
                                 .toStdString());
  // Only a folder that took the file is worth starting in again.
  RememberFolder(path);
}

QString AskPictureToOpen(QWidget* parent) {
  if (Application && Application->OpenDialog) return Application->OpenDialog(LastFolder());
  QFileDialog dialog(parent, QStringLiteral("Resim aç"), LastFolder(),
                     QStringLiteral("PNG (*.png)"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

void RememberFolder(const QString& path) {
  LastFolder() = QFileInfo(path).absolutePath();
}

}  // namespace kd
