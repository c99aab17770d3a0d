#include "FullPicture.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "Application.h"
#include "ColumnJob.h"
#include "DevicePixels.h"
#include "Events.h"
#include "MainUnit.h"
#include "NumberText.h"
#include "PictureDrawing.h"
#include "VideoJob.h"
#include "ViewLine.h"
#include "WindowTexts.h"

namespace kd {

TSketch::TSketch(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

QImage& TSketch::Canvas(int columns, int rows, int step, qreal ratio) {
  if (picture_.width() != columns || picture_.height() != rows)
    picture_ = QImage(columns, rows, QImage::Format_ARGB32_Premultiplied);
  if (picture_.isNull()) throw std::bad_alloc();
  step_ = step;
  ratio_ = ratio;
  return picture_;
}

void TSketch::Shown() {
  show();
  update();
}

void TSketch::paintEvent(QPaintEvent*) {
  // Each pixel a block, sharp: the painter repeats it, nothing is blended.
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const qreal side = step_ / ratio_;
  painter.drawImage(QRectF(0, 0, picture_.width() * side, picture_.height() * side), picture_);
}

namespace {
// Levels are shown at most once a frame.
constexpr int kFrameMs = 16;
// The least limit, as the Detay field's.
constexpr int kLeastLimit = 8;
}  // namespace

TFullPicture::TFullPicture(TMainForm& main)
    : QWidget(&main, Qt::Window), main_(main), opener_(&main) {
  Build();
}

TFullPicture::TFullPicture(TMainForm& main, QWidget* opener, const PictureSettings& julia)
    : QWidget(opener, Qt::Window), main_(main), opener_(opener) {
  julia_ = std::make_unique<Julia>();
  julia_->cRe = julia.cRe;
  julia_->cIm = julia.cIm;
  julia_->limit = julia.limit;
  julia_->order = julia.order;
  julia_->scheme = julia.scheme;
  // The total a Julia view's file implies, as render writes it.
  julia_->state.Start(julia.view, ImpliedTotalZoom(julia.view.pixelScale));
  Build();
}

void TFullPicture::Build() {
  setObjectName(QStringLiteral("FullPicture"));
  setWindowModality(Qt::ApplicationModal);
  setWindowTitle(main_.windowTitle());
  setMouseTracking(true);
  // Where a pan uncovers the plane before it is drawn.
  QPalette dark = palette();
  dark.setColor(QPalette::Window, Qt::black);
  setPalette(dark);
  setAutoFillBackground(true);

  Image = new TImage(this);
  Image->setObjectName(QStringLiteral("Image"));
  Image->setAttribute(Qt::WA_TransparentForMouseEvents);
  Sketch = new TSketch(this);
  Sketch->setObjectName(QStringLiteral("Sketch"));
  // Each frame of a drawing: its gauge, and a level that has come since.
  frame_.setInterval(kFrameMs);
  connect(&frame_, &QTimer::timeout, this, [this] { Collect(); });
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
  Limit = new QLabel(this);
  Limit->setObjectName(QStringLiteral("Limit"));
  Limit->setTextFormat(Qt::PlainText);
  Limit->setPalette(light);
  Limit->setAutoFillBackground(true);
  Limit->setMargin(3);
  Limit->setAttribute(Qt::WA_TransparentForMouseEvents);
  Limit->setVisible(IsJulia());
  ShowLimit();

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
         if (!IsJulia())
           return SaveMandelbrotPicture(this, Image->Picture(), Shown, ShownRatio, ShownTotal);
         SaveJuliaView(this, Image->Picture(), Shown, ShownRatio, ShownTotal);
       }},
      {CopyViewAction, "CopyViewAction", QKeySequence::keyBindings(QKeySequence::Copy),
       [this] {
         if (Image->Picture().isNull()) return;
         const PictureSettings& s = Shown;
         QGuiApplication::clipboard()->setText(QString::fromStdString(
             IsJulia()  ? (s.scheme ? JuliaViewLine(s.cRe, s.cIm, s.view, s.limit, *s.scheme)
                                    : JuliaViewLine(s.cRe, s.cIm, s.view, s.limit, s.order))
             : s.scheme ? ViewLine(s.view, s.limit, *s.scheme)
                        : ViewLine(s.view, s.limit, s.order)));
       }},
      {PasteViewAction, "PasteViewAction", QKeySequence::keyBindings(QKeySequence::Paste),
       [this] {
         if (IsJulia()) return Say(QString::fromStdString(NoPasteOnJulia()));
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
       [this] { GoTo(State().Back()); }},
      {ForwardAction,
       "ForwardAction",
       {QKeySequence(Qt::ALT | Qt::Key_Right)},
       [this] { GoTo(State().Forward()); }},
      {StopAction,
       "StopAction",
       {QKeySequence(Qt::CTRL | Qt::Key_Period)},
       [this] { StopDrawing(drawing_); }},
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
       [this] {
         if (IsJulia()) return Say(QString::fromStdString(NoJuliaVideo()));
         main_.Video->AskFrom(*this);
       }},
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
      {LimitActions[0], "DoubleLimitAction", {QKeySequence(Qt::Key_L)}, [this] { SetLimit(true); }},
      {LimitActions[1],
       "HalveLimitAction",
       {QKeySequence(Qt::SHIFT | Qt::Key_L)},
       [this] { SetLimit(false); }},
  };
  for (const Key& k : keys) {
    k.action = new QAction(this);
    // The limit keys are the Julia set's; the Mandelbrot view's limit is the field's.
    if (!IsJulia() && (&k.action == &LimitActions[0] || &k.action == &LimitActions[1]))
      k.action->setEnabled(false);
    k.action->setObjectName(QLatin1String(k.name));
    k.action->setShortcuts(k.keys);
    addAction(k.action);
    connect(k.action, &QAction::triggered, this, [run = k.run] { Dispatch(run); });
  }
}

