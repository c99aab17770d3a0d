#include "FullPicture.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "Application.h"
#include "Events.h"
#include "MainUnit.h"
#include "NumberText.h"
#include "PictureDrawing.h"
#include "VideoJob.h"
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
  // The colour keys, named until the pointer moves or one is pressed.
  Hint = new QLabel(ColourKeysHint(), this);
  Hint->setObjectName(QStringLiteral("Hint"));
  Hint->setTextFormat(Qt::PlainText);
  Hint->setPalette(light);
  Hint->setAutoFillBackground(true);
  Hint->setMargin(3);
  Hint->setAttribute(Qt::WA_TransparentForMouseEvents);
  Hint->adjustSize();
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
       [this] { Leave(); }},
      {SaveAction, "SaveAction", QKeySequence::keyBindings(QKeySequence::Save),
       [this] {
         // Said on the picture, not in a box that would hold the drawing up.
         if (drawing_) return Say(QString::fromStdString(StillDrawing()) + QLatin1Char('.'));
         SaveMandelbrotPicture(this, Image->Picture(), Shown, ShownRatio, ShownTotal);
       }},
      {CopyViewAction, "CopyViewAction", QKeySequence::keyBindings(QKeySequence::Copy),
       [this] {
         if (Image->Picture().isNull()) return;
         QGuiApplication::clipboard()->setText(
             QString::fromStdString(Shown.scheme ? ViewLine(Shown.view, Shown.limit, *Shown.scheme)
                                                 : ViewLine(Shown.view, Shown.limit, Shown.order)));
       }},
      {PasteViewAction, "PasteViewAction", QKeySequence::keyBindings(QKeySequence::Paste),
       [this] {
         const NamedView view = ClipboardView();
         if (view.julia) throw std::runtime_error(JuliaNotHere());
         Step([&] {
           main_.PasteView(view);
           // A line with an order names the three bands; a centre alone keeps the colours.
           if (view.scheme)
             main_.FullScheme = view.scheme;
           else if (view.order)
             main_.FullScheme.reset();
         });
       }},
      {BackAction,
       "BackAction",
       {QKeySequence(Qt::ALT | Qt::Key_Left)},
       [this] { GoTo(main_.State.Back()); }},
      {ForwardAction,
       "ForwardAction",
       {QKeySequence(Qt::ALT | Qt::Key_Right)},
       [this] { GoTo(main_.State.Forward()); }},
      {StopAction,
       "StopAction",
       {QKeySequence(Qt::CTRL | Qt::Key_Period)},
       [this] {
         stop_ = drawing_;
         redraw_ = false;
       }},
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
      {VideoAction,
       "VideoAction",
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
       [this] { main_.Video->AskFrom(*this); }},
      {ColourActions[0],
       "NextColoursAction",
       {QKeySequence(Qt::Key_R)},
       [this] { Colours(ColourKey::Next); }},
      {ColourActions[1],
       "PreviousColoursAction",
       {QKeySequence(Qt::SHIFT | Qt::Key_R)},
       [this] { Colours(ColourKey::Previous); }},
      {ColourActions[2],
       "DenserAction",
       {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)},
       [this] { Colours(ColourKey::Denser); }},
      {ColourActions[3],
       "SparserAction",
       {QKeySequence(Qt::Key_Minus)},
       [this] { Colours(ColourKey::Sparser); }},
      {ColourActions[4],
       "OffsetBackAction",
       {QKeySequence(Qt::Key_BracketLeft)},
       [this] { Colours(ColourKey::OffsetBack); }},
      {ColourActions[5],
       "OffsetOnAction",
       {QKeySequence(Qt::Key_BracketRight)},
       [this] { Colours(ColourKey::OffsetOn); }},
      {ColourActions[6],
       "AutoDensityAction",
       {QKeySequence(Qt::Key_A)},
       [this] { Colours(ColourKey::Auto); }},
  };
  for (const Key& k : keys) {
    k.action = new QAction(this);
    k.action->setObjectName(QLatin1String(k.name));
    k.action->setShortcuts(k.keys);
    addAction(k.action);
    connect(k.action, &QAction::triggered, this, [run = k.run] { Dispatch(run); });
  }
}

