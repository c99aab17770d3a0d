#include "PictureFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>
#include <stdexcept>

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

bool OpenPictureFile(QSaveFile& file) {
  // Unbuffered, so that a failed write reports at once and with the system's
  // reason; the buffered device reports it late, or as "Unknown error".
  return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

QString WritePng(const QImage& image, const TextChunks& texts, const QString& path) {
  QSaveFile file(path);
  if (!OpenPictureFile(file)) return file.errorString();
  return WritePng(image, texts, file);
}

QString WritePng(const QImage& image, const TextChunks& texts, QSaveFile& file) {
  // Encoded in memory first: libpng leaves the image writer by a long jump
  // when the device fails, which loses its row buffer and prints its own line;
  // a failed write of the finished bytes is reported by the file alone.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  for (const auto& [key, value] : texts)
    writer.setText(QString::fromStdString(key), QString::fromStdString(value));
  // 24-bit rows and a fast zlib level: a third of the default's time for a
  // file about a third larger.
  writer.setCompression(30);
  if (!writer.write(image.convertToFormat(QImage::Format_RGB888))) {
    file.cancelWriting();
    return writer.errorString();
  }
  for (qint64 done = 0; done < bytes.size();) {
    const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
    if (written <= 0) {
      const QString why = file.errorString();
      file.cancelWriting();
      return why;
    }
    done += written;
  }
  if (!file.commit()) return file.errorString();
  return {};
}

bool ReadPng(const QString& path, TextChunks& texts, QSize& size, QString& error) {
  QImageReader reader(path, "png");
  if (!reader.canRead()) {
    // A file that is there but holds no PNG leaves the reader with no reason of its own.
    error = reader.error() == QImageReader::UnknownError ? QStringLiteral("not a PNG file")
                                                         : reader.errorString();
    return false;
  }
  texts.clear();
  for (const QString& key : reader.textKeys())
    texts.emplace_back(key.toStdString(), reader.text(key).toStdString());
  size = reader.size();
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
