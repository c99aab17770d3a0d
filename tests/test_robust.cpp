// Whatever a user does, in any order and in the middle of drawings: random use
// with invariants, hostile limit texts, property checks of the pure pieces
// against independent oracles, and a long session.
#include <QClipboard>
#include <QPointer>
#include <QTabBar>
#include <QTemporaryDir>
#include <random>
// GCC 12 warns inside <regex> when building with sanitizers (a false positive).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>

#include "ColumnJob.h"
#include "LimitTexts.h"
#include "MainFixture.h"
#include "NumberText.h"
#include "PictureDialogs.h"
#include "PictureFile.h"
#include "Real48.h"
#include "SavedPicture.h"
#include "TestMain.h"

using namespace kd;
using namespace kdtest;

namespace {

// Drives a live main form with seeded random input, and checks number formatting, 48-bit reals and
// the limit parser against separately computed answers. Seeds and event counts come from the
// environment through this function, which falls back when the variable is unset or not a decimal
// number, so a failing run can be repeated. The random user sends one action at a time, slips
// further ones in between the columns of a drawing, and has the same list of rules checked after
// both. Each test starts on a fresh form whose error boxes are collected as texts.
quint32 EnvNumber(const char* name, quint32 fallback) {
  bool ok = false;
  const quint32 v = qEnvironmentVariable(name).toUInt(&ok);
  return ok ? v : fallback;
}

// What must hold whenever the program waits for the user; while a drawing
// runs (idle false) the enabled controls and the gauge are the drawing's.
QString Invariants(TMainForm* f, bool idle) {
  if (idle) {
    for (QWidget* w : {(QWidget*)f->ZoomOutBtn, (QWidget*)f->NormalBtn, (QWidget*)f->RadioButton1,
                       (QWidget*)f->RadioButton2, (QWidget*)f->RadioButton3, (QWidget*)f->DrawBtn,
                       (QWidget*)f->Box})
      if (!w->isEnabled()) return "a control stayed disabled";
    if (f->Gauge->Progress() != 0) return "gauge not back at 0";
    if (JuliaForm) return "a Julia window is still alive";
    if (f->StopAction->isEnabled() || !f->BackAction->isEnabled() || !f->OpenAction->isEnabled())
      return "the commands are not an idle window's";
  }
  // Written as a negated comparison so that a NaN is refused too: NaN > 0 is false.
  if (!(State().PixelScale() > 0) || !std::isfinite(State().PixelScale()))
    return "PixelScale not positive and finite";
  // The index must name an existing entry, so an empty history counts as broken as well.
  if (f->State.History().Index() >= f->State.History().Size() ||
      f->State.History().Size() > ViewHistory::kCapacity)
    return "history out of its bounds";
  if (!std::isfinite(State().CenterRe()) || !std::isfinite(State().CenterIm()))
    return "centre not finite";
  const int p = f->UpDown->Position();
  if (p < 1 || p > 16) return "zoom factor out of range";
  const QSize frame = f->ZoomBox->size();
  // The frame is the 400x320 picture divided by the factor in whole numbers: factor 3 gives
  // 133x106. Factor 2 may also have 199x159 beside the divided 200x160.
  if (frame != QSize(400 / p, 320 / p) && !(frame == QSize(199, 159) && p == 2))
    return QString("frame %1x%2 for factor %3").arg(frame.width()).arg(frame.height()).arg(p);
  if (f->ZoomEdit->InnerEdit->text() != QString::number(p) + "x") return "zoom field disagrees";
  if (f->ZoomOutBtn->text() != QString::number(p) + QStringLiteral("x Küçült"))
    return "zoom-out caption disagrees";
  if (f->ZoomLbl->text() != U16(NumberText(State().TotalZoom(), DecimalSeparator())) + "x")
    return "total label is not the total";
  // An empty text means that every rule held; otherwise the first broken one was returned above.
  return {};
}

// Tells when a Julia window is shown, before its drawing starts.
class ShowWatch : public QObject {
 public:
  std::function<void(TJuliaForm*)> shown;
  // Installed on the application object, so it sees the events of widgets that did not exist when
  // the watch began.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show)
      if (auto* j = dynamic_cast<TJuliaForm*>(o); j && shown) shown(j);
    // The event goes on to its window; the watch only looks.
    return false;
  }
};

