// Escape counts, ramps, channel orders and the limit text.
#include "CoreTestMain.h"
#include "Drawing.h"
#include "IterationLimit.h"
#include "LimitTexts.h"

using namespace kd;
using kdtest::LimitTextRows;

// Checks the drawing arithmetic without a form: pixels map to numbers, numbers to escape counts,
// counts to ramp values, and ramp values with a channel order to a packed colour. The tests take
// these stages one by one, and juliaOfZero() also runs them together through JuliaColumn().
// Expected values are mostly literal tables, so a change of rounding by one shows up. The two
// metatype declarations let RampValues and ChannelOrder serve as test data columns.
Q_DECLARE_METATYPE(kd::RampValues)
Q_DECLARE_METATYPE(kd::ChannelOrder)

class TestRender : public QObject {
  Q_OBJECT
 private slots:
  void threshold() {
    const Extended b = EscapeThreshold();
    QCOMPARE(b, 5.828427124746190097528L);
    // Just below 3 + 2 sqrt 2: the next extended number up is farther from it.
    const Extended up = std::nextafter(b, 6.0L);
    QVERIFY(up - (3 + 2 * std::sqrt(2.0L)) > 0);
    // Equality is allowed because the right side is itself rounded to an extended number and may
    // land on b.
    QVERIFY(b < 3 + 2 * std::sqrt(2.0L) || b == 3 + 2 * std::sqrt(2.0L));
  }

