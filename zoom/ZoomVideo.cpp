/*
 * Encodes a zoom's pictures as a video with FFmpeg, and decodes PNG files and videos back into
 * colours. A ZoomVideo is used in a fixed order: Open, then Add for each frame, then Finish. The
 * frames go to a temporary file beside the target, which takes the target's name only at the end
 * of Finish. An early return on the way, by a failure or a stop, leaves the cleaning up to the
 * destructor of its State. The frames come either fresh from the drawing or from a folder of PNG
 * files.
 */
#include "ZoomVideo.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

#include "PictureFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace kd {

namespace {

// FFmpeg's own messages would add lines to the command's one: its errors
// come back as codes, said once.
void Quiet() {
  // The level holds for the whole process, not for one context.
  av_log_set_level(AV_LOG_QUIET);
}

Reason Said(const QString& text) {
  // Reason takes an English and a Turkish text. These messages have one wording for both.
  return Reason(text, text);
}

Reason Av(const char* what, int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return Said(QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(text)));
}

// Packed as 0RGB in a native 32-bit word, which FFV1 keeps exactly.
void ToWords(const std::vector<Colour>& pixels, std::uint32_t* out, int width, int height,
             int stride) {
  for (int y = 0; y < height; ++y) {
    // The stride counts bytes and may be more than four times the width, as FFmpeg pads its rows.
    // The row is therefore found by bytes and not by words.
    std::uint32_t* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) +
                                                          std::ptrdiff_t(y) * stride);
    for (int x = 0; x < width; ++x) {
      const Colour c = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
      // Red 255, green 128 and blue 0 become 0x00FF8000. The top byte stays zero.
      row[x] = std::uint32_t(Red(c)) << 16 | std::uint32_t(Green(c)) << 8 | std::uint32_t(Blue(c));
    }
  }
}

// Any decoded frame as colours, through 0RGB words (a frame of FFmpeg's
// own, padded as its conversions write).
bool FromFrame(const AVFrame* frame, std::vector<Colour>& pixels) {
  const int w = frame->width, h = frame->height;
  AVFrame* words = av_frame_alloc();
  if (!words) throw std::bad_alloc();
  // Format and size have to be set before av_frame_get_buffer, which works out the stride and the
  // padding from them.
  words->format = AV_PIX_FMT_0RGB32;
  words->width = w;
  words->height = h;
  // Source and target have the same size, so only the pixel format changes.
  SwsContext* sws = sws_getContext(w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_0RGB32,
                                   SWS_POINT, nullptr, nullptr, nullptr);
  const bool ok = sws && av_frame_get_buffer(words, 0) >= 0;
  if (ok) {
    sws_scale(sws, frame->data, frame->linesize, 0, h, words->data, words->linesize);
    pixels.resize(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          words->data[0] + std::ptrdiff_t(y) * words->linesize[0]);
      // The reverse of ToWords, into a Colour with red in its lowest byte: the word 0x00FF8000
      // becomes 0x000080FF.
      for (int x = 0; x < w; ++x)
        pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = Colour(row[x] >> 16 & 0xFF) |
                                                                   Colour(row[x] >> 8 & 0xFF) << 8 |
                                                                   Colour(row[x] & 0xFF) << 16;
    }
  }
  // Reached after a failure as well. Both calls accept what was not allocated.
  sws_freeContext(sws);
  av_frame_free(&words);
  return ok;
}

}  // namespace

QString VideoSizeError(int width, int height, bool lossless) {
  // 4:2:0 keeps one colour sample for two pixels in each direction, so an odd side does not
  // divide. 1921x1080 is refused, while with lossless it passes.
  if (!lossless && (width % 2 || height % 2))
    return QStringLiteral(
               "--size: H.264 takes even sides only, and %1x%2 is not; "
               "give an even size, or --lossless")
        .arg(width)
        .arg(height);
  return {};
}

// Owns all that Open creates, so Open can return at any step and the destructor frees what exists
// by then. The stream is the exception: it belongs to the format context and is freed with it.
struct ZoomVideo::State {
  QString path, temporary;
  int width = 0, height = 0;
  // The next frame's time, counted in units of 1/fps: at 25 frames a second, number 50 is shown at
  // 2 seconds.
  std::int64_t next = 0;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVFrame* words = nullptr;  // the 0RGB frame H.264's is converted from
  SwsContext* sws = nullptr;
  AVPacket* packet = nullptr;
  // Set only after the rename. Until then the temporary file is removed with the State.
  bool finished = false;

