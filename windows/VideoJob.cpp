/*
 * Runs the writing of a zoom video on a worker thread and reports it to the windows. The thread
 * touches no widget: it posts its progress and its end as queued calls to the job object, whose
 * signals drive the progress window and the status bar. A non-null job pointer means that a video
 * is under way, and it is cleared as soon as the end is told. The stop flag is the one thing the
 * windows change while the thread runs, which is why it is atomic.
 */
#include "VideoJob.h"

#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <new>

#include "Application.h"
#include "ColumnJob.h"
#include "DevicePixels.h"
#include "FocusKeeper.h"
#include "FullPicture.h"
#include "MainUnit.h"
#include "PictureDialogs.h"
#include "PictureFile.h"
#include "Real48.h"
#include "VideoDialog.h"
#include "WindowTexts.h"
#include "ZoomVideo.h"

namespace kd {

TVideoJob::TVideoJob(const ZoomSettings& zoom, const QString& path, int fps, QObject* parent)
    : QObject(parent), path_(path) {
  // Started in the body, when the path and the stop flag are already initialised. The lambda
  // copies zoom, path and fps, since the caller's references may be gone long before the video
  // ends.
  thread_ = std::thread([this, zoom, path, fps] {
    ZoomProgress how;
    how.stop = &stop_;
    // One core stays with the windows' drawings, which go on meanwhile.
    how.workers = std::max(1, DrawingWorkers() - 1);
    // Called on the worker thread. The queued call moves the signal to the thread of this object,
    // so its slots may touch widgets.
    how.frameDone = [this](int done, int total) {
      QMetaObject::invokeMethod(
          this, [this, done, total] { emit progressed(done, total); }, Qt::QueuedConnection);
    };
    Reason why;
    // An exception that leaves a thread's function ends the whole program, so these two become
    // reasons like other failures.
    try {
      why = WriteZoomVideo(zoom, path, fps, false, how);
    } catch (const FloatingPointOverflow&) {
      why = Reason(QStringLiteral("a frame's scale is beyond what the total magnification holds"),
                   QStringLiteral("bir karenin ölçeği toplam yaklaşımın sınırının ötesinde"));
    } catch (const std::bad_alloc&) {
      why = Reason(QStringLiteral("not enough memory"), QStringLiteral("bellek yetmedi"));
    }
    // A stop comes back as a Reason too and is told apart by comparing it with PngStopped(). Its
    // text is then dropped, so that it is not shown as a failure.
    const bool stopped = why == PngStopped();
    // The thread's last act, so the join in the posted call waits only for the thread to return.
    // It is posted after the progress calls and so delivered after them. Joining before the signal
    // means that the thread has ended when slots hear of it.
    QMetaObject::invokeMethod(
        this,
        [this, stopped, text = why.turkish] {
          if (thread_.joinable()) thread_.join();
          emit finished(stopped, stopped ? QString() : text);
        },
        Qt::QueuedConnection);
  });
}

TVideoJob::~TVideoJob() {
  // The flag goes first: joining without it would wait for the whole video. A thread still
  // joinable when its std::thread is destroyed would end the program. Calls still queued for this
  // object are dropped by Qt, so a job deleted early emits no finished().
  Stop();
  if (thread_.joinable()) thread_.join();
}

TVideoProgress::TVideoProgress(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setObjectName(QStringLiteral("VideoProgress"));
  setWindowTitle(QStringLiteral("Yaklaşım videosu yazılıyor"));
  auto* column = new QVBoxLayout(this);
  Label = new QLabel(this);
  Label->setObjectName(QStringLiteral("Label"));
  // File names go into this label: as plain text, a name that looks like markup is shown as it is.
  Label->setTextFormat(Qt::PlainText);
  Bar = new QProgressBar(this);
  Bar->setObjectName(QStringLiteral("Bar"));
  Bar->setMinimumWidth(320);
  StopBtn = new QPushButton(QStringLiteral("&Durdur"), this);
  StopBtn->setObjectName(QStringLiteral("StopBtn"));
  column->addWidget(Label);
  column->addWidget(Bar);
  column->addWidget(StopBtn, 0, Qt::AlignRight);
}

TVideoMaker::TVideoMaker(TMainForm& main) : QObject(&main), main_(main) {}

TVideoMaker::~TVideoMaker() {
  // Stopped and waited for before the windows go: nothing half-written stays.
  delete job_;
}

void TVideoMaker::Ask(QWidget* window, const PictureSettings& shown, qreal ratio, Extended total) {
  // One at a time: the one under way is shown instead.
  if (job_) return ShowProgress(window);
  // A window without a screen falls back to the primary one.
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  const QSize device = DeviceSize(window, screen->geometry().size());
  TVideoDialog dialog(window, shown, ratio, total, device);
  // A cancelled dialog changes nothing, not even the remembered folder.
  if (dialog.ShowModal() != mrOk) return;
  const VideoChoice& c = dialog.Choice();
  RememberFolder(c.path);
  Start(window, VideoZoom(shown, ratio, c), c.path, c.fps);
}

void TVideoMaker::AskFrom(TFullPicture& full) {
  // A copy, so that the scheme put in below does not touch the picture on the screen.
  PictureSettings shown = full.Shown;
  // The scheme as chosen, an automatic density too: the frames join the ends' own.
  if (shown.scheme) shown.scheme = main_.FullScheme;
  Ask(&full, shown, full.ShownRatio, full.ShownTotal);
}

void TVideoMaker::Start(QWidget* window, const ZoomSettings& zoom, const QString& path, int fps) {
  // Checked here as well as in Ask: the dialog ran an event loop since then, and Start can be
  // called directly.
  if (job_) return;
  // The thread runs from this line on, but its queued calls wait for the event loop, so the
  // connections made below miss none of them.
  job_ = new TVideoJob(zoom, path, fps, this);
  connect(job_, &TVideoJob::progressed, this, [this](int done, int total) {
    // Either pointer may be null when a queued report arrives, the window's because its owner was
    // destroyed.
    if (!progress_ || !job_) return;
    progress_->Bar->setMaximum(total);
    progress_->Bar->setValue(done);
    // After a stop the bar still moves, but the label keeps saying that the video is being
    // stopped.
    if (!job_->Stopping())
      progress_->Label->setText(QStringLiteral("Kare %1 / %2: %3")
                                    .arg(done)
                                    .arg(total)
                                    .arg(ShownName(QDir::toNativeSeparators(job_->Path()))));
  });
  connect(job_, &TVideoJob::finished, this, &TVideoMaker::Finished);
  // Before the bar is set, since this creates the window on first use. A window kept from an
  // earlier video still shows that one's numbers, so range, value and label are all reset.
  ShowProgress(window);
  progress_->Bar->setRange(0, zoom.path.frames);
  progress_->Bar->setValue(0);
  progress_->Label->setText(QStringLiteral("Kare 0 / %1: %2")
                                .arg(zoom.path.frames)
                                .arg(ShownName(QDir::toNativeSeparators(path))));
}

void TVideoMaker::ShowProgress(QWidget* window) {
  // Made once and then reused, so the button is connected once for each window made. The pointer
  // clears itself when an owner takes the window down with it, and the next call makes a new one.
  if (!progress_) {
    progress_ = new TVideoProgress(window);
    connect(progress_->StopBtn, &QPushButton::clicked, this, [this] {
      if (!job_) return;
      job_->Stop();
      progress_->Label->setText(QStringLiteral("Durduruluyor…"));
      // Stopping is not immediate: the job ends later through Finished, which enables the button
      // again for the next video.
      progress_->StopBtn->setEnabled(false);
    });
  } else if (progress_->parentWidget() != window) {
    // Over the window it was asked from: a full-screen picture takes no other's input.
    progress_->setParent(window, Qt::Tool);
  }
  // Drops the tie to a full-screen picture from an earlier call. On an empty connection this does
  // nothing.
  disconnect(follow_);
  if (auto* full = qobject_cast<TFullPicture*>(window))
    // Back to the main window before the full-screen picture goes, and what it owns.
    follow_ = connect(full, &TFullPicture::left, this, [this] {
      disconnect(follow_);
      if (!progress_) return;
      const bool shown = job_ != nullptr;
      // setParent hides a widget, so the window has to be shown again, and only while a video
      // still runs.
      progress_->setParent(&main_, Qt::Tool);
      if (shown) progress_->show();
    });
  progress_->show();
}

void TVideoMaker::Finished(bool stopped, const QString& why) {
  if (!job_) return;
  // Taken before job_ is cleared, as the messages below need the name.
  const QString name = ShownName(QDir::toNativeSeparators(job_->Path()));
  // Told from its own signal: deleted once that has returned.
  job_->deleteLater();
  // Cleared at once although the object lives a little longer: Running() is false from here, and a
  // slot of ended() may start the next video.
  job_ = nullptr;
  if (progress_) {
    progress_->hide();
    progress_->StopBtn->setEnabled(true);
  }
  // Asked before the empty reason: a stopped video has an empty one too and would otherwise be
  // told as written.
  if (stopped)
    main_.Status->SetPanelText(1, QStringLiteral("Video durduruldu, yazılmadı: %1").arg(name));
  else if (why.isEmpty())
    main_.Status->SetPanelText(1, QStringLiteral("Video yazıldı: %1").arg(name));
  else
    main_.Status->SetPanelText(1, QStringLiteral("Video yazılamadı: %1: %2").arg(name, why));
  emit ended();
}

// With a video running, the answer comes from a question whose default and Escape are both No, so
// a stray key does not lose the video.
bool TVideoMaker::MayQuit() {
  if (!job_) return true;
  QMessageBox box(QMessageBox::Question, Application ? Application->Title() : QString(),
                  QStringLiteral("Bir video yazılıyor: %1. Durdurulup program kapatılsın mı? "
                                 "Yarım kalan dosya silinir.")
                      .arg(ShownName(QDir::toNativeSeparators(job_->Path()))),
                  QMessageBox::NoButton, &main_);
  box.setObjectName(QStringLiteral("QuitDuringVideo"));
  box.setTextFormat(Qt::PlainText);
  QPushButton* yes = box.addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("Hayır"), QMessageBox::NoRole);
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  {
    const TActiveWindowKeeper keyboard(&main_);
    // The event loop runs during the question, so Finished may be called and clear job_ before an
    // answer is given.
    box.exec();
  }
  // The video may have ended meanwhile: then nothing is left to stop.
  if (box.clickedButton() != yes) return false;
  if (job_) {
    delete job_;  // stops it and waits for its thread: the temporary file is gone
    // Deleting the job emits no finished(), so Finished does not run and the window is hidden
    // here.
    if (progress_) progress_->hide();
  }
  return true;
}

}  // namespace kd
