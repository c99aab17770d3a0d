// The PNG reader on any bytes: it must give a size and texts, or one reason,
// and nothing else (no crash, no sanitizer report, no hang). What it keeps
// must stay within its bounds.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "PngFile.h"
#include "SavedPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The reader reads a file: a file in memory, so that no disk is touched.
  const int fd = memfd_create("fuzz.png", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += std::size_t(n);
  }
  lseek(fd, 0, SEEK_SET);
  int width = 0, height = 0;
  kd::TextChunks texts;
  const kd::Reason why = kd::DecodePngTexts(fd, width, height, texts);
  close(fd);
  if (!why.isEmpty()) return 0;
  std::size_t bytes = 0;
  for (const auto& [key, value] : texts) {
    if (key.empty() || key.size() > 79 || value.find('\0') != std::string::npos) std::abort();
    bytes += value.size();
  }
  if (texts.size() > std::size_t(kd::kPngMaxTexts) || bytes > kd::kPngMaxTextBytes ||
      width < 1 || height < 1)
    std::abort();
  // What the window and the command make of the texts.
  kd::Reason reason;
  if (const auto picture = kd::ReadPicture(texts, kd::PictureSettings{}, &reason)) {
    kd::ReadTotalZoom(texts, &reason);
    kd::ReadViewScale(texts, &reason);
  }
  return 0;
}
