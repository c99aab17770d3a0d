#pragma once

// The texts a saved picture carries, which say what it shows.
#include <QString>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Picture.h"
#include "PngFile.h"

namespace kd {

// The texts a saved picture carries: what it shows, exactly and readably, and
// the program that made it. Centres and c are written as the readouts show
// them, the imaginary part growing upwards.
TextChunks DescribePicture(const PictureSettings& settings);
// The same, with the total magnification shown beside a Mandelbrot picture:
// a 6-byte real, written exactly.
TextChunks DescribePicture(const PictureSettings& settings, Extended totalZoom);

// The same for a picture drawn at device pixels, ratio of them to a logical
// pixel: the scale per logical pixel and the ratio go with it.
TextChunks DescribePicture(const PictureSettings& settings, Extended totalZoom, Extended viewScale,
                           double ratio);
// The scale per logical pixel of a picture saved at device pixels: nullopt,
// with no reason, for one that is not; with the reason in *error when the
// text is no positive number.
std::optional<Extended> ReadViewScale(const TextChunks& texts, Reason* error);

// The total magnification a picture's texts carry: nullopt, with no reason,
// when they carry none; nullopt with the reason in *error when it is no
// 6-byte real, or 0.
std::optional<Extended> ReadTotalZoom(const TextChunks& texts, Reason* error);

// The program as the pictures name it: "Kiviosa dodidu 3.5".
std::string ProgramName();

// The picture those texts describe, its size left as in `base`; nullopt, with
// the reason in *error, when they describe none.
std::optional<PictureSettings> ReadPicture(const TextChunks& texts, const PictureSettings& base,
                                           Reason* error);

// A picture file saved by the program, as the window and the command read it.
struct SavedPicture {
  // As it was drawn: the file's size; a Mandelbrot picture's scale per pixel
  // of the file, which are device pixels when ratio is above 1.
  PictureSettings settings;
  // A Mandelbrot picture's view on the screen: its scale per logical pixel,
  // the device pixels per logical one, and the total magnification shown
  // (the file's own, else the one that scale implies).
  Extended viewScale = 100;
  double ratio = 1;
  Extended total = 1;
};
// Why a file gave no picture: it could not be read as a PNG file, or it
// carries no view of this program.
enum class SavedPictureFault { None, Unreadable, NoView };
// The picture saved at path; nullopt, with the fault and its one-line reason,
// otherwise.
std::optional<SavedPicture> ReadSavedPicture(const QString& path, SavedPictureFault* fault,
                                             Reason* reason);

}  // namespace kd
