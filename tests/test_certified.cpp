// The certified kernel: its bound on the distance between the double and the
// x87 orbit, measured against orbits written here in both formats; its counts
// against one x87 orbit after another on every vector instruction set this
// processor runs; c beyond double's range; a stop inside a long orbit.
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "CertifiedOrbits.h"
#include "CoreTestMain.h"
#include "Iteration.h"
#include "KernelWatch.h"
#include "Orbits.h"
#include "PlainLoop.h"
#include "View.h"

using namespace kd;

Q_DECLARE_METATYPE(kd::View)
Q_DECLARE_METATYPE(kd::Extended)

namespace {

// (1 + sqrt 2)^2 in extended, as the escape test has it.
long double Threshold() {
  const long double root = std::sqrt(2.0L) + 1.0L;
  return root * root;
}

const View kInitial{-0.5L, 0.0L, 100.0L};
const View kZoomedOut{-0.5L, 0.0L, 12.5L};
const View kSpiral5{-0.743643887037151L, -0.131825904205330L, 1e5L};
const View kSpiral8{-0.743643887037151L, -0.131825904205330L, 1e8L};
const View kSpiral12{-0.743643887037151L, -0.131825904205330L, 4e12L};
// Deep on the axis: a chaotic real point, every row within 1e-30 of it.
const View kDeepOnAxis{-1.8L, 3.0L / 1e40L, 1e40L};
// Near -2 just off the axis: the real part repeats alone (0, -2, 2, 2, ...)
// while the imaginary part grows fourfold a step.
const View kTipOffAxis{-2.0L, 5e-32L, 1e31L};

// Pixel (x, y) of a view, as the renderer maps it.
long double PixelRe(const View& v, int x) {
  return (long double)x / v.pixelScale + v.centerRe;
}
long double PixelIm(const View& v, int y) {
  return (long double)y / v.pixelScale + v.centerIm;
}

// Where a followed orbit went wrong.
QString AtStep(long double cr, long double ci, int n) {
  return QString("c = %1 %2i, step %3: ")
      .arg(double(cr), 0, 'g', 17)
      .arg(double(ci), 0, 'g', 17)
      .arg(n);
}

// Follows the x87 orbit of c and the double orbit of c rounded to doubles,
// each written out here, with the bound from BoundStep; says where the bound
// falls short of their distance or proves a test the x87 orbit does not
// pass (or fail) as proven. Empty when it never does. `steps` counts the
// steps compared, `proven` those whose test was proven.
QString FollowBound(long double cr, long double ci, int limit, long long& steps,
                    long long& proven) {
  const double dr = double(cr), di = double(ci);
  // |c_x87 - c_double|, exact in extended, rounded up.
  const double dc = double(std::fabs(cr - dr) + std::fabs(ci - di)) * (1 + 0x1p-50);
  const double k = CertifiedPointTerm(dc, dr, di);
  const long double b = Threshold();
  long double ar = 0, ai = 0;
  double zr = 0, zi = 0, e = 0;
  for (int n = 1; n <= limit; ++n) {
    e = BoundStep(zr, zi, e, k);
    const double tr = (zr * zr + dr) - zi * zi, ti = (zr * zi + zr * zi) + di;
    zr = tr, zi = ti;
    const long double xr = ((ar * ar) + cr) - (ai * ai), xi = ((ar * 2) * ai) + ci;
    ar = xr, ai = xi;
    if (!std::isfinite(zr) || !std::isfinite(zi) || !std::isfinite(e) || !std::isfinite(ar) ||
        !std::isfinite(ai))
      return {};
    ++steps;
    const long double apart = std::hypot(ar - zr, ai - zi);
    if (!(apart <= e))
      return AtStep(cr, ci, n) + QString("the orbits lie %1 apart, the bound says %2")
                                     .arg(double(apart), 0, 'g', 6)
                                     .arg(e, 0, 'g', 6);
    const bool passes = (xr * xr) + (xi * xi) < b;
    const Proof proof = ProveTest(zr, zi, e, b);
    if ((proof == Proof::Inside && !passes) || (proof == Proof::Outside && passes))
      return AtStep(cr, ci, n) + QString("proven %1, the x87 test says %2")
                                     .arg(proof == Proof::Inside ? "passed" : "failed")
                                     .arg(passes ? "passed" : "failed");
    if (proof != Proof::Unknown) ++proven;
    if (!passes) return {};
  }
  return {};
}

// The same for the shadow orbit of c split at its grid, stepped here with
// the kernel's step, for as long as the kernel would step it: while its
// test is proven passed. Points beyond the shadow's reach are left out.
QString FollowShadow(long double cr, long double ci, int limit, long long& steps,
                     long long& proven) {
  using T = CertifiedTerms;
  if (!(std::fabs(double(cr)) < T::kShadowReach && std::fabs(double(ci)) < T::kShadowReach))
    return {};
  const double hr = ShadowHigh(double(cr)), hi = ShadowHigh(double(ci));
  const double lr = double(cr - hr), li = double(ci - hi);
  const double dc = double(std::fabs((cr - hr) - lr) + std::fabs((ci - hi) - li)) * (1 + 0x1p-50);
  const double k = ShadowPointTerm(dc, hr, hi);
  const long double b = Threshold();
  long double ar = 0, ai = 0;
  double zr = 0, zi = 0, zrLo = 0, ziLo = 0, e = 0;
  for (int n = 1; n <= limit; ++n) {
    e = ShadowBoundStep(zr, zi, e, k);
    ShadowStep(zr, zrLo, zi, ziLo, hr, lr, hi, li, T::kShadowGrid, 2.0);
    const long double xr = ((ar * ar) + cr) - (ai * ai), xi = ((ar * 2) * ai) + ci;
    ar = xr, ai = xi;
    ++steps;
    // Exact differences of nearby numbers, then the low halves.
    const long double apart = std::hypot((ar - zr) - zrLo, (ai - zi) - ziLo);
    if (!(apart <= e))
      return AtStep(cr, ci, n) + QString("the orbits lie %1 apart, the shadow's bound says %2")
                                     .arg(double(apart), 0, 'g', 6)
                                     .arg(e, 0, 'g', 6);
    const bool passes = (xr * xr) + (xi * xi) < b;
    const Proof proof = ProveShadowTest(zr, zi, e, b);
    if ((proof == Proof::Inside && !passes) || (proof == Proof::Outside && passes))
      return AtStep(cr, ci, n) + QString("the shadow proves %1, the x87 test says %2")
                                     .arg(proof == Proof::Inside ? "passed" : "failed")
                                     .arg(passes ? "passed" : "failed");
    if (proof != Proof::Unknown) ++proven;
    if (proof != Proof::Inside) return {};
  }
  return {};
}

// The counts of a w by h picture of a view, column by column, rows from the
// bottom, each column in one call (more rows than the certified kernel
// takes at once); none if a kernel went on past every orbit's limit.
std::vector<int> PictureCounts(const View& v, int w, int h, int limit, Kernel kernel) {
  std::vector<int> counts(std::size_t(w) * std::size_t(h), -7);
  std::vector<Extended> cIm(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    cIm[std::size_t(y)] = ViewIm(v, y - h / 2);
  for (int x = 0; x < w; ++x)
    if (!WatchedCounts(ViewRe(v, x - w / 2), cIm.data(), h, limit,
                       counts.data() + std::size_t(x) * std::size_t(h), kernel))
      return {};
  return counts;
}

QString FirstDifference(const std::vector<int>& got, const std::vector<int>& want, int h) {
  if (got.empty()) return "a kernel went on past every orbit's limit";
  for (std::size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i])
      return QString("column %1 row %2: %3 instead of %4")
          .arg(i / std::size_t(h))
          .arg(i % std::size_t(h))
          .arg(got[i])
          .arg(want[i]);
  return {};
}

}  // namespace

