// The certified kernel, compiled once for each vector instruction set
// (AVX-512, AVX2, SSE4, SSSE3, no vectors) and chosen at run time by what
// the processor has.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "CertifiedOrbits.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>
#include <chrono>

#include "CertifiedOrbits.h"
#include "Iteration.h"
#include "Orbits.h"

#ifndef KD_CERTIFIED_ONCE
#define KD_CERTIFIED_ONCE
namespace kd::certified {

// Points a call of the vector kernel takes at most.
constexpr int kChunk = 256;
// Room after the points for a last vector of lanes, of any width.
constexpr int kPadding = 64;

// What the kernel of a vector unit is given: the points off the axis whose
// c both formats hold, each as doubles with its bound term, and room for
// the states of the points that outlast the first steps.
struct Job {
  double cr;
  const double* ci;  // count points, then zeros up to the padding
  const double* k;
  // The shadow orbit's c: cr and ci on its grid, these the rest.
  double crLo;
  const double* ciLo;
  int count, limit;
  double radius;  // InsideRadius of the threshold
  double above;   // the threshold, rounded up to a double
  const std::atomic<bool>* stop;
  // Whether a run of unproven points sends most of the next ones on at once.
  bool skipAhead = false;
  // Where the double orbits, trying trial discs, add up their points' steps
  // and the steps the discs saved; none: no trial discs.
  TrialTally* tally = nullptr;
};

// A count the bound cannot prove: the x87 kernel counts that point.
constexpr int kUnproven = -1;

}  // namespace kd::certified
#endif