  ~State() {
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_frame_free(&words);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    if (format) {
      // Freeing the format context does not close its file, so that comes first. After Finish the
      // pointer is already null.
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
    if (!finished && !temporary.isEmpty()) QFile::remove(temporary);
  }

  // Sends a frame, or the end (nullptr), and writes the packets it gives.
  Reason Send(AVFrame* f) {
    if (const int e = avcodec_send_frame(codec, f); e < 0) return Av("encoding", e);
    // One frame may give no packet, as the encoder looks ahead, or several at once, so packets are
    // taken until it has none.
    for (;;) {
      const int e = avcodec_receive_packet(codec, packet);
      // EAGAIN means that the encoder wants another frame, and EOF that it has given everything
      // after the end was sent. Neither is an error.
      if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return {};
      if (e < 0) return Av("encoding", e);
      // The container may choose its own time unit when the header is written. If it takes
      // 1/12800, time 3 in units of 1/25 becomes 1536.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // This call takes over the packet's data and leaves the packet blank, so it is reused
      // without an unref.
      if (const int w = av_interleaved_write_frame(format, packet); w < 0) return Av("writing", w);
    }
  }
};

// Defaulted here and not in the header, because State is a complete type only in this file.
ZoomVideo::ZoomVideo() = default;
ZoomVideo::~ZoomVideo() = default;

Reason ZoomVideo::Open(const QString& path, int width, int height, int fps, bool lossless) {
  Quiet();
  // A second Open starts anew: replacing the State closes what an earlier one had open and removes
  // its unfinished file.
  s_ = std::make_unique<State>();
  State& s = *s_;
  s.path = path;
  s.width = width;
  s.height = height;
  // Asked before a file is created, so a refused target leaves nothing behind.
  if (const Reason why = TargetReason(path); !why.isEmpty()) return why;
  // A symbolic link to a file writes that file and stays a link, as a picture's does.
  if (const QFileInfo link(path); link.isSymLink()) s.path = link.symLinkTarget();
  // The ending of the path as given decides, not that of a link's target. Any ending other than
  // .mkv gives MP4.
  const bool matroska = path.endsWith(QLatin1String(".mkv"), Qt::CaseInsensitive);
  {
    // A name of its own beside the video, renamed to it when finished.
    const QFileInfo info(s.path);
    // In the target's own folder, so that the final rename stays within one file system and
    // replaces the target in one step. The Xs are filled in by Qt to make the name unique.
    QTemporaryFile file(info.absoluteDir().filePath(QStringLiteral(".") + info.fileName() +
                                                    QStringLiteral(".XXXXXX")));
    // The file has to outlive this object, as FFmpeg opens it again by name. From here on State
    // removes it.
    file.setAutoRemove(false);
    if (!file.open()) return SystemReason(file.errorString());
    s.temporary = file.fileName();
    // As any new file: what the umask leaves of 0666.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(file.handle(), 0666 & ~mask);
  }
  const QByteArray temporary = QFile::encodeName(s.temporary);
  // The container is named outright, because the temporary name's ending tells FFmpeg nothing.
  if (const int e = avformat_alloc_output_context2(
          &s.format, nullptr, matroska ? "matroska" : "mp4", temporary.constData());
      e < 0)
    return Av("the container", e);
  const AVCodec* encoder =
      lossless ? avcodec_find_encoder(AV_CODEC_ID_FFV1) : avcodec_find_encoder_by_name("libx264");
  if (!encoder)
    return Said(lossless ? QStringLiteral("this FFmpeg has no FFV1 encoder")
                         : QStringLiteral("this FFmpeg has no libx264 encoder"));
  s.codec = avcodec_alloc_context3(encoder);
  s.stream = avformat_new_stream(s.format, nullptr);
  s.frame = av_frame_alloc();
  s.packet = av_packet_alloc();
  if (!s.codec || !s.stream || !s.frame || !s.packet) throw std::bad_alloc();
  s.codec->width = width;
  s.codec->height = height;
  // One unit of time is one frame, which is what lets Add number the frames 0, 1, 2 as their
  // times.
  s.codec->time_base = AVRational{1, fps};
  s.codec->framerate = AVRational{fps, 1};
  s.codec->pix_fmt = lossless ? AV_PIX_FMT_0RGB32 : AV_PIX_FMT_YUV420P;
  if (lossless) {
    // Each frame is coded by itself, so a player can start at any of them.
    s.codec->gop_size = 1;
    s.codec->level = 3;
  } else {
    av_opt_set(s.codec->priv_data, "crf", "18", 0);
  }
  // Some containers, MP4 among them, keep the codec's headers once at the front of the file. The
  // encoder has to know this before it is opened.
  if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int e = avcodec_open2(s.codec, encoder, nullptr); e < 0) return Av("the encoder", e);
  s.stream->time_base = s.codec->time_base;
  // Only after the encoder is open, since opening it fills in the headers that are copied here.
  if (const int e = avcodec_parameters_from_context(s.stream->codecpar, s.codec); e < 0)
    return Av("the encoder", e);
  if (const int e = avio_open(&s.format->pb, temporary.constData(), AVIO_FLAG_WRITE); e < 0)
    return Av("opening", e);
  if (const int e = avformat_write_header(s.format, nullptr); e < 0) return Av("writing", e);
  s.frame->format = s.codec->pix_fmt;
  s.frame->width = width;
  s.frame->height = height;
  if (const int e = av_frame_get_buffer(s.frame, 0); e < 0) return Av("a frame", e);
  // H.264 needs a second frame: the colours go into words as 0RGB and are converted from there
  // into the encoder's 4:2:0 frame. FFV1 takes the 0RGB words directly.
  if (!lossless) {
    s.words = av_frame_alloc();
    if (!s.words) throw std::bad_alloc();
    s.words->format = AV_PIX_FMT_0RGB32;
    s.words->width = width;
    s.words->height = height;
    if (const int e = av_frame_get_buffer(s.words, 0); e < 0) return Av("a frame", e);
    s.sws = sws_getContext(width, height, AV_PIX_FMT_0RGB32, width, height, AV_PIX_FMT_YUV420P,
                           SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!s.sws) return Said(QStringLiteral("no conversion to 4:2:0"));
  }
  return {};
}

