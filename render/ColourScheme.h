#pragma once

// Colour schemes beside the three-band ramp: a palette of colour stops that
// repeats every `density` iterations, from the exact counts, in integers
// only, so a picture is the same bit for bit on every machine.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Colours.h"

namespace kd {

// How many colour stops a palette has.
constexpr int kMinStops = 2;
constexpr int kMaxStops = 256;

// The density 0 asks for the one the picture's counts suggest (AutoDensity).
constexpr int kAutoDensity = 0;

struct ColourScheme {
  std::string name;            // a built-in palette's ASCII name; empty for a list of stops
  std::vector<Colour> stops;   // kMinStops .. kMaxStops of them, the cycle's start first
  Colour inside = 0;           // the points that reach the limit
  int density = kAutoDensity;  // iterations per cycle, at least 1; or kAutoDensity
  std::int32_t offset = 0;     // iterations the cycle is shifted by
  bool operator==(const ColourScheme&) const = default;
};

// The colour of a point whose count is n under `limit`, with the density
// P >= 1 (the scheme's own is not read, so that an automatic one can be
// given). A count of limit or more is inside. Otherwise, with S stops:
//
//   m = (n + offset) mod P, in 0 .. P - 1 (the remainder of floored division)
//   u = m S;  i = u div P;  f = u mod P
//   each channel = RoundDiv(A (P - f) + B f, P)
//
// where A is stop i and B stop (i + 1) mod S, so the cycle closes on itself
// and stop i sits at m = i P / S.
Colour SchemeColour(const ColourScheme& scheme, int density, std::int64_t n, int limit);

// The built-in palettes, in the order a key steps through them: the Turkish
// name as shown and its ASCII form, which files and lines carry.
struct Palette {
  const char* turkish;
  const char* ascii;
  std::vector<Colour> stops;
  Colour inside;
};
const std::vector<Palette>& Palettes();

// The palette a name gives: its Turkish or its ASCII name in any case,
// Turkish letters standing for their ASCII ones (ç c, ğ g, ı and İ i, ö o,
// ş s, ü u); UTF-8. Nullptr for any other name.
const Palette* FindPalette(std::string_view name);

// The scheme of a built-in palette, at the density and offset given.
ColourScheme PaletteScheme(const Palette& palette, int density = kAutoDensity,
                           std::int32_t offset = 0);

// The density a picture's escape counts suggest: kAutoCycles cycles over the
// counts from the 10th to the 90th percentile of the points that escape
// (the count at place floor(E p / 100) of the E escaped counts in order), so
// that where most of the picture lies the bands are as wide at any depth:
//
//   P = clamp(RoundDiv(c90 - c10, kAutoCycles), kMinAutoDensity, kMaxAutoDensity)
//
// Counts of limit or more are inside and not counted; without escaped points
// it is kMinAutoDensity. Near the initial view most points escape within a
// few steps, and the least density keeps a cycle longer than that.
constexpr int kAutoCycles = 2;
constexpr int kMinAutoDensity = 16;
constexpr int kMaxAutoDensity = 1 << 24;
// On `workers` threads of the drawings' pool (0: on this one).
int AutoDensity(const std::uint32_t* counts, std::size_t n, int limit, int workers = 0);

// AutoDensity of counts that come a part at a time and can be made again:
// each pass gives every count once to Add, in any parts and order; after a
// pass, NextPass says whether one more is needed (at most two in all), then
// Density is AutoDensity of the counts.
class DensityTally {
 public:
  explicit DensityTally(int limit);
  void Add(const std::uint32_t* counts, std::size_t n);
  bool NextPass();
  int Density() const;

 private:
  std::uint32_t limit_;
  int pass_ = 0;
  std::vector<std::size_t> high_;    // first pass: by the high 16 bits
  std::vector<std::size_t> low_[2];  // by the low ones, within runs_[j]
  std::size_t ranks_[2] = {};        // left within the run
  std::int64_t runs_[2] = {-1, -1};
  bool none_ = false;
};

// A zoom video's density at frame `frame` of `frames` (0 the first), whose
// scales grow by one factor a frame: the automatic densities of its first
// and its last frame joined linearly in the frame number, and so in the
// logarithm of the scale, as the counts themselves grow:
//
//   P = RoundDiv(first (frames - 1 - frame) + last frame, frames - 1)
//
// (first, for a single frame). Each frame's own automatic density follows
// the counts that come in and go out at its edges, and a large piece of the
// set coming in moves it at once; fixed from the last frame, the shallow
// frames would show one band. Joined, it never flickers and each end looks
// as a still picture of it does.
int ZoomDensity(int first, int last, int frame, int frames);

// The density a scheme draws a picture of these counts with: its own, or
// the automatic one.
int SchemeDensity(const ColourScheme& scheme, const std::uint32_t* counts, std::size_t n, int limit,
                  int workers = 0);

// The colours of n counts, out[i] from counts[i], on `workers` threads of the
// drawings' pool (0: on this one).
void ColourCounts(const ColourScheme& scheme, int density, int limit, const std::uint32_t* counts,
                  std::size_t n, Colour* out, int workers);

}  // namespace kd
