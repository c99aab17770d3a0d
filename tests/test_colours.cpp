// Colour schemes: the palettes' colours at given counts, the automatic
// density, a picture coloured from its counts, and the schemes' words.
#include "ColourScheme.h"
#include "CoreTestMain.h"
#include "Picture.h"
#include "PlainLoop.h"
#include "SchemeText.h"
#include "ViewLine.h"

using namespace kd;

// Checks colour schemes against answers reached by another route: colours worked out by hand,
// percentiles of small lists, a plain loop's pictures and pinned checksums. The tests follow a
// picture's own path: a scheme is parsed or looked up, counts are rendered, a density is taken
// from them, and each count becomes a colour. At each stage the one-shot function is compared with
// its threaded, banded or pass-by-pass counterpart. The later tests turn schemes, densities,
// offsets and view lines into text and back, and pin the refusals. The tests share no changing
// state, so each one can run alone.
Q_DECLARE_METATYPE(kd::View)

namespace {

// A colour written as 0xRRGGBB.
Colour Rgb(std::uint32_t rgb) {
  // A Colour keeps red in its low byte, so red and blue trade places while green stays where it
  // is: 0x206BCB becomes 0xCB6B20.
  return Colour(rgb >> 16) | (rgb & 0xFF00) | Colour(rgb & 0xFF) << 16;
}

// Colours are compared as this text so that a failed comparison prints channels a reader can hold
// against the stops, in red, green, blue order.
QString Hex(Colour c) {
  return QString::asprintf("#%02x%02x%02x", Red(c), Green(c), Blue(c));
}

ColourScheme Named(const char* name, int density = kAutoDensity, std::int32_t offset = 0) {
  const Palette* p = FindPalette(name);
  // An unknown name gives a default scheme instead of an error, so a misspelt palette would show
  // up later as a scheme without stops. A test whose name comes from a data row checks the number
  // of stops for this reason.
  return p ? PaletteScheme(*p, density, offset) : ColourScheme{};
}

// Deterministic counts below and at the limit.
std::vector<std::uint32_t> SomeCounts(std::size_t n, int limit) {
  // The vector needs at least two elements, because the first two are overwritten below without a
  // check of n.
  std::vector<std::uint32_t> counts(n);
  std::uint64_t x = 88172645463325252ULL;
  for (std::uint32_t& c : counts) {
    // A xorshift step from a fixed start: each run yields the same counts, so a failing place can
    // be found again.
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    // The limit is widened before 1 is added. With the limit 2147483647 the divisor is 2^31, which
    // a 32-bit int cannot hold, and the remainder can then reach the limit itself.
    c = std::uint32_t(x % (std::uint64_t(limit) + 1));
  }
  // The two ends are put in by hand, since the remainders alone need not hit them: a count equal
  // to the limit is inside the set, and 0 is the least escaped count.
  counts[0] = std::uint32_t(limit);
  counts[1] = 0;
  return counts;
}

// Sets the view, limit and size and leaves the channel order, the Julia switch and the scheme at
// their defaults, which the tests then change where a row asks for it.
PictureSettings Mandelbrot(View view, int limit, int w, int h) {
  PictureSettings s;
  s.view = view;
  s.limit = limit;
  s.width = w;
  s.height = h;
  return s;
}

const View kSpiral{-0.743643887037151L, -0.131825904205330L, 1e5L};

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and its partner then runs once for each row, so a new case is a new row whose values match the
// column types exactly.
class TestColours : public QObject {
  Q_OBJECT
 private slots:
  // Worked by hand from the stops the README lists: a count at i P / S is
  // stop i, halfway between two stops each channel is their mean (halves to
  // even), the last stop blends back into the first.
  void paletteColours_data() {
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<int>("density");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("n");
    QTest::addColumn<uint>("rgb");
    auto row = [](const char* what, const char* scheme, int p, int k, int limit, int n, uint rgb) {
      QTest::newRow(what) << scheme << p << k << limit << n << rgb;
    };
    // With five stops and density 10, a count n lies n * 5 / 10 stops along, so even counts fall
    // on a stop and odd ones halfway between two.
    row("gece, a stop", "gece", 10, 0, 100, 0, 0x000764);
    row("gece, the second stop", "gece", 10, 0, 100, 2, 0x206BCB);
    row("gece, the third stop", "gece", 10, 0, 100, 4, 0xEDFFFF);
    row("gece, the last stop", "gece", 10, 0, 100, 8, 0x000200);
    row("gece, a cycle later", "gece", 10, 0, 100, 10, 0x000764);
    // Between 0x000764 and 0x206BCB: red (0 + 32) / 2 = 16, green (7 + 107) / 2 = 57, blue (100 +
    // 203) / 2 = 151.5, which goes to the even 152. That is 0x103998.
    row("gece, halfway, 151.5 to 152", "gece", 10, 0, 100, 1, 0x103998);
    row("gece, the last into the first, 4.5 to 4", "gece", 10, 0, 100, 9, 0x000432);
    // 99 leaves 9 when divided by 10, so the colour is that of the row above; the count just under
    // the limit is still coloured by the palette.
    row("gece, below the limit", "gece", 10, 0, 100, 99, 0x000432);
    row("gece, inside", "gece", 10, 0, 100, 100, 0x000000);
    // The offset is added to the count before the cycle is taken: place 3 is halfway between the
    // second and third stops.
    row("gece, offset 3", "gece", 10, 3, 100, 0, 0x86B5E5);
    // A negative place has to wrap upwards: -3 becomes 7 in a cycle of 10, halfway from the fourth
    // stop to the last. A plain C++ remainder would stay at -3.
    row("gece, offset -3", "gece", 10, -3, 100, 0, 0x805600);
    // 2147483647 leaves 7 when divided by 10, so this offset is -7, or place 3, the same as the
    // offset 3 above.
    row("gece, the least offset", "gece", 10, -2147483647, 100, 0, 0x86B5E5);
    // The offset counts as 7, and 7 + 5 = 12 is place 2, the second stop. The sum itself is beyond
    // a signed 32-bit integer.
    row("gece, the largest offset", "gece", 10, 2147483647, 100, 5, 0x206BCB);
    row("gece, density 1", "gece", 1, 0, 100000, 12345, 0x000764);
    // Count 1 lies 5 / 3 stops along, two thirds of the way from the second stop to the third: red
    // is 32 + 205 * 2 / 3 = 168.67, so 169 or 0xA9.
    row("gece, fewer places than stops", "gece", 3, 0, 100, 1, 0xA9CEEE);
    row("gece, fewer places than stops, 2", "gece", 3, 0, 100, 2, 0xAA7200);
    // The place is one short of a whole cycle, so near the first stop that it rounds to it. The
    // place times five stops needs more than 32 bits on the way.
    row("gece, the largest density", "gece", 2147483647, 0, 2147483647, 2147483646, 0x000764);
    row("gece, the largest limit", "gece", 2147483647, 0, 2147483647, 2147483647, 0x000000);
    row("alev, the fourth stop", "alev", 5, 0, 100, 3, 0xFFB000);
    row("alev, the last stop", "alev", 5, 0, 100, 4, 0xFFF5C0);
    row("alev, halfway", "alev", 20, 0, 100, 2, 0x3D0000);
    row("deniz, halfway", "deniz", 10, 0, 100, 3, 0x007698);
    row("deniz, the fourth stop", "deniz", 10, 0, 100, 6, 0xB0F0E0);
    row("gokkusagi, the fourth stop", "gokkusagi", 7, 0, 100, 3, 0x00C000);
    row("gokkusagi, the last stop", "gokkusagi", 7, 0, 100, 6, 0xC000C0);
    // Seven stops over 14 places put count 13 at 6.5, between 0xC000C0 and 0xFF0000: red 223.5
    // goes to the even 224, blue is 96.
    row("gokkusagi, the last into the first", "gokkusagi", 14, 0, 100, 13, 0xE00060);
    row("safak, the third stop", "safak", 5, 0, 100, 2, 0xE0457B);
    row("safak, halfway", "safak", 10, 0, 100, 5, 0xF07C73);
    // Two stops over four places: count 1 is halfway, and 127.5 goes to the even 128 in both red
    // and blue. Count 3 gives the same on the way back to the first stop.
    row("a list, halfway up", "#ff0000,#0000FF", 4, 0, 100, 1, 0x800080);
    row("a list, its second", "#ff0000,#0000FF", 4, 0, 100, 2, 0x0000FF);
    row("a list, halfway back", "#ff0000,#0000FF", 4, 0, 100, 3, 0x800080);
    row("a list, inside", "#ff0000,#0000FF", 4, 0, 100, 100, 0x000000);
  }
  void paletteColours() {
    QFETCH(QString, scheme);
    QFETCH(int, density);
    QFETCH(int, offset);
    QFETCH(int, limit);
    QFETCH(int, n);
    QFETCH(uint, rgb);
    SchemeFault fault;
    auto s = ParseSchemeColours(scheme.toStdString(), &fault);
    QVERIFY(s);
    // The text names colours alone, so the offset is set on the parsed scheme, while the density
    // goes to the colouring functions as an argument.
    s->offset = offset;
    QCOMPARE(Hex(SchemeColour(*s, density, n, limit)), Hex(Rgb(rgb)));
    // One count coloured among others, on the pool, gives the same.
    std::vector<std::uint32_t> counts(70000, std::uint32_t(n));
    std::vector<Colour> out(counts.size());
    ColourCounts(*s, density, limit, counts.data(), counts.size(), out.data(), 4);
    // The last element belongs to the final stretch of the array, so it would keep its initial
    // value if the split among workers left a remainder out.
    QCOMPARE(Hex(out.back()), Hex(Rgb(rgb)));
  }