HWY_BEFORE_NAMESPACE();
namespace kd {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#include "CertifiedBound-inl.h"

// Out of the template below, where GCC 12 cannot take it in a lambda.
constexpr std::size_t kMaxLanes = HWY_MAX_BYTES / sizeof(double);

// The double orbits' growth A from |d|^2: on AVX-512 from an estimate of the
// reciprocal root, whose throughput is far above the root's, which the steps
// would wait for there.
template <class D>
HWY_INLINE hn::Vec<D> DoubleGrowth(D d, hn::Vec<D> mag2) {
  using T = CertifiedTerms;
#if HWY_TARGET <= HWY_AVX3
  const hn::Vec<D> r{_mm512_rsqrt14_pd(hn::Max(mag2, hn::Set(d, T::kTiny)).raw)};
  return ErrorGrowth(mag2 * r, hn::Set(d, T::kMagScaleEstimate), hn::Set(d, T::kMagFloor));
#else
  return ErrorGrowth(hn::Sqrt(mag2), hn::Set(d, T::kMagScale), hn::Set(d, T::kMagFloor));
#endif
}

// The growths of count squares, for tests.
void Growths(const double* mag2, double* growth, int count) {
  const hn::ScalableTag<double> d;
  const std::size_t lanes = hn::Lanes(d);
  HWY_ALIGN double in[kMaxLanes], out[kMaxLanes];
  for (int i = 0; i < count; i += int(lanes)) {
    const int n = std::min(count - i, int(lanes));
    std::fill(in, in + lanes, 1.0);
    std::copy(mag2 + i, mag2 + i + n, in);
    hn::Store(DoubleGrowth(d, hn::Load(d, in)), d, out);
    std::copy(out, out + n, growth + i);
  }
}

// Counts the points of the job into counts[0 .. count - 1], or kUnproven
// where a test comes that the bound cannot decide. Two vectors of lanes step
// side by side, so that one's operations fill the other's waits. The orbits
// are doubles, or with kShadow the shadow orbits of about 100 bits (see
// CertifiedTerms), which only a processor with fused multiplies runs.
//
// First every point takes the same few steps, a vector of points at a time,
// which ends most points outside the set at the cost of a few idle lanes.
// The rest go through the lanes one after another, each lane taking the next
// point as soon as its own ends: by escape, by its limit, by a return that
// proves it inside, or by a test the bound cannot decide. A stop set
// meanwhile leaves the counts meaningless.
template <bool kShadow, bool kTrial>
void RunOrbits(const certified::Job& job, int* counts) {
  static_assert(!(kShadow && kTrial), "the shadow orbits take no trial");
  using T = CertifiedTerms;
  const hn::ScalableTag<double> d;
#if !HWY_NATIVE_FMA
  if constexpr (kShadow) {
    // Its products are exact only fused.
    std::fill(counts, counts + job.count, certified::kUnproven);
    return;
  }
#endif
  using V = hn::Vec<decltype(d)>;
  using M = hn::Mask<decltype(d)>;
  constexpr int kFirstSteps = 16;
  // Steps between two looks at the returns and the saves: a look costs
  // every lane a settle, and a return found some dozens of steps later
  // costs less than looking four times as often.
  constexpr long long kLookStride = 64;
  const std::size_t lanes = hn::Lanes(d);
  const V magScale = hn::Set(d, T::kMagScale);
  const V magFloor = hn::Set(d, kShadow ? T::kShadowMagFloor : T::kMagFloor);
  const V twiceGrow = hn::Set(d, T::kTwiceGrow);
  const V squareTerm = hn::Set(d, kShadow ? T::kShadowSquareTerm : T::kSquareTerm);
  const V grid = hn::Set(d, T::kShadowGrid), two = hn::Set(d, 2.0), crLo = hn::Set(d, job.crLo);
  const V grow = hn::Set(d, T::kGrow), twiceRadius = hn::Set(d, 2 * job.radius);
  const V zero = hn::Zero(d), one = hn::Set(d, 1.0), none = hn::Set(d, HUGE_VAL);
  const V cr = hn::Set(d, job.cr);
  const auto growthOf = [&](V mag2) HWY_ATTR {
    if constexpr (kShadow) return ErrorGrowth(hn::Sqrt(mag2), magScale, magFloor);
    return DoubleGrowth(d, mag2);
  };

  // The vectors of a group while it steps: the iterate, its squares and
  // |z|^2, the error's growth A there and the error's bound; a trial bound
  // (none: no trial) with the largest it has been and the largest growth
  // since it started, whose test value bounds every one it has met; each
  // lane's c_im and term, read where they lie. A shadow orbit's iterate is
  // zr + zrLo, zi + ziLo, its squares those of zr and zi.
  struct State {
    V zr, zi, zr2, zi2, mag2, growth, e, trial, worst, peak, zrLo, ziLo;
    M busy;
    const double *ci, *k, *ciLo;
  };
  const auto start = [&](State& s, V zr, V zi, V e, V trial, V worst, V peak, M busy,
                         const double* ci, const double* k, V zrLo, V ziLo, const double* ciLo) {
    s = {zr,    zi,   zr * zr, zi * zi, zero, zero, e, trial,
         worst, peak, zrLo,    ziLo,    busy, ci,   k, ciLo};
    s.mag2 = s.zr2 + s.zi2;
    s.growth = growthOf(s.mag2);
  };
  const auto shadowStep = [&](State& s) HWY_ATTR {
    ShadowStep(s.zr, s.zrLo, s.zi, s.ziLo, cr, crLo, hn::LoadU(d, s.ci), hn::LoadU(d, s.ciLo), grid,
               two);
  };
  // One step; the lanes whose test the bound does not prove passed.
  const auto step = [&](State& s) HWY_ATTR {
    const V q = StepTerm(s.mag2, hn::LoadU(d, s.k), squareTerm);
    s.e = NextBound(s.e, s.growth, q, grow);
    if constexpr (kShadow) {
      shadowStep(s);
    } else {
      const V zri = s.zr * s.zi;
      if constexpr (kTrial) s.trial = NextBound(s.trial, s.growth, q, grow);
      s.zr = (s.zr2 + cr) - s.zi2;
      s.zi = (zri + zri) + hn::LoadU(d, s.ci);
    }
    s.zr2 = s.zr * s.zr;
    s.zi2 = s.zi * s.zi;
    s.mag2 = s.zr2 + s.zi2;
    s.growth = growthOf(s.mag2);
    if constexpr (kTrial) {
      s.worst = hn::Max(s.worst, s.trial);
      s.peak = hn::Max(s.peak, s.growth);
    }
    return hn::AndNot(hn::Lt(TestValue(s.growth, s.e, twiceGrow), twiceRadius), s.busy);
  };
  // Where a test is not proven passed: is it proven failed?
  const V shrink = hn::Set(d, T::kShrink), above = hn::Set(d, job.above);
  const V lowHalf = hn::Set(d, T::kShadowLow);
  const auto outside = [&](const State& s) HWY_ATTR {
    const V e = kShadow ? s.e + lowHalf : s.e;
    return hn::Ge(LowerTest(hn::Sqrt(s.mag2), e, zero, shrink), above);
  };

  // The first steps. The points that outlast them are kept with their states.
  HWY_ALIGN double keptRe[certified::kChunk], keptIm[certified::kChunk], keptE[certified::kChunk];
  HWY_ALIGN double keptReLo[certified::kChunk], keptImLo[certified::kChunk];
  int kept[certified::kChunk];
  int survivors = 0;
  const int first = std::min(job.limit, kFirstSteps);
  {
    // Each lane: 0 while its tests pass, else the step of the first that is
    // not proven passed (-1 for a lane past the points), and 1 where that
    // one is proven failed.
    struct Start {
      State s;
      V endAt, out;
    };
    const auto open = [&](Start& g, std::size_t at) HWY_ATTR {
      const M real = hn::Lt(hn::Iota(d, double(at)), hn::Set(d, double(job.count)));
      start(g.s, zero, zero, zero, none, zero, zero, real, job.ci + at, job.k + at, zero, zero,
            job.ciLo + at);
      g.endAt = hn::IfThenElseZero(hn::Not(real), hn::Set(d, -1.0));
      g.out = zero;
    };
    const auto mark = [&](Start& g, M fresh, int n) HWY_ATTR {
      g.endAt = hn::IfThenElse(fresh, hn::Set(d, double(n)), g.endAt);
      g.out = hn::IfThenElse(hn::And(fresh, outside(g.s)), one, g.out);
      return hn::AllFalse(d, hn::Eq(g.endAt, zero));
    };
    const auto close = [&](const Start& g, std::size_t at) HWY_ATTR {
      HWY_ALIGN double endAt[kMaxLanes], out[kMaxLanes], zr[kMaxLanes], zi[kMaxLanes], e[kMaxLanes];
      HWY_ALIGN double zrLo[kMaxLanes], ziLo[kMaxLanes];
      hn::Store(g.s.zrLo, d, zrLo);
      hn::Store(g.s.ziLo, d, ziLo);
      hn::Store(g.endAt, d, endAt);
      hn::Store(g.out, d, out);
      hn::Store(g.s.zr, d, zr);
      hn::Store(g.s.zi, d, zi);
      hn::Store(g.s.e, d, e);
      for (std::size_t lane = 0; lane < lanes; ++lane) {
        const int i = int(at + lane);
        if (i >= job.count) break;
        if (endAt[lane] > 0) {
          // Not proven passed at step endAt: failed there, or unknown.
          counts[i] = out[lane] != 0 ? int(endAt[lane]) - 1 : certified::kUnproven;
        } else if (first == job.limit) {
          counts[i] = job.limit;  // inside through the limit
        } else {
          keptRe[survivors] = zr[lane], keptIm[survivors] = zi[lane], keptE[survivors] = e[lane];
          keptReLo[survivors] = zrLo[lane], keptImLo[survivors] = ziLo[lane];
          kept[survivors++] = i;
        }
      }
    };
    for (std::size_t base = 0; base < std::size_t(job.count); base += 2 * lanes) {
      Start a, b;
      open(a, base);
      open(b, base + lanes);
      for (int n = 1; n <= first; ++n) {
        const M freshA = hn::And(step(a.s), hn::Eq(a.endAt, zero));
        const M freshB = hn::And(step(b.s), hn::Eq(b.endAt, zero));
        if (HWY_LIKELY(hn::AllFalse(d, hn::Or(freshA, freshB)))) continue;
        const bool doneA = mark(a, freshA, n), doneB = mark(b, freshB, n);
        if (doneA && doneB) break;
      }
      close(a, base);
      close(b, base + lanes);
    }
  }

  // Each lane's state, kept here while the lanes change points. Steps and
  // the step of the next save are counted in doubles, exact far beyond any
  // limit; an empty lane has pixel -1 and busy 0.
  struct Lanes {
    HWY_ALIGN double zr[kMaxLanes], zi[kMaxLanes], e[kMaxLanes], ci[kMaxLanes], k[kMaxLanes];
    HWY_ALIGN double trial[kMaxLanes], worst[kMaxLanes], peak[kMaxLanes], steps[kMaxLanes];
    HWY_ALIGN double busy[kMaxLanes];
    HWY_ALIGN double saveAt[kMaxLanes], savedRe[kMaxLanes], savedIm[kMaxLanes];
    HWY_ALIGN double savedE[kMaxLanes], savedTrial[kMaxLanes], count[kMaxLanes];
    HWY_ALIGN double zrLo[kMaxLanes], ziLo[kMaxLanes], ciLo[kMaxLanes];
    HWY_ALIGN double savedReLo[kMaxLanes], savedImLo[kMaxLanes];
    int pixel[kMaxLanes];
  };
  Lanes lanesA, lanesB;
  int next = 0, running = 0;
  SkipAhead skip;
  const auto fill = [&](Lanes& g, std::size_t lane) {
    g.steps[lane] = first;
    g.saveAt[lane] = kRepeatStride;
    // Nothing saved yet, no trial.
    g.savedRe[lane] = g.savedIm[lane] = g.savedE[lane] = g.savedTrial[lane] = std::nan("");
    if constexpr (kShadow) g.savedReLo[lane] = g.savedImLo[lane] = std::nan("");
    g.trial[lane] = HUGE_VAL;
    g.worst[lane] = g.peak[lane] = 0;
    while (job.skipAhead && next < survivors && skip.Skip())
      counts[kept[next++]] = certified::kUnproven;
    if (next < survivors) {
      const int i = kept[next];
      g.pixel[lane] = i;
      g.zr[lane] = keptRe[next], g.zi[lane] = keptIm[next], g.e[lane] = keptE[next];
      g.ci[lane] = job.ci[i], g.k[lane] = job.k[i];
      if constexpr (kShadow)
        g.zrLo[lane] = keptReLo[next], g.ziLo[lane] = keptImLo[next], g.ciLo[lane] = job.ciLo[i];
      g.busy[lane] = 1;
      ++next, ++running;
    } else {
      g.pixel[lane] = -1;
      g.zr[lane] = g.zi[lane] = g.e[lane] = g.ci[lane] = g.k[lane] = g.busy[lane] = 0;
      if constexpr (kShadow) g.zrLo[lane] = g.ziLo[lane] = g.ciLo[lane] = 0;
    }
  };
  const auto load = [&](State& s, const Lanes& g) HWY_ATTR {
    start(s, hn::Load(d, g.zr), hn::Load(d, g.zi), hn::Load(d, g.e), hn::Load(d, g.trial),
          hn::Load(d, g.worst), hn::Load(d, g.peak), hn::Ne(hn::Load(d, g.busy), zero), g.ci, g.k,
          kShadow ? hn::Load(d, g.zrLo) : zero, kShadow ? hn::Load(d, g.ziLo) : zero, g.ciLo);
  };
  const auto keep = [&](const State& s, Lanes& g) HWY_ATTR {
    hn::Store(s.zr, d, g.zr);
    hn::Store(s.zi, d, g.zi);
    hn::Store(s.e, d, g.e);
    hn::Store(s.trial, d, g.trial);
    hn::Store(s.worst, d, g.worst);
    hn::Store(s.peak, d, g.peak);
    if constexpr (kShadow) {
      hn::Store(s.zrLo, d, g.zrLo);
      hn::Store(s.ziLo, d, g.ziLo);
    }
  };
  const V limit = hn::Set(d, job.limit);
  // After a run of steps: the lanes whose point ends, counted and refilled,
  // and at a look the returns and the saves.
  const auto settle = [&](State& s, Lanes& g, M ending, long long done, bool look) HWY_ATTR {
    const V steps = hn::Load(d, g.steps) + hn::Set(d, double(done));
    M byTrial = hn::FirstN(d, 0);
    hn::Store(steps, d, g.steps);
    M inside = hn::AndNot(ending, hn::And(s.busy, hn::Eq(steps, limit)));
    if (look) {
      const V savedRe = hn::Load(d, g.savedRe), savedIm = hn::Load(d, g.savedIm);
      // Back exactly at the saved iterate, with no larger a bound: the
      // double orbit repeats from there, and with it every test proven
      // passed on the way, with bounds no larger (the step is monotone in
      // the bound). The x87 orbit never leaves.
      M same = hn::And(hn::And(hn::Eq(s.zr, savedRe), hn::Eq(s.zi, savedIm)),
                       hn::Le(s.e, hn::Load(d, g.savedE)));
      // A shadow orbit repeats where both halves of both parts do.
      if constexpr (kShadow)
        same = hn::And(same, hn::And(hn::Eq(s.zrLo, hn::Load(d, g.savedReLo)),
                                     hn::Eq(s.ziLo, hn::Load(d, g.savedImLo))));
      // Or back inside the saved disc: the trial bound started there as a
      // disc around the saved iterate that holds the x87 iterate; every
      // test since was proven passed with it, and its disc now lies in the
      // saved one. From there the same steps follow the same double orbit
      // with the same bounds, again and again: the x87 orbit never leaves.
      const V dr = s.zr - savedRe, di = s.zi - savedIm;
      const V apart = hn::Sqrt(dr * dr + di * di);
      const M within = !kTrial ? hn::FirstN(d, 0)
                               : hn::And(hn::Lt(TestValue(s.peak, s.worst, twiceGrow), twiceRadius),
                                         hn::Le(DiscReach(apart, s.trial, grow, magFloor),
                                                hn::Load(d, g.savedTrial)));
      inside = hn::Or(inside, hn::AndNot(ending, hn::And(s.busy, hn::Or(same, within))));
      if constexpr (kTrial) byTrial = hn::AndNot(same, hn::AndNot(ending, hn::And(s.busy, within)));
      const M save =
          hn::AndNot(hn::Or(ending, inside), hn::And(s.busy, hn::Ge(steps, hn::Load(d, g.saveAt))));
      if (!hn::AllFalse(d, save)) {
        // Saves at growing distances, as the x87 kernels have them; the
        // trial starts there, wider than the bound by a fixed width.
        hn::BlendedStore(s.zr, save, d, g.savedRe);
        hn::BlendedStore(s.zi, save, d, g.savedIm);
        hn::BlendedStore(s.e, save, d, g.savedE);
        if constexpr (kShadow) {
          hn::BlendedStore(s.zrLo, save, d, g.savedReLo);
          hn::BlendedStore(s.ziLo, save, d, g.savedImLo);
        }
        if constexpr (kTrial) {
          s.trial = hn::IfThenElse(save, s.e + hn::Set(d, T::kTrialWidth), s.trial);
          s.worst = hn::IfThenElse(save, zero, s.worst);
          s.peak = hn::IfThenElse(save, zero, s.peak);
          hn::BlendedStore(s.trial, save, d, g.savedTrial);
        }
        const V gap = (hn::Floor(steps * hn::Set(d, 1.0 / (8 * kRepeatStride))) + one) *
                      hn::Set(d, double(kRepeatStride));
        hn::BlendedStore(steps + gap, save, d, g.saveAt);
      }
    }
    const M ended = hn::Or(ending, inside);
    if (hn::AllFalse(d, ended)) return;
    // Proven failed at this step: the count is the steps before it.
    const M out = hn::And(ending, outside(s));
    const V unproven = hn::Set(d, double(certified::kUnproven));
    hn::Store(hn::IfThenElse(out, steps - one, hn::IfThenElse(inside, limit, unproven)), d,
              g.count);
    keep(s, g);
    std::uint8_t bits[(kMaxLanes + 7) / 8] = {}, trialBits[(kMaxLanes + 7) / 8] = {};
    hn::StoreMaskBits(d, ended, bits);
    if constexpr (kTrial) hn::StoreMaskBits(d, byTrial, trialBits);
    for (std::size_t lane = 0; lane < lanes; ++lane) {
      if ((bits[lane / 8] >> (lane % 8) & 1) == 0) continue;
      if constexpr (kTrial) {
        // The disc saved the steps up to the limit, or more if the bound
        // would have failed on the way.
        job.tally->steps += g.steps[lane];
        if (trialBits[lane / 8] >> (lane % 8) & 1) job.tally->saved += job.limit - g.steps[lane];
      }
      counts[g.pixel[lane]] = int(g.count[lane]);
      skip.Ended(g.count[lane] != certified::kUnproven);
      --running;
      fill(g, lane);
    }
    load(s, g);
  };

  State a, b;
  for (std::size_t lane = 0; lane < lanes; ++lane)
    fill(lanesA, lane);
  for (std::size_t lane = 0; lane < lanes; ++lane)
    fill(lanesB, lane);
  load(a, lanesA);
  load(b, lanesB);
  // Both groups step until the first can hold every point left; then it
  // alone, so that a last long orbit or two pay for one vector only.
  bool both = true;
  long long sinceLook = 0, sinceStop = 0;
  while (running > 0) {
    // A run ends at a look at the returns, at the first lane's limit, or at
    // the first step whose test some lane cannot prove passed.
    V left = hn::Set(d, double(kLookStride - sinceLook));
    left = hn::Min(left, hn::IfThenElse(a.busy, limit - hn::Load(d, lanesA.steps), left));
    if (both) left = hn::Min(left, hn::IfThenElse(b.busy, limit - hn::Load(d, lanesB.steps), left));
    const long long run = (long long)hn::GetLane(hn::MinOfLanes(d, left));
    long long done = 0;
    M endingA = hn::FirstN(d, 0), endingB = hn::FirstN(d, 0);
    if (both) {
      while (done < run) {
        endingA = step(a);
        endingB = step(b);
        ++done;
        if (HWY_UNLIKELY(!hn::AllFalse(d, hn::Or(endingA, endingB)))) break;
      }
    } else {
      while (done < run) {
        endingA = step(a);
        ++done;
        if (HWY_UNLIKELY(!hn::AllFalse(d, endingA))) break;
      }
    }
    sinceLook = (sinceLook + done) % kLookStride;
    const bool look = sinceLook == 0;
    settle(a, lanesA, endingA, done, look);
    if (both) settle(b, lanesB, endingB, done, look);
    if (both && next == survivors && running <= int(lanes)) {
      // The second group's points into the first's empty lanes.
      keep(a, lanesA);
      keep(b, lanesB);
      std::size_t to = 0;
      for (std::size_t lane = 0; lane < lanes; ++lane) {
        if (lanesB.pixel[lane] < 0) continue;
        while (lanesA.pixel[to] >= 0)
          ++to;
        Lanes& x = lanesA;
        const Lanes& y = lanesB;
        x.zr[to] = y.zr[lane], x.zi[to] = y.zi[lane], x.e[to] = y.e[lane];
        x.ci[to] = y.ci[lane], x.k[to] = y.k[lane], x.trial[to] = y.trial[lane];
        x.worst[to] = y.worst[lane], x.peak[to] = y.peak[lane];
        x.steps[to] = y.steps[lane], x.busy[to] = 1;
        x.saveAt[to] = y.saveAt[lane], x.savedRe[to] = y.savedRe[lane];
        x.savedIm[to] = y.savedIm[lane], x.savedE[to] = y.savedE[lane];
        x.savedTrial[to] = y.savedTrial[lane], x.pixel[to] = y.pixel[lane];
        if constexpr (kShadow) {
          x.zrLo[to] = y.zrLo[lane], x.ziLo[to] = y.ziLo[lane], x.ciLo[to] = y.ciLo[lane];
          x.savedReLo[to] = y.savedReLo[lane], x.savedImLo[to] = y.savedImLo[lane];
        }
      }
      load(a, lanesA);
      both = false;
    }
    // A run of no steps counts as one: the stop is looked at even where
    // none is taken, and a watch sees each run.
    sinceStop += std::max(done, 1LL);
    if (sinceStop >= kStopCheckSteps) {
      if (StopAsked(job.stop, sinceStop)) return;
      sinceStop = 0;
    }
  }
}

void RunCertified(const certified::Job& job, int* counts) {
  if (job.tally)
    RunOrbits<false, true>(job, counts);
  else
    RunOrbits<false, false>(job, counts);
}
void RunShadow(const certified::Job& job, int* counts) {
  RunOrbits<true, false>(job, counts);
}
bool ShadowRuns() {
  return HWY_NATIVE_FMA != 0;
}

}  // namespace HWY_NAMESPACE
}  // namespace kd
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace kd {

HWY_EXPORT(RunCertified);
HWY_EXPORT(RunShadow);
HWY_EXPORT(ShadowRuns);
HWY_EXPORT(Growths);

namespace {

// The double just above an extended number (the same double where it holds
// the number exactly).
double DoubleAbove(Extended x) {
  const double d = double(x);
  return Extended(d) < x ? std::nextafter(d, INFINITY) : d;
}

std::atomic<std::int64_t> chosen{0};

}  // namespace

double InsideRadius(Extended threshold) {
  // R^2 (1 + 2^-48) <= B, in extended, where the product is exact enough.
  double r = double(std::sqrt(threshold));
  while (!(Extended(r) * Extended(r) * (1 + 0x1p-48L) <= threshold) && r > 0)
    r = std::nextafter(r, 0.0);
  return r;
}

namespace {

// What the bound proves of the test, with the growth's floor and the width
// the test for outside adds to the bound.
Proof Prove(double zr, double zi, double e, Extended threshold, double floor, double low) {
  using T = CertifiedTerms;
  const double s = zr * zr + zi * zi;
  if (TestValue(ErrorGrowth(std::sqrt(s), T::kMagScale, floor), e, T::kTwiceGrow) <
      2 * InsideRadius(threshold))
    return Proof::Inside;
  if (LowerTest(std::sqrt(s), e + low, 0.0, T::kShrink) >= DoubleAbove(threshold))
    return Proof::Outside;
  return Proof::Unknown;
}

}  // namespace

Proof ProveTest(double zr, double zi, double e, Extended threshold) {
  return Prove(zr, zi, e, threshold, CertifiedTerms::kMagFloor, 0);
}

Proof ProveShadowTest(double zr, double zi, double e, Extended threshold) {
  return Prove(zr, zi, e, threshold, CertifiedTerms::kShadowMagFloor, CertifiedTerms::kShadowLow);
}

namespace {

std::atomic<CertifiedChoice> choosing{CertifiedChoice::Measured};
std::atomic<ShadowOrbits> shadowing{ShadowOrbits::After};
std::atomic<TrialDiscs> trialing{TrialDiscs::Measured};
thread_local KernelShares shares;
thread_local KernelChoice choice;
thread_local TrialChoice trials;

// A clock for the choice alone, which never changes a count.
double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One chunk of the points, at most kChunk of them: those the plan gives
// the vectors through them, the rest and what the vectors cannot prove
// through the x87 kernel. A split plan times both parts for the choice.
void CertifiedChunk(Extended cRe, const Extended* cIm, int count, int limit, Extended threshold,
                    double radius, double above, const std::atomic<bool>* stop,
                    KernelChoice::Plan plan, int* counts) {
  using certified::kUnproven;
  HWY_ALIGN double ci[certified::kChunk + certified::kPadding] = {};
  HWY_ALIGN double k[certified::kChunk + certified::kPadding] = {};
  // The counts are written only once all are known, none after a stop.
  int result[certified::kChunk], which[certified::kChunk], found[certified::kChunk];
  int points = 0;
  const double started = plan == KernelChoice::Plan::Vectors ? 0 : Seconds();
  const double cr = double(cRe);
  // The distance of the two c's real parts, exact in extended and rounded up
  // into a double; of the imaginary parts at most half a unit in the last
  // place of the double, 2^-53 of it (below the normal range, within the
  // allowance for tiny numbers).
  const double dcRe = double(std::fabs(cRe - Extended(cr))) * (1 + 0x1p-50);
  // The points of the x87 kernel's part of a split plan.
  Extended paired[certified::kChunk];
  int pairedAt[certified::kChunk];
  int pairs = 0;
  for (int i = 0; i < count; ++i) {
    result[i] = kUnproven;
    if (!KernelChoice::ToVectors(plan, i, count)) {
      paired[pairs] = cIm[i];
      pairedAt[pairs++] = i;
      continue;
    }
    const double im = double(cIm[i]);
    // On the axis the one-dimensional loop, as every kernel has it: the
    // x87 kernel's below.
    if ((im == 0 && cIm[i] == 0) || limit < 1) continue;
    const double term = CertifiedPointTerm(dcRe + Abs(im) * 0x1p-53, cr, im);
    // Not finite where either part of c lies beyond double's range.
    if (!std::isfinite(term)) continue;
    which[points] = i;
    ci[points] = im;
    k[points++] = term;
  }
  const ShadowOrbits shadow = shadowing.load(std::memory_order_relaxed);
  const bool shadows = shadow != ShadowOrbits::Off && ShadowOrbitsRun();
  if (points > 0) {
    // Where the shadow orbits take what the double orbits leave, points
    // that would only spend the double orbits' steps go to them at once.
    // The double orbits read no low halves of c.
    const TrialDiscs discs = trialing.load(std::memory_order_relaxed);
    const bool trial =
        discs == TrialDiscs::Always || (discs == TrialDiscs::Measured && trials.Next());
    TrialTally tally;
    certified::Job job{cr, ci, k, 0, ci, points, limit, radius, above, stop};
    job.skipAhead = shadows;
    if (trial) job.tally = &tally;
    if (shadow == ShadowOrbits::Alone)
      std::fill(found, found + points, kUnproven);
    else
      HWY_DYNAMIC_DISPATCH(RunCertified)(job, found);
    if (stop && stop->load(std::memory_order_relaxed)) return;
    if (trial) trials.Tallied(tally);
    ++(trial ? shares.withDiscs : shares.withoutDiscs);
    for (int j = 0; j < points; ++j)
      result[which[j]] = found[j];
    shares.doubles += points - std::count(found, found + points, kUnproven);
  }
  using T = CertifiedTerms;
  if (shadows && Abs(cr) < T::kShadowReach) {
    // What the double orbits leave, the shadow orbits take from the start,
    // with c split at their grid: exact in extended, the rest rounded up.
    const double crHigh = ShadowHigh(cr);
    const Extended reRest = cRe - Extended(crHigh);
    const double crLow = double(reRest);
    const double dcRe = double(std::fabs(reRest - Extended(crLow))) * (1 + 0x1p-50);
    HWY_ALIGN double ciLow[certified::kChunk + certified::kPadding] = {};
    int shadowed = 0;
    for (int j = 0; j < points; ++j) {
      const int i = which[j];
      if (result[i] != kUnproven || !(Abs(ci[j]) < T::kShadowReach)) continue;
      const double high = ShadowHigh(ci[j]);
      const Extended rest = cIm[i] - Extended(high);
      ciLow[shadowed] = double(rest);
      const double dcIm = double(std::fabs(rest - Extended(ciLow[shadowed]))) * (1 + 0x1p-50);
      ci[shadowed] = high;
      k[shadowed] = ShadowPointTerm(dcRe + dcIm, crHigh, high);
      which[shadowed++] = i;
    }
    std::fill(ci + shadowed, ci + points, 0.0);
    if (shadowed > 0) {
      const certified::Job job{crHigh, ci, k, crLow, ciLow, shadowed, limit, radius, above, stop};
      HWY_DYNAMIC_DISPATCH(RunShadow)(job, found);
      if (stop && stop->load(std::memory_order_relaxed)) return;
      for (int j = 0; j < shadowed; ++j)
        result[which[j]] = found[j];
      shares.shadows += shadowed - std::count(found, found + shadowed, kUnproven);
    }
  }
  // What the bound could not prove, the two-orbit x87 kernel counts from the start.
  Extended rest[certified::kChunk];
  int restAt[certified::kChunk], restCounts[certified::kChunk];
  int left = 0;
  for (int i = 0; i < count; ++i)
    if (result[i] == kUnproven && KernelChoice::ToVectors(plan, i, count)) {
      rest[left] = cIm[i];
      restAt[left++] = i;
    }
  shares.pair += left + pairs;
  if (left > 0) {
    ColumnCounts(cRe, rest, left, limit, threshold, stop, restCounts, Kernel::Paired);
    if (stop && stop->load(std::memory_order_relaxed)) return;
    for (int j = 0; j < left; ++j)
      result[restAt[j]] = restCounts[j];
  }
  if (pairs > 0) {
    const double vectorsDone = Seconds();
    ColumnCounts(cRe, paired, pairs, limit, threshold, stop, restCounts, Kernel::Paired);
    if (stop && stop->load(std::memory_order_relaxed)) return;
    for (int j = 0; j < pairs; ++j)
      result[pairedAt[j]] = restCounts[j];
    if (count > pairs)
      choice.Compared(vectorsDone - started, count - pairs, Seconds() - vectorsDone, pairs);
  }
  std::copy(result, result + count, counts);
}

}  // namespace

KernelChoice::Plan KernelChoice::Next(int limit) {
  if (limit != limit_) {
    *this = KernelChoice{};
    limit_ = limit;
  }
  if (gap_ == 0) {
    if (++since_ < checkGap_) return Plan::Vectors;
    since_ = 0;
    return Plan::Check;
  }
  if (++since_ < gap_) return Plan::Pair;
  since_ = 0;
  return Plan::Sample;
}

bool KernelChoice::ToVectors(Plan plan, int i, int count) {
  switch (plan) {
    case Plan::Vectors:
      return true;
    case Plan::Check:
      return i % kCheckStride != 0;
    case Plan::Sample:
      // At least half the points of any chunk to the x87 kernel, to compare.
      return i % std::max(2, count / kSamplePoints) == 0;
    case Plan::Pair:
      break;
  }
  return false;
}

void KernelChoice::Compared(double vectorSeconds, int vectorPoints, double pairSeconds,
                            int pairPoints) {
  // Each comparison weighs as much as all before it together.
  vectorSeconds_ = vectorSeconds_ / 2 + vectorSeconds;
  vectorPoints_ = vectorPoints_ / 2 + vectorPoints;
  pairSeconds_ = pairSeconds_ / 2 + pairSeconds;
  pairPoints_ = pairPoints_ / 2 + pairPoints;
  // Gaps grow while the choice stays, and start again at one when it turns.
  if (Pays()) {
    checkGap_ = gap_ == 0 ? std::min(kCheckGap, 2 * checkGap_) : 1;
    gap_ = 0;
  } else {
    gap_ = gap_ == 0 ? 1 : std::min(kMaxGap, 2 * gap_);
  }
  since_ = 0;
}

bool KernelChoice::Pays() const {
  // Back from the x87 kernel only for a clear gain: a turn costs checks.
  const double share = gap_ == 0 ? 1 : kTurnShare;
  return vectorSeconds_ * pairPoints_ <= share * pairSeconds_ * vectorPoints_;
}

bool TrialChoice::Next() {
  if (pays_) return true;
  if (++since_ < kSampleGap) return false;
  since_ = 0;
  return true;
}

void TrialChoice::Tallied(const TrialTally& tally) {
  if (!(tally.steps > 0)) {
    // Every point ended in the first steps: the next chunk tries them again.
    if (!pays_) since_ = kSampleGap - 1;
    return;
  }
  // A view's long orbits must not outweigh the next view's short ones for
  // long: all older tallies together weigh at most kMemory times the latest.
  const double keep = std::min(0.5, kMemory * tally.steps / std::max(steps_, 1.0));
  steps_ = steps_ * keep + tally.steps;
  saved_ = saved_ * keep + tally.saved;
  pays_ = saved_ >= kCost * steps_;
}

void UseTrialDiscs(TrialDiscs use) {
  trialing.store(use);
}

void UseCertifiedChoice(CertifiedChoice how) {
  choosing.store(how);
}

void UseShadowOrbits(ShadowOrbits use) {
  shadowing.store(use);
}

bool ShadowOrbitsRun() {
  return HWY_DYNAMIC_DISPATCH(ShadowRuns)();
}

std::vector<double> CertifiedGrowths(const std::vector<double>& squares) {
  std::vector<double> growths(squares.size());
  HWY_DYNAMIC_DISPATCH(Growths)(squares.data(), growths.data(), int(squares.size()));
  return growths;
}

KernelShares CertifiedShares() {
  return shares;
}

void CertifiedCounts(Extended cRe, const Extended* cIm, int count, int limit, Extended threshold,
                     const std::atomic<bool>* stop, int* counts) {
  // The radius of the last threshold, kept: every drawing has the same one.
  thread_local Extended lastThreshold = 0;
  thread_local double radius = 0;
  if (threshold != lastThreshold) {
    radius = InsideRadius(threshold);
    lastThreshold = threshold;
  }
  const double above = DoubleAbove(threshold);
  const CertifiedChoice how = choosing.load(std::memory_order_relaxed);
  using Plan = KernelChoice::Plan;
  thread_local int turn = 0;
  for (int first = 0; first < count; first += certified::kChunk) {
    const int n = std::min(certified::kChunk, count - first);
    Plan plan = Plan::Vectors;
    if (how == CertifiedChoice::Measured) plan = choice.Next(limit);
    if (how == CertifiedChoice::Cycled) {
      constexpr Plan kTurns[] = {Plan::Vectors, Plan::Check, Plan::Sample, Plan::Pair};
      plan = kTurns[turn++ % 4];
    }
    if (plan == Plan::Pair) {
      ColumnCounts(cRe, cIm + first, n, limit, threshold, stop, counts + first, Kernel::Paired);
      shares.pair += n;
    } else {
      CertifiedChunk(cRe, cIm + first, n, limit, threshold, radius, above, stop, plan,
                     counts + first);
    }
    if (stop && stop->load(std::memory_order_relaxed)) return;
  }
}

std::vector<std::int64_t> CertifiedTargets() {
  std::vector<std::int64_t> targets;
  for (std::int64_t t = hwy::SupportedTargets() & HWY_TARGETS; t != 0; t &= t - 1)
    targets.push_back(t & -t);
  if (const std::int64_t forced = chosen.load()) {
    // Under a forced target SupportedTargets shows only it; the list stays whole.
    hwy::SetSupportedTargetsForTest(0);
    targets.clear();
    for (std::int64_t t = hwy::SupportedTargets() & HWY_TARGETS; t != 0; t &= t - 1)
      targets.push_back(t & -t);
    hwy::SetSupportedTargetsForTest(forced);
  }
  return targets;
}

std::int64_t CertifiedTarget() {
  const std::int64_t t = hwy::SupportedTargets() & HWY_TARGETS;
  return t & -t;  // the lowest bit is the best
}

const char* CertifiedTargetName(std::int64_t target) {
  return hwy::TargetName(target);
}

void UseCertifiedTarget(std::int64_t target) {
  chosen.store(target);
  hwy::SetSupportedTargetsForTest(target);
  hwy::GetChosenTarget().DeInit();
}

}  // namespace kd
#endif