TFullPicture::~TFullPicture() {
  // The workers are out before anything they report to goes.
  levels_.reset();
}

void TFullPicture::Step(const std::function<void()>& step) {
  step();
  // Not from a drag: the picture on screen is the old view's, wherever it lay.
  Image->move(0, 0);
  Draw();
}

void TFullPicture::Draw() {
  // The view reached by the steps taken: the drawing under way stops, this one starts.
  StopDrawing(false);
  // The number under a still pointer is the one of the view drawn now.
  if (pointer_) ShowPoint(*pointer_);
  // A dragged picture stays where it was dropped until the moved view is drawn.
  const bool shifted = Image->pos() != QPoint(0, 0);
  try {
    Start(State().CurrentView(), false, shifted ? ImageRect() : PixelRect{});
  } catch (const std::bad_alloc&) {
    // No memory for it, say: as after a stop, the picture on screen and its view stay.
    Image->move(0, 0);
    if (!Image->Picture().isNull()) State().Stopped();
    throw std::runtime_error(NoMemoryForPicture());
  }
}

void TFullPicture::Start(const View& view, bool strips, PixelRect keep) {
  PictureSettings settings = Selected();
  settings.view = view;
  const QSize device = DeviceSize(Image, Image->size());
  const qreal ratio = PixelRatio(Image);
  const int w = device.width(), h = device.height();
  // The finest canvas first: one too large for memory is refused before any worker starts.
  Sketch->Canvas(w, h, 1, ratio);
  const View deviceView{view.centerRe, view.centerIm, view.pixelScale * Extended(ratio)};
  const unsigned generation = ++generation_;
  const int hold = strips ? -1 : std::exchange(HoldAfterLevels, -1);
  levels_ = std::make_unique<CoarseToFine>(
      w, h,
      IsJulia() ? JuliaViewPlane(deviceView, settings.cRe, settings.cIm, w, h, settings.limit)
                : MandelbrotPlane(deviceView, w, h, settings.limit),
      strips ? keep : PixelRect{}, DrawingWorkers(),
      [this, generation] {
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
              // A level soon after the last one shown waits for the next frame.
              if (generation == generation_ &&
                  (!sinceShown_.isValid() || sinceShown_.elapsed() >= kFrameMs))
                Collect();
            },
            Qt::QueuedConnection);
      },
      std::move(spare_), hold);
  drawn_ = settings;
  ratio_ = ratio;
  keep_ = keep;
  strips_ = strips;
  levelShown_ = -1;
  sinceShown_.invalidate();
  if (!strips) {
    drawing_ = true;
    Gauge->SetMinValue(0);
    Gauge->SetMaxValue(settings.width - 1);
    Gauge->SetProgress(0);
    Gauge->show();
  }
  frame_.start();
}