  void paletteStops() {
    // Each as its first stop, the inside black; the Turkish names and their
    // ASCII ones name the same.
    const struct {
      const char* turkish;
      const char* ascii;
      // Written as 0xRRGGBB, and so passed through Rgb before it is compared with a Colour.
      uint first;
      int stops;
    } expected[] = {{"gece", "gece", 0x000764, 5},
                    {"alev", "alev", 0x000000, 5},
                    {"deniz", "deniz", 0x001028, 5},
                    {"gökkuşağı", "gokkusagi", 0xFF0000, 7},
                    {"şafak", "safak", 0x1A0033, 5}};
    // The sizes are compared first because QCOMPARE returns on failure, which keeps the index
    // below within Palettes().
    QCOMPARE(Palettes().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
      const Palette& p = Palettes()[i];
      QCOMPARE(p.turkish, expected[i].turkish);
      QCOMPARE(p.ascii, expected[i].ascii);
      QCOMPARE(int(p.stops.size()), expected[i].stops);
      QCOMPARE(Hex(p.stops[0]), Hex(Rgb(expected[i].first)));
      QCOMPARE(p.inside, Colour(0));
      // The addresses are compared: a lookup has to return the entry of the table itself, not an
      // equal palette elsewhere.
      QCOMPARE(FindPalette(expected[i].turkish), &p);
    }
  }

