#include "PictureDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "Application.h"
#include "FocusKeeper.h"
#include "PictureFile.h"

namespace kd {

namespace {

// The desktop's place for the program's settings.
constexpr char kLastFolder[] = "LastFolder";
std::unique_ptr<QSettings> Settings() {
  return std::make_unique<QSettings>(QStringLiteral("kiviosa-dodidu"),
                                     QStringLiteral("kiviosa-dodidu"));
}

}  // namespace

// Also in an earlier run.
QString LastFolder() {
  QString folder = Settings()->value(QLatin1String(kLastFolder)).toString();
  // Settings may hold any text: a folder whose name reaches another is not used.
  if (folder.isEmpty() || !NameReason(folder).isEmpty() || !QDir(folder).exists())
    folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  return folder;
}

namespace {

// Icons and types by the name alone. Qt's own guess reads the start of a
// file whose name says nothing, which on some never returns (/proc/kmsg, as
// root, waits for the kernel's next message) and freezes the window for good.
class NameOnlyIcons : public QFileIconProvider {
 public:
  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override {
    if (info.isDir()) return icon(Folder);
    const QMimeType mime = ByName(info);
    return QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), icon(File)));
  }
  QString type(const QFileInfo& info) const override {
    if (info.isDir()) return QFileIconProvider::type(info);  // from the folder's kind alone
    const QMimeType mime = ByName(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
  }

 private:
  QMimeType ByName(const QFileInfo& info) const {
    return mimes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
  }
  QMimeDatabase mimes_;
};

// Qt's own dialog, whatever the desktop offers, with icons by name: the
// desktop's may guess by contents as well.
void ListByName(QFileDialog& dialog, NameOnlyIcons& icons) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setIconProvider(&icons);
}

}  // namespace

Reason WritePng(const QImage& image, const TextChunks& texts, const QString& path) {
  QSaveFile file(path);
  if (Reason why = OpenPictureFile(file); !why.isEmpty()) return why;
  // Red, green and blue bytes, as a PNG row holds them.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  const auto rows = [&rgb](int y, std::uint8_t* out) {
    std::memcpy(out, rgb.constScanLine(y), std::size_t(rgb.width()) * 3);
  };
  return WritePng(rgb.width(), rgb.height(), rows, texts, file);
}

QString AskNameToSave(QWidget* parent, const QString& title, const QString& suggested,
                      const QString& filter, const QString& suffix) {
  if (Application && Application->SaveDialog) return Application->SaveDialog(suggested);
  NameOnlyIcons icons;
  QFileDialog dialog(parent, title, suggested, filter);
  ListByName(dialog, icons);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  dialog.selectFile(suggested);
  const TActiveWindowKeeper keyboard(parent);
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    return dialog.selectedFiles().constFirst();
  return {};
}

void SavePictureAs(QWidget* parent, const QImage& image, const TextChunks& texts,
                   const QString& suggestedName) {
  const QString path = AskNameToSave(parent, QStringLiteral("Resmi kaydet"),
                                     QDir(LastFolder()).filePath(suggestedName),
                                     QStringLiteral("PNG (*.png)"), QStringLiteral("png"));
  if (path.isEmpty()) return;
  // The dialog lists names as text: the one picked may read like another.
  Reason why = ListedNameReason(path);
  if (why.isEmpty()) why = WritePng(image, texts, path);
  if (!why.isEmpty())
    throw std::runtime_error(QStringLiteral("\"%1\" kaydedilemedi: %2")
                                 .arg(ShownName(QDir::toNativeSeparators(path)), why.turkish)
                                 .toStdString());
  // Only a folder that took the file is worth starting in again.
  RememberFolder(path);
}

QString AskPictureToOpen(QWidget* parent) {
  QString path;
  if (Application && Application->OpenDialog) {
    path = Application->OpenDialog(LastFolder());
  } else {
    NameOnlyIcons icons;
    QFileDialog dialog(parent, QStringLiteral("Resim aç"), LastFolder(),
                       QStringLiteral("PNG (*.png)"));
    ListByName(dialog, icons);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const TActiveWindowKeeper keyboard(parent);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      path = dialog.selectedFiles().constFirst();
  }
  if (path.isEmpty()) return {};
  if (const Reason why = ListedNameReason(path); !why.isEmpty())
    throw std::runtime_error(QStringLiteral("\"%1\" açılamadı: %2")
                                 .arg(ShownName(QDir::toNativeSeparators(path)), why.turkish)
                                 .toStdString());
  return path;
}

void RememberFolder(const QString& path) {
  Settings()->setValue(QLatin1String(kLastFolder), QFileInfo(path).absolutePath());
}

}  // namespace kd
