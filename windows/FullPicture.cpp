#include "FullPicture.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <stdexcept>

#include "Application.h"
#include "Events.h"
#include "MainUnit.h"
#include "NumberText.h"
#include "PictureDrawing.h"
#include "ViewLine.h"
#include "WindowTexts.h"

namespace kd {

TFullPicture::TFullPicture(TMainForm& main) : QWidget(&main, Qt::Window), main_(main) {
  setObjectName(QStringLiteral("FullPicture"));
  setWindowModality(Qt::ApplicationModal);
  setWindowTitle(main.windowTitle());
  setMouseTracking(true);
  // Where a pan uncovers the plane before it is drawn.
  QPalette dark = palette();
  dark.setColor(QPalette::Window, Qt::black);
  setPalette(dark);
  setAutoFillBackground(true);

  Image = new TImage(this);
  Image->setObjectName(QStringLiteral("Image"));
  Image->setAttribute(Qt::WA_TransparentForMouseEvents);
  Status = new QLabel(this);
  Status->setObjectName(QStringLiteral("Status"));
  Status->setTextFormat(Qt::PlainText);
  // Light on the dark window, as the status bar is.
  QPalette light = Status->palette();
  light.setColor(QPalette::Window, QColor(240, 240, 240, 220));
  light.setColor(QPalette::WindowText, Qt::black);
  Status->setPalette(light);
  Status->setAutoFillBackground(true);
  Status->hide();  // until the pointer is over the picture
  Status->setMargin(3);
  Status->setAttribute(Qt::WA_TransparentForMouseEvents);
  Gauge = new TGauge(this);
  Gauge->setObjectName(QStringLiteral("Gauge"));
  Gauge->resize(200, 16);
  Gauge->hide();

  struct Key {
    QAction*& action;
    const char* name;
    QList<QKeySequence> keys;
    std::function<void()> run;
  };
  const Key keys[] = {
      {LeaveAction,
       "LeaveAction",
       {QKeySequence(Qt::Key_F11), QKeySequence(Qt::Key_Escape)},
       [this] { Command([this] { Leave(); }); }},
      {SaveAction, "SaveAction", QKeySequence::keyBindings(QKeySequence::Save),
       [this] {
         if (drawing_) throw std::runtime_error(StillDrawing());
         SaveMandelbrotPicture(this, Image->Picture(), Shown, ShownRatio, ShownTotal);
       }},
      {CopyViewAction, "CopyViewAction", QKeySequence::keyBindings(QKeySequence::Copy),
       [this] {
         if (Image->Picture().isNull()) return;
         QGuiApplication::clipboard()->setText(
             QString::fromStdString(ViewLine(Shown.view, Shown.limit, Shown.order)));
       }},
      {PasteViewAction, "PasteViewAction", QKeySequence::keyBindings(QKeySequence::Paste),
       [this] {
         Command([this, view = ClipboardView()] {
           main_.PasteView(view);
           Draw();
         });
       }},
      {BackAction,
       "BackAction",
       {QKeySequence(Qt::ALT | Qt::Key_Left)},
       [this] { Command([this] { GoTo(main_.State.Back()); }); }},
      {ForwardAction,
       "ForwardAction",
       {QKeySequence(Qt::ALT | Qt::Key_Right)},
       [this] { Command([this] { GoTo(main_.State.Forward()); }); }},
      {StopAction,
       "StopAction",
       {QKeySequence(Qt::CTRL | Qt::Key_Period)},
       [this] { stop_ = drawing_; }},
      {PanActions[0],
       "PanLeftAction",
       {QKeySequence(Qt::CTRL | Qt::Key_Left)},
       [this] { Pan(-(Image->width() / 4), 0); }},
      {PanActions[1],
       "PanRightAction",
       {QKeySequence(Qt::CTRL | Qt::Key_Right)},
       [this] { Pan(Image->width() / 4, 0); }},
      {PanActions[2],
       "PanUpAction",
       {QKeySequence(Qt::CTRL | Qt::Key_Up)},
       [this] { Pan(0, -(Image->height() / 4)); }},
      {PanActions[3],
       "PanDownAction",
       {QKeySequence(Qt::CTRL | Qt::Key_Down)},
       [this] { Pan(0, Image->height() / 4); }},
  };
  for (const Key& k : keys) {
    k.action = new QAction(this);
    k.action->setObjectName(QLatin1String(k.name));
    k.action->setShortcuts(k.keys);
    addAction(k.action);
    connect(k.action, &QAction::triggered, this, [run = k.run] { Dispatch(run); });
  }
}

void TFullPicture::Command(std::function<void()> command) {
  if (!drawing_) {
    command();
    return;
  }
  pending_.push_back(std::move(command));
  stop_ = true;
}

void TFullPicture::Draw() {
  if (drawing_) {
    Command([this] { Draw(); });
    return;
  }
  const PictureSettings settings = main_.SelectedSettings(Image);
  qreal ratio = 0;
  {
    // Over also when the drawing throws.
    struct Drawing {
      TFullPicture& f;
      explicit Drawing(TFullPicture& full) : f(full) {
        f.drawing_ = true;
        f.stop_ = false;
        f.Gauge->show();
      }
      ~Drawing() {
        f.drawing_ = false;
        f.Gauge->hide();
      }
    } drawing(*this);
    try {
      ratio = DrawMandelbrotPicture({Image, Gauge, settings.width - 1, &stop_}, settings);
    } catch (...) {
      // No memory for it, say: as after a stop, the picture on screen and its view stay.
      main_.State.Stopped();
      throw;
    }
  }
  // A dragged picture stays where it was dropped until the moved view is drawn.
  if (ratio > 0 || pending_.empty()) Image->move(0, 0);
  if (ratio > 0) {
    Shown = settings;
    ShownRatio = ratio;
    ShownTotal = main_.State.TotalZoom();
    main_.State.Shown(settings.limit, settings.order);
  } else if (pending_.empty() && !Image->Picture().isNull()) {
    main_.State.Stopped();
  }
  // Once, from the drawing that ended: the commands' own drawings add theirs here.
  if (runningCommands_) return;
  runningCommands_ = true;
  while (!pending_.empty() && !Application->Terminated()) {
    const std::function<void()> command = std::move(pending_.front());
    pending_.pop_front();
    Dispatch(command);
  }
  pending_.clear();
  runningCommands_ = false;
}

void TFullPicture::GoTo(const ViewStep* step) {
  if (!step) return;
  main_.ShowStepSettings(step);
  if (!ShowsCurrent()) Draw();
}

bool TFullPicture::ShowsCurrent() const {
  return !Image->Picture().isNull() && main_.ShowsSelected(Shown);
}

void TFullPicture::Pan(int dx, int dy) {
  Command([this, dx, dy] {
    main_.State.Pan(dx, dy);
    Draw();
  });
}

void TFullPicture::Leave() {
  hide();
  emit left();
}

void TFullPicture::ShowPoint(QPoint at) {
  const View& view = main_.State.CurrentView();
  const Extended re = PointRe(view, at.x(), Image->width());
  const Extended im = PointIm(view, at.y(), Image->height());
  Status->setText(QString::fromStdU16String(CoordinateText(re, im, DecimalSeparator())));
  Status->adjustSize();
  Status->show();
  Status->move(0, height() - Status->height());
}

void TFullPicture::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  dragging_ = true;
  pressedAt_ = e->position().toPoint();
}