Reason ZoomVideo::Add(const std::vector<Colour>& pixels) {
  State& s = *s_;
  // The encoder may still hold the buffer of the frame before. This gives the frame a new one in
  // that case, so that writing the next picture does not change one not yet encoded.
  if (const int e = av_frame_make_writable(s.frame); e < 0) return Av("a frame", e);
  // Open makes the converter for H.264 only, so its presence chooses the way. Either way pixels
  // must hold width times height colours, which is not checked here.
  if (s.sws) {
    ToWords(pixels, reinterpret_cast<std::uint32_t*>(s.words->data[0]), s.width, s.height,
            s.words->linesize[0]);
    sws_scale(s.sws, s.words->data, s.words->linesize, 0, s.height, s.frame->data,
              s.frame->linesize);
  } else {
    ToWords(pixels, reinterpret_cast<std::uint32_t*>(s.frame->data[0]), s.width, s.height,
            s.frame->linesize[0]);
  }
  s.frame->pts = s.next++;
  return s.Send(s.frame);
}

Reason ZoomVideo::Finish() {
  State& s = *s_;
  // Sending the end brings out the frames the encoder still holds. They have to be in the file
  // before the trailer, which completes the container.
  if (const Reason why = s.Send(nullptr); !why.isEmpty()) return why;
  if (const int e = av_write_trailer(s.format); e < 0) return Av("writing", e);
  // Closing writes out what is still buffered, so a full disk may show only here. It therefore
  // comes before the rename and its result is checked.
  if (const int e = avio_closep(&s.format->pb); e < 0) return Av("writing", e);
  // Replaces an older video of that name, which stays whole until this moment.
  if (std::rename(QFile::encodeName(s.temporary).constData(),
                  QFile::encodeName(s.path).constData()) != 0)
    return SystemReason(errno);
  s.finished = true;
  return {};
}

Reason WriteZoomVideo(const ZoomSettings& given, const QString& path, int fps, bool lossless,
                      const ZoomProgress& progress) {
  ZoomVideo video;
  // Opened before any drawing, so that a bad path or a missing encoder is reported at once. The
  // size is that of the pictures and is the same for all frames.
  if (const Reason why = video.Open(path, given.picture.width, given.picture.height, fps, lossless);
      !why.isEmpty())
    return why;
  ZoomSettings zoom = given;
  if (!SettleZoomDensity(zoom, progress)) return PngStopped();
  std::vector<Colour> pixels;
  const int frames = zoom.path.frames;
  for (int k = 0; k < frames; ++k) {
    if (!DrawZoomFrame(zoom, k, progress, pixels)) return PngStopped();
    if (const Reason why = video.Add(pixels); !why.isEmpty()) return why;
    if (progress.frameDone) progress.frameDone(k + 1, frames);
  }
  // A stop that came after the last drawing still counts here. Once Finish begins, the flag is no
  // longer looked at.
  if (progress.stop && progress.stop->load()) return PngStopped();
  return video.Finish();
}

