// The certified kernel's formulas, written once for a double and for the
// vector of doubles of each instruction set: included inside a namespace,
// once for each (the vector operations, MulAdd and Max, are found by
// argument-dependent lookup). No include guard, on purpose.
//
// NOLINT(build/header_guard)

// The error's growth A = 2 G |d| at a step, from the double root of |d|^2.
template <class V>
inline V ErrorGrowth(V root, V magScale, V magFloor) {
  return MulAdd(root, magScale, magFloor);
}

// Q from s = |d|^2 as computed and the point's term k.
template <class V>
inline V StepTerm(V s, V k, V squareTerm) {
  return MulAdd(s, squareTerm, k);
}

// E' = E (E G + A) + Q.
template <class V>
inline V NextBound(V e, V growth, V q, V grow) {
  return MulAdd(e, MulAdd(e, grow, growth), q);
}

// A + 2 G E: below twice the radius, the x87 test is passed.
template <class V>
inline V TestValue(V growth, V e, V twiceGrow) {
  return MulAdd(e, twiceGrow, growth);
}

// The x87 test's value m for an iterate whose double root is root, within e:
// below at least.
template <class V>
inline V LowerTest(V root, V e, V zero, V shrink) {
  const V narrow = Max(root * shrink - e, zero);
  return (narrow * narrow) * shrink;
}

// How far from a saved iterate a disc of radius e reaches, its centre apart
// from it as computed (the floor for squares below the normal range).
template <class V>
inline V DiscReach(V apart, V e, V grow, V floor) {
  return MulAdd(apart, grow, e + floor) * grow;
}

// One step of the shadow orbit (see CertifiedTerms) from an iterate the test
// found within its radius: re + reLo, im + imLo, each high half on the grid,
// and c = cr + crLo, ci + ciLo. The fused products are exact.
template <class V>
inline void ShadowStep(V& re, V& reLo, V& im, V& imLo, V cr, V crLo, V ci, V ciLo, V grid, V two) {
  const V u = re - im, v = re + im;  // re^2 - im^2 = u v
  const V p = u * v, pg = (p + grid) - grid;
  const V lowRe = MulAdd(two, MulSub(re, reLo, im * imLo), MulSub(u, v, p) + (p - pg)) + crLo;
  const V q = re * im, qg = (q + grid) - grid;
  const V lowIm =
      MulAdd(two, MulAdd(re, imLo, MulAdd(reLo, im, MulSub(re, im, q) + (q - qg))), ciLo);
  const V highRe = pg + cr, highIm = MulAdd(two, qg, ci);
  const V carryRe = (lowRe + grid) - grid, carryIm = (lowIm + grid) - grid;
  re = highRe + carryRe;
  reLo = lowRe - carryRe;
  im = highIm + carryIm;
  imLo = lowIm - carryIm;
}