void TFullPicture::Step(const std::function<void()>& step) {
  step();
  Draw();
}

void TFullPicture::Draw() {
  if (drawing_) {
    redraw_ = true;
    stop_ = true;
    return;
  }
  // The steps taken during a drawing leave one view to draw, the last.
  bool drawn = false;
  const auto ended = [this] {
    // A dragged picture stays where it was dropped until the moved view is drawn.
    Image->move(0, 0);
    redraw_ = false;
    if (!leaving_) return;
    leaving_ = false;
    emit left();
  };
  try {
    do {
      redraw_ = false;
      drawn = DrawOnce();
    } while (redraw_ && !leaving_ && !Application->Terminated());
  } catch (...) {
    ended();
    throw;
  }
  if (!drawn && !leaving_ && !Image->Picture().isNull()) main_.State.Stopped();
  ended();
}

bool TFullPicture::DrawOnce() {
  const PictureSettings settings = main_.SelectedSettings(Image);
  // The number under a still pointer is the one of the view drawn now.
  if (pointer_) ShowPoint(*pointer_);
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
      ratio = DrawMandelbrotCounts(
          {Image, Gauge, settings.width - 1, &stop_}, settings, [this] { return main_.FullScheme; },
          counts_, density_);
    } catch (...) {
      // No memory for it, say: as after a stop, the picture on screen and its view stay.
      main_.State.Stopped();
      throw;
    }
  }
  if (ratio == 0) return false;
  Shown = settings;
  Shown.scheme = UsedScheme();
  ShownRatio = ratio;
  ShownTotal = main_.State.TotalZoom();
  main_.State.Shown(settings.limit, settings.order);
  return true;
}

std::optional<ColourScheme> TFullPicture::UsedScheme() const {
  std::optional<ColourScheme> used = main_.FullScheme;
  if (used) used->density = density_;
  return used;
}

void TFullPicture::Colours(ColourKey key) {
  Hint->hide();
  std::optional<ColourScheme>& scheme = main_.FullScheme;
  const std::vector<Palette>& palettes = Palettes();
  if (key == ColourKey::Next || key == ColourKey::Previous) {
    // The three bands, then each palette, and round again.
    const int n = int(palettes.size());
    int at = -1;
    for (int i = 0; scheme && i < n; ++i)
      if (scheme->name == palettes[std::size_t(i)].ascii) at = i;
    // A list of one's own stands where the bands do: the first palette comes next.
    at = (at + 1 + (key == ColourKey::Next ? 1 : -1) + (n + 1)) % (n + 1) - 1;
    const int density = scheme ? scheme->density : kAutoDensity;
    const std::int32_t offset = scheme ? scheme->offset : 0;
    if (at < 0)
      scheme.reset();
    else
      scheme = PaletteScheme(palettes[std::size_t(at)], density, offset);
  } else if (!scheme) {
    return Say(ColoursText());  // the bands have no density or offset
  } else {
    // From the density the picture shows, the automatic one included.
    const std::int64_t p = density_ > 0 ? density_ : std::max(1, scheme->density);
    const std::int64_t step = std::max<std::int64_t>(1, p / 16);
    if (key == ColourKey::Denser) scheme->density = int(std::max<std::int64_t>(1, p / 2));
    if (key == ColourKey::Sparser)
      scheme->density =
          int(std::min<std::int64_t>(std::numeric_limits<std::int32_t>::max(), 2 * p));
    if (key == ColourKey::Auto) scheme->density = kAutoDensity;
    if (key == ColourKey::OffsetBack || key == ColourKey::OffsetOn) {
      // Within one cycle, where every offset is.
      const std::int64_t k = scheme->offset + (key == ColourKey::OffsetOn ? step : -step);
      scheme->offset = std::int32_t(((k % p) + p) % p);
    }
  }
  Recolour();
  Say(ColoursText());
}