void TFullPicture::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  // The picture follows the pointer; the plane it uncovers is drawn on the release.
  if (dragging_ && (e->buttons() & Qt::LeftButton)) Image->move(at - pressedAt_);
  ShowPoint(at);
}

void TFullPicture::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  const QPoint moved = e->position().toPoint() - pressedAt_;
  if (moved.isNull()) return;
  // Dragged right, the view moves left: the c that was under the pointer stays there.
  Dispatch([&] {
    try {
      Pan(-moved.x(), -moved.y());
    } catch (...) {
      Image->move(0, 0);
      throw;
    }
  });
}

void TFullPicture::wheelEvent(QWheelEvent* e) {
  // A notch is 120; finer wheels add up to one.
  wheelRest_ += e->angleDelta().y();
  const QPoint at = e->position().toPoint();
  while (wheelRest_ >= 120 || wheelRest_ <= -120) {
    const bool in = wheelRest_ > 0;
    wheelRest_ -= in ? 120 : -120;
    Dispatch([&] {
      Command([this, at, in, p = main_.UpDown->Position()] {
        main_.State.ZoomAbout(at.x(), at.y(), Image->width(), Image->height(), p, in);
        Draw();
      });
    });
  }
}

void TFullPicture::resizeEvent(QResizeEvent*) {
  Image->setGeometry(rect());
  Gauge->move(width() - Gauge->width() - 4, height() - Gauge->height() - 4);
  Status->move(0, height() - Status->height());
  Status->raise();
  Gauge->raise();
}

void TFullPicture::closeEvent(QCloseEvent* e) {
  // Closed by the desktop: left as by F11, once no drawing is under way.
  e->ignore();
  Dispatch([this] { Command([this] { Leave(); }); });
}

}  // namespace kd