  void mandelbrotRamp_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("n");
    QTest::addColumn<RampValues>("expected");
    auto row = [](int limit, int n, RampValues v) {
      QTest::addRow("N=%d n=%d", limit, n) << limit << n << v;
    };
    // With limit 250 the bands start at 0, (250 + 1) / 4 = 62 and (250 + 1) / 2 = 125. Count 63 is
    // one step into the second band, 255/61 rounded to 4, which gives {251, 255, 4}. Count 126 is
    // one step into the third, 255/125 rounded to 2, which gives 253.
    row(250, 0, {255, 0, 0});
    row(250, 61, {255, 255, 0});
    row(250, 62, {255, 255, 0});
    row(250, 63, {251, 255, 4});
    row(250, 123, {0, 255, 255});
    row(250, 124, {0, 255, 255});
    row(250, 125, {0, 255, 255});
    row(250, 126, {0, 253, 255});
    row(250, 250, {0, 0, 255});
    const RampValues eight[] = {{255, 0, 0},   {255, 255, 0}, {255, 255, 0},
                                {0, 255, 255}, {0, 255, 255}, {0, 191, 255},
                                {0, 127, 255}, {0, 64, 255},  {0, 0, 255}};
    for (int n = 0; n <= 8; ++n)
      row(8, n, eight[n]);
    // For limits 9 and 10 the second band starts at 2 and its full change takes one count, so
    // count 4 lies past the end and must be clamped to cyan.
    row(9, 4, {0, 255, 255});
    row(10, 4, {0, 255, 255});
    // Odd limits leave the inside almost blue.
    row(9, 9, {0, 51, 255});
    // Past 16,843,009 the products need 64 bits; the formulas still hold.
    row(2147483647, 2147483647, {0, 0, 255});
    // This count is halfway through the last band, and 255 - 128 leaves 127.
    row(2147483647, 1610612736, {0, 127, 255});  // 127.5 goes to 128
    row(2147483647, 1073741824, {0, 255, 255});
    row(2147483647, 1207959552, {0, 223, 255});
  }
  void mandelbrotRamp() {
    QFETCH(int, limit);
    QFETCH(int, n);
    QFETCH(RampValues, expected);
    QCOMPARE(MandelbrotRamp(n, limit), expected);
  }

  // The first count of each band has the colour of the last count before it:
  // yellow between bands 1 and 2, cyan between bands 2 and 3. (So band 2 may
  // end one count later with no change of colour: it clamps r at 255 there.)
  void rampBandsMeetInOneColour_data() {
    QTest::addColumn<int>("limit");
    for (int limit : {8, 9, 10, 11, 250, 251, 1001, 20000, 2147483647})
      QTest::addRow("N=%d", limit) << limit;
  }
  void rampBandsMeetInOneColour() {
    QFETCH(int, limit);
    // The sum is made in 64 bits because 2147483647 + 1 does not fit an int. For limit 8, q = 2
    // and h = 4: counts 1 and 2 are yellow, 3 and 4 cyan.
    const int q = int((std::int64_t(limit) + 1) / 4), h = int((std::int64_t(limit) + 1) / 2);
    const RampValues yellow{255, 255, 0}, cyan{0, 255, 255};
    QCOMPARE(MandelbrotRamp(q - 1, limit), yellow);
    QCOMPARE(MandelbrotRamp(q, limit), yellow);
    QCOMPARE(MandelbrotRamp(h - 1, limit), cyan);
    QCOMPARE(MandelbrotRamp(h, limit), cyan);
  }

  void channelOrder_data() {
    QTest::addColumn<ChannelOrder>("order");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::newRow("RGB outside") << ChannelOrder::RedGreenBlue << 0 << 255 << 0 << 0;
    QTest::newRow("RGB inside") << ChannelOrder::RedGreenBlue << 250 << 0 << 0 << 255;
    QTest::newRow("GBR outside") << ChannelOrder::GreenBlueRed << 0 << 0 << 255 << 0;
    QTest::newRow("GBR inside") << ChannelOrder::GreenBlueRed << 250 << 255 << 0 << 0;
    QTest::newRow("BRG outside") << ChannelOrder::BlueRedGreen << 0 << 0 << 0 << 255;
    QTest::newRow("BRG inside") << ChannelOrder::BlueRedGreen << 250 << 0 << 255 << 0;
    // The order names the channels that take the first, second and third ramp value. Count 63
    // gives {251, 255, 4}, so here green is 251, blue 255 and red 4. The mixed rows have three
    // different values and therefore expose any swap.
    QTest::newRow("GBR mixed") << ChannelOrder::GreenBlueRed << 63 << 4 << 251 << 255;
    QTest::newRow("BRG mixed") << ChannelOrder::BlueRedGreen << 63 << 255 << 4 << 251;
  }
  void channelOrder() {
    QFETCH(ChannelOrder, order);
    QFETCH(int, n);
    const Colour c = MakeColour(MandelbrotRamp(n, 250), order);
    QTEST(Red(c), "r");
    QTEST(Green(c), "g");
    QTEST(Blue(c), "b");
  }

  // Red is the lowest byte: {1, 2, 3} packs to 1 + 512 + 196608 = 197121.
  void colourValue() {
    // red + 256 green + 65536 blue
    QCOMPARE(MakeColour({1, 2, 3}, ChannelOrder::RedGreenBlue), Colour(1 + 256 * 2 + 65536 * 3));
  }

  void roundDivTiesToEven_data() {
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<qint64>("q");
    QTest::newRow("127.5") << qint64(255 * 2) << qint64(4) << qint64(128);
    // This row tells ties to even from rounding halves up, which would give 3; 127.5 and 3.5 go up
    // under both rules.
    QTest::newRow("2.5") << qint64(5) << qint64(2) << qint64(2);
    QTest::newRow("3.5") << qint64(7) << qint64(2) << qint64(4);
    QTest::newRow("below half") << qint64(255) << qint64(4) << qint64(64);
    QTest::newRow("exact") << qint64(255) << qint64(1) << qint64(255);
  }
  void roundDivTiesToEven() {
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QTEST(qint64(RoundDiv(a, b)), "q");
  }

  // ViewRe() and ViewIm() take offsets from the centre pixel, not columns and rows. The imaginary
  // part grows downwards here, opposite to the readout; the Mandelbrot set is symmetric about the
  // real axis, so the counts are the same.
  void initialViewPixels() {
    const View view;
    const Extended b = EscapeThreshold();
    // Column 200, row 160 is the centre, -0.5 + 0i, which never escapes.
    QCOMPARE(ViewRe(view, 0), -0.5L);
    QCOMPARE(ViewIm(view, 0), 0.0L);
    QCOMPARE(MandelbrotCount(ViewRe(view, 0), ViewIm(view, 0), 250, b), 250);
    // The top-left pixel is -2.5 - 1.6i; |c|^2 = 8.81 escapes at once.
    QCOMPARE(ViewRe(view, -200), -2.5L);
    QCOMPARE(ViewIm(view, -160), Extended(-160) / 100.0L);
    QCOMPARE(MandelbrotCount(ViewRe(view, -200), ViewIm(view, -160), 250, b), 0);
    // The last column and row: 1.49 and 1.59 (as the division rounds them).
    QCOMPARE(ViewRe(view, 199), Extended(199) / 100.0L + -0.5L);
    QCOMPARE(ViewIm(view, 159), Extended(159) / 100.0L);
  }

  void mandelbrotIteration_data() {
    QTest::addColumn<double>("re");
    QTest::addColumn<double>("im");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("count");
    // |2|^2 = 4 is below the threshold, so the first test passes; the next value is 2 * 2 + 2 = 6,
    // whose square 36 escapes with count 1.
    QTest::newRow("escapes after one step") << 2.0 << 0.0 << 250 << 1;
    QTest::newRow("far out") << 100.0 << 100.0 << 250 << 0;
    QTest::newRow("origin") << 0.0 << 0.0 << 8 << 8;
    QTest::newRow("-2 stays bounded") << -2.0 << 0.0 << 1000 << 1000;
    QTest::newRow("overflow counts as escape") << 1e300 << 1e300 << 250 << 0;
    // Comparisons with NaN are false, so the iteration has to go on only while the size is below
    // the threshold. A test that stops on "at or above" would run to the limit.
    QTest::newRow("NaN counts as escape") << std::nan("") << 0.0 << 250 << 0;
  }
  void mandelbrotIteration() {
    QFETCH(double, re);
    QFETCH(double, im);
    QFETCH(int, limit);
    QTEST(MandelbrotCount(re, im, limit, EscapeThreshold()), "count");
  }

  void thresholdEqualityEscapes() {
    // c with |c|^2 exactly B after the first step escapes at once; just below stays.
    const Extended b = EscapeThreshold();
    QCOMPARE(MandelbrotCount(0, 0, 1, b), 1);
    QCOMPARE(JuliaCount(0, 0, 0, 0, 32, b), 32);
    // Start (x, 0) with c = 0: the first step gives x^2 and m = x^4.
    const Extended x = std::sqrt(std::sqrt(b));
    // The two rounded roots may not multiply back to exactly b, so the equality case is checked
    // only when they do.
    if (x * x * (x * x) == b) QCOMPARE(JuliaCount(x, 0, 0, 0, 32, b), 0);
  }

  void previewRamp_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<RampValues>("expected");
    // The bands are counts 0 to 3, 4 to 7 and 8 to 16, with yellow repeated at 3 and 4 and cyan at
    // 7 and 8. The first two change by 255/3 = 85 a count.
    const RampValues table[] = {
        {255, 0, 0},    {255, 85, 0},  {255, 170, 0}, {255, 255, 0}, {255, 255, 0}, {170, 255, 85},
        {85, 255, 170}, {0, 255, 255}, {0, 255, 255}, {0, 223, 255}, {0, 191, 255}, {0, 159, 255},
        {0, 128, 255},  {0, 96, 255},  {0, 64, 255},  {0, 32, 255},  {0, 0, 255}};
    for (int k = 0; k <= 16; ++k)
      QTest::addRow("k=%d", k) << k << table[k];
  }
  void previewRamp() {
    QFETCH(int, k);
    QFETCH(RampValues, expected);
    QCOMPARE(PreviewRamp(k), expected);
  }

  void detailRampFactors() {
    // The entries are 255 * n / 8 rounded, but the half at n = 4 is 127, not 128. PreviewRamp(12)
    // therefore has 128 where MandelbrotRamp() has 127 at the middle of its last band. The table
    // for sixteenths below has the same 127 at n = 8.
    const int f31[] = {0, 32, 64, 96, 127, 159, 191, 223, 255};
    for (int n = 0; n <= 8; ++n)
      QCOMPARE(PreviewRamp(8 + n).second, 255 - f31[n]);
    const int f36[] = {0, 36, 73, 109, 146, 182, 219, 255};
    for (int n = 0; n <= 7; ++n) {
      QCOMPARE(DetailRamp(n), (RampValues{255, f36[n], 0}));
      QCOMPARE(DetailRamp(8 + n), (RampValues{255 - f36[n], 255, f36[n]}));
    }
    const int f15[] = {0, 16, 32, 48, 64, 80, 96, 112, 127, 143, 159, 175, 191, 207, 223, 239, 255};
    for (int n = 0; n <= 16; ++n)
      QCOMPARE(DetailRamp(16 + n), (RampValues{0, 255 - f15[n], 255}));
  }

  // The square from -2 to 2 is spread over the whole width and height, so column 100 of 400 is 4 *
  // 100/400 - 2 = -1. Rows run against the imaginary part, so row 0 is +2.
  void juliaMapping() {
    // 400 by 320: column 200 and row 160 are 0 exactly, column 100 is -1, row 80 is +1.
    QCOMPARE(JuliaX0(200, 400), 0.0L);
    QCOMPARE(JuliaY0(160, 320), 0.0L);
    QCOMPARE(JuliaX0(100, 400), -1.0L);
    QCOMPARE(JuliaY0(80, 320), 1.0L);
    QCOMPARE(JuliaX0(0, 400), -2.0L);
    QCOMPARE(JuliaY0(0, 320), 2.0L);
    QCOMPARE(JuliaX0(400, 400), 2.0L);
    QCOMPARE(JuliaY0(320, 320), -2.0L);
    QCOMPARE(JuliaX0(1, 400), Extended(1) / 100.0L + -2.0L);
  }

  void juliaOfZero() {
    const Extended b = EscapeThreshold();
    // Inside the unit circle nothing escapes; the top-left corner escapes at once.
    QCOMPARE(JuliaCount(0, 0, 0, 0, kPreviewLimit, b), kPreviewLimit);
    QCOMPARE(JuliaCount(0.99L, 0, 0, 0, kDetailLimit, b), kDetailLimit);
    // The square of -2 + 2i is -8i, so its size squared is 64 and it escapes on the first step;
    // adding 0.3 - 0.4i still leaves 70.65.
    QCOMPARE(JuliaCount(-2, 2, 0, 0, kPreviewLimit, b), 0);
    QCOMPARE(JuliaCount(-2, 2, 0.3L, -0.4L, kDetailLimit, b), 0);
    Colour column[82];
    JuliaColumn(52, 105, 81, 0, 0, kPreview, b, ChannelOrder::RedGreenBlue, column);
    // Row 40 of 81 in column 52 of 105 lies close to 0 and never escapes, so it gets the ramp's
    // last colour, blue.
    QCOMPARE(column[40], MakeColour({0, 0, 255}, ChannelOrder::RedGreenBlue));
    JuliaColumn(0, 105, 81, 0, 0, kPreview, b, ChannelOrder::RedGreenBlue, column);
    QCOMPARE(column[0], MakeColour({255, 0, 0}, ChannelOrder::RedGreenBlue));
  }

  // The shared rows must supply the columns "text" and "limit", which limitText() looks up by
  // name.
  void limitText_data() { LimitTextRows(); }
  void limitText() {
    QFETCH(QString, text);
    // Passes the string's own UTF-16 units with their length, so text has to stay alive and
    // unchanged during the call.
    QTEST(
        IterationLimit({reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())}),
        "limit");
  }
};

KD_CORE_TEST_MAIN(TestRender)
#include "test_render.moc"
