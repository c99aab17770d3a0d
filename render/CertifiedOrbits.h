#pragma once

// The certified kernel: each orbit runs in double precision, several at once
// in vector lanes, with a bound on its distance from the x87 orbit of the
// same c. A step's escape test is taken from the double orbit only when the
// bound proves what the x87 test gives; where it cannot, the point is
// counted by the x87 kernel from its start. Every count is the x87 count.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Extended.h"

namespace kd {

// The bound, step by step. With a = z_x87 and d = z_double before a step, E
// a bound on the modulus |a - d|, and c_x87, c_double the two c:
//
//   a' - d' = (a^2 + c_x87 + r_x87) - (d^2 + c_double + r_double)
//           = 2 d (a - d) + (a - d)^2 + (c_x87 - c_double) + r_x87 - r_double
//
// where r is what the step's roundings add in each format. So
//
//   |a' - d'| <= E (2 |d| + E) + |c_x87 - c_double| + |r_x87| + |r_double|.
//
// The modulus, not the parts: the error's disc turns and grows by 2 |d| at a
// step, while bounds of the parts would grow by 2 (|d_re| + |d_im|), up to
// sqrt 2 more at every step. Every operation rounds to nearest, within u of
// its result (u = 2^-64 in the x87 format, 2^-53 in double). The real part
// (re^2 + c_re) - im^2 rounds three times, within u (re^2 + |re^2 + c_re| +
// |re'|) <= u (3 re^2 + im^2 + 2 |c_re|); the imaginary part (2 re im) + c_im
// twice, within u (2 |2 re im| + |c_im|) <= u (2 re^2 + 2 im^2 + |c_im|). The
// two parts' bounds together bound the modulus:
//
//   |r| <= u (5 |z|^2 + 2 |c_re| + |c_im|),
//
// and for the x87 orbit |a|^2 <= (|d| + E)^2 = |d|^2 + E (2 |d| + E). So
//
//   E' <= E (2 |d| + E) (1 + 5 u_x87) + Q,
//   Q   = 5 (u_x87 + u_double) |d|^2 + |c_x87 - c_double|
//         + (u_x87 + u_double) (2 |c_re| + |c_im|),
//
// computed as E (E G + A) + Q with the growth A = 2 G |d|: two dependent
// multiplies and adds, so that the bound keeps pace with the orbit. Fused
// multiplies and adds round less, so the bound holds with or without them.
// Its terms are positive and each operation on them rounds within 2^-53 of
// its result, a handful on any path from a term to E', so G, A and Q's
// factors are taken larger by 2^-44 or more, which keeps E' above the exact
// value; |d| is the double root of |d|^2 as computed, within a few 2^-53 of
// the exact modulus. Numbers below double's normal range round within
// 2^-1075 at an operation, not within u of themselves: 2^-1000 in Q at each
// step and 2^-489 in A cover them. Every term grows with E and rounding to
// nearest is monotone, so the step is monotone in E.
//
// The x87 test is m < B for m = re^2 + im^2 in three x87 roundings, within
// (1 +- u)^3 of |a|^2, and |d| - E <= |a| <= |d| + E. A radius R whose square
// lies 2^-48 below B proves m < B wherever |d| + E < R, tested as A + 2 G E <
// 2 R; computed in double and narrowed by 1 - 2^-45, |d| - E proves m >= B.
//
// Where the double orbit proves nothing, a shadow orbit of about 100 bits may:
// the same bound, with the shadow's iterate s for d and its rounding r_s for
// r_double. Each part of s is a high half h on the grid of 2^-48 and a low
// half l with |l| <= 2^-49. Stepped from an iterate the test found within its
// radius (|s| < 2.5) and c with parts below 4, every high half stays below
// 32, so their sums are exact: u = h_re - h_im and v = h_re + h_im, the
// square's difference u v as a product and its fused error, split at the
// grid by adding and taking away kShadowGrid, whose unit is 2^-48; the low
// halves gather the rest, about 2^-44 at most, in roundings of 2^-97 each,
// and a carry at the grid brings them back below 2^-49. Left out are only
// l_re^2 - l_im^2 and 2 l_re l_im, below 2^-97, so |r_s| stays far below
// kShadowRound, which also takes the parts of the bound that use the high
// halves for s: |s|^2 against h_re^2 + h_im^2, and c's magnitude in the x87
// rounding. The growth A = 2 G |s| comes from the high halves' root with
// kShadowMagFloor >= 2 G |l| added; the test for outside takes the bound
// wider by kShadowLow >= |l|. c_x87 - c_shadow is 0 wherever the low half
// holds the rest of c exactly, which it does unless c is tiny.
struct CertifiedTerms {
  static constexpr double kX87Unit = 0x1p-64;
  static constexpr double kDoubleUnit = 0x1p-53;
  static constexpr double kGrow = 1 + 0x1p-44;     // G: the error's own growth and its rounding
  static constexpr double kTwiceGrow = 2 * kGrow;  // exact
  static constexpr double kShrink = 1 - 0x1p-45;
  static constexpr double kTiny = 0x1p-1000;
  static constexpr double kSquareTerm = 5 * (kX87Unit + kDoubleUnit) * (1 + 0x1p-43);
  // A from the root: 2 G and the root's own roundings, and what lies below
  // the normal range.
  static constexpr double kMagScale = 2 * (1 + 0x1p-43);
  static constexpr double kMagFloor = 0x1p-489;
  // The same for |d|^2 times an estimate of its reciprocal root within
  // 2^-14 of it, above 2^-1000 (below, the floor takes 2 G |d| < 2^-499).
  static constexpr double kMagScaleEstimate = 2 * (1 + 0x1p-12);
  // How much wider than the bound a trial disc starts (see RunCertified).
  static constexpr double kTrialWidth = 0x1p-7;
  // The shadow orbit's.
  static constexpr double kShadowGrid = 24;  // in [16, 32): its unit is 2^-48
  static constexpr double kShadowReach = 4;  // c's parts lie below it
  static constexpr double kShadowRound = 0x1p-88;
  static constexpr double kShadowMagFloor = 0x1p-46;
  static constexpr double kShadowLow = 0x1p-48;
  static constexpr double kShadowSquareTerm = 5 * kX87Unit * (1 + 0x1p-43);
};

inline double Abs(double x) {
  return std::fabs(x);
}
inline double MulAdd(double a, double b, double c) {
  return a * b + c;  // two roundings: the bound holds with one or two
}
// Fused, as the shadow orbit's exact products need it.
inline double MulSub(double a, double b, double c) {
  return std::fma(a, b, -c);
}
// As the vector units' max does: the second operand when they are unordered.
inline double Max(double a, double b) {
  return a > b ? a : b;
}

// The per-point part of Q: |c_x87 - c_double| (dc, already rounded up), the
// c terms of both formats' roundings and the allowance for tiny numbers,
// grown for their own rounding.
inline double CertifiedPointTerm(double dc, double cr, double ci) {
  using T = CertifiedTerms;
  return (dc + (T::kX87Unit + T::kDoubleUnit) * (2 * Abs(cr) + Abs(ci))) * (1 + 0x1p-43) + T::kTiny;
}

// The shadow orbit's: dc is |c_x87 - c_shadow|, rounded up.
inline double ShadowPointTerm(double dc, double cr, double ci) {
  using T = CertifiedTerms;
  return (dc + T::kX87Unit * (2 * Abs(cr) + Abs(ci))) * (1 + 0x1p-43) + T::kTiny + T::kShadowRound;
}

// The part of c on the shadow's grid, for |x| below 8.
inline double ShadowHigh(double x) {
  return (x + CertifiedTerms::kShadowGrid) - CertifiedTerms::kShadowGrid;
}

// The bound's step and the test's bounds, for a double here and for the
// vectors of each instruction set in the kernel.
#include "CertifiedBound-inl.h"

// The bound after one step from the double iterate (zr, zi) with bound e,
// for a point with the term k: what the kernel computes, for tests.
inline double BoundStep(double zr, double zi, double e, double k) {
  using T = CertifiedTerms;
  const double s = zr * zr + zi * zi;
  return NextBound(e, ErrorGrowth(std::sqrt(s), T::kMagScale, T::kMagFloor),
                   StepTerm(s, k, T::kSquareTerm), T::kGrow);
}

// The same for the shadow orbit whose high halves are (zr, zi).
inline double ShadowBoundStep(double zr, double zi, double e, double k) {
  using T = CertifiedTerms;
  const double s = zr * zr + zi * zi;
  return NextBound(e, ErrorGrowth(std::sqrt(s), T::kMagScale, T::kShadowMagFloor),
                   StepTerm(s, k, T::kShadowSquareTerm), T::kGrow);
}

// The largest radius R of the x87 test |z|^2 < threshold: an iterate whose
// double lies within e with |d| + e < R passes it.
double InsideRadius(Extended threshold);

// What the bound proves of the x87 test |z|^2 < threshold for an iterate
// within e of (zr, zi): inside, outside, or nothing.
enum class Proof { Inside, Outside, Unknown };
Proof ProveTest(double zr, double zi, double e, Extended threshold);
// The same for a shadow orbit's iterate whose high halves are (zr, zi).
Proof ProveShadowTest(double zr, double zi, double e, Extended threshold);

// The escape counts of the points cRe + cIm[i] i, each exactly
// MandelbrotCount's: off the axis by the certified kernel, on it by the one
// dimensional loop, and where the bound proves nothing by the two-orbit x87
// kernel, which also takes whole chunks of up to 256 points where this thread's
// KernelChoice finds that the vectors do not pay. A set stop flag abandons
// the remaining points.
void CertifiedCounts(Extended cRe, const Extended* cIm, int count, int limit, Extended threshold,
                     const std::atomic<bool>* stop, int* counts);

// Whether the vectors pay, chunk after chunk of a thread's points, from
// what they measure: now and then a chunk is split, some of its points
// through the vectors (the x87 kernel counting those they cannot prove)
// and the others, from the same rows, through the x87 kernel alone, both
// parts timed. While the vectors pay, a check leaves one point in
// kCheckStride of a chunk to the x87 kernel, at gaps that grow to
// kCheckGap chunks; where they do not, the chunks go to the x87 kernel
// whole, and a sample of a chunk's points goes through the vectors again,
// at gaps that grow to kMaxGap: the view may have changed.
// Only the time taken depends on the choice, never a count.
class KernelChoice {
 public:
  enum class Plan { Vectors, Check, Sample, Pair };
  static constexpr int kCheckGap = 32;
  static constexpr int kCheckStride = 8;
  // Pair chunks between two samples at most, and points a sample takes.
  static constexpr int kMaxGap = 64;
  static constexpr int kSamplePoints = 32;
  // What the vectors' time a point may be of the x87 kernel's at most for
  // the choice to turn back to them.
  static constexpr double kTurnShare = 0.9;