  // The pool's colours are each count's own, a table's or not.
  void colourCountsEqualsEachCount_data() {
    QTest::addColumn<int>("density");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("workers");
    QTest::newRow("small, on this thread") << 7 << 0 << 1000 << 0;
    // With this offset the sum of count and offset is negative for each count up to the limit, so
    // the whole array goes through the upward wrap.
    QTest::newRow("small, the least offset") << 7 << -2147483647 << 1000 << 4;
    QTest::newRow("a thousand, shifted") << 1000 << 12345 << 100000 << 4;
    // A density of 5000000 exceeds the 300000 counts, and a count near the limit plus this offset
    // comes close to 2^32, beyond a signed 32-bit sum.
    QTest::newRow("beyond the picture, no table") << 5000000 << 2147483647 << 2147483647 << 4;
    // A limit of 8 leaves nine possible counts, so a good share of the array is inside the set and
    // takes the inside colour rather than the single place of the cycle.
    QTest::newRow("density 1") << 1 << -5 << 8 << 3;
  }
  void colourCountsEqualsEachCount() {
    QFETCH(int, density);
    QFETCH(int, offset);
    QFETCH(int, limit);
    QFETCH(int, workers);
    ColourScheme s = Named("gokkusagi", density, offset);
    const std::vector<std::uint32_t> counts = SomeCounts(300000, limit);
    std::vector<Colour> out(counts.size());
    ColourCounts(s, density, limit, counts.data(), counts.size(), out.data(), workers);
    // The array is compared element by element, so that the first mismatch is named with its count
    // and its place.
    for (std::size_t i = 0; i < counts.size(); ++i)
      if (out[i] != SchemeColour(s, density, counts[i], limit))
        QFAIL(qPrintable(QString("count %1 at %2").arg(counts[i]).arg(i)));
  }

  // Percentiles at floor(E p / 100) of the escaped counts in order.
  void autoDensity_data() {
    QTest::addColumn<QVector<uint>>("counts");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("density");
    QVector<uint> hundred, inside, ninetyOne, ninetyThree, huge;
    for (uint i = 0; i < 100; ++i) {
      // 37 shares no factor with 100, so i * 37 % 100 visits each of 0 to 99 once.
      hundred << (i * 37 % 100);  // 0 .. 99 out of order
      // Leaves out 90, so the element at index 90 is 91 while the one at index 10 stays 10: (91 -
      // 10) / 2 = 40.5.
      ninetyOne << (i < 90 ? i : i + 1);
      // Here the element at index 90 is 93: (93 - 10) / 2 = 41.5. With the list above it shows
      // halves going to the even neighbour from both sides.
      ninetyThree << (i < 90 ? i : i + 3);
    }
    // Fifty counts equal to the limit follow. Were they counted, E would be 150 and the
    // percentiles would move to indices 15 and 135.
    inside = hundred;
    for (int i = 0; i < 50; ++i)
      inside << 1000;
    QTest::newRow("0 to 99: (90 - 10) / 2") << hundred << 1000 << 40;
    QTest::newRow("the inside not counted") << inside << 1000 << 40;
    QTest::newRow("40.5 to 40") << ninetyOne << 1000 << 40;
    QTest::newRow("41.5 to 42") << ninetyThree << 1000 << 42;
    // Both percentiles are 5, so half their distance is 0 and the answer is the floor of 16. The
    // same floor holds when nothing escapes or the list is empty.
    QTest::newRow("one count: the least") << QVector<uint>(20, 5u) << 1000 << 16;
    QTest::newRow("all inside: the least") << QVector<uint>(20, 1000u) << 1000 << 16;
    QTest::newRow("none") << QVector<uint>() << 1000 << 16;
    // The 10th percentile is 65510 and the 90th 65590, one on each side of 65536, so their upper
    // 16 bits differ; half the distance is still 40.
    QVector<uint> across;  // 65500 .. 65599: the percentiles in two runs of 2^16
    for (uint i = 0; i < 100; ++i)
      across << 65599 - i;
    QTest::newRow("across 2^16") << across << 100000 << 40;
    // With two counts the indices are floor(0.2) = 0 and floor(1.8) = 1. Half the distance is
    // 1073741823, which is cut to 2^24.
    QTest::newRow("the largest") << QVector<uint>{0, 2147483646u} << 2147483647 << (1 << 24);
    QVector<uint> high;  // the 10th percentile (1010) under 2^16, the 90th (300630) far above
    for (uint i = 0; i < 100; ++i)
      high << (i < 50 ? 1000 + i : 300000 + 7 * i);
    QTest::newRow("two runs above the first") << high << 1000000 << 149810;  // (300630 - 1010) / 2
  }
  void autoDensity() {
    QFETCH(QVector<uint>, counts);
    QFETCH(int, limit);
    QFETCH(int, density);
    const std::vector<std::uint32_t> c(counts.begin(), counts.end());
    QCOMPARE(AutoDensity(c.data(), c.size(), limit), density);
    // The fourth argument must not change the answer.
    QCOMPARE(AutoDensity(c.data(), c.size(), limit, 7), density);
    // The same counts a few at a time, in another order each pass.
    DensityTally tally(limit);
    int passes = 0;
    // The first pass always runs; after it NextPass says whether the counts have to be fed again.
    // Each pass must be given the same counts, though their order and grouping may differ.
    for (bool more = true; more; more = tally.NextPass()) {
      // Two passes have to be enough. The check also ends the loop if NextPass kept asking for
      // more.
      QVERIFY(++passes <= 2);
      for (std::size_t at = 0; at < c.size(); at += 3) {
        const std::size_t k = std::min<std::size_t>(3, c.size() - at);
        // The second pass takes its groups from the end: of 100 counts the first group starts at
        // 97, and the last, a single count, at 0.
        tally.Add(c.data() + (passes == 1 ? at : c.size() - at - k), k);
      }
    }
    QCOMPARE(tally.Density(), density);
  }

