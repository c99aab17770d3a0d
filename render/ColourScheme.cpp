#include "ColourScheme.h"

#include <algorithm>
#include <array>

#include "ColumnJob.h"

namespace kd {

namespace {

// The places of the 10th and the 90th percentile among e escaped counts in
// order: floor(e p / 100).
std::array<std::size_t, 2> PercentileRanks(std::size_t e) {
  return {std::min(e - 1, e * 10 / 100), std::min(e - 1, e * 90 / 100)};
}

constexpr Colour Rgb(std::uint32_t rgb) {
  return Colour(rgb >> 16 & 0xFF) | Colour(rgb >> 8 & 0xFF) << 8 | Colour(rgb & 0xFF) << 16;
}

// m = (n + offset) mod P in 0 .. P - 1.
std::int64_t CyclePlace(std::int64_t n, std::int32_t offset, int density) {
  const std::int64_t m = (n + offset) % density;
  return m < 0 ? m + density : m;
}

Colour Blend(Colour a, Colour b, std::int64_t f, std::int64_t p) {
  auto channel = [&](int shift) {
    const std::int64_t x = a >> shift & 0xFF, y = b >> shift & 0xFF;
    return Colour(RoundDiv(x * (p - f) + y * f, p)) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

// The colour at place m of a cycle of P.
Colour CycleColour(const std::vector<Colour>& stops, std::int64_t m, int density) {
  const std::int64_t s = std::int64_t(stops.size()), u = m * s;
  const std::int64_t i = u / density, f = u % density;
  return Blend(stops[std::size_t(i)], stops[std::size_t((i + 1) % s)], f, density);
}

// Lower case ASCII for a name: Turkish letters as their ASCII ones, other
// bytes beyond ASCII kept, so that they match nothing.
std::string Folded(std::string_view name) {
  static const struct {
    const char* utf8;
    char ascii;
  } letters[] = {{"\xC3\xA7", 'c'}, {"\xC3\x87", 'c'}, {"\xC4\x9F", 'g'}, {"\xC4\x9E", 'g'},
                 {"\xC4\xB1", 'i'}, {"\xC4\xB0", 'i'}, {"\xC3\xB6", 'o'}, {"\xC3\x96", 'o'},
                 {"\xC5\x9F", 's'}, {"\xC5\x9E", 's'}, {"\xC3\xBC", 'u'}, {"\xC3\x9C", 'u'}};
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    bool letter = false;
    for (const auto& l : letters)
      if (name.substr(i, 2) == l.utf8) {
        out += l.ascii;
        i += 2;
        letter = true;
        break;
      }
    if (letter) continue;
    const char c = name[i++];
    out += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  }
  return out;
}

}  // namespace

Colour SchemeColour(const ColourScheme& scheme, int density, std::int64_t n, int limit) {
  if (n >= limit) return scheme.inside;
  return CycleColour(scheme.stops, CyclePlace(n, scheme.offset, density), density);
}

const std::vector<Palette>& Palettes() {
  static const std::vector<Palette> palettes = {
      {"gece",
       "gece",
       {Rgb(0x000764), Rgb(0x206BCB), Rgb(0xEDFFFF), Rgb(0xFFAA00), Rgb(0x000200)},
       Rgb(0x000000)},
      {"alev",
       "alev",
       {Rgb(0x000000), Rgb(0x7A0000), Rgb(0xE03A00), Rgb(0xFFB000), Rgb(0xFFF5C0)},
       Rgb(0x000000)},
      {"deniz",
       "deniz",
       {Rgb(0x001028), Rgb(0x004C80), Rgb(0x00A0B0), Rgb(0xB0F0E0), Rgb(0x00607A)},
       Rgb(0x000000)},
      {"gökkuşağı",
       "gokkusagi",
       {Rgb(0xFF0000), Rgb(0xFFA000), Rgb(0xFFFF00), Rgb(0x00C000), Rgb(0x00A0FF), Rgb(0x4000C0),
        Rgb(0xC000C0)},
       Rgb(0x000000)},
      {"şafak",
       "safak",
       {Rgb(0x1A0033), Rgb(0x6A1B9A), Rgb(0xE0457B), Rgb(0xFFB36B), Rgb(0xFFF1C9)},
       Rgb(0x000000)},
  };
  return palettes;
}

const Palette* FindPalette(std::string_view name) {
  const std::string folded = Folded(name);
  for (const Palette& p : Palettes())
    if (folded == p.ascii) return &p;
  return nullptr;
}

ColourScheme PaletteScheme(const Palette& palette, int density, std::int32_t offset) {
  return {palette.ascii, palette.stops, palette.inside, density, offset};
}

namespace {

// How many of the counts below the limit have each value of their high 16
// bits (match < 0), or of their low 16 bits among those whose high ones are
// `match`. Each part of the counts is tallied on its own and the parts added.
std::vector<std::size_t> Tally(const std::uint32_t* counts, std::size_t n, std::uint32_t limit,
                               std::int64_t match, int workers) {
  const std::size_t parts = std::size_t(std::clamp(workers, 1, 64));
  const std::size_t part = (n + parts - 1) / parts;
  std::vector<std::vector<std::size_t>> tallies(parts);
  ForEachChunk(n, std::max<std::size_t>(part, 1), workers, [&](std::size_t begin, std::size_t end) {
    std::vector<std::size_t>& t = tallies[begin / std::max<std::size_t>(part, 1)];
    t.assign(1 << 16, 0);
    for (std::size_t i = begin; i < end; ++i) {
      const std::uint32_t c = counts[i];
      if (c >= limit) continue;
      if (match < 0)
        ++t[c >> 16];
      else if (c >> 16 == std::uint32_t(match))
        ++t[c & 0xFFFF];
    }
  });
  std::vector<std::size_t> sum(1 << 16);
  for (const auto& t : tallies)
    for (std::size_t b = 0; b < t.size(); ++b)
      sum[b] += t[b];
  return sum;
}

// The place in a tally where rank k falls, and the rank left within it.
std::pair<std::uint32_t, std::size_t> Place(const std::vector<std::size_t>& tally, std::size_t k) {
  std::size_t below = 0, b = 0;
  while (below + tally[b] <= k)
    below += tally[b++];
  return {std::uint32_t(b), k - below};
}

}  // namespace

int AutoDensity(const std::uint32_t* counts, std::size_t n, int limit, int workers) {
  if (limit <= 0) return kMinAutoDensity;
  const std::uint32_t l = std::uint32_t(limit);
  // The escaped counts by their high 16 bits, then by their low ones within
  // the run that holds the rank: two passes, and no copy.
  const std::vector<std::size_t> high = Tally(counts, n, l, -1, workers);
  std::size_t e = 0;
  for (const std::size_t t : high)
    e += t;
  if (e == 0) return kMinAutoDensity;
  std::int64_t at[2];
  const std::array<std::size_t, 2> ranks = PercentileRanks(e);
  for (int j = 0; j < 2; ++j) {
    const auto [run, rank] = Place(high, ranks[j]);
    at[j] = std::int64_t(run) << 16 | Place(Tally(counts, n, l, run, workers), rank).first;
  }
  return int(std::clamp<std::int64_t>(RoundDiv(at[1] - at[0], kAutoCycles), kMinAutoDensity,
                                      kMaxAutoDensity));
}

DensityTally::DensityTally(int limit)
    : limit_(limit < 0 ? 0 : std::uint32_t(limit)), high_(1 << 16) {
  // The first pass also tallies run 0, all of the counts under 2^16.
  low_[0].assign(1 << 16, 0);
  runs_[0] = 0;
}

void DensityTally::Add(const std::uint32_t* counts, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t c = counts[i];
    if (c >= limit_) continue;
    if (pass_ == 0) ++high_[c >> 16];
    for (int j = 0; j < 2; ++j)
      if (std::int64_t(c >> 16) == runs_[j] && (pass_ == 1 || j == 0)) ++low_[j][c & 0xFFFF];
  }
}

bool DensityTally::NextPass() {
  if (pass_ == 1) {
    pass_ = 2;
    return false;
  }
  std::size_t e = 0;
  for (const std::size_t t : high_)
    e += t;
  none_ = limit_ == 0 || e == 0;
  if (none_) return false;
  const std::array<std::size_t, 2> ranks = PercentileRanks(e);
  std::int64_t runs[2];
  for (int j = 0; j < 2; ++j) {
    const auto [run, rank] = Place(high_, ranks[j]);
    runs[j] = run;
    ranks_[j] = rank;
  }
  if (runs[0] == 0 && runs[1] == 0) {
    low_[1] = low_[0];
    runs_[1] = 0;
    pass_ = 2;
    return false;
  }
  for (int j = 0; j < 2; ++j) {
    runs_[j] = runs[j];
    low_[j].assign(1 << 16, 0);
  }
  pass_ = 1;
  return true;
}

int DensityTally::Density() const {
  if (none_) return kMinAutoDensity;
  std::int64_t at[2];
  for (int j = 0; j < 2; ++j)
    at[j] = runs_[j] << 16 | Place(low_[j], ranks_[j]).first;
  return int(std::clamp<std::int64_t>(RoundDiv(at[1] - at[0], kAutoCycles), kMinAutoDensity,
                                      kMaxAutoDensity));
}

int ZoomDensity(int first, int last, int frame, int frames) {
  if (frames <= 1) return first;
  return int(RoundDiv(std::int64_t(first) * (frames - 1 - frame) + std::int64_t(last) * frame,
                      frames - 1));
}

int SchemeDensity(const ColourScheme& scheme, const std::uint32_t* counts, std::size_t n, int limit,
                  int workers) {
  return scheme.density == kAutoDensity ? AutoDensity(counts, n, limit, workers) : scheme.density;
}

void ColourCounts(const ColourScheme& scheme, int density, int limit, const std::uint32_t* counts,
                  std::size_t n, Colour* out, int workers) {
  constexpr std::size_t kChunk = std::size_t(1) << 15;
  // One cycle in a table when it is smaller than the picture: a look into it
  // where each pixel would blend.
  std::vector<Colour> table;
  if (std::size_t(density) <= n) {
    table.resize(std::size_t(density));
    ForEachChunk(table.size(), kChunk, workers, [&](std::size_t begin, std::size_t end) {
      for (std::size_t m = begin; m < end; ++m)
        table[m] = CycleColour(scheme.stops, std::int64_t(m), density);
    });
  }
  // An escaped count is below the limit, below 2^31, and the shift below P,
  // also below 2^31: their sum fits 32 bits, one 32-bit division a pixel.
  const std::uint32_t shift = std::uint32_t(CyclePlace(0, scheme.offset, density));
  const std::uint32_t p = std::uint32_t(density);
  const std::uint32_t inside = limit < 0 ? 0 : std::uint32_t(limit);
  auto range = [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const std::uint32_t c = counts[i];
      if (c >= inside) {
        out[i] = scheme.inside;
        continue;
      }
      const std::uint32_t m = (c + shift) % p;
      out[i] = table.empty() ? CycleColour(scheme.stops, m, density) : table[m];
    }
  };
  ForEachChunk(n, kChunk, workers, range);
}

}  // namespace kd