  // The first chunk is a check.
  KernelChoice() = default;
  // The plan for the next chunk, whose points have the given limit. A chunk
  // of another limit than the last starts afresh: its orbits' lengths, and
  // with them what pays, may be a world apart, and the last limit's long
  // chunks would outweigh its short ones for long.
  Plan Next(int limit);
  // Whether point i of a chunk of count goes through the vectors.
  static bool ToVectors(Plan plan, int i, int count);
  // A split chunk: its vectors' part took vectorSeconds over vectorPoints
  // points, the x87 kernel's pairSeconds over pairPoints.
  void Compared(double vectorSeconds, int vectorPoints, double pairSeconds, int pairPoints);
  // Whether a point costs the vectors no more than the x87 kernel, of late
  // (no more than kTurnShare of it while the x87 kernel has the chunks).
  bool Pays() const;

 private:
  // Each older comparison weighs less.
  double vectorSeconds_ = 0, vectorPoints_ = 0, pairSeconds_ = 0, pairPoints_ = 0;
  int gap_ = 0;  // pair chunks up to a sample; 0: the vectors pay
  int checkGap_ = 1, since_ = 0;
  int limit_ = 0;
};

// Unproven points end in runs, where the orbits near the same place lose
// their bound alike. After kAfter in a row, only one point in kShare of the
// next takes a lane of the double orbits until one is proven; the others go
// on unproven at once, to the shadow orbits, where the double orbits would
// have spent their steps for nothing.
class SkipAhead {
 public:
  static constexpr int kAfter = 4, kShare = 4;
  // Whether the next point skips the double orbits.
  bool Skip() { return run_ >= kAfter && ++turn_ % kShare != 0; }
  // A point in the lanes ended, proven or not.
  void Ended(bool proven) { run_ = proven ? 0 : run_ + 1; }

