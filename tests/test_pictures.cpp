// Whole Mandelbrot pictures pinned: checksums written here, and a plain loop
// written here from the formulas, so that no change of the arithmetic, of its
// order or of a shortcut in the renderer can change a pixel unnoticed.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Drawing.h"
#include "PlainLoop.h"
#include "TestMain.h"

using namespace kd;

Q_DECLARE_METATYPE(kd::View)
Q_DECLARE_METATYPE(kd::ChannelOrder)

namespace {

constexpr int kW = 400, kH = 320;

// Pixels in rows from the top, each red + 256 green + 65536 blue.
using Picture = std::vector<std::uint32_t>;

Picture PlainPicture(const View& v, int limit, int order) {
  Picture p(std::size_t(kW) * kH);
  for (int x = -kW / 2; x < kW / 2; ++x) {
    const long double cr = (long double)x / v.pixelScale + v.centerRe;
    for (int y = -kH / 2; y < kH / 2; ++y) {
      const long double ci = (long double)y / v.pixelScale + v.centerIm;
      p[std::size_t(y + kH / 2) * kW + std::size_t(x + kW / 2)] =
          PlainColour(PlainCount(cr, ci, limit), limit, order);
    }
  }
  return p;
}

Picture RendererPicture(const View& v, int limit, ChannelOrder order, bool mirror) {
  Picture p(std::size_t(kW) * kH);
  std::vector<Colour> column(kH);
  const Extended b = EscapeThreshold();
  for (int x = -kW / 2; x < kW / 2; ++x) {
    MandelbrotColumn(v, x, kH / 2, limit, b, order, column.data(), nullptr, mirror);
    for (int row = 0; row < kH; ++row)
      p[std::size_t(row) * kW + std::size_t(x + kW / 2)] = column[std::size_t(row)];
  }
  return p;
}

// FNV-1a over the red, green and blue bytes of every pixel, rows from the top.
quint64 Checksum(const Picture& p) {
  quint64 h = 14695981039346656037ULL;
  for (std::uint32_t c : p)
    for (int shift : {0, 8, 16}) {
      h ^= (c >> shift) & 0xFF;
      h *= 1099511628211ULL;
    }
  return h;
}

// The first differing pixel, for the failure message.
QString FirstDifference(const Picture& got, const Picture& want) {
  for (std::size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i])
      return QString("column %1 row %2: %3 instead of %4")
          .arg(i % kW)
          .arg(i / kW)
          .arg(got[i], 6, 16, QChar('0'))
          .arg(want[i], 6, 16, QChar('0'));
  return {};
}

const View kInitial{-0.5L, 0.0L, 100.0L};
const View kDeep{-0.743643887037151L, -0.131825904205330L, 1e12L};
const View kZoomedOut{-0.5L, 0.0L, 100.0L / 8};
// Past the precision of the numbers, neighbouring pixels share their c: around
// the tip -2 in columns, around i in rows.
const View kBlocky{0.0L, -1.0L, 3e19L};
const View kBlockyOnAxis{-2.0L, 0.0L, 1e20L};
// Across the real axis, but with a centre just off it.
const View kStraddling{-0.75L, 0.00625L, 160.0L};

}  // namespace

class TestPictures : public QObject {
  Q_OBJECT

 private slots:
  void pinned_data() {
    QTest::addColumn<View>("view");
    QTest::addColumn<int>("limit");
    QTest::addColumn<ChannelOrder>("order");
    QTest::addColumn<quint64>("checksum");
    const auto rgb = ChannelOrder::RedGreenBlue, gbr = ChannelOrder::GreenBlueRed,
               brg = ChannelOrder::BlueRedGreen;
    QTest::newRow("initial 8") << kInitial << 8 << rgb << 0x45e7142fea344d54ULL;
    QTest::newRow("initial 9") << kInitial << 9 << gbr << 0xb1af311b6960d782ULL;
    QTest::newRow("initial 250") << kInitial << 250 << rgb << 0x46ab583a982bf921ULL;
    QTest::newRow("initial 250 gbr") << kInitial << 250 << gbr << 0x6ce138e96f58b939ULL;
    QTest::newRow("initial 250 brg") << kInitial << 250 << brg << 0xc2b4d100f01b006dULL;
    // y / scale + -0 is y / scale: the same picture, mirrored as well.
    QTest::newRow("initial 250, centre -0")
        << View{-0.5L, -0.0L, 100.0L} << 250 << rgb << 0x46ab583a982bf921ULL;
    QTest::newRow("initial 1001") << kInitial << 1001 << brg << 0x14acc5ee5d55d74ULL;
    QTest::newRow("initial 5000") << kInitial << 5000 << rgb << 0x70de539b96e65adbULL;
    QTest::newRow("deep 2500") << kDeep << 2500 << gbr << 0x56f7986a2b4d8c81ULL;
    QTest::newRow("deep 3001") << kDeep << 3001 << rgb << 0xbc6e38a88e6e3a64ULL;
    QTest::newRow("deep 5000") << kDeep << 5000 << brg << 0xa19304a11503431bULL;
    QTest::newRow("zoomed out 9") << kZoomedOut << 9 << rgb << 0x1869d5cac2bdeabeULL;
    QTest::newRow("zoomed out 250") << kZoomedOut << 250 << brg << 0x33c96f9d083ef1c3ULL;
    QTest::newRow("zoomed out 5000") << kZoomedOut << 5000 << gbr << 0x65be807c559293bULL;
    QTest::newRow("blocky 250") << kBlocky << 250 << rgb << 0xd416988551c714a9ULL;
    QTest::newRow("blocky 1001") << kBlocky << 1001 << gbr << 0xef0b465afcc1bfafULL;
    QTest::newRow("blocky 5000") << kBlocky << 5000 << brg << 0x3df08e8a6c42ddd6ULL;
    QTest::newRow("blocky on the axis 250") << kBlockyOnAxis << 250 << gbr << 0x5233fb187dce9fdbULL;
    QTest::newRow("straddling 9") << kStraddling << 9 << brg << 0xab89b83397ee3041ULL;
    QTest::newRow("straddling 250") << kStraddling << 250 << gbr << 0x67c418469a73dd18ULL;
    QTest::newRow("straddling 5000") << kStraddling << 5000 << rgb << 0x3ea11e22747deb08ULL;
  }
  void pinned() {
    QFETCH(View, view);
    QFETCH(int, limit);
    QFETCH(ChannelOrder, order);
    QFETCH(quint64, checksum);
    const Picture plain = PlainPicture(view, limit, int(order));
    const Picture ours = RendererPicture(view, limit, order, true);
    QVERIFY2(ours == plain, qPrintable(FirstDifference(ours, plain)));
    const Picture unmirrored = RendererPicture(view, limit, order, false);
    QVERIFY2(unmirrored == plain, qPrintable(FirstDifference(unmirrored, plain)));
    QCOMPARE(QString::number(Checksum(ours), 16), QString::number(checksum, 16));
  }

