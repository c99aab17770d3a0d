#pragma once

// The PNG format as this program writes and reads it: 8-bit RGB rows and
// text chunks, encoded row by row so that a stop is honoured at once, and
// read back as the size and the texts alone, every chunk checked, nothing
// trusted.
#include <QIODevice>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Reason.h"

namespace kd {

using TextChunks = std::vector<std::pair<std::string, std::string>>;

// Fills row y of the picture, left to right, as 3 bytes a pixel: red, green, blue.
using PngRows = std::function<void(int y, std::uint8_t* rgb)>;

// What the encoder looks at between rows.
struct PngProgress {
  const std::atomic<bool>* stop = nullptr;  // raised: the encoding ends, kPngStopped
  std::function<void(int rows)> rowsDone;
};
extern const char kPngStopped[];
// The encoding stopped: in English kPngStopped.
Reason PngStopped();

// Writes the picture with the texts (Latin-1, no NUL) to out as it encodes.
// Empty when done, PngStopped() when stopped, else the reason.
Reason EncodePng(int width, int height, const PngRows& rows, const TextChunks& texts,
                 QIODevice& out, const PngProgress& progress = {});

// Fills rows first .. first + rows - 1 of the picture, row after row, 3
// bytes a pixel; false stops the encoding (kPngStopped).
using PngBands = std::function<bool(int first, int rows, std::uint8_t* rgb)>;

// The same file for a picture made band by band and never held whole: bands
// of bandRows rows (the last one may be shorter) asked for in order, each
// filtered as EncodePng filters and compressed in pieces of a fixed number
// of rows on `workers` threads (0: on this one), every piece an independent
// run of deflate blocks ending on a byte, joined into one zlib stream, as
// parallel gzip tools do. Its bytes depend on the picture and bandRows
// alone, never on workers. progress.rowsDone after each band.
Reason EncodePngBands(int width, int height, int bandRows, const PngBands& bands,
                      const TextChunks& texts, QIODevice& out, int workers,
                      const PngProgress& progress = {});

// Limits on what a file may hold before the reader refuses it.
constexpr int kPngMaxTexts = 1000;
constexpr std::size_t kPngMaxTextBytes = 1 << 20;  // all values together, inflated

// The size and the texts, in file order, of the PNG file open for reading
// at fd, read to its end. Empty when read, else the reason ("it is not a PNG
// file", "it is a damaged PNG file: ...", "it holds more than 1000 texts",
// the system's reason for a failed read).
Reason DecodePngTexts(int fd, int& width, int& height, TextChunks& texts);

}  // namespace kd
