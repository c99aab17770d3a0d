// Whole Mandelbrot and Julia pictures pinned: checksums written here, and
// plain loops written from the formulas, so that no change of the arithmetic,
// of its order or of a shortcut in the renderer can change a pixel unnoticed.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "CertifiedOrbits.h"
#include "CoreTestMain.h"
#include "Drawing.h"
#include "KernelWatch.h"
#include "Picture.h"
#include "PlainLoop.h"

using namespace kd;

Q_DECLARE_METATYPE(kd::View)
Q_DECLARE_METATYPE(kd::ChannelOrder)
Q_DECLARE_METATYPE(kd::Extended)

namespace {

constexpr int kW = 400, kH = 320;

// Pixels in rows from the top, each red + 256 green + 65536 blue.
using Picture = std::vector<std::uint32_t>;

Picture PlainPicture(const View& v, int limit, int order) {
  return PlainMandelbrotPicture(v.centerRe, v.centerIm, v.pixelScale, kW, kH, limit, order);
}

// Empty if a kernel went on past every orbit's limit and its watch stopped it.
Picture RendererPicture(const View& v, int limit, ChannelOrder order, bool mirror,
                        Kernel kernel = Kernel::Paired) {
  Picture p(std::size_t(kW) * kH);
  std::vector<Colour> column(kH);
  const Extended b = EscapeThreshold();
  KernelWatch watch(kW * kH, limit);
  for (int x = -kW / 2; x < kW / 2; ++x) {
    MandelbrotColumn(v, x, kH / 2, limit, b, order, column.data(), &watch.stop, mirror, kernel);
    for (int row = 0; row < kH; ++row)
      p[std::size_t(row) * kW + std::size_t(x + kW / 2)] = column[std::size_t(row)];
  }
  return watch.Ended() ? p : Picture();
}

quint64 Checksum(const Picture& p) {
  return PlainChecksum(p);
}

// The first differing pixel, for the failure message.
QString FirstDifference(const Picture& got, const Picture& want, int w = kW) {
  if (got.empty()) return "a kernel went on past every orbit's limit";
  if (got.size() != want.size())
    return QString("%1 pixels instead of %2").arg(got.size()).arg(want.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i])
      return QString("column %1 row %2: %3 instead of %4")
          .arg(i % std::size_t(w))
          .arg(i / std::size_t(w))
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
// Deep on the axis: a chaotic real point, the centre three rows off the axis,
// so that every row lies within 1e-30 of it and row -3 on it. Past the
// precision all columns share their c.
const View kDeepOnAxis{-1.8L, 3.0L / 1e40L, 1e40L};
// At the tip -2 just off the axis: every column's real part rounds to -2,
// whose real orbit 0, -2, 2, 2, ... repeats exactly while the tiny imaginary
// part grows fourfold a step until the point escapes.
const View kTipOffAxis{-2.0L, 5e-32L, 1e31L};

// A Julia picture as the windows compute it: its columns in the renderer's
// way, without the extra column and row.
Picture RendererJulia(Extended cRe, Extended cIm, int w, int h, bool detail, ChannelOrder order) {
  const PictureColumns columns = JuliaColumns(cRe, cIm, w, h, detail ? kDetail : kPreview, order);
  Picture p(std::size_t(w) * std::size_t(h));
  std::vector<Colour> column(std::size_t(columns.length));
  const std::atomic<bool> stop{false};
  for (int col = 0; col < w; ++col) {
    columns.compute(col, 0, column.data(), stop);
    for (int row = 0; row < h; ++row)
      p[std::size_t(row) * std::size_t(w) + std::size_t(col)] = column[std::size_t(row)];
  }
  return p;
}

struct JuliaC {
  const char* name;
  Extended re, im;
};
// Inside the set (counts reach the limit), on its boundary, outside near it,
// on the real axis, zero, and zero with negative signs (which change no
// pixel); far outside, where the top-left corner, itself beyond the
// threshold, steps to 0: the start point is not tested.
const JuliaC kJuliaCs[] = {{"inside", -0.12L, 0.74L},  {"boundary", 0.0L, 1.0L},
                           {"outside", -0.8L, 0.156L}, {"real axis", -1.75L, 0.0L},
                           {"zero", 0.0L, 0.0L},       {"minus zero", -0.0L, -0.0L},
                           {"far outside", 0.0L, 8.0L}};
constexpr int kJuliaCCount = int(std::size(kJuliaCs));
const ChannelOrder kOrders[] = {ChannelOrder::RedGreenBlue, ChannelOrder::GreenBlueRed,
                                ChannelOrder::BlueRedGreen};
const char* const kOrderNames[] = {"rgb", "gbr", "brg"};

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
    QTest::newRow("deep on the axis 250") << kDeepOnAxis << 250 << rgb << 0x79ab8c2251d3f395ULL;
    QTest::newRow("deep on the axis 5000") << kDeepOnAxis << 5000 << brg << 0xeb1e00cb9d3787b5ULL;
    QTest::newRow("tip off the axis 250") << kTipOffAxis << 250 << rgb << 0xff06c66d567c83c5ULL;
    QTest::newRow("tip off the axis 5000") << kTipOffAxis << 5000 << gbr << 0x113bbb12b5c77985ULL;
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
    // The readable twin of the paired kernel, and one orbit after another.
    for (const Kernel kernel : {Kernel::PairedPlain, Kernel::Single}) {
      const Picture other = RendererPicture(view, limit, order, true, kernel);
      QVERIFY2(other == plain, qPrintable(FirstDifference(other, plain)));
    }
    // The certified kernel on every vector instruction set it is built for
    // and this processor runs.
    for (const std::int64_t target : CertifiedTargets()) {
      UseCertifiedTarget(target);
      const Picture certified = RendererPicture(view, limit, order, true, Kernel::Certified);
      UseCertifiedTarget(0);
      QVERIFY2(certified == plain, qPrintable(QString(CertifiedTargetName(target)) + ": " +
                                              FirstDifference(certified, plain)));
    }
    QCOMPARE(QString::number(Checksum(ours), 16), QString::number(checksum, 16));
  }

  // The preview in every size of its cycle and the detail picture, for each c
  // in every colour order at the largest preview and the detail size.
  void julia_data() {
    QTest::addColumn<Extended>("re");
    QTest::addColumn<Extended>("im");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("detail");
    QTest::addColumn<ChannelOrder>("order");
    QTest::addColumn<quint64>("checksum");
    // [c][order]
    const quint64 preview[kJuliaCCount][3] = {
        {0x870ff8f3ac4053caULL, 0xdad4bed0dc1906e0ULL, 0xc31dc8acbc181c56ULL},
        {0x781a648678d5a72eULL, 0xbb5118e071a9ca9cULL, 0xd9e0bfe636e63aULL},
        {0x6a8754763da94d56ULL, 0x42ced92a06987430ULL, 0x350a052e60411d6ULL},
        {0xad91a38f010161a0ULL, 0x43858c0cbd5d2216ULL, 0x2dc9c0d7194e3bb4ULL},
        {0x6e34d4baff11c022ULL, 0x5e2d1488f873e98cULL, 0x915ebe4fdf4aaa6aULL},
        {0x6e34d4baff11c022ULL, 0x5e2d1488f873e98cULL, 0x915ebe4fdf4aaa6aULL},
        {0x4bcdf6db4630bdf1ULL, 0x24ff94f5ce5140e1ULL, 0x1800285ad1b36af7ULL}};
    const quint64 detail[kJuliaCCount][3] = {
        {0x5169e25c299617d5ULL, 0xee3a7c5aa1c300cbULL, 0xbdefbe45c1f9d7afULL},
        {0x2f524ca41dd85039ULL, 0x32b7d698a118057bULL, 0x27fa381f6674fb17ULL},
        {0x10e1ed5438bf0fd9ULL, 0xd935aca07e0b048fULL, 0x4da712eb6f77887bULL},
        {0xce9ce687f5a2f741ULL, 0x17e9c5026eeb1ac7ULL, 0xa80cc6afb6674c03ULL},
        {0xb5ed486de3b51ff9ULL, 0x74ecbefc2f13a43ULL, 0x38436a56172b1ecfULL},
        {0xb5ed486de3b51ff9ULL, 0x74ecbefc2f13a43ULL, 0x38436a56172b1ecfULL},
        {0xfba8994dac76ee80ULL, 0xb6c5578642f0a06ULL, 0x4463e884744bbb46ULL}};
    for (int c = 0; c < kJuliaCCount; ++c)
      for (int o = 0; o < 3; ++o) {
        const JuliaC& j = kJuliaCs[c];
        QTest::addRow("preview %s %s", j.name, kOrderNames[o])
            << j.re << j.im << QSize(105, 81) << false << kOrders[o] << preview[c][o];
        QTest::addRow("detail %s %s", j.name, kOrderNames[o])
            << j.re << j.im << QSize(400, 320) << true << kOrders[o] << detail[c][o];
      }
    // A pixel of the detail picture right at the threshold: each c makes its
    // first step land so close to it that one rounding decides the count, of
    // the step's two additions (column 10, row 171), of the start point's
    // column (33, 100; 57, 100) or of its row (150, 42). Found by a search run
    // once: for simple imaginary parts, cRe from the square root of what the
    // threshold leaves, then the neighbouring numbers until the two roundings
    // give two counts.
    const JuliaC edges[] = {{"edge of the step", -0x9.737cbd8d6f46e53p-3L, -0.375L},
                            {"edge of the column", -0xa.e9dda688027a248p-3L, 0.25L},
                            {"edge of the column, centred", -0x9.6d68f1cab961315p-3L, -0.25L},
                            {"edge of the row", 0x8.44b5d21843ba19dp-1L, 0.5L}};
    const quint64 edge[4] = {0xee850048a0f549e0ULL, 0xf661fd0d7035a9eaULL, 0xb7baa9b4dbf09ddfULL,
                             0xcd6331444740251bULL};
    for (int i = 0; i < 4; ++i)
      QTest::addRow("detail %s", edges[i].name)
          << edges[i].re << edges[i].im << QSize(400, 320) << true << kOrders[i % 3] << edge[i];
    // The smaller sizes of the preview's cycle, each with another c and order.
    const QSize smaller[] = {{92, 71}, {79, 61}, {66, 51}, {53, 41}, {40, 31}, {27, 21}};
    const quint64 small[6] = {0x13b890566ea156d5ULL, 0x8476a1776eb46d02ULL, 0x1a611b6cf327b9b7ULL,
                              0xa32b3e163b0ce608ULL, 0x6020aae864a253c5ULL, 0x26ff2804df9805e8ULL};
    for (int i = 0; i < 6; ++i) {
      const JuliaC& j = kJuliaCs[i];
      QTest::addRow("preview %dx%d %s", smaller[i].width(), smaller[i].height(), j.name)
          << j.re << j.im << smaller[i] << false << kOrders[i % 3] << small[i];
    }
  }
  void julia() {
    QFETCH(Extended, re);
    QFETCH(Extended, im);
    QFETCH(QSize, size);
    QFETCH(bool, detail);
    QFETCH(ChannelOrder, order);
    QFETCH(quint64, checksum);
    const int w = size.width(), h = size.height();
    const Picture plain = PlainJuliaPicture(re, im, w, h, detail, int(order));
    const Picture ours = RendererJulia(re, im, w, h, detail, order);
    QVERIFY2(ours == plain, qPrintable(FirstDifference(ours, plain, w)));
    QCOMPARE(QString::number(Checksum(ours), 16), QString::number(checksum, 16));
  }

  // A Julia view against the plain loop, count for count, at three views
  // (the detail square, a zoom near the set's edge, a deep one of an odd size
  // whose c keeps most points inside) and two limits each; its three bands
  // are the Mandelbrot picture's over the same counts. Any list of its
  // pixels gives their counts, and the picture drawn band by band is the
  // same picture.
  void juliaView_data() {
    QTest::addColumn<Extended>("re");
    QTest::addColumn<Extended>("im");
    QTest::addColumn<View>("view");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("limit");
    QTest::addColumn<ChannelOrder>("order");
    QTest::addColumn<quint64>("checksum");
    const View square{0.0L, 0.0L, 16.0L};
    // On the edge of the filled Julia set of c = -0.12 + 0.74i, a point of
    // its boundary, found by bisection along a ray from 0.
    const View edge{0.36L, -0.11L, 4000.0L};
    const View deep{0.359591023686139L, -0.111234538660356L, 1e9L};
    QTest::newRow("square, limit 32") << Extended(-0.8L) << Extended(0.156L) << square
                                      << QSize(64, 64) << 32 << kOrders[0] << 0x29695624c94aa0f1ULL;
    QTest::newRow("square, limit 1000")
        << Extended(-0.8L) << Extended(0.156L) << square << QSize(64, 48) << 1000 << kOrders[1]
        << 0x57c0f02ae94aebccULL;
    QTest::newRow("edge, limit 250") << Extended(-0.12L) << Extended(0.74L) << edge << QSize(64, 48)
                                     << 250 << kOrders[2] << 0x48595bdf7ad95d51ULL;
    QTest::newRow("edge, limit 2000")
        << Extended(-0.12L) << Extended(0.74L) << edge << QSize(64, 48) << 2000 << kOrders[0]
        << 0xcadab0e134ed5a82ULL;
    QTest::newRow("deep, odd size, limit 100")
        << Extended(-0.12L) << Extended(0.74L) << deep << QSize(63, 47) << 100 << kOrders[0]
        << 0x33cedd160a8ac9f6ULL;
    QTest::newRow("deep, odd size, limit 5000")
        << Extended(-0.12L) << Extended(0.74L) << deep << QSize(63, 47) << 5000 << kOrders[1]
        << 0x49cff263dc2dac64ULL;
  }
  void juliaView() {
    QFETCH(Extended, re);
    QFETCH(Extended, im);
    QFETCH(View, view);
    QFETCH(QSize, size);
    QFETCH(int, limit);
    QFETCH(ChannelOrder, order);
    QFETCH(quint64, checksum);
    const int w = size.width(), h = size.height();
    const std::vector<int> plain =
        PlainJuliaViewCounts(re, im, view.centerRe, view.centerIm, view.pixelScale, w, h, limit);
    PictureSettings s;
    s.julia = s.juliaView = true;
    s.cRe = re;
    s.cIm = im;
    s.view = view;
    s.limit = limit;
    s.order = order;
    s.width = w;
    s.height = h;
    const std::atomic<bool> stop{false};
    std::vector<std::uint32_t> counts;
    QVERIFY(RenderCounts(s, 3, stop, counts));
    QCOMPARE(counts.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
      QVERIFY2(counts[i] == std::uint32_t(plain[i]),
               qPrintable(QString("column %1 row %2: %3 instead of %4")
                              .arg(i % std::size_t(w))
                              .arg(i / std::size_t(w))
                              .arg(counts[i])
                              .arg(plain[i])));
    // Some points stay inside and some escape, so that both ends are seen.
    QVERIFY(std::count(plain.begin(), plain.end(), limit) > 0);
    QVERIFY(std::count(plain.begin(), plain.end(), limit) < std::ptrdiff_t(plain.size()));
    Picture want(plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
      want[i] = PlainColour(plain[i], limit, int(order));
    Picture pixels;
    QVERIFY(RenderPicture(s, 3, stop, pixels));
    QVERIFY2(pixels == want, qPrintable(FirstDifference(pixels, want, w)));
    // Every fifth row of each column, from the last one back, as the
    // full-screen picture asks for its levels.
    const PlanePixels plane = JuliaViewPlane(s.view, s.cRe, s.cIm, w, h, limit);
    QCOMPARE(plane.mirror, -1);
    for (int X = w - 1; X >= 0; --X) {
      std::vector<int> ys;
      for (int Y = h - 1 - X % 5; Y >= 0; Y -= 5)
        ys.push_back(Y);
      std::vector<std::uint32_t> some(ys.size());
      plane.counts(X, ys.data(), int(ys.size()), some.data(), stop);
      for (std::size_t k = 0; k < ys.size(); ++k)
        QCOMPARE(some[k], std::uint32_t(plain[std::size_t(ys[k] * w + X)]));
    }
    Picture banded;
    QVERIFY(RenderBands(s, 2, stop, [&](int, int rows, const Colour* colours) {
      banded.insert(banded.end(), colours, colours + std::size_t(rows) * std::size_t(w));
      return true;
    }));
    QVERIFY(banded == want);
    QCOMPARE(QString::number(Checksum(pixels), 16), QString::number(checksum, 16));
  }

  // A Julia view centred on 0 with 4 units across a square picture shows
  // the detail picture's square, at the detail limit. Its start points are
  // the detail's where w/4 is a power of two (both quotients exact);
  // elsewhere the detail rounds col/(w/4) and then again adding -2 (and 2 -
  // row/(h/4) likewise), the view (col - w/2)/(w/4) once, so about half the
  // columns and rows start one unit in the last place apart. That changes a
  // count only for an orbit that passes the threshold closer than that: at
  // 400x400 the pixels listed, of the c that the detail picture's pinned
  // edges found.
  void juliaViewAtTheDetailSquare_data() {
    QTest::addColumn<Extended>("re");
    QTest::addColumn<Extended>("im");
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("differing");
    const JuliaC edges[] = {{"edge of the step", -0x9.737cbd8d6f46e53p-3L, -0.375L},
                            {"edge of the column", -0xa.e9dda688027a248p-3L, 0.25L},
                            {"edge of the column, centred", -0x9.6d68f1cab961315p-3L, -0.25L},
                            {"edge of the row", 0x8.44b5d21843ba19dp-1L, 0.5L}};
    for (const JuliaC& j : kJuliaCs)
      QTest::addRow("64, %s", j.name) << j.re << j.im << 64 << QString();
    for (const JuliaC& j : edges)
      QTest::addRow("128, %s", j.name) << j.re << j.im << 128 << QString();
    const char* const at400[] = {"", "367,275", "57,125 343,275", ""};
    for (int i = 0; i < 4; ++i)
      QTest::addRow("400, %s", edges[i].name)
          << edges[i].re << edges[i].im << 400 << QString(at400[i]);
    QTest::addRow("400, %s", kJuliaCs[2].name)
        << kJuliaCs[2].re << kJuliaCs[2].im << 400 << QString();
  }
  void juliaViewAtTheDetailSquare() {
    QFETCH(Extended, re);
    QFETCH(Extended, im);
    QFETCH(int, side);
    QFETCH(QString, differing);
    PictureSettings s;
    s.julia = s.juliaView = true;
    s.cRe = re;
    s.cIm = im;
    s.view = {0.0L, 0.0L, Extended(side) / 4};
    s.limit = kDetailLimit;
    s.width = s.height = side;
    const std::atomic<bool> stop{false};
    std::vector<std::uint32_t> counts;
    QVERIFY(RenderCounts(s, 3, stop, counts));
    QStringList found;
    for (int row = 0; row < side; ++row) {
      const long double y0 = 2.0L - (long double)row / ((long double)side * 0.25L);
      for (int col = 0; col < side; ++col) {
        const long double x0 = (long double)col / ((long double)side * 0.25L) + (-2.0L);
        if (counts[std::size_t(row * side + col)] !=
            std::uint32_t(PlainJuliaCount(x0, y0, re, im, kDetailLimit)))
          found << QString("%1,%2").arg(col).arg(row);
      }
    }
    QCOMPARE(found.join(' '), differing);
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
    QTest::newRow("real part repeats alone") << -2.0 << 1e-30 << 1000;
    QTest::newRow("escapes late") << 0.2501 << 0.0 << 100000;
    QTest::newRow("cusp") << 0.25 << 0.0 << 300000;
    QTest::newRow("limit below a stride") << -0.5 << 0.0 << 9;
    QTest::newRow("limit off the stride") << -1.0 << 0.0 << 1003;
  }
  void repetitionEndsOnlyInsideTheSet() {
    QFETCH(double, re);
    QFETCH(double, im);
    QFETCH(int, limit);
    const int plain = PlainCount(re, im, limit);
    QCOMPARE(MandelbrotCount(re, im, limit, EscapeThreshold()), plain);
    // In a column, in either place of the pair, beside orbits that end at
    // once, on the axis, with its conjugate, or inside the set.
    const Extended cIm[] = {im, 3.0L, im, 0.0L, -Extended(im), im, 0.3L, im};
    constexpr int n = int(std::size(cIm));
    for (const Kernel kernel : {Kernel::Certified, Kernel::Paired, Kernel::PairedPlain}) {
      int counts[n];
      QVERIFY(WatchedCounts(re, cIm, n, limit, counts, kernel));
      for (int i = 0; i < n; ++i)
        QCOMPARE(counts[i], cIm[i] == im || cIm[i] == -im ? plain : PlainCount(re, cIm[i], limit));
    }
  }

  // The hand-written kernel against its C++ twin, bit for bit, also where the
  // numbers leave the ordinary range.
  void pairedKernelIsItsTwin_data() {
    // zr0 zi0 zr1 zi1 ci0 ci1 cRe, then the saved iterates re0 im0 re1 im1
    QTest::addColumn<QList<Extended>>("state");
    QTest::addColumn<int>("passes");
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const Extended inf = std::numeric_limits<Extended>::infinity();
    auto row = [](const char* name, QList<Extended> state, int passes) {
      if (state.size() == 7) state << 7 << 7 << 7 << 7;  // never met: outside
      QTest::newRow(name) << state << passes;
    };
    row("both inside", {0, 0, 0, 0, 0.2L, -0.3L, -0.1L}, 1000);
    row("one outside at once", {3, 0, 0, 0, 0.2L, 0.2L, -0.1L}, 50);
    row("the other outside at once", {0, 0, 0, 2.5L, 0.2L, 0.1L, -0.1L}, 50);
    row("both leave in the run", {0, 0, 0, 0, 0.7L, 0.6L, 0.3L}, 100);
    row("not a number", {nan, 0, 0, 0, 0.2L, 0.2L, -0.1L}, 10);
    row("infinite", {0, 0, inf, 1, 0.2L, 0.2L, -0.1L}, 10);
    row("overflow", {0x1p8000L, 0x1p8000L, 0, 0, 1, 1, 1}, 10);
    row("the threshold reached", {0, 0, 0, 0, 0x9.2dd5c65fd6480bep-2L, 0.1L, 0.75L}, 10);
    row("the other reaches the threshold", {0, 0, 0, 0, 0.1L, 0x9.2dd5c65fd6480bep-2L, 0.75L}, 10);
    row("signed zeros", {-0.0L, -0.0L, 0.0L, -0.0L, -0.0L, 0.0L, -0.0L}, 7);
    row("subnormal", {0x1p-16400L, -0x1p-16440L, 0, 0x1p-16444L, 0x1p-16445L, 0, 0}, 5);
    // Orbit 0 stays at 0, its saved iterate: found at the look after 16 passes.
    row("back at the saved iterate", {0, 0, 0, 0, 0, 0.5L, 0, 0, 0, 7, 7}, 100);
    row("the other back at it", {0, 0, 0, 0, 0.5L, 0, 0, 7, 7, -0.0L, 0}, 100);
    row("a look at the last pass", {0, 0, 0, 0, 0, 0.5L, 0, 0, 0, 7, 7}, 32);
    row("the real part alone is not the saved iterate", {0, 0, 0, 0, 0, 0.5L, 0, 0, 7, -0.0L, 7},
        40);
    row("not a number is not its saved iterate", {nan, 0, 0, 0, 0.2L, 0.2L, -0.1L, nan, 0, 7, 7},
        40);
    // At least one pass, also when none is asked for.
    row("asked for none", {0, 0, 0, 0, 0.2L, -0.3L, -0.1L}, 0);
    row("asked for fewer than none", {0, 0, 0, 0, 0.2L, -0.3L, -0.1L}, -1);
  }
  void pairedKernelIsItsTwin() {
    QFETCH(QList<Extended>, state);
    QFETCH(int, passes);
    const Extended b = EscapeThreshold();
    OrbitPair pairs[2];
    PairRun runs[2];
    for (int i = 0; i < 2; ++i) {
      OrbitPair& p = pairs[i];
      p = {{state[0], state[2]}, {state[1], state[3]}, {state[4], state[5]}, state[6], b,
           {state[7], state[9]}, {state[8], state[10]}};
      runs[i] = RunPair(p, passes, i == 0 ? Kernel::Paired : Kernel::PairedPlain);
    }
    QCOMPARE(runs[0].passes, runs[1].passes);
    for (int k = 0; k < 2; ++k) {
      QCOMPARE(runs[0].inside[k], runs[1].inside[k]);
      QCOMPARE(runs[0].repeated[k], runs[1].repeated[k]);
    }
    // Every bit of the iterates, signs of zero and not-a-number payloads included.
    auto bits = [](Extended x) {
      return QByteArray(reinterpret_cast<const char*>(&x), 10).toHex();
    };
    for (int k = 0; k < 2; ++k) {
      QCOMPARE(bits(pairs[0].zr[k]), bits(pairs[1].zr[k]));
      QCOMPARE(bits(pairs[0].zi[k]), bits(pairs[1].zi[k]));
    }
    QVERIFY(runs[0].passes >= 1 || !(runs[0].inside[0] && runs[0].inside[1]));
    if (QByteArray(QTest::currentDataTag()).startsWith("back at"))
      QVERIFY(runs[0].repeated[0] && !runs[0].repeated[1] && runs[0].passes == 16);
  }

  // Orbits that leave at the limit's step, just before or just after it, on
  // both kernels of the pair: the count is the limit's only when the orbit
  // stayed inside through it.
  void countsAtTheLimit_data() {
    QTest::addColumn<Extended>("re");
    QTest::addColumn<Extended>("im");
    // Counts 31 and 47: the limits 32 and 48 are also where the pair's runs
    // end to save the iterate, so that a run ends at the limit itself.
    QTest::newRow("count 31") << -0.75L << 0.101194L;
    QTest::newRow("count 47") << -0.75L << 0.066693L;
    QTest::newRow("near the cusp") << 0.285L << 0.01L;
  }
  void countsAtTheLimit() {
    QFETCH(Extended, re);
    QFETCH(Extended, im);
    const int n = PlainCount(re, im, 1 << 20);
    QVERIFY2(n > 16 && n < (1 << 20), "an orbit that leaves after its steps alone");
    for (int limit : {n - 1, n, n + 1, n + 2}) {
      const Extended cIm[] = {im, 0.5L, im};
      for (const Kernel kernel : {Kernel::Certified, Kernel::Paired, Kernel::PairedPlain}) {
        int counts[3];
        QVERIFY(WatchedCounts(re, cIm, 3, limit, counts, kernel));
        QCOMPARE(counts[0], std::min(n, limit));
        QCOMPARE(counts[2], std::min(n, limit));
        QCOMPARE(counts[1], PlainCount(re, 0.5L, limit));
      }
    }
  }

  // An orbit's passes in the pair, run after run as the kernel takes them,
  // every pass inside: no run is empty or longer than the stop request
  // waits, none passes the limit's pass, and the last ends exactly there,
  // the limit + 1-th pass, 2^31 at the largest limit. An orbit that the last
  // pass finds outside counts the limit.
  void pairPassesThroughTheLimit_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("alone");  // steps inside before the orbit enters the pair
    QTest::newRow("largest limit") << INT_MAX << 16;
    QTest::newRow("largest limit, entered late") << INT_MAX << INT_MAX - 5000;
    QTest::newRow("largest limit, entered at its last step") << INT_MAX << INT_MAX - 1;
    QTest::newRow("limit 17") << 17 << 16;
    QTest::newRow("limit 250") << 250 << 16;
  }
  void pairPassesThroughTheLimit() {
    QFETCH(int, limit);
    QFETCH(int, alone);
    PairPasses p = PairPasses::Entered(alone);
    long long taken = alone;
    for (;;) {
      const int run = p.RunLength(limit);
      QVERIFY2(run >= 1 && run <= kMaxRunPasses, qPrintable(QString::number(run)));
      QVERIFY2(taken + run <= (long long)limit + 1, qPrintable(QString::number(taken)));
      const PairPasses before = p;
      taken += run;
      if (p.Inside(run, false, limit)) {
        QCOMPARE(taken, (long long)limit + 1);
        QCOMPARE(before.Escaped(run), limit);
        return;
      }
      QCOMPARE(before.Escaped(run), int(taken - 1));
      if (p.SaveDue()) p.Saved();
    }
  }

  // c = 1/4 + 1e-300 i creeps towards 1/2 and returns to no iterate within
  // 2^31 steps: at the largest limit the x87 kernel counts both orbits of the
  // pair through all of them (a few seconds) to the limit itself.
  void creepingOrbitAtTheLargestLimit() {
    const Extended cIm[] = {1e-300L, 2e-300L};
    int counts[2] = {-7, -7};
    // The two orbits share their passes: a run more than those is one too many.
    std::atomic<bool> stop{false};
    StepWatch watch(stop, (long long)INT_MAX + 1);
    ColumnCounts(0.25L, cIm, 2, INT_MAX, EscapeThreshold(), &stop, counts, Kernel::Paired);
    QVERIFY2(!watch.Spent(), qPrintable(QString("%1 passes").arg(watch.Steps())));
    QCOMPARE(counts[0], INT_MAX);
    QCOMPARE(counts[1], INT_MAX);
  }

  // At the largest limit a stop request ends every kernel at its next look:
  // the watch sets the flag after some 4 million steps and sees no step
  // after that look. The certified kernel writes no count.
  void stopAtTheLargestLimit() {
    const auto stopped = [](Extended cRe, const QList<Extended>& cIm, Kernel kernel, int* counts) {
      std::atomic<bool> stop{false};
      StepWatch watch(stop, 1 << 22);
      ColumnCounts(cRe, cIm.data(), int(cIm.size()), INT_MAX, EscapeThreshold(), &stop, counts,
                   kernel);
      return watch.Spent() && watch.StepsAfterStop() == 0;
    };
    for (const Kernel kernel : {Kernel::Paired, Kernel::PairedPlain, Kernel::Single}) {
      int counts[4];
      QVERIFY(stopped(0.25L, {1e-300L, 0.0L, -1e-300L, 3e-300L}, kernel, counts));
    }
    // Just inside the cusp, off the axis: the vectors prove these inside
    // only after some 14 million steps, with no help of the x87 kernel, so
    // their own look at the stop ends them.
    for (const std::int64_t target : CertifiedTargets()) {
      UseCertifiedTarget(target);
      int counts[3] = {-7, -7, -7};
      const bool ok =
          stopped(0.25L - 1e-12L, {1e-300L, -1e-300L, 3e-300L}, Kernel::Certified, counts);
      UseCertifiedTarget(0);
      QVERIFY2(ok, CertifiedTargetName(target));
      QCOMPARE(QList<int>(counts, counts + 3), QList<int>({-7, -7, -7}));
    }
  }

  // A stop request set before a column starts leaves every count unwritten.
  void stoppedColumnCountsNothing() {
    const std::atomic<bool> stop{true};
    const Extended cIm[] = {0.1L, 0.0L, 0.2L};
    for (const Kernel kernel :
         {Kernel::Certified, Kernel::Paired, Kernel::PairedPlain, Kernel::Single}) {
      int counts[3] = {-7, -7, -7};
      ColumnCounts(-0.5L, cIm, 3, 1000, EscapeThreshold(), &stop, counts, kernel);
      QCOMPARE(QList<int>(counts, counts + 3), QList<int>({-7, -7, -7}));
    }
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

  // Off the axis too, |z|^2 == B counts as escaped. Each c was found by a
  // search run once: for simple real parts a, bisect the imaginary part b for
  // the step at which |z|^2 crosses B, then try the neighbouring extended
  // numbers of b for one that lands on B exactly.
  void thresholdEqualityOffTheAxis_data() {
    QTest::addColumn<Extended>("re");
    QTest::addColumn<Extended>("im");
    QTest::addColumn<int>("step");  // the step that lands on B
    QTest::newRow("first step") << 0.75L << 0x9.2dd5c65fd6480bep-2L << 1;
    QTest::newRow("third step") << -0.21875L << 0x9.d96d83a0f82ed8ap-3L << 3;
    QTest::newRow("third step, conjugate") << -0.21875L << -0x9.d96d83a0f82ed8ap-3L << 3;
  }
  void thresholdEqualityOffTheAxis() {
    QFETCH(Extended, re);
    QFETCH(Extended, im);
    QFETCH(int, step);
    const Extended b = EscapeThreshold();
    // The plain orbit lands on B at that step; before it, below B.
    long double zr = 0, zi = 0;
    for (int s = 1; s <= step; ++s) {
      const long double tr = ((zr * zr) + re) - (zi * zi), ti = ((zr * 2) * zi) + im;
      zr = tr, zi = ti;
      const long double m = (tr * tr) + (ti * ti);
      QVERIFY2(s == step ? m == b : m < b, qPrintable(QString("step %1").arg(s)));
    }
    const int count = step - 1;
    QCOMPARE(PlainCount(re, im, 250), count);
    QCOMPARE(MandelbrotCount(re, im, 250, b), count);
    QCOMPARE(JuliaCount(0, 0, re, im, kDetailLimit, b), count);
    QCOMPARE(JuliaCount(0, 0, re, im, kPreviewLimit, b), count);
    // The picture centred on c has c at its middle pixel.
    std::vector<Colour> column(kH);
    for (const Kernel kernel :
         {Kernel::Certified, Kernel::Paired, Kernel::PairedPlain, Kernel::Single}) {
      MandelbrotColumn(View{re, im, 1.0L}, 0, kH / 2, 250, b, ChannelOrder::RedGreenBlue,
                       column.data(), nullptr, true, kernel);
      QCOMPARE(column[kH / 2], Colour(PlainColour(count, 250, 0)));
    }
  }
};

KD_CORE_TEST_MAIN(TestPictures)
#include "test_pictures.moc"
