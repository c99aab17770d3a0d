#include "PictureFile.h"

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
  return folder;
}

}  // namespace

QString WritePng(const QImage& image, const TextChunks& texts, const QString& path) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  return WritePng(image, texts, file);
}

QString WritePng(const QImage& image, const TextChunks& texts, QSaveFile& file) {
  QImageWriter writer(&file, "png");
  for (const auto& [key, value] : texts)
    writer.setText(QString::fromStdString(key), QString::fromStdString(value));
  // 24-bit rows and a fast zlib level: a third of the default's time for a
  // file about a third larger.
  writer.setCompression(30);
  if (!writer.write(image.convertToFormat(QImage::Format_RGB888))) {
    // The device's reason (disk full, file too large) says more than the
    // writer's; it is known once its buffer has been written out.
    file.flush();
    const QString why =
        file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
    file.cancelWriting();
    return why;
  }
  if (!file.commit()) return file.errorString();
  return {};
}

bool ReadPng(const QString& path, TextChunks& texts, QSize& size, QString& error) {
  QImageReader reader(path, "png");
  if (!reader.canRead()) {
    error = reader.errorString();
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
  QString& folder = LastFolder();
  if (folder.isEmpty()) {
    folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  }
  const QString suggested = QDir(folder).filePath(suggestedName);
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
  folder = QFileInfo(path).absolutePath();
  const QString why = WritePng(image, texts, path);
  if (!why.isEmpty())
    throw std::runtime_error(QStringLiteral("\"%1\" kaydedilemedi: %2")
                                 .arg(QDir::toNativeSeparators(path), why)
                                 .toStdString());
}

}  // namespace kd