void TFullPicture::StopDrawing(bool revert) {
  frame_.stop();
  if (levels_) spare_ = levels_->TakeCounts();
  levels_.reset();
  ++generation_;
  Sketch->hide();
  levelShown_ = -1;
  strips_ = false;
  if (!drawing_) return;
  Gauge->SetProgress(0);
  drawing_ = false;
  Gauge->hide();
  if (!revert) return;
  // Stopped: the picture goes back to its place, and its view is current again.
  Image->move(0, 0);
  if (!Image->Picture().isNull()) State().Stopped();
}

void TFullPicture::Collect() {
  if (!levels_) return;
  if (drawing_) {
    // A step a logical column, each in turn.
    const int target = std::min<int>(
        Gauge->MaxValue(), int(std::int64_t(levels_->PiecesDone()) * (Gauge->MaxValue() + 1) /
                               std::max(1, levels_->Pieces())));
    for (int p = Gauge->Progress() + 1; p <= target; ++p)
      Gauge->SetProgress(p);
  }
  const int done = levels_->LevelsDone();
  if (done == kCoarseLevels && !strips_) return Finish();
  if (done - 1 > levelShown_) ShowLevel(done - 1);
  if (done == kCoarseLevels) frame_.stop();  // the strips are whole
}

void TFullPicture::ShowLevel(int level) {
  const int s = CoarseStep(level);
  const int w = levels_->Width(), h = levels_->Height();
  const std::vector<std::uint32_t>& counts = levels_->Counts();
  // The counts known, one a block of the level, coloured as the picture will be.
  const int cw = (w + s - 1) / s, ch = (h + s - 1) / s;
  std::vector<int> at(std::size_t(cw) * std::size_t(ch), -1);
  std::vector<std::uint32_t> known;
  known.reserve(at.size());
  for (int j = 0; j < ch; ++j)
    for (int i = 0; i < cw; ++i)
      if (!keep_.HidesBlockOf(i * s, j * s)) {
        at[std::size_t(j) * std::size_t(cw) + std::size_t(i)] = int(known.size());
        known.push_back(counts[std::size_t(j) * std::size_t(s) * std::size_t(w) +
                               std::size_t(i) * std::size_t(s)]);
      }
  PictureSettings colours = drawn_;
  colours.scheme = Scheme();
  std::vector<Colour> pixels;
  // On this thread: the workers are busy with the next level.
  ColourPicture(colours, known, 0, pixels);
  QImage& canvas = Sketch->Canvas(cw, ch, s, ratio_);
  for (int j = 0; j < ch; ++j) {
    auto* line = reinterpret_cast<quint32*>(canvas.scanLine(j));
    const int* row = at.data() + std::size_t(j) * std::size_t(cw);
    for (int i = 0; i < cw; ++i)
      line[i] = row[i] < 0 ? 0u : TBitmap::ToRgb32(pixels[std::size_t(row[i])]);
  }
  Sketch->Shown();
  levelShown_ = level;
  sinceShown_.start();
  emit levelShown(level);
}