  // Neighbouring frames of a zoom into the spiral, by 1.25 a frame: each
  // frame's own density moves by little, and the video's joins the ends.
  void autoDensityOverAZoom() {
    // Exact values for scales from 1e8 upwards, each 1.25 times the one before. A change in the
    // counts or in the percentiles moves them.
    const int expected[] = {884, 1044, 1186, 1416, 1698, 1992, 2134, 2468};
    View v{-0.743643887037151L, -0.131825904205330L, 1e8L};
    QList<int> found;
    for (std::size_t frame = 0; frame < std::size(expected); ++frame) {
      const PictureSettings s = Mandelbrot(v, 100000, 160, 128);
      std::vector<std::uint32_t> counts;
      QVERIFY(RenderCounts(s, 4, std::atomic<bool>{false}, counts));
      found << AutoDensity(counts.data(), counts.size(), s.limit);
      // Raised after the frame has been measured, so the first entry belongs to the scale 1e8
      // itself.
      v.pixelScale *= 1.25L;
    }
    for (qsizetype i = 1; i < found.size(); ++i) {
      // Each density may be at most 5/4 and at least 4/5 of the one before, written as products to
      // stay in integers. From 884 to 1044: 1044 * 4 = 4176 is within 884 * 5 = 4420.
      QVERIFY2(found[i] * 4 <= found[i - 1] * 5 && found[i] * 5 >= found[i - 1] * 4,
               qPrintable(QString("frame %1: %2 after %3").arg(i).arg(found[i]).arg(found[i - 1])));
    }
    for (std::size_t i = 0; i < std::size(expected); ++i)
      QCOMPARE(found[qsizetype(i)], expected[i]);
  }

