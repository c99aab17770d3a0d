#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QSize>
#include <QString>

#include "Colours.h"
#include "PngFile.h"

namespace kd {

// A file name from the bytes the system gave (an argument, a dropped file's
// URL), as the functions here take it: decoded as Qt decodes file names when
// Qt encodes it back to the same bytes. Otherwise each byte that is no part
// of valid UTF-8 becomes U+DC80 to U+DCFF: a name Qt would give the system as
// other bytes, another file's name, which the functions here refuse and a
// message can still show byte by byte.
QString FileNameFromBytes(const QByteArray& bytes);
// A name as a message shows it: each byte FileNameFromBytes kept, and a
// NUL, as \xNN.
QString ShownName(const QString& path);
// Why path would not reach the file its text names, empty when it does: Qt
// gives the system a name's UTF-8.
Reason NameReason(const QString& path);
// The same for a name picked from a listing, a file dialog's: Qt reads the
// names a folder lists with each byte that is no part of valid UTF-8 as
// U+FFFD, so a name with U+FFFD is refused where its folder holds another
// name that reads the same.
Reason ListedNameReason(const QString& path);

// Why path cannot take a picture: empty when it names a regular file (also
// through symbolic links), or nothing yet in an existing folder's place.
// Anything else, a device, a FIFO or a folder, is never replaced, nor a name
// that would reach another file than its text names (FileNameFromBytes).
Reason TargetReason(const QString& path);
// Why path cannot be read as a picture file: empty when it names a regular
// file that opens for reading. Nothing else is opened, so nothing blocks; a
// name that would reach another file is refused as TargetReason does.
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

// WritePng of a picture made band by band (EncodePngBands).
Reason WritePngBands(int width, int height, int bandRows, const PngBands& bands,
                     const TextChunks& texts, QSaveFile& file, int workers,
                     const PngProgress& progress = {});

// The texts and the size of a PNG file; false, with the reason, when it
// cannot be read as one.
bool ReadPng(const QString& path, TextChunks& texts, QSize& size, Reason& error);

}  // namespace kd