void TFullPicture::Finish() {
  frame_.stop();
  PictureSettings whole = drawn_;
  whole.width = levels_->Width();
  whole.height = levels_->Height();
  whole.scheme = Scheme();
  std::vector<std::uint32_t> counts = levels_->TakeCounts();
  levels_.reset();
  TBitmap bitmap;
  const int density = ColourBitmap(whole, counts, bitmap);
  spare_ = std::exchange(counts_, std::move(counts));
  density_ = density;
  for (int p = Gauge->Progress() + 1; p <= Gauge->MaxValue(); ++p)
    Gauge->SetProgress(p);
  Gauge->SetProgress(0);
  Image->SetPicture(bitmap, ratio_);
  Image->move(0, 0);
  Sketch->hide();
  drawing_ = false;
  Gauge->hide();
  levelShown_ = -1;
  Shown = drawn_;
  Shown.scheme = UsedScheme();
  ShownRatio = ratio_;
  ShownTotal = State().TotalZoom();
  State().Shown(drawn_.limit, drawn_.order);
  sinceShown_.start();
  emit levelShown(kCoarseLevels - 1);
  emit drawn();
}

PixelRect TFullPicture::ImageRect() const {
  const QRect r = Image->geometry();
  const qreal ratio = PixelRatio(Image);
  const QSize device = DeviceSize(Image, r.size());
  const int x = int(r.x() * ratio), y = int(r.y() * ratio);
  return {x, y, x + device.width(), y + device.height()};
}

View TFullPicture::DraggedView(QPoint at) const {
  // Dragged right, the view moves left: the c that was under the pointer stays there.
  const QPoint moved = at - pressedAt_;
  return Panned(State().CurrentView(), -moved.x(), -moved.y());
}

std::optional<ColourScheme> TFullPicture::UsedScheme() const {
  std::optional<ColourScheme> used = Scheme();
  if (used) used->density = density_;
  return used;
}

void TFullPicture::Colours(ColourKey key) {
  Hint->hide();
  std::optional<ColourScheme>& scheme = Scheme();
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
  device.scheme = Scheme();
  TBitmap bitmap;
  density_ = ColourBitmap(device, counts_, bitmap);
  Image->SetPicture(bitmap, ShownRatio);
  Shown.scheme = UsedScheme();
}

QString TFullPicture::ColoursText() const {
  const std::optional<ColourScheme>& scheme = Scheme();
  if (!scheme) return ThreeBands();
  QString name = QStringLiteral("%1 renk").arg(scheme->stops.size());
  for (const Palette& p : Palettes())
    if (scheme->name == p.ascii) name = QString::fromUtf8(p.turkish);
  const bool automatic = scheme->density == kAutoDensity;
  return SchemeShown(name, automatic ? density_ : scheme->density, automatic, scheme->offset);
}

void TFullPicture::GoTo(const ViewStep* step) {
  if (!step) return;
  StepSettings(step);
  if (!ShowsCurrent()) {
    Image->move(0, 0);
    Draw();
  } else {
    // Back to the picture on screen: the drawing of another view ends.
    StopDrawing(false);
    Image->move(0, 0);
    if (pointer_) ShowPoint(*pointer_);
  }
}

bool TFullPicture::ShowsCurrent() const {
  if (Image->Picture().isNull()) return false;
  return Shown.view == State().CurrentView() && Shown.limit == SelectedLimit() &&
         Shown.order == SelectedOrder();
}

void TFullPicture::Pan(int dx, int dy) {
  Step([this, dx, dy] { State().Pan(dx, dy); });
}

void TFullPicture::Leave() {
  if (isHidden()) return;
  // What is under way is dropped, and nothing more happens here.
  StopDrawing(false);
  dragging_ = false;
  Image->move(0, 0);
  hide();
  // The keyboard goes back at once: keys that follow are the main window's.
  opener_->activateWindow();
  opener_->setFocus(Qt::ActiveWindowFocusReason);
  emit left();
}