  void zoomDensity_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("density");
    // The density runs in a straight line from first to last over frames - 1 steps: (400 - 40) / 9
    // = 40 a frame, so both ends are met exactly.
    QTest::newRow("the first frame") << 40 << 400 << 0 << 10 << 40;
    QTest::newRow("the second") << 40 << 400 << 1 << 10 << 80;
    QTest::newRow("the third") << 40 << 400 << 2 << 10 << 120;
    QTest::newRow("the fifth") << 40 << 400 << 4 << 10 << 200;
    QTest::newRow("the last") << 40 << 400 << 9 << 10 << 400;
    QTest::newRow("16.33 to 16") << 16 << 17 << 1 << 4 << 16;
    QTest::newRow("16.67 to 17") << 16 << 17 << 2 << 4 << 17;
    // The line may also fall: (30 - 300) / 9 = -30 a frame, so the second frame has 270.
    QTest::newRow("a sparser end") << 300 << 30 << 1 << 10 << 270;
    // One frame leaves no step to divide by, so the first density is the answer.
    QTest::newRow("one frame") << 40 << 400 << 0 << 1 << 40;
    QTest::newRow("the largest") << (1 << 24) << (1 << 24) << 3 << 1000 << (1 << 24);
  }
  void zoomDensity() {
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, frame);
    QFETCH(int, frames);
    QFETCH(int, density);
    QCOMPARE(ZoomDensity(first, last, frame, frames), density);
  }

  // The counts are the plain loop's; coloured by the ramp they are the
  // picture the ramp draws, byte for byte.
  void countsColourAsTheRamp_data() {
    QTest::addColumn<View>("view");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("order");
    QTest::newRow("initial") << View{} << 250 << 0;
    QTest::newRow("on the axis, mirrored") << View{-1.25L, 0, 400} << 1000 << 1;
    QTest::newRow("the spiral, beyond the table") << kSpiral << 5000 << 2;
  }
  void countsColourAsTheRamp() {
    QFETCH(View, view);
    QFETCH(int, limit);
    QFETCH(int, order);
    const int w = 120, h = 96;
    PictureSettings s = Mandelbrot(view, limit, w, h);
    // The column holds 0 to 2, which the plain loop takes as a number and the settings take as a
    // ChannelOrder.
    s.order = ChannelOrder(order);
    std::vector<std::uint32_t> counts;
    QVERIFY(RenderCounts(s, 4, std::atomic<bool>{false}, counts));
    std::vector<std::uint32_t> plain(counts.size());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        plain[std::size_t(y * w + x)] =
            std::uint32_t(PlainCount(Extended(x - w / 2) / view.pixelScale + view.centerRe,
                                     Extended(y - h / 2) / view.pixelScale + view.centerIm, limit));
    QVERIFY(counts == plain);
    std::vector<Colour> coloured, drawn;
    // Without a scheme no density is used, and the function reports this as 0.
    QCOMPARE(ColourPicture(s, counts, 4, coloured), 0);
    QVERIFY(RenderPicture(s, 4, std::atomic<bool>{false}, drawn));
    QVERIFY(coloured == drawn);
    // The two pictures above could share a mistake in the ramp, so they are also held against one
    // drawn wholly by the plain loop.
    QCOMPARE(PlainChecksum(coloured),
             PlainChecksum(PlainMandelbrotPicture(view.centerRe, view.centerIm, view.pixelScale, w,
                                                  h, limit, order)));
  }

  // A picture drawn band by band is the whole picture: several bands, an
  // odd size, the mirrored axis drawn unmirrored, the schemes, Julia.
  void bandsAreThePicture_data() {
    QTest::addColumn<View>("view");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("scheme");  // empty: the ramp
    QTest::addColumn<int>("density");
    QTest::addColumn<bool>("julia");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    // Odd sides put the centre at a pixel with one more row above it than below or the reverse, so
    // the two halves are not of equal height.
    QTest::newRow("initial, odd, three bands") << View{} << 250 << "" << 0 << false << 61 << 601;
    QTest::newRow("on the axis, even")
        << View{-1.25L, 0, 400} << 1000 << "" << 0 << false << 40 << 512;
    QTest::newRow("one short band") << kSpiral << 5000 << "" << 0 << false << 33 << 7;
    QTest::newRow("gece, auto") << kSpiral << 5000 << "gece" << kAutoDensity << false << 50 << 300;
    // A limit of 200000 lets counts pass 65535 at this depth, so the automatic density has to deal
    // with more than one run of 2^16.
    QTest::newRow("auto past 2^16") << View{-0.743643887037151L, -0.131825904205330L, 1e9L}
                                    << 200000 << "alev" << kAutoDensity << false << 24 << 270;
    QTest::newRow("alev, 100") << View{} << 250 << "alev" << 100 << false << 37 << 257;
    QTest::newRow("Julia") << View{} << 250 << "" << 0 << true << 45 << 290;
  }
  void bandsAreThePicture() {
    QFETCH(View, view);
    QFETCH(int, limit);
    QFETCH(QString, scheme);
    QFETCH(int, density);
    QFETCH(bool, julia);
    QFETCH(int, w);
    QFETCH(int, h);
    PictureSettings s = Mandelbrot(view, limit, w, h);
    s.julia = julia;
    s.cRe = -0.8L;
    s.cIm = 0.156L;
    if (!scheme.isEmpty()) {
      s.scheme = Named(scheme.toLatin1().constData(), density);
      // Stops the row here if Named did not find the palette, since it reports that with an empty
      // scheme.
      QVERIFY(s.scheme->stops.size() >= 2);
    }
    std::vector<Colour> whole, banded;
    QVERIFY(RenderPicture(s, 4, std::atomic<bool>{false}, whole));
    // The value -1 is neither 0 nor a density, so a run that never stores the density it used is
    // noticed.
    int used = -1, next = 0;
    for (int workers : {0, 5}) {
      banded.clear();
      next = 0;
      QVERIFY(RenderBands(
          s, workers, std::atomic<bool>{false},
          [&](int first, int rows, const Colour* colours) {
            // Bands must arrive from the top down, with no gap and no overlap, each of 1 to
            // kBandRows rows. Returning false reports a band that breaks this.
            if (first != next || rows < 1 || rows > kBandRows) return false;
            next += rows;
            // The colours are copied here, within the call, as rows of w colours with nothing
            // between them.
            banded.insert(banded.end(), colours, colours + std::size_t(w) * std::size_t(rows));
            return true;
          },
          &used));
      // A missing last band would leave each earlier check satisfied, so the number of rows is
      // compared with the height.
      QCOMPARE(next, h);
      QVERIFY(banded == whole);
    }
    if (s.scheme && !julia) {
      std::vector<std::uint32_t> counts;
      QVERIFY(RenderCounts(s, 4, std::atomic<bool>{false}, counts));
      // The density used for bands has to come from the counts of the whole picture. One taken
      // from each band alone would give other colours from band to band.
      QCOMPARE(used, SchemeDensity(*s.scheme, counts.data(), counts.size(), limit));
    } else {
      QCOMPARE(used, 0);
    }
  }

  // A picture drawn with a scheme: pinned, its counts coloured one by one,
  // on any number of threads.
  void schemePicture_data() {
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<int>("density");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("used");  // the density drawn with
    QTest::addColumn<QString>("checksum");
    // The checksums pin the pixels themselves, so a change that alters the direct and the
    // recoloured picture alike is still seen.
    QTest::newRow("gece, auto") << "gece" << kAutoDensity << 0 << 94 << "21a725069ccdb2be";
    QTest::newRow("alev, 100, shifted") << "alev" << 100 << -37 << 100 << "5b6f48619dd94ed4";
    QTest::newRow("a list, 9") << "#000000,#ffffff,#ff8000" << 9 << 4 << 9 << "54f3a40d14ea1b50";
  }
  void schemePicture() {
    QFETCH(QString, scheme);
    QFETCH(int, density);
    QFETCH(int, offset);
    QFETCH(int, used);
    QFETCH(QString, checksum);
    const int w = 80, h = 64, limit = 5000;
    PictureSettings s = Mandelbrot(kSpiral, limit, w, h);
    SchemeFault fault;
    s.scheme = ParseSchemeColours(scheme.toStdString(), &fault);
    QVERIFY(s.scheme);
    s.scheme->density = density;
    s.scheme->offset = offset;
    std::vector<Colour> drawn, alone, coloured;
    QVERIFY(RenderPicture(s, 4, std::atomic<bool>{false}, drawn));
    // Drawn with 0 workers and with 4, the picture has to be the same, so nothing may depend on
    // which thread finishes first.
    QVERIFY(RenderPicture(s, 0, std::atomic<bool>{false}, alone));
    QVERIFY(drawn == alone);
    std::vector<std::uint32_t> counts;
    QVERIFY(RenderCounts(s, 3, std::atomic<bool>{false}, counts));
    // Returns the density it settled on, which for an automatic scheme is the number taken from
    // these counts and the one the loop below needs.
    const int p = ColourPicture(s, counts, 2, coloured);
    QVERIFY(coloured == drawn);
    QCOMPARE(p, used);
    QCOMPARE(p, SchemeDensity(*s.scheme, counts.data(), counts.size(), limit));
    for (std::size_t i = 0; i < counts.size(); ++i)
      QCOMPARE(Hex(drawn[i]), Hex(SchemeColour(*s.scheme, p, counts[i], limit)));
    QCOMPARE(QString::number(PlainChecksum(drawn), 16), checksum);
  }

  void schemeWords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");  // empty: refused
    QTest::addColumn<int>("fault");
    const int none = int(SchemeFault::None);
    QTest::newRow("a name") << "gece"
                            << "gece" << none;
    QTest::newRow("in capitals") << "GECE"
                                 << "gece" << none;
    QTest::newRow("Turkish letters") << "gökkuşağı"
                                     << "gokkusagi" << none;
    QTest::newRow("Turkish capitals") << "GÖKKUŞAĞI"
                                      << "gokkusagi" << none;
    QTest::newRow("a dotted capital I") << "GÖKKUŞAĞİ"
                                        << "gokkusagi" << none;
    QTest::newRow("mixed") << "Şafak"
                           << "safak" << none;
    QTest::newRow("ASCII for the Turkish") << "SAFAK"
                                           << "safak" << none;
    QTest::newRow("a list") << "#FF8000,#00ff7f"
                            << "#ff8000,#00ff7f" << none;
    QTest::newRow("unknown") << "sunset"
                             << "" << int(SchemeFault::UnknownName);
    QTest::newRow("empty") << ""
                           << "" << int(SchemeFault::UnknownName);
    QTest::newRow("a name with a space") << "gece "
                                         << "" << int(SchemeFault::UnknownName);
    QTest::newRow("a letter beyond Turkish") << "gëce"
                                             << "" << int(SchemeFault::UnknownName);
    QTest::newRow("one colour") << "#ff8000"
                                << "" << int(SchemeFault::FewColours);
    QTest::newRow("short") << "#ff800,#000000"
                           << "" << int(SchemeFault::BadColour);
    QTest::newRow("long") << "#ff80000,#000000"
                          << "" << int(SchemeFault::BadColour);
    QTest::newRow("not hexadecimal") << "#ff800g,#000000"
                                     << "" << int(SchemeFault::BadColour);
    QTest::newRow("no hash") << "#ff8000,000000"
                             << "" << int(SchemeFault::BadColour);
    QTest::newRow("a comma at the end") << "#ff8000,#000000,"
                                        << "" << int(SchemeFault::BadColour);
    QTest::newRow("a space") << "#ff8000, #000000"
                             << "" << int(SchemeFault::BadColour);
    QString many, most;
    for (int i = 0; i < 1000; ++i)
      many += (i ? "," : "") + QString::asprintf("#%06x", i * 4099);
    for (int i = 0; i < 256; ++i)
      most += (i ? "," : "") + QString::asprintf("#%06x", i * 4099);
    QTest::newRow("256 colours") << most << most << none;
    QTest::newRow("257 colours") << most + ",#000000"
                                 << "" << int(SchemeFault::ManyColours);
    QTest::newRow("1000 colours") << many << "" << int(SchemeFault::ManyColours);
  }
  void schemeWords() {
    QFETCH(QString, text);
    QFETCH(QString, written);
    QFETCH(int, fault);
    // Starts as a fault that no row expects, so a successful parse has to set None itself.
    SchemeFault why = SchemeFault::BadOffset;
    const auto s = ParseSchemeColours(text.toStdString(), &why);
    QCOMPARE(int(why), fault);
    QCOMPARE(bool(s), !written.isEmpty());
    // A refused text has no scheme to write back, so the row ends here.
    if (!s) return;
    QCOMPARE(QString::fromStdString(SchemeColoursText(*s)), written);
    QCOMPARE(s->density, kAutoDensity);
    QCOMPARE(s->offset, 0);
    // Parsing what was written has to give an equal scheme, and the caller may pass no place for
    // the fault.
    const auto again = ParseSchemeColours(SchemeColoursText(*s), nullptr);
    QVERIFY(again && *again == *s);
  }

  void densityAndOffsetWords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("density");  // else the offset
    QTest::addColumn<qint64>("value");  // -1 refused for a density, 1 << 40 for an offset
    // An offset may be -1, so refusal needs a value outside its range; 2^40 is far beyond
    // 2147483647.
    const qint64 bad = qint64(1) << 40;
    QTest::newRow("auto") << "auto" << true << qint64(kAutoDensity);
    QTest::newRow("1") << "1" << true << qint64(1);
    QTest::newRow("the largest") << "2147483647" << true << qint64(2147483647);
    QTest::newRow("0") << "0" << true << qint64(-1);
    QTest::newRow("negative") << "-5" << true << qint64(-1);
    QTest::newRow("a plus") << "+5" << true << qint64(-1);
    QTest::newRow("beyond") << "2147483648" << true << qint64(-1);
    QTest::newRow("a space") << " 5" << true << qint64(-1);
    QTest::newRow("Auto") << "Auto" << true << qint64(-1);
    QTest::newRow("empty") << "" << true << qint64(-1);
    QTest::newRow("an offset") << "12" << false << qint64(12);
    QTest::newRow("a negative offset") << "-2147483647" << false << qint64(-2147483647);
    QTest::newRow("the largest offset") << "+2147483647" << false << qint64(2147483647);
    QTest::newRow("an offset beyond") << "2147483648" << false << bad;
    QTest::newRow("an offset below") << "-2147483648" << false << bad;
    QTest::newRow("a sign alone") << "-" << false << bad;
    QTest::newRow("hexadecimal") << "$10" << false << bad;
    QTest::newRow("a fraction") << "1.5" << false << bad;
  }
  void densityAndOffsetWords() {
    QFETCH(QString, text);
    QFETCH(bool, density);
    QFETCH(qint64, value);
    if (density) {
      const auto p = ParseDensity(text.toStdString());
      QCOMPARE(p ? qint64(*p) : -1, value);
      // An accepted density is written back exactly as it was typed, the word auto included.
      if (p) QCOMPARE(QString::fromStdString(DensityText(*p)), text);
    } else {
      const auto k = ParseOffset(text.toStdString());
      QCOMPARE(k ? qint64(*k) : qint64(1) << 40, value);
      // Offsets are compared by value and not by text, because a leading plus is accepted and need
      // not be written back.
      if (k) QCOMPARE(ParseOffset(OffsetText(*k)), k);
    }
  }

  // A view line with a scheme, written and pasted back.
  void viewLineCarriesTheScheme() {
    const View v{-0.75L, 0.1L, 400};
    ColourScheme s = Named("gokkusagi", 123, -45);
    const std::string line = ViewLine(v, 1000, s);
    // The view's imaginary part 0.1 appears as -0.1: rows grow downwards in a View, while the text
    // has the imaginary axis pointing up.
    QCOMPARE(QString::fromStdString(line),
             "--centre -0.75,-0.1 --scale 400 --limit 1000 --colours gokkusagi --density 123 "
             "--offset -45");
    std::string error;
    const auto named = ParseViewText(line, '.', &error);
    QVERIFY2(named, error.c_str());
    QVERIFY(named->scheme && *named->scheme == s);
    // A line carries either a colour order or a scheme, since the scheme has colours of its own.
    QVERIFY(!named->order);
    QCOMPARE(named->re, v.centerRe);
    QCOMPARE(*named->limit, std::string("1000"));
    // A list, auto: the same again.
    SchemeFault fault;
    s = *ParseSchemeColours("#102030,#ffffff,#00ff00", &fault);
    const auto list = ParseViewText(ViewLine(v, 50, s), '.', &error);
    QVERIFY2(list, error.c_str());
    QVERIFY(*list->scheme == s);
    // Without a scheme the line is as before.
    QVERIFY(!ParseViewText(ViewLine(v, 50, ChannelOrder::GreenBlueRed), '.', &error)->scheme);
  }

  // A Julia view's line, written and read back bit for bit: c, the centre
  // (the imaginary part upwards), scale, limit and the order or the scheme,
  // fourteen words with a scheme; the detail picture's line stays its own.
  void juliaViewLineRoundTrips_data() {
    QTest::addColumn<bool>("scheme");
    QTest::addColumn<QString>("line");
    QTest::newRow("bands") << false
                           << "--julia -0.8,0.156 --centre 0.1,0.2 --scale 4000 --limit 2000 "
                              "--order 3";
    QTest::newRow("scheme") << true
                            << "--julia -0.8,0.156 --centre 0.1,0.2 --scale 4000 --limit 2000 "
                               "--colours deniz --density 77 --offset -3";
  }
  void juliaViewLineRoundTrips() {
    QFETCH(bool, scheme);
    QFETCH(QString, line);
    const Extended cRe = -0.8L, cIm = 0.156L;
    // The negative imaginary part is written as 0.2 in the line, and has to be negated again when
    // it is read.
    const View v{0.1L, -0.2L, 4000};
    const ColourScheme deniz = Named("deniz", 77, -3);
    const std::string written = scheme
                                    ? JuliaViewLine(cRe, cIm, v, 2000, deniz)
                                    : JuliaViewLine(cRe, cIm, v, 2000, ChannelOrder::BlueRedGreen);
    QCOMPARE(QString::fromStdString(written), line);
    std::string error;
    const auto named = ParseViewText(written, '.', &error);
    QVERIFY2(named, error.c_str());
    QVERIFY(named->julia);
    // In a Julia line re and im hold c; the centre is kept apart in juliaCentre. Of the two, the
    // centre alone has its imaginary part turned over.
    QVERIFY(named->re == cRe);
    QVERIFY(named->im == cIm);
    QVERIFY(named->juliaCentre);
    QVERIFY(named->juliaCentre->first == v.centerRe);
    QVERIFY(named->juliaCentre->second == -v.centerIm);
    QVERIFY(*named->scale == v.pixelScale);
    QCOMPARE(*named->limit, std::string("2000"));
    QCOMPARE(bool(named->scheme), scheme);
    if (scheme) QVERIFY(*named->scheme == deniz);
    if (!scheme) QVERIFY(named->order == ChannelOrder::BlueRedGreen);
    // The Julia window's line names no view.
    const auto detail = ParseViewText(JuliaLine(cRe, cIm, ChannelOrder::GreenBlueRed), '.', &error);
    QVERIFY(detail && detail->julia && !detail->juliaCentre && !detail->scale && !detail->limit);
  }

  void viewLineRefusesBadSchemes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown") << "--centre 0,0 --colours mavi"
                             << "--colours: 'mavi' bilinen bir palet (gece, alev, deniz, "
                                "gokkusagi, safak) ya da #rrggbb,#rrggbb,... değil";
    QTest::newRow("a bad colour") << "--centre 0,0 --colours #12345,#000000"
                                  << "--colours: '#12345,#000000' listesinde #rrggbb olmayan "
                                     "bir renk var";
    QTest::newRow("one colour") << "--centre 0,0 --colours #123456"
                                << "--colours: '#123456' listesinde tek renk var: bir palet 2 "
                                   "ile 256 arası renk ister";
    QTest::newRow("density 0") << "--centre 0,0 --colours gece --density 0"
                               << "--density: '0' ne auto ne de 1 ile 2147483647 arası bir tam "
                                  "sayı";
    QTest::newRow("density negative") << "--centre 0,0 --colours gece --density -4"
                                      << "--density: '-4' ne auto ne de 1 ile 2147483647 arası "
                                         "bir tam sayı";
    QTest::newRow("an offset beyond") << "--centre 0,0 --colours gece --offset 3000000000"
                                      << "--offset: '3000000000' -2147483647 ile 2147483647 "
                                         "arası bir tam sayı değil";
    // A density or an offset means nothing without a palette, so each is refused by itself rather
    // than ignored.
    QTest::newRow("a density alone") << "--centre 0,0 --density 5"
                                     << "--density bir renk şeması ister: --colours ile verin";
    QTest::newRow("an offset alone") << "--centre 0,0 --offset 5"
                                     << "--offset bir renk şeması ister: --colours ile verin";
    QTest::newRow("with an order") << "--centre 0,0 --order 2 --colours gece"
                                   << "--order ile --colours birlikte verilmiş: renk şemasının "
                                      "kendi renkleri var";
    QTest::newRow("twice") << "--centre 0,0 --colours gece --colours alev"
                           << "--colours iki kez verilmiş";
    // The centre comes last here, so the repeat is found wherever the options stand in the line.
    QTest::newRow("a density twice") << "--colours gece --density 5 --density 5 --centre 0,0"
                                     << "--density iki kez verilmiş";
    QTest::newRow("an offset twice") << "--colours gece --offset 5 --offset 5 --centre 0,0"
                                     << "--offset iki kez verilmiş";
  }
  void viewLineRefusesBadSchemes() {
    QFETCH(QString, text);
    QFETCH(QString, reason);
    std::string error;
    QVERIFY(!ParseViewText(text.toStdString(), '.', &error));
    // The whole message is compared, so a change of its wording has to be made here as well.
    QCOMPARE(QString::fromStdString(error), reason);
  }
};

// The class is defined in a source file, so the output of moc for it has to be included below, or
// its meta-object would be missing at link time.
KD_CORE_TEST_MAIN(TestColours)
#include "test_colours.moc"
