#pragma once

#include <QImage>
#include <QSaveFile>
#include <QString>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "PngFile.h"

namespace kd {

// Why path cannot take a picture: empty when it names a regular file (also
// through symbolic links), or nothing yet in an existing folder's place.
// Anything else, a device, a FIFO or a folder, is never replaced.
QString TargetReason(const QString& path);
// Why path cannot be read as a picture file: empty when it names a regular
// file that opens for reading. Nothing else is opened, so nothing blocks.
QString ReadableReason(const QString& path);

// Writes image as a PNG file with the texts. The file is written under a
// temporary name in the same folder and renamed when complete, so an
// existing file stays as it was unless the new one is whole. Empty when
// done, else the reason.
QString WritePng(const QImage& image, const TextChunks& texts, const QString& path);
// Opens a picture file for WritePng: empty, or why it cannot be written.
QString OpenPictureFile(QSaveFile& file);
// The same into a file opened beforehand with OpenPictureFile (so that a
// folder that cannot be written is known before the picture is made), the
// rows asked for one by one; committed when whole, discarded otherwise, also
// when progress.stop is raised (kPngStopped).
QString WritePng(int width, int height, const PngRows& rows, const TextChunks& texts,
                 QSaveFile& file, const PngProgress& progress = {});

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
