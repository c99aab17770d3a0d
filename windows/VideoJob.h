#pragma once

// A zoom video written in the background while the windows go on exploring,
// with a small window of its own for its progress and its stop.
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <atomic>
#include <thread>

#include "Picture.h"
#include "ZoomFrames.h"

namespace kd {

class TMainForm;
class TFullPicture;

// WriteZoomVideo, the command line's own, on a thread of its own: the file
// is written under a temporary name and renamed when finished, so a stopped
// or failed video leaves nothing. Its frames leave a core of the drawings'
// workers to the windows' drawings.
class TVideoJob : public QObject {
  Q_OBJECT
 public:
  TVideoJob(const ZoomSettings& zoom, const QString& path, int fps, QObject* parent = nullptr);
  // Stops the video and waits until its thread has ended.
  ~TVideoJob() override;
  TVideoJob(const TVideoJob&) = delete;
  TVideoJob& operator=(const TVideoJob&) = delete;

  void Stop() { stop_.store(true); }
  bool Stopping() const { return stop_.load(); }
  const QString& Path() const { return path_; }

 signals:
  // On the thread of the job's object, queued: after each frame.
  void progressed(int done, int total);
  // Once, when its thread has ended: written (why empty), stopped, or why not (Turkish).
  void finished(bool stopped, const QString& why);

 private:
  QString path_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The running video's window: its frames counted on a bar, and a button that
// stops it. Closing the window only hides it.
class TVideoProgress : public QWidget {
 public:
  explicit TVideoProgress(QWidget* owner);
  QLabel* Label;
  QProgressBar* Bar;
  QPushButton* StopBtn;
};

// The main window's zoom video, one at a time: Ctrl+Shift+S there and on the
// whole screen asks for one in the dialog, or shows the one under way; the
// status bar names the file when it is written, or why not.
class TVideoMaker : public QObject {
  Q_OBJECT
 public:
  explicit TVideoMaker(TMainForm& main);
  ~TVideoMaker() override;

  // Ctrl+Shift+S in window (the main one or the full-screen picture), which
  // shows shown (logical pixels) at ratio with the total; the dialog's
  // screen is window's.
  void Ask(QWidget* window, const PictureSettings& shown, qreal ratio, Extended total);
  // The same from the full-screen picture: its view and limit, and its
  // colour scheme as chosen (an automatic density stays automatic).
  void AskFrom(TFullPicture& full);
  // Starts a video now, its progress shown over window.
  void Start(QWidget* window, const ZoomSettings& zoom, const QString& path, int fps);
  bool Running() const { return job_ != nullptr; }
  // Asked when the program is to end during a video: whether it may. Yes
  // stops the video, and its unfinished file is gone when this returns.
  bool MayQuit();

  TVideoJob* Job() const { return job_; }
  TVideoProgress* Progress() const { return progress_; }

 signals:
  // Once a video has ended, its message in the status bar.
  void ended();

 private:
  // The progress window over window, shown.
  void ShowProgress(QWidget* window);
  void Finished(bool stopped, const QString& why);

  TMainForm& main_;
  // A child of this, deleted once its end has been told (not inside its own signal).
  QPointer<TVideoJob> job_;
  QPointer<TVideoProgress> progress_;
  QMetaObject::Connection follow_;
};

}  // namespace kd