void TFullPicture::Recolour() {
  // A drawing under way takes the colours chosen once it is whole.
  if (drawing_ || counts_.empty() || Image->Picture().isNull()) return;
  PictureSettings device = Shown;
  device.width = Image->Picture().width();
  device.height = Image->Picture().height();
  device.scheme = main_.FullScheme;
  TBitmap bitmap;
  density_ = ColourBitmap(device, counts_, bitmap);
  Image->SetPicture(bitmap, ShownRatio);
  Shown.scheme = UsedScheme();
}

QString TFullPicture::ColoursText() const {
  const std::optional<ColourScheme>& scheme = main_.FullScheme;
  if (!scheme) return ThreeBands();
  QString name = QStringLiteral("%1 renk").arg(scheme->stops.size());
  for (const Palette& p : Palettes())
    if (scheme->name == p.ascii) name = QString::fromUtf8(p.turkish);
  const bool automatic = scheme->density == kAutoDensity;
  return SchemeShown(name, automatic ? density_ : scheme->density, automatic, scheme->offset);
}

void TFullPicture::GoTo(const ViewStep* step) {
  if (!step) return;
  main_.ShowStepSettings(step);
  if (!ShowsCurrent()) {
    Draw();
  } else if (drawing_) {
    // Back to the picture on screen: the drawing of another view ends.
    stop_ = true;
    redraw_ = false;
  }
}

bool TFullPicture::ShowsCurrent() const {
  return !Image->Picture().isNull() && main_.ShowsSelected(Shown);
}

void TFullPicture::Pan(int dx, int dy) {
  Step([this, dx, dy] { main_.State.Pan(dx, dy); });
}

void TFullPicture::Leave() {
  if (leaving_ || isHidden()) return;
  // What waits is dropped, and nothing more happens here.
  redraw_ = false;
  dragging_ = false;
  hide();
  // The keyboard goes back at once: keys that follow are the main window's.
  main_.activateWindow();
  if (drawing_) {
    stop_ = true;
    leaving_ = true;
    return;
  }
  emit left();
}

void TFullPicture::ShowPoint(QPoint at) {
  const View& view = main_.State.CurrentView();
  const Extended re = PointRe(view, at.x(), Image->width());
  const Extended im = PointIm(view, at.y(), Image->height());
  Say(QString::fromStdU16String(CoordinateText(re, im, DecimalSeparator())));
}

void TFullPicture::Say(const QString& text) {
  Status->setText(text);
  Status->adjustSize();
  Status->show();
  Status->move(0, height() - Status->height());
}

void TFullPicture::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  dragging_ = true;
  pressedAt_ = e->position().toPoint();
  // A picture still shifted by a drag not yet drawn goes on from where it lies.
  dragFrom_ = Image->pos();
}

void TFullPicture::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  Hint->hide();
  pointer_ = at;
  // The picture follows the pointer; the plane it uncovers is drawn on the release.
  if (dragging_ && (e->buttons() & Qt::LeftButton)) Image->move(dragFrom_ + at - pressedAt_);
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
      Image->move(dragFrom_);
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
      Step([&, p = main_.UpDown->Position()] {
        main_.State.ZoomAbout(at.x(), at.y(), Image->width(), Image->height(), p, in);
      });
    });
  }
}

void TFullPicture::resizeEvent(QResizeEvent*) {
  Image->setGeometry(rect());
  Gauge->move(width() - Gauge->width() - 4, height() - Gauge->height() - 4);
  Status->move(0, height() - Status->height());
  Status->raise();
  Hint->raise();
  Gauge->raise();
}

void TFullPicture::closeEvent(QCloseEvent* e) {
  // Closed by the desktop: left as by F11.
  e->ignore();
  Leave();
}

}  // namespace kd
