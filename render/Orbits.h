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