// A user at the mouse and keyboard, through the window system (so modality,
// grabs and disabled controls apply as they do for real input).
class Monkey {
 public:
  // Prepares the picture files, then hooks the open dialog, the gauges and the closing timer to
  // this object. The seed alone decides what follows.
  Monkey(TMainForm* form, quint32 seed) : f(form), rng(seed) {
    // Ctrl+O finds a picture of each kind, a file that is none, or a cancel.
    PictureSettings mandelbrot, juliaPicture;
    mandelbrot.view = {-0.75L, 0.1L, 250};
    mandelbrot.limit = 25;
    juliaPicture.julia = true;
    juliaPicture.cRe = -0.12L;
    juliaPicture.cIm = 0.74L;
    const QImage blank(400, 320, QImage::Format_RGB32);
    WritePng(blank, DescribePicture(mandelbrot, 2.5L), files.filePath("m.png"));
    WritePng(blank, DescribePicture(juliaPicture), files.filePath("j.png"));
    WritePng(blank, {}, files.filePath("none.png"));
    Application->OpenDialog = [this](const QString&) {
      const char* names[] = {"m.png", "j.png", "none.png", ""};
      // Four equal chances: 0 to 2 give a file, 3 gives the empty path of a cancelled dialog.
      const int pick = Pick(4);
      return pick < 3 ? files.filePath(QLatin1String(names[pick])) : QString();
    };
    // Actions inside handlers come between the columns of drawings, so a seed
    // replays the same actions whatever the machine's speed.
    QObject::connect(f->Gauge, &TGauge::progressChanged, [this] { Nested(); });
    qApp->installEventFilter(&julia);
    julia.shown = [this](TJuliaForm* j) {
      QObject::connect(j->Gauge, &TGauge::progressChanged, [this] { Nested(); });
    };
    // A Julia window is closed as soon as it is drawn and waits for the user.
    closer.setInterval(0);
    // With an interval of 0 this runs on passes of the event loop, also of the loop a modal Julia
    // window runs. It acts only once the window is modal and has its picture.
    QObject::connect(&closer, &QTimer::timeout, [this] {
      TJuliaForm* j = JuliaForm;
      if (!j || !j->IsModalShowing() || j->Image->Picture().isNull()) return;
      if (j == closing) {
        j->close();  // the chosen way did not reach it (no focus yet, say)
        return;
      }
      // Remembered before the attempt, so that the next pass closes the window directly if it is
      // still there. Only one random choice is drawn for each window, however many passes that
      // takes.
      closing = j;
      CloseJulia(j);
    });
    closer.start();
  }
  // The dialog hook captures this object, so it is taken away together with the event filter.
  ~Monkey() {
    qApp->removeEventFilter(&julia);
    Application->OpenDialog = nullptr;
  }

  // One action at the top level, then the invariants of an idle program.
  QString Step() {
    // Nested() acts only while depth is above 0. It is lowered again before processEvents(), so
    // signals delivered there add no actions.
    ++depth;
    Act();
    --depth;
    QCoreApplication::processEvents();
    // An exit the action caused is counted and taken back, so that the session can go on.
    if (Application->Terminated()) {
      ++exits;
      Application->ClearTermination();
    }
    return Invariants(f, true);
  }

  TMainForm* f;
  std::mt19937 rng;
  QTemporaryDir files;
  QTimer closer;
  QPointer<TJuliaForm> closing;  // the window being closed, until it is gone
  // juliaWindows counts presses made while the second tab is current, not windows that opened.
  int depth = 0, actions = 0, nestedActions = 0, exits = 0, juliaWindows = 0;
  // A running hash of the choices. It depends on their order, so two runs agree only if they chose
  // the same things in the same sequence; the replay test compares it.
  quint64 trace = 14695981039346656037ULL;
  // Keeps the first rule broken inside a handler; the test reads it after each step.
  QString nestedFailure;

 private:
  // Gives 0 to n - 1, so n must be at least 1. The standard leaves the distribution's algorithm to
  // the library, so a seed may give other choices with another standard library.
  int Pick(int n) {
    const int v = std::uniform_int_distribution<int>(0, n - 1)(rng);
    trace = trace * 1099511628211ULL ^ quint64(v);  // every choice, in order
    return v;
  }
  bool Chance(int percent) { return Pick(100) < percent; }

  // Actions delivered while a handler runs: between columns of a drawing, or
  // while a Julia window is open.
  void Nested() {
    // The order matters: a number is drawn only when an action could follow, so signals outside a
    // step or inside a nested action leave the random sequence alone. About 4 in 100 of the
    // remaining signals lead to an action.
    if (depth == 0 || busy || !Chance(4)) return;
    // Drawings started by the nested action signal progress as well; the flag keeps them from
    // nesting further.
    busy = true;
    ++nestedActions;
    Act();
    if (nestedFailure.isEmpty()) {
      const QString broken = Invariants(f, false);
      if (!broken.isEmpty()) nestedFailure = broken + " (during a handler)";
    }
    busy = false;
  }