Reason AssembleZoomVideo(const QString& folder, const QString& path, int fps, bool lossless,
                         const ZoomProgress& progress) {
  ZoomSettings zoom;
  // Checks the frames by the settings they carry. Whether their pixels decode is found out one by
  // one in the loop below.
  if (const Reason why = ReadZoomFolder(folder, &zoom); !why.isEmpty()) return why;
  const int w = zoom.picture.width, h = zoom.picture.height;
  // Asked before Open, so that an odd size is refused without creating a file.
  if (const QString why = VideoSizeError(w, h, lossless); !why.isEmpty())
    return Said(QStringLiteral("its frames are %1x%2: H.264 takes even sides only; give --lossless")
                    .arg(w)
                    .arg(h));
  ZoomVideo video;
  if (const Reason why = video.Open(path, w, h, fps, lossless); !why.isEmpty()) return why;
  std::vector<Colour> pixels;
  const int frames = zoom.path.frames;
  for (int k = 0; k < frames; ++k) {
    // Nothing is drawn here that would watch the flag, so it is read before each frame.
    if (progress.stop && progress.stop->load()) return PngStopped();
    int fw = 0, fh = 0;
    const QString name = ZoomFrameName(k);
    // The decoded size is compared too, because Add reads w times h colours whatever the vector
    // holds.
    if (!DecodePngPixels(QDir(folder).filePath(name), fw, fh, pixels) || fw != w || fh != h)
      return Said(QStringLiteral("%1 cannot be decoded").arg(name));
    if (const Reason why = video.Add(pixels); !why.isEmpty()) return why;
    if (progress.frameDone) progress.frameDone(k + 1, frames);
  }
  return video.Finish();
}

bool DecodePngPixels(const QString& path, int& width, int& height, std::vector<Colour>& pixels) {
  QFile file(path);
  if (!ReadableReason(path).isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  Quiet();
  const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_PNG);
  if (!decoder) return false;
  AVCodecContext* codec = avcodec_alloc_context3(decoder);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  bool done = codec && packet && frame && avcodec_open2(codec, decoder, nullptr) >= 0 &&
              av_new_packet(packet, int(bytes.size())) >= 0;
  if (done) {
    std::copy(bytes.begin(), bytes.end(), packet->data);
    // The whole file is one packet and gives one picture. The steps run in order and stop at the
    // first that fails.
    done = avcodec_send_packet(codec, packet) >= 0 && avcodec_receive_frame(codec, frame) >= 0 &&
           FromFrame(frame, pixels);
    width = frame->width;
    height = frame->height;
  }
  // Runs on failure as well. These calls accept null pointers, so it does not matter how far the
  // set-up came.
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&codec);
  return done;
}

bool DecodeVideo(const QString& path, int& width, int& height,
                 std::vector<std::vector<Colour>>& frames) {
  Quiet();
  AVFormatContext* format = nullptr;
  // On failure FFmpeg frees the context itself, so there is nothing to close.
  if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
    return false;
  bool ok = avformat_find_stream_info(format, nullptr) >= 0;
  const int index = ok ? av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) : -1;
  ok = index >= 0;
  const AVCodec* decoder =
      ok ? avcodec_find_decoder(format->streams[index]->codecpar->codec_id) : nullptr;
  AVCodecContext* codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  // Earlier failures are not lost by this assignment: they leave codec null. The test of codec
  // also comes before streams is indexed, so an index of -1 is not used.
  ok = codec && packet && frame &&
       avcodec_parameters_to_context(codec, format->streams[index]->codecpar) >= 0 &&
       avcodec_open2(codec, decoder, nullptr) >= 0;
  frames.clear();
  const auto drain = [&] {
    // Takes frames until the decoder wants more input or has ended. The size given back is that of
    // the last frame.
    while (avcodec_receive_frame(codec, frame) >= 0) {
      frames.emplace_back();
      width = frame->width;
      height = frame->height;
      if (!FromFrame(frame, frames.back())) ok = false;
    }
  };
  while (ok && av_read_frame(format, packet) >= 0) {
    // Packets of other streams, such as sound, are passed over but still have to be released
    // below.
    if (packet->stream_index == index) {
      if (avcodec_send_packet(codec, packet) < 0) ok = false;
      drain();
    }
    av_packet_unref(packet);
  }
  if (ok) {
    // An empty packet marks the end. The decoder then gives the frames it held back for
    // reordering, without which the last ones would be missing.
    avcodec_send_packet(codec, nullptr);
    drain();
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&codec);
  avformat_close_input(&format);
  return ok;
}

}  // namespace kd
