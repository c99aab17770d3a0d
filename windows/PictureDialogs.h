#pragma once

// Saving and opening pictures as the user asks: Qt's own file dialogs,
// starting in the folder last used.
#include <QImage>
#include <QString>
#include <QWidget>

#include "PngFile.h"

namespace kd {

// Writes image (opaque) as a PNG file with the texts, as WritePng does.
// Empty when done, else the reason.
Reason WritePng(const QImage& image, const TextChunks& texts, const QString& path);

// Asks where to save a picture (Qt's file dialog, starting in the
// folder last saved to) and saves it there. A failure is thrown, for the
// error box; nothing happens when the user cancels.
void SavePictureAs(QWidget* parent, const QImage& image, const TextChunks& texts,
                   const QString& suggestedName);

// Asks where to save a file of another kind (Qt's file dialog, with icons
// by name), starting at suggested; empty when the user cancels. The name
// is not checked here: ListedNameReason does that before it is written.
QString AskNameToSave(QWidget* parent, const QString& title, const QString& suggested,
                      const QString& filter, const QString& suffix);

// The folder the next file dialog starts in: the one last saved to or
// opened from, while it is there; else the pictures' folder or home.
QString LastFolder();

// Asks for a picture to open (Qt's file dialog, PNG files, starting
// in the folder last saved to or opened from); empty when the user cancels.
// A name picked that reads like another file's is thrown, for the error box.
QString AskPictureToOpen(QWidget* parent);
// The folder of a file opened or saved, where the next dialog starts, also
// in a later run: kept in the desktop's settings (QSettings).
void RememberFolder(const QString& path);

}  // namespace kd
