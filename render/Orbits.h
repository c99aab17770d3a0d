#pragma once

#include <atomic>

#include "Extended.h"

namespace kd {

// How the escape counts of a column are computed. All give the same counts,
// bit for bit.
enum class Kernel {
  Certified,    // double orbits in vector lanes that prove the x87 count, Paired where they cannot
  Paired,       // two orbits in flight at once, the x87 code written out by hand
  PairedPlain,  // the same two orbits in C++: the readable twin of Paired
  Single,       // one orbit after another (MandelbrotCount)
};

// Two orbits of one column side by side. One step of an orbit is three
// rounded operations in a row, each waiting for the one before; a second,
// independent orbit keeps the x87 unit busy meanwhile. The hand-written code
// reads this layout: do not reorder it.
struct OrbitPair {
  Extended zr[2], zi[2];  // the iterates
  Extended ci[2];         // the orbits' imaginary parts of c
  Extended cRe;           // the column's real part, shared
  Extended threshold;
  Extended savedRe[2], savedIm[2];  // an earlier iterate of each orbit
};

// What a run of both orbits did: its passes that found both inside; if the
// run ended early, which of the two the last pass found inside, or which of
// them had come back to its saved iterate.
struct PairRun {
  int passes;
  bool inside[2];
  bool repeated[2];
};

// Steps between two comparisons of an orbit with its saved iterate.
constexpr int kLookPasses = 16;

// Passes of a run at most: the stop request is looked at between runs.
constexpr int kMaxRunPasses = 4096;

// The passes of one orbit in the pair. A pass tests the z it starts with, so
// a count of n takes n + 1 passes, and at the limit 2^31 - 1 the last is the
// 2^31-th: they are counted in 64 bits. The iterate is saved at growing
// distances, as MandelbrotCount saves it, at the end of a run.
struct PairPasses {
  long long done;    // passes that found the orbit inside
  long long saveAt;  // the pass after which its iterate is saved next

  // Into the pair after n steps alone, z_n saved: its pass finds it inside again.
  static PairPasses Entered(int n);
  // Passes the next run may take, 1 to kMaxRunPasses: the orbit's limit and
  // its next save end it.
  int RunLength(int limit) const;
  // After a run whose last of `passes` found the orbit outside: its count.
  int Escaped(int passes) const;
  // After `passes` more that found it inside: true once the limit's pass
  // is among them, or it came back to its saved iterate (its count is then
  // the limit).
  bool Inside(int passes, bool repeated, int limit);
  bool SaveDue() const { return done >= saveAt; }
  void Saved();
};

// Up to `passes` (at least 1) passes over both orbits. Each pass tests z
// against the threshold and then steps it, sharing the squares of z between
// the two: |z|^2 = (zr * zr) + (zi * zi), then z <- (((zr * zr) + cRe) -
// (zi * zi), ((zr * 2) * zi) + ci). The run ends after the first pass that
// finds either orbit outside, or after every kLookPasses passes of the run
// at which either z equals its saved iterate.
PairRun RunPair(OrbitPair& pair, int passes, Kernel kernel);

// The escape counts of the points cRe + cIm[i] i, i < count, from z = 0:
// each exactly MandelbrotCount's. Points on the axis take its one-dimensional
// loop. A set stop flag abandons the remaining points.
void ColumnCounts(Extended cRe, const Extended* cIm, int count, int limit, Extended threshold,
                  const std::atomic<bool>* stop, int* counts, Kernel kernel);

}  // namespace kd