  // Tries one of four ways to close. The keys go to whatever has the focus and may miss the
  // window, which the timer's next pass makes up for.
  void CloseJulia(TJuliaForm* j) {
    switch (Pick(4)) {
      case 0:
        Click(j->CloseBtn, j->CloseBtn->rect().center());
        break;
      case 1:
        Key(Qt::Key_Return);
        break;
      case 2:
        Key(Qt::Key_Escape);
        break;
      default:
        j->close();
        break;
    }
  }

  void Mouse(QWidget* w, QPoint local, QEvent::Type type, Qt::MouseButton b) {
    QWidget* top = w->window();
    // A widget whose window has no native handle yet gets no event, and the held buttons stay as
    // they were.
    QWindow* window = top->windowHandle();
    if (!window) return;
    // The buttons are updated before sending, because the event carries the state after the
    // change: a left press reports left as held, and its release reports nothing held.
    if (type == QEvent::MouseButtonPress) held |= b;
    if (type == QEvent::MouseButtonRelease) held &= ~Qt::MouseButtons(b);
    const QPointF at = w->mapTo(top, QPointF(local));
    // A move names no button of its own but still carries the held ones, which is what makes it a
    // drag. The timestamp is a plain counter, independent of the clock.
    qt_handleMouseEvent(window, at, window->mapToGlobal(at.toPoint()), held,
                        type == QEvent::MouseMove ? Qt::NoButton : b, type, Qt::NoModifier,
                        int(++timestamp));
  }
  void Click(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    Mouse(w, at, QEvent::MouseButtonPress, b);
    Mouse(w, at, QEvent::MouseButtonRelease, b);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Goes to the focused widget, else to the active window; with neither, the key is lost as if
    // nobody listened.
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    if (!target) return;
    QTest::keyClick(target, key, modifiers);
  }
  void Type(const QString& text) {
    for (const QChar c : text) {
      // Looked up for each character, since a tab in the text moves the focus and the rest then
      // lands in another control.
      QWidget* target = QApplication::focusWidget();
      if (!target) return;
      if (c == '\t') {
        QTest::keyClick(target, Qt::Key_Tab);
        continue;
      }
      // Built by hand from the text with key code 0, so that characters without a key of their
      // own, such as the Arabic digit, can be typed.
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(target, &press);
      QApplication::sendEvent(target, &release);
    }
  }
  QPoint PicturePoint() {
    // Covers x from -100 to 499 and y from -100 to 419, so part of these points still fall on the
    // picture. Braces evaluate from left to right, which fixes that x is drawn before y.
    if (Chance(15)) return {Pick(600) - 100, Pick(520) - 100};  // also outside
    return {Pick(400), Pick(320)};
  }
  Qt::MouseButton Button() {
    // One draw decides: 7 in 10 left, 2 in 10 right, 1 in 10 middle.
    const int r = Pick(10);
    return r < 7 ? Qt::LeftButton : r < 9 ? Qt::RightButton : Qt::MiddleButton;
  }