  void mirroredExactlyOnTheAxis_data() {
    QTest::addColumn<View>("view");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("initial") << kInitial << true;
    QTest::newRow("centre -0") << View{-0.5L, -0.0L, 100.0L} << true;
    QTest::newRow("blocky on the axis") << kBlockyOnAxis << true;
    QTest::newRow("straddling") << kStraddling << false;
    QTest::newRow("just off the axis") << View{-0.5L, 1e-4000L, 100.0L} << false;
    QTest::newRow("deep") << kDeep << false;
  }
  void mirroredExactlyOnTheAxis() {
    QFETCH(View, view);
    QFETCH(bool, mirrored);
    const ColumnSplit split = SplitColumn(view, kH / 2);
    QCOMPARE(split.mirrored, mirrored);
    QCOMPARE(split.rows, mirrored ? kH / 2 + 1 : kH);
    QVERIFY(!SplitColumn(view, kH / 2, false).mirrored);
  }

  // Points inside the set whose orbits repeat early and late, and points that
  // never repeat: the count is the limit exactly when the plain loop says so.
  void repetitionEndsOnlyInsideTheSet_data() {
    QTest::addColumn<double>("re");
    QTest::addColumn<double>("im");
    QTest::addColumn<int>("limit");
    QTest::newRow("centre of the cardioid") << 0.0 << 0.0 << 100;
    QTest::newRow("fixed point, slow") << -0.7 << 0.2 << 200000;
    QTest::newRow("period 2") << -1.0 << 0.0 << 1000;
    QTest::newRow("period 3") << -0.122 << 0.745 << 100000;
    QTest::newRow("near the period-3 edge") << -0.1 << 0.651 << 100000;
    QTest::newRow("tip -2") << -2.0 << 0.0 << 100000;
    QTest::newRow("chaotic real point") << -1.8 << 0.0 << 100000;
    QTest::newRow("escapes late") << 0.2501 << 0.0 << 100000;
    QTest::newRow("cusp") << 0.25 << 0.0 << 300000;
    QTest::newRow("limit below a stride") << -0.5 << 0.0 << 9;
    QTest::newRow("limit off the stride") << -1.0 << 0.0 << 1003;
  }
  void repetitionEndsOnlyInsideTheSet() {
    QFETCH(double, re);
    QFETCH(double, im);
    QFETCH(int, limit);
    QCOMPARE(MandelbrotCount(re, im, limit, EscapeThreshold()), PlainCount(re, im, limit));
  }

  // c = 1 + sqrt 2 on the real axis: the first step gives z = c and
  // |z|^2 = c * c, which is the threshold itself, so it counts as escaped.
  void thresholdEqualityEscapes() {
    const Extended c = std::sqrt(2.0L) + 1.0L;
    const Extended b = EscapeThreshold();
    QCOMPARE(c * c, b);
    QCOMPARE(MandelbrotCount(c, 0, 250, b), 0);
    QCOMPARE(JuliaCount(0, 0, c, 0, kDetailLimit, b), 0);
    QCOMPARE(JuliaCount(0, 0, c, 0, kPreviewLimit, b), 0);
    // The next number down stays inside for one step.
    const Extended below = std::nextafter(c, 0.0L);
    QVERIFY(MandelbrotCount(below, 0, 250, b) > 0);
    QVERIFY(JuliaCount(0, 0, below, 0, kDetailLimit, b) > 0);
  }
};

KD_TEST_MAIN(TestPictures)
#include "test_pictures.moc"