class TestCertified : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    UseCertifiedTarget(0);
    UseCertifiedChoice(CertifiedChoice::Measured);
    UseShadowOrbits(ShadowOrbits::After);
    UseTrialDiscs(TrialDiscs::Measured);
  }

  // Pixels of the views, chosen by a seeded generator, and points picked for
  // what they test: the bound lies above the orbits' distance at every step,
  // and what it proves of a test is what the x87 test gives.
  void boundHoldsAlongOrbits_data() {
    QTest::addColumn<QList<Extended>>("points");  // re, im, re, im, ...
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("sampled");  // pixels of a view: most tests proven
    const auto sample = [](const char* name, const View& v, int limit) {
      std::mt19937 pick(20261225);
      std::uniform_int_distribution<int> column(-200, 199), row(-160, 159);
      QList<Extended> points;
      for (int i = 0; i < 200; ++i) {
        const int x = column(pick), y = row(pick);
        points << PixelRe(v, x) << PixelIm(v, y);
      }
      QTest::newRow(name) << points << limit << true;
    };
    sample("initial", kInitial, 250);
    sample("zoomed out", kZoomedOut, 250);
    sample("spiral 1e5", kSpiral5, 3000);
    sample("spiral 1e8", kSpiral8, 3000);
    sample("spiral 4e12", kSpiral12, 20000);
    sample("deep on the axis", kDeepOnAxis, 5000);
    sample("tip off the axis", kTipOffAxis, 5000);
    // Lands on the threshold itself at its first step, and just beside it.
    QTest::newRow("at the threshold")
        << QList<Extended>{0.75L,     0x9.2dd5c65fd6480bep-2L, 0.75L, 0x9.2dd5c65fd6480bp-2L,
                           -0.21875L, 0x9.d96d83a0f82ed8ap-3L}
        << 250 << false;
    // On the boundary: the spiral's centre, the cusp, the tip, a period-3 edge.
    QTest::newRow("near the boundary") << QList<Extended>{-0.743643887037151L,
                                                          -0.131825904205330L,
                                                          0.25L,
                                                          1e-9L,
                                                          -2.0L,
                                                          1e-12L,
                                                          -0.1L,
                                                          0.651L,
                                                          -0.75L,
                                                          0.0001L}
                                       << 100000 << false;
    // Far from 0: the orbits' squares and the c terms at their largest.
    QTest::newRow("large c") << QList<Extended>{2.0L,   1.5L, -1.9999L, 0.0001L,  1e10L,
                                                -1e10L, 0.0L, 2.4142L,  -2.4142L, -0.0L}
                             << 1000 << false;
    // Extended numbers half a double's last place from the double they round
    // to, as far as rounding to nearest goes, in both parts and either sign.
    QList<Extended> worst;
    for (const double re : {0.3, -0.7436438870371, 1.0 + 0x1p-52, -1.25}) {
      const double im = re / 3 + 0.1;
      const Extended halfRe = (Extended(std::nextafter(re, 2.0)) - re) * 0.4999L;
      const Extended halfIm = (Extended(std::nextafter(im, 2.0)) - im) * 0.4999L;
      worst << re + halfRe << im - halfIm << re - halfRe << im + halfIm;
    }
    QTest::newRow("worst rounding to double") << worst << 3000 << false;
  }
  void boundHoldsAlongOrbits() {
    QFETCH(QList<Extended>, points);
    QFETCH(int, limit);
    QFETCH(bool, sampled);
    long long steps = 0, proven = 0, shadowSteps = 0, shadowProven = 0, reached = 0;
    for (int i = 0; i + 1 < points.size(); i += 2) {
      const long long before = proven, shadowBefore = shadowSteps;
      const QString why = FollowBound(points[i], points[i + 1], limit, steps, proven);
      QVERIFY2(why.isEmpty(), qPrintable(why));
      const QString shadow =
          FollowShadow(points[i], points[i + 1], limit, shadowSteps, shadowProven);
      QVERIFY2(shadow.isEmpty(), qPrintable(shadow));
      // What the double orbit proves of the points the shadow follows.
      if (shadowSteps > shadowBefore) reached += proven - before;
    }
    QVERIFY(steps > 0);
    QVERIFY(shadowSteps > 0);
    // The bound is no mere infinity: it proves most tests, the shadow's more.
    if (sampled) {
      QVERIFY2(proven * 2 > steps,
               qPrintable(QString("%1 of %2 steps proven").arg(proven).arg(steps)));
      QVERIFY2(shadowProven >= reached,
               qPrintable(QString("the shadow proves %1 steps, the double orbit %2")
                              .arg(shadowProven)
                              .arg(reached)));
    }
  }

  // An iterate whose x87 test fails is never proved inside: the first double
  // whose square in extended reaches the threshold, on both axes and either
  // side, is inside no radius the bound uses.
  void noIterateOutsideProvedInside() {
    const Extended b = EscapeThreshold();
    double d = double(std::sqrt(b));
    while (Extended(d) * Extended(d) >= b)
      d = std::nextafter(d, 0.0);
    while (Extended(d) * Extended(d) < b)
      d = std::nextafter(d, HUGE_VAL);
    for (const auto& [zr, zi] : {std::pair{d, 0.0}, {-d, 0.0}, {0.0, d}, {0.0, -d}})
      QVERIFY(ProveTest(zr, zi, 0.0, b) != Proof::Inside);
  }

  // The growth the vectors take from |d|^2, on every instruction set (on
  // AVX-512 from an estimate of the reciprocal root): at least 2 G |d| for
  // the exact root, with room for the roundings of |d|^2 itself, and not
  // much more, where the bound would grow too fast to prove anything.
  void growthBoundsTheRoot_data() {
    QTest::addColumn<QList<double>>("squares");
    QTest::newRow("zero and below the normal range")
        << QList<double>{0.0, 0x1p-1074, 0x1p-1040, 0x1p-1022, 0x1.fffffffffffffp-1001};
    QTest::newRow("at the estimate's floor")
        << QList<double>{0x1p-1000, 0x1.0000000000001p-1000, 0x1p-999, 1e-300};
    QTest::newRow("at the radius and the escape")
        << QList<double>{1.0, 2.0, 4.0, 5.828427124746189, 5.82842712474619, 0x1.fffffffffffffp1};
    QList<double> spread;
    std::mt19937 pick(11);
    std::uniform_real_distribution<double> mantissa(1, 2);
    std::uniform_int_distribution<int> exponent(-60, 12);
    for (int i = 0; i < 20000; ++i)
      spread << std::ldexp(mantissa(pick), exponent(pick));
    QTest::newRow("spread over the iterates' range") << spread;
    QTest::newRow("beyond any iterate") << QList<double>{1e10, 1e300, 0x1.fffffffffffffp1023};
  }
  void growthBoundsTheRoot() {
    QFETCH(QList<double>, squares);
    const std::vector<double> in(squares.begin(), squares.end());
    for (const std::int64_t target : CertifiedTargets()) {
      UseCertifiedTarget(target);
      const std::vector<double> growths = CertifiedGrowths(in);
      QCOMPARE(growths.size(), in.size());
      for (std::size_t i = 0; i < in.size(); ++i) {
        const long double root = std::sqrt((long double)in[i]);
        const long double least = 2 * (1 + 0x1p-44L) * (1 + 0x1p-51L) * root;
        const QString at = QString("%1 at |d|^2 = %2: %3")
                               .arg(CertifiedTargetName(target))
                               .arg(in[i], 0, 'a')
                               .arg(growths[i], 0, 'a');
        QVERIFY2(growths[i] >= least, qPrintable(at));
        QVERIFY2(growths[i] <= 2 * (1 + 0x1p-10L) * root + 0x1p-488L, qPrintable(at));
      }
    }
  }

  // One step from x87 iterates at the bound's distance from the double one,
  // in every direction, the one along the iterate (where the step's growth
  // 2 d (a - d) is largest) first: the bound after the step lies above the
  // distance after it. This is where each of its terms is needed.
  void stepBoundAtItsWorst_data() {
    QTest::addColumn<double>("zr");
    QTest::addColumn<double>("zi");
    QTest::addColumn<double>("e");
    QTest::addColumn<Extended>("cr");
    QTest::addColumn<Extended>("ci");
    std::mt19937 pick(7);
    std::uniform_real_distribution<double> part(-1.6, 1.6);
    for (const double e : {0.0, 1e-19, 1e-12, 1e-4, 0.05, 0.3}) {
      for (int i = 0; i < 6; ++i) {
        const double zr = part(pick), zi = part(pick);
        const Extended cr = part(pick) + Extended(part(pick)) * 0x1p-60L;
        const Extended ci = part(pick) - Extended(part(pick)) * 0x1p-60L;
        QTest::addRow("e %g, %d", e, i) << zr << zi << e << cr << ci;
      }
    }
    QTest::newRow("at zero") << 0.0 << 0.0 << 0.0 << Extended(0.3L + 0x1p-56L)
                             << Extended(-0.2L - 0x1p-57L);
    // Found by a search of 2e7 points: each rounding of the double step near
    // its half unit, 2.73 units of |z|^2 in all.
    QTest::newRow("the square's roundings at their worst")
        << 0x1.6bef95141d38ap+0 << 0x1.ca1dfe17c90cp-6 << 0.0 << Extended(0x1.2a5f0ffa46c5p-4)
        << Extended(-0x1.d58c051205a8p-4);
    // A small z beside a large c: c's part rounded twice, in the sum and
    // again in the difference.
    QTest::newRow("c's roundings at their worst")
        << 0x1.ca49bbdfccbcap-8 << 0x1.de7d411cc437dp-20 << 0.0 << Extended(0x1.00638239cd15p+0)
        << Extended(0x1.1643e220fe506p-11);
    // c nearly half a double's unit from the nearest double in both parts.
    QTest::newRow("c far from double")
        << -0x1.815ba175006d1p-8 << 0x1.84cfe40d2164p-12 << 0.0
        << Extended(-0xc.7349a5c688002ffp-14L) << Extended(0x8.0008edbda30d3d7p-3L);
    QTest::newRow("on the radius") << 1.7 << -1.7 << 0.01 << Extended(-0.5L) << Extended(0.25L);
    QTest::newRow("below the normal range")
        << 0x1p-1030 << -0x1p-1040 << 0x1p-1060 << Extended(0x1p-1050L) << Extended(-0x1p-1070L);
  }
  void stepBoundAtItsWorst() {
    QFETCH(double, zr);
    QFETCH(double, zi);
    QFETCH(double, e);
    QFETCH(Extended, cr);
    QFETCH(Extended, ci);
    const double dr = double(cr), di = double(ci);
    const double dc = double(std::fabs(cr - dr) + std::fabs(ci - di)) * (1 + 0x1p-50);
    const double k = CertifiedPointTerm(dc, dr, di);
    const double tr = (zr * zr + dr) - zi * zi, ti = (zr * zi + zr * zi) + di;
    const long double modulus = std::hypot((long double)zr, (long double)zi);
    for (int turn = 0; turn < 64; ++turn) {
      // Along the iterate, then around it, at e as near as extended numbers
      // lie; the bound starts from that distance, rounded up.
      const long double angle =
          std::atan2((long double)zi, (long double)zr) + turn * (2 * 3.14159265358979323846L / 64);
      long double ar = zr + e * std::cos(angle), ai = zi + e * std::sin(angle);
      if (modulus == 0 && turn == 0) ar = zr + e, ai = zi;
      const long double apart = std::hypot(ar - zr, ai - zi);
      double start = double(apart);
      if (start < apart) start = std::nextafter(start, HUGE_VAL);
      const double after = BoundStep(zr, zi, start, k);
      const long double xr = ((ar * ar) + cr) - (ai * ai), xi = ((ar * 2) * ai) + ci;
      const long double distance = std::hypot(xr - tr, xi - ti);
      QVERIFY2(distance <= after, qPrintable(QString("turn %1: %2 apart, the bound says %3")
                                                 .arg(turn)
                                                 .arg(double(distance), 0, 'g', 17)
                                                 .arg(after, 0, 'g', 17)));
    }
  }

  // One step of the x87 orbit and of the shadow orbit from the same iterate,
  // the shadow's halves holding it exactly: the shadow's bound after the
  // step lies above their distance. Here the x87 format's rounding is the
  // whole of it.
  void shadowStepAtItsWorst_data() {
    QTest::addColumn<Extended>("zr");
    QTest::addColumn<Extended>("zi");
    QTest::addColumn<Extended>("cr");
    QTest::addColumn<Extended>("ci");
    QTest::addColumn<bool>("tight");      // the bound within eight times the distance
    QTest::addColumn<Extended>("apart");  // the x87 iterate's real part beyond the shadow's
    // Found by searches of 3e6 points: near three times one unit of |z|^2,
    // and a small z beside a large c, whose part is rounded twice.
    QTest::newRow("the square's roundings at their worst")
        << Extended(0x8.02fa5bcc049d0adp-2L) << Extended(0xb.ca34cf593467e1ap-9L)
        << Extended(0xa.f8ac217200e06f1p-19L) << Extended(-0xb.d0c3c2027531aa3p-15L) << true
        << Extended(0);
    QTest::newRow("c's roundings at their worst")
        << Extended(0xa.40344348400b10cp-22L) << Extended(-0x8.0b93a4249047561p-23L)
        << Extended(0x8.d2fd560b376c033p-3L) << Extended(-0xd.be7d90176a3f9b6p-14L) << true
        << Extended(0);
    // Below the grid: the shadow leaves out the low halves' square, which
    // the x87 orbit has, and which its own rounding does not cover.
    QTest::newRow("low halves alone")
        << Extended(0x1.3p-50L) << Extended(-0x1.7p-51L) << Extended(0x1.8p-52L)
        << Extended(0x1.1p-53L) << false << Extended(0);
    // The x87 iterate beyond a small shadow iterate along it, the low half
    // pointing the same way: the growth 2 |s| E needs the low half.
    QTest::newRow("a bound along a small iterate")
        << Extended(0x1p-10L + 0x1.fp-50L) << Extended(0) << Extended(0x1p-30L)
        << Extended(0x1p-31L) << true << Extended(0x1p-20L);
  }
  void shadowStepAtItsWorst() {
    QFETCH(Extended, zr);
    QFETCH(Extended, zi);
    QFETCH(Extended, cr);
    QFETCH(Extended, ci);
    QFETCH(bool, tight);
    QFETCH(Extended, apart);
    using T = CertifiedTerms;
    double hr = ShadowHigh(double(zr)), hi = ShadowHigh(double(zi));
    double lr = double(zr - hr), li = double(zi - hi);
    QVERIFY(zr - hr == lr && zi - hi == li);
    const double chr = ShadowHigh(double(cr)), chi = ShadowHigh(double(ci));
    const double clr = double(cr - chr), cli = double(ci - chi);
    QVERIFY(cr - chr == clr && ci - chi == cli);
    const double after = ShadowBoundStep(hr, hi, double(apart), ShadowPointTerm(0, chr, chi));
    ShadowStep(hr, lr, hi, li, chr, clr, chi, cli, T::kShadowGrid, 2.0);
    zr += apart;
    const Extended xr = ((zr * zr) + cr) - (zi * zi), xi = ((zr * 2) * zi) + ci;
    const long double distance = std::hypot((xr - hr) - lr, (xi - hi) - li);
    QVERIFY2(distance <= after, qPrintable(QString("%1 apart, the bound says %2")
                                               .arg(double(distance), 0, 'g', 17)
                                               .arg(after, 0, 'g', 17)));
    if (tight) QVERIFY(after < 8 * distance);
  }

  // The kernels against one x87 orbit after another, count for count, on
  // every vector instruction set the kernel is built for and this processor
  // runs. Each column is one call of more rows than the kernel takes at once.
  void kernelsCountAsOneOrbitAfterAnother_data() {
    QTest::addColumn<View>("view");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("shadowProves");  // some point, alone
    QTest::newRow("initial") << kInitial << 250 << 160 << true;
    QTest::newRow("zoomed out at 12.5") << kZoomedOut << 250 << 160 << true;
    QTest::newRow("initial, inside at a high limit") << kInitial << 100000 << 8 << true;
    QTest::newRow("spiral 1e5") << kSpiral5 << 3000 << 120 << true;
    QTest::newRow("spiral 1e8") << kSpiral8 << 3000 << 60 << true;
    QTest::newRow("spiral 4e12") << kSpiral12 << 20000 << 24 << true;
    QTest::newRow("deep on the axis") << kDeepOnAxis << 5000 << 40 << false;
    QTest::newRow("tip off the axis") << kTipOffAxis << 5000 << 40 << false;
    QTest::newRow("limit 1") << kInitial << 1 << 40 << true;
    QTest::newRow("limit 17") << kInitial << 17 << 40 << true;
    // c below the shadow's grid, its low half not exact: inside, near 0.
    QTest::newRow("tiny c") << View{1e-20L, 3e-21L, 1e22L} << 5000 << 40 << true;
    // c's real part at the shadow's reach of 4, on both sides.
    QTest::newRow("real part at -4") << View{-4.0L, 0.5L, 0x1p50L} << 30 << 8 << true;
  }
  void kernelsCountAsOneOrbitAfterAnother() {
    QFETCH(View, view);
    QFETCH(bool, shadowProves);
    QFETCH(int, limit);
    QFETCH(int, columns);
    constexpr int h = 320;
    const std::vector<int> single = PictureCounts(view, columns, h, limit, Kernel::Single);
    QVERIFY2(!single.empty(), "one orbit after another went on past the limit");
    for (const Kernel kernel : {Kernel::Paired, Kernel::PairedPlain}) {
      const std::vector<int> other = PictureCounts(view, columns, h, limit, kernel);
      QVERIFY2(other == single, qPrintable(FirstDifference(other, single, h)));
    }
    const std::vector<std::int64_t> targets = CertifiedTargets();
    QVERIFY(!targets.empty());
    for (const std::int64_t target : targets) {
      UseCertifiedTarget(target);
      QCOMPARE(CertifiedTarget(), target);
      // As it chooses, and each plan in turn, chunk after chunk, so that the
      // kernel changes within a column and between them; with trial discs
      // and without.
      for (const auto& [how, discs] : {std::pair{CertifiedChoice::Measured, TrialDiscs::Always},
                                       std::pair{CertifiedChoice::Cycled, TrialDiscs::Never}}) {
        UseCertifiedChoice(how);
        UseTrialDiscs(discs);
        const std::vector<int> certified =
            PictureCounts(view, columns, h, limit, Kernel::Certified);
        QVERIFY2(certified == single, qPrintable(QString("%1, choice %2, discs %3: ")
                                                     .arg(CertifiedTargetName(target))
                                                     .arg(int(how))
                                                     .arg(int(discs)) +
                                                 FirstDifference(certified, single, h)));
      }
      UseTrialDiscs(TrialDiscs::Measured);
      // The shadow orbits alone take every point the vectors get.
      UseCertifiedChoice(CertifiedChoice::Vectors);
      UseShadowOrbits(ShadowOrbits::Alone);
      const KernelShares before = CertifiedShares();
      const std::vector<int> shadow = PictureCounts(view, columns, h, limit, Kernel::Certified);
      QVERIFY2(shadow == single,
               qPrintable(QString("%1, the shadow alone: ").arg(CertifiedTargetName(target)) +
                          FirstDifference(shadow, single, h)));
      // It counted points itself, where fused multiplies run it, and the
      // double orbits none.
      const KernelShares counted = CertifiedShares() - before;
      QCOMPARE(counted.doubles, 0LL);
      if (ShadowOrbitsRun() && shadowProves)
        QVERIFY2(counted.shadows > 0, CertifiedTargetName(target));
      else if (!ShadowOrbitsRun())
        QCOMPARE(counted.shadows, 0LL);
      UseShadowOrbits(ShadowOrbits::After);
    }
  }

  // Whether chunks try trial discs: each letter a chunk that does (T) or
  // does not (n), and after a T what it tallied in 800 steps: + saved as
  // many, - none, = exactly an eighth of them, 0 a chunk of no steps; D
  // 10^8 steps that saved none, as a deep view's.
  void trialChoiceFollowsWhatItSaves_data() {
    QTest::addColumn<QString>("run");
    const QString off = QString("n").repeated(15);
    QTest::newRow("discs at first") << "TTT";
    QTest::newRow("they pay: discs go on") << "T+ T+ T+ T";
    QTest::newRow("an eighth pays") << "T= T= T";
    QTest::newRow("they save nothing: one chunk in 16 tries them")
        << "T- " + off + "T- " + off + "T";
    QTest::newRow("a sample that pays brings them back") << "T- " + off + "T+ TT";
    QTest::newRow("older tallies weigh less") << "T+ T- T- T- " + off + "T";
    QTest::newRow("but still weigh") << "T+ T- T- T";
    QTest::newRow("a deep view outweighs the next chunk at most fourfold") << "TD " + off + "T+ T";
    QTest::newRow("a chunk of no steps changes nothing") << "T+ T0 T";
    QTest::newRow("a sample of no steps: the next chunk tries them")
        << "T- " + off + "T0 T- " + off + "T";
  }
  void trialChoiceFollowsWhatItSaves() {
    QFETCH(QString, run);
    TrialChoice choice;
    int at = 0;
    for (const QChar c : run) {
      if (c == ' ') continue;
      if (c == 'T' || c == 'n') {
        QVERIFY2(choice.Next() == (c == 'T'), qPrintable(QString("chunk %1").arg(at)));
        ++at;
        continue;
      }
      if (c == 'D') {
        choice.Tallied({1e8, 0});
        continue;
      }
      const double steps = c == '0' ? 0 : 800;
      choice.Tallied({steps, c == '+' ? 800.0 : c == '=' ? 100.0 : 0.0});
    }
  }

  // Which points skip the double orbits: each letter a point that ended in
  // the lanes (u unproven, p proven) or one that asks for a lane (S skips,
  // t takes one).
  void skipAheadAfterUnprovenRuns_data() {
    QTest::addColumn<QString>("run");
    QTest::newRow("none at first") << "tttt";
    QTest::newRow("three unproven in a row skip nothing") << "uuu tttt";
    QTest::newRow("four in a row: three in four skip") << "uuuu SSSt SSSt";
    QTest::newRow("a proven one ends it") << "uuuu SSSt p tttt";
    QTest::newRow("then four more again, the turn going on") << "uuuu SSSt p uuu t u SSSt";
    QTest::newRow("unproven ones while skipping keep it") << "uuuu S uu SSt";
  }
  void skipAheadAfterUnprovenRuns() {
    QFETCH(QString, run);
    SkipAhead skip;
    int at = 0;
    for (const QChar c : run) {
      ++at;
      if (c == 'u' || c == 'p') skip.Ended(c == 'p');
      if (c == 'S' || c == 't')
        QVERIFY2(skip.Skip() == (c == 'S'), qPrintable(QString("letter %1").arg(at)));
    }
  }

  // Who counts the points, through the vectors for every chunk: the double
  // orbits nearly all of them in a shallow view, the shadow orbits and the
  // double orbits most of them deep down, the x87 kernel a few there.
  void sharesOfTheKernels_data() {
    QTest::addColumn<View>("view");
    QTest::addColumn<int>("limit");
    QTest::addColumn<double>("doublesAtLeast");
    QTest::addColumn<double>("shadowsAtLeast");
    QTest::addColumn<double>("pairAtMost");  // each a share of the points
    // Of the double orbits' chunks, those with trial discs.
    QTest::addColumn<double>("discsAtLeast");
    QTest::addColumn<double>("discsAtMost");
    QTest::newRow("initial") << kInitial << 250 << 0.9 << 0.0 << 0.1 << 0.75 << 1.0;
    QTest::newRow("spiral 1e5") << kSpiral5 << 3000 << 0.9 << 0.0 << 0.1 << 0.0 << 0.25;
    QTest::newRow("spiral 4e12") << kSpiral12 << 20000 << 0.1 << 0.3 << 0.2 << 0.0 << 0.25;
  }
  void sharesOfTheKernels() {
    QFETCH(View, view);
    QFETCH(int, limit);
    QFETCH(double, doublesAtLeast);
    QFETCH(double, shadowsAtLeast);
    QFETCH(double, pairAtMost);
    QFETCH(double, discsAtLeast);
    QFETCH(double, discsAtMost);
    UseCertifiedChoice(CertifiedChoice::Vectors);
    int shadowed = 0;
    for (const std::int64_t target : CertifiedTargets()) {
      UseCertifiedTarget(target);
      const KernelShares before = CertifiedShares();
      QVERIFY(!PictureCounts(view, 40, 320, limit, Kernel::Certified).empty());
      const KernelShares counted = CertifiedShares() - before;
      // Trial discs where they pay, on every instruction set.
      const double chunks = double(counted.withDiscs + counted.withoutDiscs);
      const QString discs = QString("%1: %2 of %3 chunks with trial discs")
                                .arg(CertifiedTargetName(target))
                                .arg(counted.withDiscs)
                                .arg(chunks);
      QVERIFY2(double(counted.withDiscs) >= discsAtLeast * chunks, qPrintable(discs));
      QVERIFY2(double(counted.withDiscs) <= discsAtMost * chunks, qPrintable(discs));
      if (!ShadowOrbitsRun()) continue;
      ++shadowed;
      const double doubles = double(counted.doubles), shadows = double(counted.shadows);
      const double pair = double(counted.pair), all = double(counted.All());
      const QString shares = QString("%1: double orbits %2, shadow orbits %3, x87 %4")
                                 .arg(CertifiedTargetName(target))
                                 .arg(doubles / all)
                                 .arg(shadows / all)
                                 .arg(pair / all);
      QVERIFY2(doubles >= doublesAtLeast * all, qPrintable(shares));
      QVERIFY2(shadows >= shadowsAtLeast * all, qPrintable(shares));
      QVERIFY2(pair <= pairAtMost * all, qPrintable(shares));
    }
    if (shadowed == 0) QSKIP("no shadow orbits without fused multiplies");
  }

  // The choice between the vectors and the x87 kernel, chunk after chunk:
  // each letter a plan it gives (V the vectors, C a check, S a sample, P the
  // x87 kernel), and after a C or an S what that split chunk measured: +
  // the vectors twice as fast a point, - half as fast, = as fast, ~ 5 %
  // faster, ! a tenth as fast; | the chunks after it have another limit.
  void choiceFollowsWhatItMeasures_data() {
    QTest::addColumn<QString>("run");
    const auto times = [](const char* plan, int n) { return QString(plan).repeated(n); };
    QTest::newRow("the vectors pay: checks at gaps growing to 32")
        << "C+ V C+ VVV C+ " + times("V", 7) + "C+ " + times("V", 15) + "C+ " + times("V", 31) +
               "C+ " + times("V", 31) + "C";
    // As where every point falls back to the x87 kernel.
    QTest::newRow("the vectors never pay: samples at gaps growing to 64")
        << "C- S- P S- PPP S- " + times("P", 7) + "S- " + times("P", 15) + "S- " + times("P", 31) +
               "S- " + times("P", 63) + "S- " + times("P", 63) + "S";
    QTest::newRow("to the x87 kernel and back, the gaps from one again")
        << "C+ V C+ VVV C- S+ C+ V C- S- P S";
    QTest::newRow("as fast pays") << "C= V C";
    QTest::newRow("5 % faster stays with the vectors") << "C~ V C";
    QTest::newRow("5 % faster does not turn back to them") << "C- S~ P S~ PPP S~ " + times("P", 7) +
                                                                  "S~ " + times("P", 15) + "S~ " +
                                                                  times("P", 31) + "S";
    QTest::newRow("the latest weighs as much as all before") << "C! S+ P S+ PPP S+ PPPPPPP S+ C";
    QTest::newRow("another limit starts afresh") << "C- S- P S! | C+ V C";
  }
  void choiceFollowsWhatItMeasures() {
    QFETCH(QString, run);
    KernelChoice choice;
    using Plan = KernelChoice::Plan;
    const QString letters = "VCSP";
    int at = 0, limit = 250;
    for (const QChar c : run) {
      if (c == ' ') continue;
      if (c == '|') {
        limit = 3000;
        continue;
      }
      if (letters.contains(c)) {
        const Plan plan = choice.Next(limit);
        QVERIFY2(letters[int(plan)] == c,
                 qPrintable(
                     QString("chunk %1: %2 instead of %3").arg(at).arg(letters[int(plan)]).arg(c)));
        ++at;
        continue;
      }
      // Seconds of 10 and 7 points.
      const double vectors = c == '+' ? 5 : c == '-' ? 20 : c == '=' ? 10 : c == '~' ? 9.5 : 100;
      choice.Compared(vectors, 10, 7, 7);
    }
  }

  // Which points of a chunk each plan gives the vectors: every one, all but
  // one in eight, a sample of about 32 with at least half left to the x87
  // kernel, none.
  void choiceSplitsChunks_data() {
    QTest::addColumn<int>("plan");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("first");  // of the points to the vectors, the first few
    QTest::addColumn<int>("vectors");
    using Plan = KernelChoice::Plan;
    QTest::newRow("vectors") << int(Plan::Vectors) << 160 << QList<int>{0, 1, 2} << 160;
    QTest::newRow("check") << int(Plan::Check) << 160 << QList<int>{1, 2, 3, 4, 5, 6, 7, 9} << 140;
    QTest::newRow("sample") << int(Plan::Sample) << 160 << QList<int>{0, 5, 10} << 32;
    QTest::newRow("sample of a full chunk")
        << int(Plan::Sample) << 256 << QList<int>{0, 8, 16} << 32;
    QTest::newRow("sample of a few") << int(Plan::Sample) << 7 << QList<int>{0, 2, 4} << 4;
    QTest::newRow("sample of one") << int(Plan::Sample) << 1 << QList<int>{0} << 1;
    QTest::newRow("pair") << int(Plan::Pair) << 160 << QList<int>{} << 0;
  }
  void choiceSplitsChunks() {
    QFETCH(int, plan);
    QFETCH(int, count);
    QFETCH(QList<int>, first);
    QFETCH(int, vectors);
    QList<int> taken;
    for (int i = 0; i < count; ++i)
      if (KernelChoice::ToVectors(KernelChoice::Plan(plan), i, count)) taken << i;
    QCOMPARE(taken.size(), vectors);
    QCOMPARE(taken.mid(0, first.size()), first);
  }

  // The best instruction set first, the last a fallback without vectors; one
  // asked for is the one that runs, and 0 brings the best back.
  void targetsListed() {
    const std::vector<std::int64_t> targets = CertifiedTargets();
    QVERIFY(targets.size() >= 2);
    QCOMPARE(CertifiedTarget(), targets.front());
    // GCC before 12.3 miscompiles Highway's 128-bit emulation, so its
    // fallback is the plain scalar one; clang's is the emulation.
    const QString fallback = CertifiedTargetName(targets.back());
    QVERIFY2(fallback == "SCALAR" || fallback == "EMU128", qPrintable(fallback));
    UseCertifiedTarget(targets.back());
    QCOMPARE(CertifiedTarget(), targets.back());
    QCOMPARE(CertifiedTargets(), targets);
    UseCertifiedTarget(0);
    QCOMPARE(CertifiedTarget(), targets.front());
    QStringList names;
    for (const std::int64_t t : targets)
      names << CertifiedTargetName(t);
    qInfo("certified kernel built for and run here on: %s", qPrintable(names.join(", ")));
  }

  // c whose parts double cannot hold: too large, between double's smallest
  // and the extended format's, below double's normal range; in a column
  // beside ordinary points, counted as the plain loop counts them.
  void cBeyondDoubleRange_data() {
    QTest::addColumn<Extended>("re");
    QTest::addColumn<Extended>("im");
    QTest::newRow("real part too large") << Extended(1e400L) << Extended(0.1L);
    QTest::newRow("imaginary part too large") << Extended(-0.5L) << Extended(-1e400L);
    QTest::newRow("imaginary part below double's range") << Extended(-0.5L) << Extended(1e-400L);
    QTest::newRow("real part below double's range") << Extended(1e-400L) << Extended(0.3L);
    QTest::newRow("imaginary part subnormal in double") << Extended(-1.2L) << Extended(1e-315L);
    // In double the orbit of -2 repeats from its third step, 2, 2, 2, ...;
    // in extended the imaginary part grows fourfold a step and leaves.
    QTest::newRow("tip with a tiny imaginary part") << Extended(-2.0L) << Extended(1e-4000L);
    QTest::newRow("squares overflow in double") << Extended(1e200L) << Extended(1e200L);
    QTest::newRow("squares overflow, small real part") << Extended(0.1L) << Extended(1e160L);
  }
  void cBeyondDoubleRange() {
    QFETCH(Extended, re);
    QFETCH(Extended, im);
    const Extended cIm[] = {0.2L, im, -0.4L, im, 0.0L, im};
    constexpr int n = int(std::size(cIm));
    for (const std::int64_t target : CertifiedTargets()) {
      UseCertifiedTarget(target);
      int counts[n];
      QVERIFY(WatchedCounts(re, cIm, n, 20000, counts, Kernel::Certified));
      for (int i = 0; i < n; ++i)
        QCOMPARE(counts[i], PlainCount(re, cIm[i], 20000));
    }
  }

  // A stop set before the column: the kernel still takes its first steps
  // and looks at the flag inside the long orbits that follow, which would
  // otherwise run to their limit; no count is written. c near the cusp 1/4
  // creeps towards 1/2 and repeats no bound: only the limit ends it.
  void stopInsideALongOrbit() {
    const std::atomic<bool> stop{true};
    const Extended cIm[] = {1e-300L, 0.9L, 2e-300L, -1e-300L, 0.5L};
    constexpr int n = int(std::size(cIm));
    for (const std::int64_t target : CertifiedTargets()) {
      UseCertifiedTarget(target);
      // Each plan in turn: the x87 kernel's chunks and the split ones stop too.
      UseCertifiedChoice(CertifiedChoice::Cycled);
      for (int turn = 0; turn < 4; ++turn) {
        int counts[n] = {-7, -7, -7, -7, -7};
        ColumnCounts(0.25L, cIm, n, 1 << 28, EscapeThreshold(), &stop, counts, Kernel::Certified);
        QCOMPARE(QList<int>(counts, counts + n), QList<int>({-7, -7, -7, -7, -7}));
      }
      UseCertifiedChoice(CertifiedChoice::Vectors);
      // Points on the axis alone go to the x87 kernel, which stops as well.
      const Extended axis[] = {0.0L, -0.0L};
      int axisCounts[2] = {-7, -7};
      ColumnCounts(0.25L, axis, 2, 1 << 28, EscapeThreshold(), &stop, axisCounts,
                   Kernel::Certified);
      QCOMPARE(QList<int>(axisCounts, axisCounts + 2), QList<int>({-7, -7}));
      int counts[n] = {-7, -7, -7, -7, -7};
      ColumnCounts(0.25L, cIm, n, 1 << 28, EscapeThreshold(), &stop, counts, Kernel::Certified);
      QCOMPARE(QList<int>(counts, counts + n), QList<int>({-7, -7, -7, -7, -7}));
    }
    // Without the stop the cusp's points stay inside past many looks at it.
    int counts[n];
    QVERIFY(WatchedCounts(0.25L, cIm, n, 1 << 18, counts, Kernel::Certified));
    for (int i = 0; i < n; ++i)
      QCOMPARE(counts[i], PlainCount(0.25L, cIm[i], 1 << 18));
    QCOMPARE(counts[0], 1 << 18);
  }
};

KD_CORE_TEST_MAIN(TestCertified)
#include "test_certified.moc"
