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

// E' = (E E) G + (E A + Q).
template <class V>
inline V NextBound(V e, V growth, V q, V grow) {
  return MulAdd(e * e, grow, MulAdd(e, growth, q));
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
