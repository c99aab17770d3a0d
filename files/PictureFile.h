#pragma once

#include <QSaveFile>
#include <QSize>
#include <QString>

#include "Colours.h"
#include "PngFile.h"

namespace kd {

// Why path cannot take a picture: empty when it names a regular file (also
// through symbolic links), or nothing yet in an existing folder's place.
// Anything else, a device, a FIFO or a folder, is never replaced.
Reason TargetReason(const QString& path);
// Why path cannot be read as a picture file: empty when it names a regular
// file that opens for reading. Nothing else is opened, so nothing blocks.
Reason ReadableReason(const QString& path);

// Rows of a picture held as colours, w a row, from the top.
PngRows ColourRows(const Colour* pixels, int w);

// Opens a picture file for WritePng: empty, or why it cannot be written.
Reason OpenPictureFile(QSaveFile& file);
// Writes a PNG file with the texts into a file opened beforehand with
// OpenPictureFile (so that a folder that cannot be written is known before
// the picture is made), the rows asked for one by one. The file is written
// under a temporary name in the same folder and renamed when complete, so an
// existing file stays as it was unless the new one is whole; discarded
// otherwise, also when progress.stop is raised (PngStopped()). Empty when
// done, else the reason.
Reason WritePng(int width, int height, const PngRows& rows, const TextChunks& texts,
                QSaveFile& file, const PngProgress& progress = {});

// The texts and the size of a PNG file; false, with the reason, when it
// cannot be read as one.
bool ReadPng(const QString& path, TextChunks& texts, QSize& size, Reason& error);

}  // namespace kd