  void Act() {
    ++actions;
    // Of 26 equal outcomes, several cases sharing a body make that action likelier: plain moves
    // have 3. The default takes the 25th number alone. Adding a case changes what every seed
    // replays.
    switch (Pick(26)) {
      case 0:
      case 1:
      case 2:
        Mouse(f->Box, PicturePoint(), QEvent::MouseMove, Qt::NoButton);
        break;
      case 3: {  // press, a few moves, release
        const Qt::MouseButton b = Button();
        if (f->PageControl->currentIndex() == 1) ++juliaWindows;
        Mouse(f->Box, PicturePoint(), QEvent::MouseButtonPress, b);
        for (int i = Pick(4); i > 0; --i)
          Mouse(f->Box, PicturePoint(), QEvent::MouseMove, Qt::NoButton);
        // One time in ten the button stays down, so later moves arrive as a drag until case 4 or
        // another release ends it.
        if (!Chance(10)) Mouse(f->Box, PicturePoint(), QEvent::MouseButtonRelease, b);
        break;
      }
      case 4:
        // Lets go of one button left down earlier, left before right before middle; with none held
        // it does nothing.
        if (held)
          Mouse(f->Box, PicturePoint(), QEvent::MouseButtonRelease,
                held & Qt::LeftButton    ? Qt::LeftButton
                : held & Qt::RightButton ? Qt::RightButton
                                         : Qt::MiddleButton);
        break;
      case 5:
        Click(f->DrawBtn, f->DrawBtn->rect().center());
        break;
      case 6:
        Click(f->ZoomOutBtn, f->ZoomOutBtn->rect().center());
        break;
      case 7:
        Click(f->NormalBtn, f->NormalBtn->rect().center());
        break;
      case 8: {
        QRadioButton* r =
            QList<QRadioButton*>{f->RadioButton1, f->RadioButton2, f->RadioButton3}[Pick(3)];
        Click(r, {6, 8});
        break;
      }
      case 9: {
        QTabBar* bar = f->PageControl->tabBar();
        Click(bar, bar->tabRect(Pick(2)).center());
        break;
      }
      case 10:
        Click(f->JuliaImg, {Pick(f->JuliaImg->width()), Pick(f->JuliaImg->height())});
        break;
      case 11:
      case 12: {  // an arrow of the up-down, clicked or held
        const QPoint arrow(7, Chance(50) ? 3 : 13);
        // Held for a number of the arrow's own steps, not for a time, so that
        // a run replays under any load: a pass of the event loop fires the
        // repeat at most once.
        const int held = Chance(5) ? 1 + Pick(4) : 0;
        // Counts the up-down's changing signals, with the counter connected before the press so
        // that a step made by the press itself is included.
        int steps = 0;
        const auto counter =
            QObject::connect(f->UpDown, &TUpDown::changing, [&steps](bool&, int) { ++steps; });
        Mouse(f->UpDown, arrow, QEvent::MouseButtonPress, Qt::LeftButton);
        // With held at 2 this waits for the third step. It also ends when the arrow stops
        // repeating, as when the press did not take, so it cannot wait for steps that will not
        // come.
        while (steps < 1 + held && f->UpDown->Repeating())
          QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The counter refers to the local steps, so it must be gone before this block ends.
        QObject::disconnect(counter);
        Mouse(f->UpDown, arrow, QEvent::MouseButtonRelease, Qt::LeftButton);
        trace = trace * 1099511628211ULL ^ quint64(f->UpDown->Position());  // what it did
        break;
      }
      case 13: {  // type into "Detay:"
        Click(f->EditBox->InnerEdit, {5, 5});
        // Half the time the typed text replaces the old one, otherwise it goes in between.
        if (Chance(50)) f->EditBox->InnerEdit->selectAll();
        // Signs, the hexadecimal mark and letters, a tab and a digit outside ASCII: characters a
        // limit may contain, and ones it may not.
        static const QString alphabet = QStringLiteral(" +-$0123456789aFx\t٣");
        QString text;
        for (int i = Pick(4); i > 0; --i)
          text += alphabet[Pick(int(alphabet.size()))];
        if (!text.isEmpty()) Type(text);
        Key(Chance(50) ? Qt::Key_Backspace : Qt::Key_End);
        // Keep drawings short: at most three digits of limit.
        if (f->EditBox->InnerEdit->text().size() > 3) f->EditBox->InnerEdit->setText("25");
        break;
      }
      case 14:
        Key(Qt::Key_Return);
        break;
      case 15:
        Key(Qt::Key_Tab);
        break;
      case 16:
        if (Chance(10)) Key(Qt::Key_Escape);
        break;
      case 17:
        // About one action in 260 presses the exit button; Step() then clears the termination.
        if (Chance(10)) Click(f->ExitBtn, f->ExitBtn->rect().center());
        break;
      case 18:
        // The digit must not stick: the invariants ask that the field still reads the up-down's
        // factor.
        Click(f->ZoomEdit->InnerEdit, {5, 5});
        Type("9");
        break;
      case 19:  // back, or stop a drawing; forward
        Key(Chance(70) ? Qt::Key_Left : Qt::Key_Right, Qt::AltModifier);
        break;
      case 20:  // the mouse's back and forward buttons
        Click(f->Box, PicturePoint(), Chance(70) ? Qt::BackButton : Qt::ForwardButton);
        break;
      case 21: {  // the wheel over the picture
        const QPoint at = PicturePoint();
        // A disabled picture takes no wheel input, so during a drawing the event goes to the panel
        // instead.
        QWidget* under = f->Box->isEnabled() ? static_cast<QWidget*>(f->Box) : f->Panel;
        Wheel(under, at.x(), at.y(), Chance(50) ? 120 : -120);
        break;
      }
      case 22:
        Key(Qt::Key_C, Qt::ControlModifier);
        break;
      case 23: {  // a view, a centre, garbage, or what Ctrl+C left
        static const QStringList texts = {"0.25,-0.5",
                                          "-0.5+0.25i",
                                          "--centre -0.75,0.1 --limit 25",
                                          "--centre 0,0 --scale 1e300",
                                          "xyz",
                                          ""};
        // One outcome more than there are texts: the last leaves the clipboard alone, so a view
        // copied earlier by Ctrl+C can be pasted back.
        const int pick = Pick(int(texts.size()) + 1);
        if (pick < texts.size()) QGuiApplication::clipboard()->setText(texts[pick]);
        Key(Qt::Key_V, Qt::ControlModifier);
        break;
      }
      case 24:
        Key(Qt::Key_O, Qt::ControlModifier);  // the test's dialog picks a picture, or nothing
        break;
      default:
        Mouse(f->UpDown, {7, 8}, QEvent::MouseMove, Qt::NoButton);
        break;
    }
  }