void TFullPicture::ShowPoint(QPoint at) {
  // While dragging, the number under the pointer in the view dragged to.
  const View view = dragging_ ? DraggedView(at) : State().CurrentView();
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
  if (dragging_ && (e->buttons() & Qt::LeftButton)) {
    // The picture follows the pointer, and the plane it uncovers is drawn,
    // coarse to fine, in the view dragged to.
    Image->move(dragFrom_ + at - pressedAt_);
    StopDrawing(false);
    try {
      if (!Image->Picture().isNull()) Start(DraggedView(at), true, ImageRect());
    } catch (const std::bad_alloc&) {
      // No strips then; the release draws the view, or says why not.
      StopDrawing(false);
    }
  }
  ShowPoint(at);
}

void TFullPicture::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  const QPoint moved = e->position().toPoint() - pressedAt_;
  Dispatch([&] {
    if (moved.isNull()) {
      // Back where it was pressed: the strips go, and a view whose drawing
      // the drag stopped is drawn again.
      StopDrawing(false);
      if (ShowsCurrent()) {
        Image->move(0, 0);
        return;
      }
      return Draw();
    }
    try {
      // The view moves at once; the picture shifted stays in sight while it is drawn.
      State().Pan(-moved.x(), -moved.y());
      Draw();
    } catch (...) {
      StopDrawing(false);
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
        State().ZoomAbout(at.x(), at.y(), Image->width(), Image->height(), p, in);
      });
    });
  }
}

void TFullPicture::resizeEvent(QResizeEvent*) {
  Image->setGeometry(rect());
  Sketch->setGeometry(rect());
  Gauge->move(width() - Gauge->width() - 4, height() - Gauge->height() - 4);
  Status->move(0, height() - Status->height());
  Limit->move(width() - Limit->width(), 0);
  Status->raise();
  Hint->raise();
  Limit->raise();
  Gauge->raise();
}

Explorer& TFullPicture::State() const {
  return julia_ ? julia_->state : main_.State;
}

int TFullPicture::SelectedLimit() const {
  return julia_ ? julia_->limit : main_.SelectedLimit();
}

ChannelOrder TFullPicture::SelectedOrder() const {
  return julia_ ? julia_->order : SelectedChannelOrder(main_);
}

std::optional<ColourScheme>& TFullPicture::Scheme() const {
  return julia_ ? julia_->scheme : main_.FullScheme;
}

View TFullPicture::DetailSquare(int side) {
  return {0, 0, Extended(side) / 4.0L};
}

PictureSettings TFullPicture::Selected() const {
  PictureSettings settings;
  if (julia_) {
    settings.julia = settings.juliaView = true;
    settings.cRe = julia_->cRe;
    settings.cIm = julia_->cIm;
  }
  settings.view = State().CurrentView();
  settings.limit = SelectedLimit();
  settings.order = SelectedOrder();
  settings.width = Image->width();
  settings.height = Image->height();
  return settings;
}

void TFullPicture::StepSettings(const ViewStep* step) {
  if (!julia_) return main_.ShowStepSettings(step);
  if (step->limit) julia_->limit = *step->limit;
  if (step->order) julia_->order = *step->order;
  ShowLimit();
}

void TFullPicture::SetLimit(bool doubled) {
  const std::int64_t l = julia_->limit;
  const int limit = int(std::clamp<std::int64_t>(doubled ? 2 * l : l / 2, kLeastLimit,
                                                 std::numeric_limits<std::int32_t>::max()));
  if (limit == julia_->limit) return ShowLimit();
  Step([&] { julia_->limit = limit; });
  ShowLimit();
}

void TFullPicture::ShowLimit() {
  if (!julia_) return;
  Limit->setText(LimitShown(julia_->limit));
  Limit->adjustSize();
  Limit->move(width() - Limit->width(), 0);
}

void TFullPicture::closeEvent(QCloseEvent* e) {
  // Closed by the desktop: left as by F11.
  e->ignore();
  Leave();
}

}  // namespace kd
