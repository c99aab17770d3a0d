#include "Orbits.h"

#include <algorithm>
#include <cstddef>

#include "CertifiedOrbits.h"
#include "Iteration.h"

namespace kd {

namespace {

static_assert(kLookPasses == kRepeatStride,
              "cycles are found as soon as MandelbrotCount finds them");

// Steps an orbit takes alone before it joins the pair. Most orbits that end
// early end within them, without the cost of a place in the pair.
constexpr int kAloneSteps = kRepeatStride;

// A pass tests z and steps it with the operations of MandelbrotCount, in its
// order: tr * tr and ti * ti of one step are the next step's zr * zr and zi * zi.
PairRun RunPlain(OrbitPair& p, int passes) {
  Extended zr0 = p.zr[0], zi0 = p.zi[0], zr1 = p.zr[1], zi1 = p.zi[1];
  bool in0 = true, in1 = true, again0 = false, again1 = false;
  int done = 0;
  // A pass first, then the count, as the x87 code does: at least one pass.
  do {
    const Extended re0 = zr0 * zr0, im0 = zi0 * zi0, re1 = zr1 * zr1, im1 = zi1 * zi1;
    in0 = re0 + im0 < p.threshold;
    in1 = re1 + im1 < p.threshold;
    zi0 = ((zr0 * 2) * zi0) + p.ci[0];
    zr0 = (re0 + p.cRe) - im0;
    zi1 = ((zr1 * 2) * zi1) + p.ci[1];
    zr1 = (re1 + p.cRe) - im1;
    if (!(in0 && in1)) break;
    if (++done % kLookPasses) continue;
    again0 = zr0 == p.savedRe[0] && zi0 == p.savedIm[0];
    again1 = zr1 == p.savedRe[1] && zi1 == p.savedIm[1];
    if (again0 || again1) break;
  } while (done < passes);
  p.zr[0] = zr0, p.zi[0] = zi0, p.zr[1] = zr1, p.zi[1] = zi1;
  return {done, {in0, in1}, {again0, again1}};
}

#if defined(__x86_64__)
static_assert(sizeof(Extended) == 16 && offsetof(OrbitPair, zr) == 0 &&
                  offsetof(OrbitPair, zi) == 32 && offsetof(OrbitPair, ci) == 64 &&
                  offsetof(OrbitPair, cRe) == 96 && offsetof(OrbitPair, threshold) == 112 &&
                  offsetof(OrbitPair, savedRe) == 128 && offsetof(OrbitPair, savedIm) == 160 &&
                  kLookPasses == 16,
              "the x87 code reads OrbitPair at these offsets");

// RunPlain for the x87 stack, which C++ compilers spill to memory at every
// pass when two orbits are in flight. Both orbits, cRe and the threshold stay
// in six of the eight registers, each orbit's ci is read from memory. The
// operations are RunPlain's, in its order; the x87 operand order differs from
// it only in sums and products, which commute exactly.
PairRun RunX87(OrbitPair& p, int passes) {
  unsigned char in0, in1, ordered, again0, again1;
  int done;
  asm volatile(
      // Between passes the stack holds, from the top: zr0 zi0 zr1 zi1 cRe threshold.
      "fldt 112(%[p])\n\t"
      "fldt 96(%[p])\n\t"
      "fldt 48(%[p])\n\t"
      "fldt 16(%[p])\n\t"
      "fldt 32(%[p])\n\t"
      "fldt 0(%[p])\n\t"
      "xorl %[done], %[done]\n\t"
      "xorb %[again0], %[again0]\n\t"
      "xorb %[again1], %[again1]\n"
      "1:\n\t"
      // Orbit 0. zi' = ((zr * 2) * zi) + ci
      "fld %%st(0)\n\t"
      "fadd %%st(0), %%st\n\t"
      "fmul %%st(2), %%st\n\t"
      "fldt 64(%[p])\n\t"
      "faddp %%st, %%st(1)\n\t"
      // re = zr * zr, im = zi * zi; zi' goes to zi's place
      "fxch %%st(2)\n\t"
      "fmul %%st(0), %%st\n\t"
      "fxch %%st(1)\n\t"
      "fmul %%st(0), %%st\n\t"
      // re + im < threshold: below, and not unordered (not a number)
      "fld %%st(0)\n\t"
      "fadd %%st(2), %%st\n\t"
      "fucomip %%st(7), %%st\n\t"
      "setb %[in0]\n\t"
      "setnp %[ordered]\n\t"
      "andb %[ordered], %[in0]\n\t"
      // zr' = (re + cRe) - im; GNU as writes st(1) = st - st(1) as fsubp %st, %st(1)
      "fadd %%st(5), %%st\n\t"
      "fsubp %%st, %%st(1)\n\t"
      // Orbit 1, two places further down: zi' to zi's place first
      "fld %%st(2)\n\t"
      "fadd %%st(0), %%st\n\t"
      "fmul %%st(4), %%st\n\t"
      "fldt 80(%[p])\n\t"
      "faddp %%st, %%st(1)\n\t"
      "fxch %%st(4)\n\t"
      "fmul %%st(0), %%st\n\t"
      "fxch %%st(3)\n\t"
      "fmul %%st(0), %%st\n\t"
      "fld %%st(0)\n\t"
      "fadd %%st(4), %%st\n\t"
      "fucomip %%st(7), %%st\n\t"
      "setb %[in1]\n\t"
      "setnp %[ordered]\n\t"
      "andb %[ordered], %[in1]\n\t"
      "fadd %%st(5), %%st\n\t"
      "fsubp %%st, %%st(3)\n\t"
      "testb %[in1], %[in0]\n\t"
      "jz 2f\n\t"
      "incl %[done]\n\t"
      // Every 16 passes: is each z its saved iterate (equal, and not unordered)?
      "testl $15, %[done]\n\t"
      "jnz 3f\n\t"
      "fldt 128(%[p])\n\t"
      "fucomip %%st(1), %%st\n\t"
      "sete %[again0]\n\t"
      "setnp %[ordered]\n\t"
      "andb %[ordered], %[again0]\n\t"
      "fldt 160(%[p])\n\t"
      "fucomip %%st(2), %%st\n\t"
      "sete %[ordered]\n\t"
      "andb %[ordered], %[again0]\n\t"
      "setnp %[ordered]\n\t"
      "andb %[ordered], %[again0]\n\t"
      "fldt 144(%[p])\n\t"
      "fucomip %%st(3), %%st\n\t"
      "sete %[again1]\n\t"
      "setnp %[ordered]\n\t"
      "andb %[ordered], %[again1]\n\t"
      "fldt 176(%[p])\n\t"
      "fucomip %%st(4), %%st\n\t"
      "sete %[ordered]\n\t"
      "andb %[ordered], %[again1]\n\t"
      "setnp %[ordered]\n\t"
      "andb %[ordered], %[again1]\n\t"
      "movb %[again0], %[ordered]\n\t"
      "orb %[again1], %[ordered]\n\t"
      "jnz 2f\n"
      "3:\n\t"
      // Signed, as RunPlain's done < passes.
      "cmpl %[passes], %[done]\n\t"
      "jl 1b\n"
      "2:\n\t"
      "fstpt 0(%[p])\n\t"
      "fstpt 32(%[p])\n\t"
      "fstpt 16(%[p])\n\t"
      "fstpt 48(%[p])\n\t"
      "fstp %%st(0)\n\t"
      "fstp %%st(0)\n\t"
      : [done] "=&r"(done), [in0] "=&q"(in0), [in1] "=&q"(in1), [ordered] "=&q"(ordered),
        [again0] "=&q"(again0), [again1] "=&q"(again1)
      : [p] "r"(&p), [passes] "r"(passes)
      : "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)", "memory", "cc");
  return {done, {in0 != 0, in1 != 0}, {again0 != 0, again1 != 0}};
}
#endif

}  // namespace

PairPasses PairPasses::Entered(int n) {
  PairPasses p{n, 0};
  p.Saved();
  return p;
}

void PairPasses::Saved() {
  saveAt = done + (done / 8 / kRepeatStride + 1) * kRepeatStride;
}

int PairPasses::RunLength(int limit) const {
  return int(std::min<long long>({kMaxRunPasses, (long long)limit + 1 - done, saveAt - done}));
}

int PairPasses::Escaped(int passes) const {
  return int(done + passes - 1);
}

bool PairPasses::Inside(int passes, bool repeated, int limit) {
  done += passes;
  return repeated || done > limit;
}

PairRun RunPair(OrbitPair& pair, int passes, Kernel kernel) {
#if defined(__x86_64__)
  if (kernel == Kernel::Paired) return RunX87(pair, passes);
#endif
  (void)kernel;
  return RunPlain(pair, passes);
}

void ColumnCounts(Extended cRe, const Extended* cIm, int count, int limit, Extended threshold,
                  const std::atomic<bool>* stop, int* counts, Kernel kernel) {
  if (kernel == Kernel::Certified) {
    CertifiedCounts(cRe, cIm, count, limit, threshold, stop, counts);
    return;
  }
  // A look at the stop request, `steps` after the last.
  const auto stopped = [stop](long long steps) { return StopAsked(stop, steps); };
  if (kernel == Kernel::Single || limit < 1) {
    for (int i = 0; i < count && !stopped(0); ++i)
      counts[i] = MandelbrotCount(cRe, cIm[i], limit, threshold, stop);
    return;
  }
  // An orbit in a slot of the pair, its count its passes that found it
  // inside less the first one, which tests z = 0. An iterate equal to the
  // one saved ends the orbit at the limit, exactly (see detail::EscapeLoop);
  // it is compared only in later passes.
  struct Orbit {
    int pixel = -1;  // none
    PairPasses passes{0, 0};
  };
  OrbitPair pair{};
  pair.cRe = cRe;
  pair.threshold = threshold;
  Orbit orbit[2];
  const auto save = [&](int k) {
    pair.savedRe[k] = pair.zr[k], pair.savedIm[k] = pair.zi[k];
    orbit[k].passes.Saved();
  };
  int next = 0;
  // The next point off the axis into slot k; points on it are counted at once.
  const auto start = [&](int k) {
    orbit[k].pixel = -1;
    while (next < count && !stopped(0)) {
      const int i = next++;
      if (cIm[i] == 0) {
        counts[i] = MandelbrotCount(cRe, cIm[i], limit, threshold, stop);
        continue;
      }
      // MandelbrotCount's steps, which end most orbits that end early.
      Extended zr = 0, zi = 0;
      int n = 0;
      const int alone = std::min(limit, kAloneSteps);
      while (n < alone && MandelbrotStep(zr, zi, cRe, cIm[i], threshold))
        ++n;
      if (n < alone || n == limit) {
        counts[i] = n;
        continue;
      }
      orbit[k] = {i, PairPasses::Entered(n)};
      pair.zr[k] = zr, pair.zi[k] = zi;
      pair.ci[k] = cIm[i];
      save(k);
      return;
    }
  };
  start(0);
  start(1);
  int ran = 0;  // passes of the last run, the one that found an orbit outside included
  while ((orbit[0].pixel >= 0 || orbit[1].pixel >= 0) && !stopped(ran)) {
    // A run ends where either orbit reaches its limit or its next save.
    int passes = kMaxRunPasses;
    for (int k = 0; k < 2; ++k) {
      const Orbit& o = orbit[k];
      if (o.pixel >= 0) {
        passes = std::min(passes, o.passes.RunLength(limit));
      } else {
        // An empty slot runs a copy of the other orbit, which ends no run early.
        const int other = 1 - k;
        pair.zr[k] = pair.zr[other], pair.zi[k] = pair.zi[other], pair.ci[k] = pair.ci[other];
        pair.savedRe[k] = pair.savedRe[other], pair.savedIm[k] = pair.savedIm[other];
      }
    }
    const PairRun run = RunPair(pair, passes, kernel);
    // A pass that found an orbit outside is not among run.passes.
    const bool ended = !(run.inside[0] && run.inside[1]);
    ran = run.passes + (ended ? 1 : 0);
    for (int k = 0; k < 2; ++k) {
      Orbit& o = orbit[k];
      if (o.pixel < 0) continue;
      if (!run.inside[k]) {
        counts[o.pixel] = o.passes.Escaped(run.passes);
        start(k);
        continue;
      }
      if (o.passes.Inside(ran, run.repeated[k], limit)) {
        counts[o.pixel] = limit;
        start(k);
        continue;
      }
      if (o.passes.SaveDue()) save(k);
    }
  }
}

}  // namespace kd