  // Shared by all mouse events, so a button left down by one action is still down in the next.
  Qt::MouseButtons held = Qt::NoButton;
  quint64 timestamp = 0;
  bool busy = false;
  ShowWatch julia;
};

QString U8(const std::string& s) {
  return QString::fromStdString(s);
}

// Exact decimal digits of a long double from integer arithmetic alone.
struct Decimal {
  // With the exponent below, 0.00012 is digits "12" and exponent -3.
  std::string digits;  // significant digits, no leading zeros
  int exponent;        // value = 0.d1d2... * 10^exponent
};
// The value must be finite and not zero, as zero would leave no limbs to print; the sign is
// dropped. For 0.5 the mantissa is 2^63 and e2 is -64: 64 multiplications by 5 give 5 * 10^63,
// which has 64 digits, so the exponent is 64 - 64 = 0 and the trimmed digits are "5".
Decimal ExactDecimal(long double v) {
  int e2;
  const long double m = std::frexp(std::fabs(v), &e2);
  // frexp gives 0.5 <= m < 1, so scaling by 2^64 yields a whole number with its top bit set that
  // still fits 64 bits.
  unsigned long long mant = (unsigned long long)std::ldexp(m, 64);
  e2 -= 64;
  std::vector<unsigned> big;  // base 1e9, least significant first
  for (; mant; mant /= 1000000000ull)
    big.push_back(unsigned(mant % 1000000000ull));
  auto mul = [&](unsigned k) {
    unsigned long long carry = 0;
    for (unsigned& limb : big) {
      const unsigned long long t = (unsigned long long)limb * k + carry;
      limb = unsigned(t % 1000000000ull);
      carry = t / 1000000000ull;
    }
    while (carry) {
      big.push_back(unsigned(carry % 1000000000ull));
      carry /= 1000000000ull;
    }
  };
  int shift10 = 0;
  if (e2 >= 0) {
    for (int i = 0; i < e2; ++i)
      mul(2);
  } else {
    for (int i = 0; i < -e2; ++i)
      mul(5);  // m / 2^k = m * 5^k / 10^k
    // The powers of 10 owed by the multiplications by 5; e2 is negative here, so this moves the
    // point to the left.
    shift10 = e2;
  }
  std::string s = std::to_string(big.back());
  for (int i = int(big.size()) - 2; i >= 0; --i) {
    // Limbs below the top one stand for nine digits each, so 42 must be written as 000000042.
    std::string limb = std::to_string(big[std::size_t(i)]);
    s += std::string(9 - limb.size(), '0') + limb;
  }
  Decimal d{s, int(s.size()) + shift10};
  // The exponent was taken from the full length above, so dropping trailing zeros does not change
  // the value.
  while (d.digits.size() > 1 && d.digits.back() == '0')
    d.digits.pop_back();
  return d;
}

}  // namespace

class TestRobust : public QObject {
  Q_OBJECT
  TMainForm* f = nullptr;
  QStringList errors;

 private slots:
  // Qt Test runs this before every test function. Error boxes are replaced by a list, since a
  // modal box would wait for a user who is not there.
  void init() {
    f = StartMainForm();
    errors.clear();
    Application->ErrorBox = [this](const QString&, const QString& text) { errors << text; };
  }
  void cleanup() { StopMainForm(); }

  void randomUse() {
    const quint32 seed = EnvNumber("KD_SEED", 20261222);
    const int events = int(EnvNumber("KD_EVENTS", 1000));
    qInfo("random use: seed %u, %d events (replay with KD_SEED=%u KD_EVENTS=%d)", seed, events,
          seed, events);
    // A low limit keeps the many drawings short.
    f->EditBox->InnerEdit->setText("25");
    Monkey monkey(f, seed);
    for (int i = 0; i < events; ++i) {
      const QString broken = monkey.Step();
      QVERIFY2(broken.isEmpty(),
               qPrintable(QString("event %1, seed %2: %3").arg(i).arg(seed).arg(broken)));
      // Checked apart from the idle rules, because a state broken during a drawing may have mended
      // itself by its end.
      QVERIFY2(
          monkey.nestedFailure.isEmpty(),
          qPrintable(QString("event %1, seed %2: %3").arg(i).arg(seed).arg(monkey.nestedFailure)));
    }
    // Only these messages are expected from random use: the two range errors, a clipboard text
    // that is no view and a file that could not be opened.
    for (const QString& e : errors)
      QVERIFY2(e == "Floating point overflow." || e == "Floating point underflow." ||
                   e.startsWith("Panodaki metin bir görünüm değil: ") || e.contains("açılamadı: "),
               qPrintable(e));
    qInfo(
        "random use: %d actions, %d of them inside handlers, %d exits, %d presses on the Julia tab",
        monkey.actions, monkey.nestedActions, monkey.exits, monkey.juliaWindows);
    // Makes sure that drawings really were interrupted, so that the nested checks mean something.
    // A replay with a small KD_EVENTS may fail here for that reason alone.
    QVERIFY(monkey.nestedActions > 50);
  }