 private:
  int run_ = 0, turn_ = 0;
};

// The steps the double orbits took for a chunk's points with trial discs,
// and how many more those the discs proved inside would have taken to
// their limit (at least: without the disc a bound may also fail).
struct TrialTally {
  double steps = 0, saved = 0;
};

// Whether a thread's next chunk tries trial discs, from what they saved of
// late. They cost every step about a sixth of its operations and pay only
// where points inside end long before their limit (the main cardioid, its
// bulbs), not at a deep zoom where points inside are few. Where the discs
// save fewer than kCost of the steps taken, chunks go without them, and one
// in kSampleGap tries them again, for the view may have changed. Only the
// time taken depends on the choice, never a count.
class TrialChoice {
 public:
  static constexpr double kCost = 1.0 / 8;
  static constexpr int kSampleGap = 16;
  static constexpr double kMemory = 4;
  // Whether the next chunk tries them.
  bool Next();
  // What a chunk with them took and saved.
  void Tallied(const TrialTally& tally);

 private:
  // Each older tally weighs half as much as the one after it, and all of
  // them together at most kMemory times the latest (in steps).
  double steps_ = 0, saved_ = 0;
  bool pays_ = true;
  int since_ = 0;
};

// Whether the double orbits try trial discs as a thread's TrialChoice finds
// (the default), always or never, for tests and the benchmark.
enum class TrialDiscs { Measured, Always, Never };
void UseTrialDiscs(TrialDiscs use);

// Whether the shadow orbits take the points the double orbits leave (the
// default), none, or every point alone, for tests and the benchmark.
enum class ShadowOrbits { After, Off, Alone };
void UseShadowOrbits(ShadowOrbits use);

// The growth A the double orbits take at each |d|^2 of squares, on the
// vector instruction set that runs now, for tests.
std::vector<double> CertifiedGrowths(const std::vector<double>& squares);

// Whether this processor's vector instruction set runs the shadow orbits:
// only one with fused multiplies does.
bool ShadowOrbitsRun();

// The points this thread's CertifiedCounts has counted so far, by who
// proved them: the double orbits, the shadow orbits, the x87 kernel; and
// how often the double orbits tried trial discs.
struct KernelShares {
  long long doubles = 0, shadows = 0, pair = 0;
  // The chunks the double orbits ran with trial discs and without.
  long long withDiscs = 0, withoutDiscs = 0;
  long long All() const { return doubles + shadows + pair; }
  // Those counted since `before`.
  KernelShares operator-(const KernelShares& before) const {
    return {doubles - before.doubles, shadows - before.shadows, pair - before.pair,
            withDiscs - before.withDiscs, withoutDiscs - before.withoutDiscs};
  }
};
KernelShares CertifiedShares();

// How CertifiedCounts chooses, on every thread, for tests and the
// benchmark: by what it measures (the default), always the vectors, or
// each plan in turn, chunk after chunk.
enum class CertifiedChoice { Measured, Vectors, Cycled };
void UseCertifiedChoice(CertifiedChoice choice);

// The vector instruction sets the kernel is built for and this processor
// runs, best first; the one it runs now; and their names. UseCertifiedTarget
// makes it run another of them (0: the best again), for tests and the
// benchmark; not while a drawing runs.
std::vector<std::int64_t> CertifiedTargets();
std::int64_t CertifiedTarget();
const char* CertifiedTargetName(std::int64_t target);
void UseCertifiedTarget(std::int64_t target);

}  // namespace kd
