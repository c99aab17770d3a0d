#pragma once

#include <QImage>
#include <QSaveFile>
#include <QString>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

namespace kd {

// Named texts a PNG file carries beside its picture.
using TextChunks = std::vector<std::pair<std::string, std::string>>;

// Writes image as a PNG file with the texts. The file is written under a
// temporary name in the same folder and renamed when complete, so an
// existing file stays as it was unless the new one is whole. Empty when
// done, else the reason.
QString WritePng(const QImage& image, const TextChunks& texts, const QString& path);
// Opens a picture file for WritePng; false, with the reason in
// file.errorString(), when it cannot be written.
bool OpenPictureFile(QSaveFile& file);
// The same into a file opened beforehand with OpenPictureFile (so that a folder that cannot be
// written is known before the picture is made); committed when whole,
// discarded otherwise.
QString WritePng(const QImage& image, const TextChunks& texts, QSaveFile& file);

// The texts and the size of a PNG file; false, with the reason, when it
// cannot be read as one.
bool ReadPng(const QString& path, TextChunks& texts, QSize& size, QString& error);

// Asks where to save a picture (the desktop's file dialog, starting in the
// folder last saved to) and saves it there. A failure is thrown, for the
// error box; nothing happens when the user cancels.
void SavePictureAs(QWidget* parent, const QImage& image, const TextChunks& texts,
                   const QString& suggestedName);

// Asks for a picture to open (the desktop's file dialog, PNG files, starting
// in the folder last saved to or opened from); empty when the user cancels.
QString AskPictureToOpen(QWidget* parent);
// The folder of a file opened or saved, where the next dialog starts.
void RememberFolder(const QString& path);

}  // namespace kd