  void randomUseReplaysFromItsSeed() {
    // The same seed makes the same choices at the same moments: the actions
    // inside handlers hang on columns, never on the clock or the workers.
    QList<quint64> traces;
    QList<int> actions;
    // Once with the usual number of workers and once with a single one; the drawing speed differs,
    // the choices must not.
    for (int workers : {DrawingWorkers(), 1}) {
      const int before = DrawingWorkers();
      SetDrawingWorkers(workers);
      // Both runs need the same starting state, so each gets a new form, with the error hook set
      // again as in init().
      StopMainForm();
      f = StartMainForm();
      Application->ErrorBox = [this](const QString&, const QString& text) { errors << text; };
      f->EditBox->InnerEdit->setText("25");
      Monkey monkey(f, 7);
      for (int i = 0; i < 150; ++i)
        QVERIFY(monkey.Step().isEmpty());
      traces << monkey.trace;
      actions << monkey.actions;
      SetDrawingWorkers(before);
    }
    // The count is compared first, as it is easier to read in a failure than two hashes.
    QCOMPARE(actions[1], actions[0]);
    QCOMPARE(traces[1], traces[0]);
  }

  void hostileLimitTexts_data() { LimitTextRows(); }
  void hostileLimitTexts() {
    QFETCH(QString, text);
    QFETCH(int, limit);
    // Far right of the set every point escapes within a few steps, so any limit
    // draws at once; the colours of those few counts depend on the limit.
    f->State.Store({2.6L, 0, 100});
    f->EditBox->InnerEdit->setText(text);
    f->DrawBtn->click();
    // Drawing leaves the text as typed, even where the limit used differs from it.
    QCOMPARE(f->EditBox->InnerEdit->text(), text);
    QCOMPARE(f->Image->Picture(),
             ReferenceMandelbrot({2.6L, 0.0L, 100.0L}, limit, ChannelOrder::RedGreenBlue));
    QVERIFY(errors.isEmpty());
  }

  void scaleStaysPositiveAndFinite() {
    f->EditBox->InnerEdit->setText("8");
    f->PageControl->setCurrentWidget(f->TabSheet1);
    // The largest factor makes the following zooms leave the range in one step.
    while (f->UpDown->Position() < 16)
      f->UpDown->Step(1);
    // The label's total is gone; the view goes on.
    f->State.Store({-0.5L, 0, std::numeric_limits<long double>::denorm_min() * 8}, 0.0L);
    const int pictures = f->Image->PictureChanges();
    // Eight times the smallest subnormal, divided by 16, is half of that subnormal and rounds to
    // 0. The zoom must be refused instead of storing that scale.
    f->ZoomOutBtn->click();
    QCOMPARE(errors, QStringList({"Floating point underflow."}));
    QVERIFY(State().PixelScale() > 0);
    // A refused zoom draws nothing.
    QCOMPARE(f->Image->PictureChanges(), pictures);
    f->State.Store({-0.5L, 0, std::numeric_limits<long double>::max() / 4});
    // A quarter of the largest value times 16 is four times too large, so the zoom in is refused
    // too.
    Click(f->Box, 300, 100);
    QCOMPARE(errors.last(), QStringLiteral("Floating point overflow."));
    QVERIFY(std::isfinite(State().PixelScale()));
    QCOMPARE(f->Image->PictureChanges(), pictures);
    // A centre that would leave the extended range is refused the same way.
    f->State.Store({f->State.CenterRe(), f->State.CenterIm(), 1e-4930L});
    // The corner lies 199 pixels from the middle, and 199 / 1e-4930 is about 2e4932, above the
    // largest long double of about 1.19e4932.
    Click(f->Box, 399, 0);
    QCOMPARE(errors.size(), 3);
    QVERIFY(std::isfinite(State().CenterRe()) && std::isfinite(State().CenterIm()));
  }

  void numberTextAgainstExactDecimal() {
    std::mt19937_64 rng(EnvNumber("KD_SEED", 7));
    // Values at the edges between plain and E notation, at carries such as 999999999999999.5,
    // which rounds up to 1e15, and at both ends of the range.
    std::vector<long double> values = {1,
                                       0.5L,
                                       1e15L,
                                       1e15L - 1,
                                       999999999999999.5L,
                                       0.0001L,
                                       0.00009999999999999999L,
                                       std::ldexp(1.0L, -128),
                                       std::ldexp(1.0L, 52),
                                       1.0L / 3,
                                       2.0L / 3,
                                       std::numeric_limits<long double>::max(),
                                       std::numeric_limits<long double>::denorm_min() * 12345};
    for (int i = 0; i < 3000; ++i) {
      // The top bit is set, so all 64 bits of the mantissa are in use and the size is decided by e
      // alone.
      const unsigned long long mant = rng() | (1ull << 63);
      const int e = int(rng() % 300) - 150;
      values.push_back(std::ldexp((long double)mant, e - 63) * (rng() & 1 ? -1 : 1));
      // Short decimals, where ties at the 16th digit happen.
      values.push_back(
          std::strtold(std::to_string(rng() % 100000000000000000ull).insert(1, ".").c_str(),
                       nullptr) *
          std::pow(10.0L, int(rng() % 40) - 20));
    }
    for (const long double v : values) {
      const QString text = U16(NumberText(v));
      // Digits and exponent read back from the text.
      QString t = text;
      const bool negative = t.startsWith('-');
      if (negative) t.remove(0, 1);
      int exp10 = 0;
      const int e = int(t.indexOf('E'));
      if (e >= 0) {
        // The text has one digit before the point while Decimal has none: 1.5E20 is 0.15 * 10^21,
        // hence the added 1.
        exp10 = t.mid(e + 1).toInt() + 1;
        t = t.left(e);
        const int dot = int(t.indexOf('.'));
        if (dot >= 0) t.remove(dot, 1);
      } else {
        const int dot = int(t.indexOf('.'));
        // Without an E the point's place is the exponent: "123.45" gives 3. For "0.0012" it starts
        // at 1, and three leading zeros bring it to -2.
        exp10 = dot >= 0 ? dot : int(t.size());
        if (dot >= 0) t.remove(dot, 1);
        while (t.size() > 1 && t.startsWith('0')) {
          t.remove(0, 1);
          --exp10;
        }
      }
      while (t.size() > 1 && t.endsWith('0'))
        t.chop(1);
      // The oracle: exact digits, rounded on the 16th alone.
      Decimal d = ExactDecimal(v);
      std::string digits = d.digits;
      if (digits.size() > 15) {
        // The digits are exact, so the 16th alone tells whether the rest is at least a half; ties
        // go away from zero.
        const bool up = digits[15] >= '5';
        digits.resize(15);
        if (up) {
          int i = 14;
          while (i >= 0 && digits[std::size_t(i)] == '9')
            digits[std::size_t(i--)] = '0';
          if (i >= 0) {
            ++digits[std::size_t(i)];
          } else {
            // Fifteen nines rounded up became fifteen zeros: a 1 goes in front, one zero leaves at
            // the end and the exponent grows by one.
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++d.exponent;
          }
        }
        while (digits.size() > 1 && digits.back() == '0')
          digits.pop_back();
      }
      const QString what = text + " for " + QString::number(double(v), 'g', 20);
      QVERIFY2(negative == (v < 0), qPrintable(what));
      QVERIFY2(t == U8(digits), qPrintable(what + ", exact digits " + U8(digits)));
      QVERIFY2(exp10 == d.exponent, qPrintable(what));
      // Plain notation holds for exponents -3 to 15: 0.0001 has -3 and stays plain, while 1e15 has
      // 16 and takes an E. The exponent is the one after rounding.
      QVERIFY2((e < 0) == (d.exponent >= -3 && d.exponent <= 15), qPrintable(what));
    }
  }

  void real48AgainstIntegerArithmetic() {
    std::mt19937_64 rng(EnvNumber("KD_SEED", 11));
    for (int i = 0; i < 20000; ++i) {
      unsigned long long mant = rng() | (1ull << 63);
      // Every fourth value has exactly the first dropped bit set and zeros below it, so it lies
      // halfway between two results.
      if (i % 4 == 0) mant = (mant & ~((1ull << 24) - 1)) | (1ull << 23);  // exact halves
      if (i % 4 == 1) mant |= (1ull << 24) - 1;                            // carries
      const int e = int(rng() % 280) - 140;  // value = mant * 2^(e - 63)
      const long double v = std::ldexp((long double)mant, e - 63);
      // The stored mantissa keeps the top 40 of 64 bits, so the value is about q * 2^qe.
      unsigned long long q = mant >> 24;
      int qe = e - 63 + 24;
      if (mant & (1ull << 23)) ++q;  // the first dropped bit alone, away from zero
      // Rounding up forty ones gives 2^40, one bit too long; halving it and raising the exponent
      // keeps the value.
      if (q == 1ull << 40) {
        q >>= 1;
        ++qe;
      }
      // qe + 39 is the power of two of the leading bit, taken after rounding, so a carry can push
      // a value over the limit. Below -128 the result is 0; from 127 on an overflow is expected.
      const bool under = qe + 39 < -128;
      const bool over = qe + 39 >= 127;
      try {
        const long double stored = Real48(v);
        // Reaching this line means nothing was thrown, which is right only for a value in range.
        QVERIFY2(!over, qPrintable(QString::number(double(v))));
        QCOMPARE(stored, under ? 0.0L : std::ldexp((long double)q, qe));
        QCOMPARE((long double)Real48(-v), under ? 0.0L : -std::ldexp((long double)q, qe));
      } catch (const FloatingPointOverflow&) {
        QVERIFY2(over, qPrintable(QString::number(double(v))));
      }
    }
  }

  void limitParserAgainstRegex() {
    std::mt19937 rng(EnvNumber("KD_SEED", 13));
    const std::u16string alphabet = u" +-$0123456789abcdefABCDEFx\t\u0663\uFF15";
    // The 0* takes leading zeros, so the captured length counts significant digits; the last group
    // still needs one digit, so "000" gives "0". A hexadecimal text takes no sign.
    const std::regex decimal("^ *([+-]?)0*([0-9]+)$"), hex("^ *\\$0*([0-9a-fA-F]+)$");
    for (int i = 0; i < 30000; ++i) {
      std::u16string s;
      for (int n = int(rng() % 12); n > 0; --n)
        s += alphabet[rng() % alphabet.size()];
      std::string ascii;
      for (char16_t c : s)
        ascii += c < 128 ? char(c) : '?';
      std::smatch m;
      // The value for a text that is no number, or one too large.
      int expected = 10;
      if (std::regex_match(ascii, m, decimal)) {
        const std::string digits = m[2];
        // The length is tested first, so that stoll cannot overflow on a long text. The size is
        // judged without its sign, so -2147483648 counts as too large as well.
        if (digits.size() <= 10 && std::stoll(digits) <= 2147483647)
          expected = int(m[1] == "-" ? -std::stoll(digits) : std::stoll(digits));
      } else if (std::regex_match(ascii, m, hex)) {
        const std::string digits = m[1];
        // Eight hexadecimal digits fill 32 bits and wrap to a signed value: $FFFFFFFF becomes -1.
        if (digits.size() <= 8) expected = int(std::uint32_t(std::stoull(digits, nullptr, 16)));
      }
      // Raised last, after parsing: "5" and "-20" give 8, "$FF" stays 255 and a text that is no
      // number stays 10.
      if (expected < 8) expected = 8;
      QVERIFY2(IterationLimit(s) == expected, ascii.c_str());
    }
  }

  void longSession() {
    f->EditBox->InnerEdit->setText("8");
    f->PageControl->setCurrentWidget(f->TabSheet1);
    std::mt19937 rng(5);
    for (int i = 0; i < 1000; ++i) {
      switch (rng() % 5) {
        case 0:
          f->ZoomOutBtn->click();
          break;
        case 1:
          f->NormalBtn->click();
          break;
        case 2:
          // Goes on into the click, so the new factor is used at once. Three of the five outcomes
          // end in a click.
          f->UpDown->Step(rng() % 2 ? 1 : -1);
          [[fallthrough]];
        default:
          Click(f->Box, int(rng() % 400), int(rng() % 320));
          break;
      }
    }
    f->PageControl->setCurrentWidget(f->TabSheet2);
    for (int i = 0; i < 200; ++i) {
      // Arranged before the press, because the press returns only after the Julia window has been
      // closed.
      WhenJuliaWindowDrawn([](TJuliaForm* j) { j->CloseBtn->click(); });
      Press(f->Box, int(rng() % 400), int(rng() % 320));
      QCOMPARE(JuliaForm, nullptr);
    }
    // After a thousand views and two hundred windows the program must still meet the rules of an
    // idle one.
    QCOMPARE(Invariants(f, true), QString());
    for (const QString& e : errors)
      QVERIFY2(e == "Floating point overflow.", qPrintable(e));
  }
};

KD_TEST_MAIN(TestRobust)
#include "test_robust.moc"
