// The views of a zoom's frames against the zoom worked out apart
// (tests/zoom-oracle.py: the written formula in exact rationals, one rounding
// to the x87 format an operation, each frame checked against the exact zoom),
// pinned bit for bit; the first and last frames are the two views.
#include "CoreTestMain.h"
#include "ZoomPath.h"

using namespace kd;

// Checks ZoomFrameView, which gives frame k of a zoom from view a to view b over a number of
// frames. Each slot ending in _data fills a table, and Qt Test calls the slot of the same name
// once for each row. One pair of slots covers frames inside the zoom against expected values, the
// other covers frames 0 and frames - 1 against a and b themselves. Both compare through Same, so a
// difference in the last mantissa bit fails. View is declared a metatype because the table columns
// hold it.
Q_DECLARE_METATYPE(kd::View)

namespace {

// %La prints the whole mantissa in hexadecimal, so two values that differ only in their last bit
// also read differently in a failure message.
QString Hex(long double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%La", x);
  return QString::fromLatin1(text);
}

QString Text(const View& v) {
  return Hex(v.centerRe) + "," + Hex(v.centerIm) + " @ " + Hex(v.pixelScale);
}

// The values must be streamed in the order of the addColumn calls: a, b, frames, k, expected. The
// frame number in the row's name tells apart rows that share the same zoom.
void Row(const char* name, View a, View b, int frames, int k, View expected) {
  QTest::addRow("%s, frame %d of %d", name, k, frames) << a << b << frames << k << expected;
}

// Bit for bit: -0 and +0 apart.
bool Same(const View& a, const View& b) {
  // An x87 long double has 10 bytes of value; the rest of its storage is padding with no defined
  // content, so comparing sizeof bytes could fail on equal numbers.
  return std::memcmp(&a.centerRe, &b.centerRe, 10) == 0 &&
         std::memcmp(&a.centerIm, &b.centerIm, 10) == 0 &&
         std::memcmp(&a.pixelScale, &b.pixelScale, 10) == 0;
}

}  // namespace

class TestZoomPath : public QObject {
  Q_OBJECT

 private slots:
  // The nonzero literals carry 16 hexadecimal digits, the full 64-bit mantissa, so they load
  // without rounding: 0xc800000000000000p-57 is 200 * 2^56 / 2^57 = 100.
  void framesBetween_data() {
    QTest::addColumn<View>("a");
    QTest::addColumn<View>("b");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("k");
    QTest::addColumn<View>("expected");
    // python3 tests/zoom-oracle.py
    Row("initial to spiral", {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L},
        {-0xbe5f721eb1e3c76ep-64L, -0x86fd5ead4f61b8efp-66L, 0xe8d4a51000000000p-24L}, 600, 1,
        {-0x825a2616628a3784p-64L, -0xa2e6347c78038360p-71L, 0xcfd6787c9d233f1cp-57L});
    // The scale grows by a constant factor a frame: from 100 to 1e12 in 599 steps that is about
    // 1.0392, giving 103.92 at frame 1 and 107.99 here.
    Row("initial to spiral", {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L},
        {-0xbe5f721eb1e3c76ep-64L, -0x86fd5ead4f61b8efp-66L, 0xe8d4a51000000000p-24L}, 600, 2,
        {-0x849d97044b2f7540p-64L, -0x9fd3e376fd1678d8p-70L, 0xd7fb92988e4b3c1dp-57L});
    // The centre runs far ahead of the frame count when zooming in: a quarter of the way through,
    // at a scale of about 31928, it has covered about 1 - 100/31928 = 99.7% of its path.
    Row("initial to spiral", {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L},
        {-0xbe5f721eb1e3c76ep-64L, -0x86fd5ead4f61b8efp-66L, 0xe8d4a51000000000p-24L}, 600, 150,
        {-0xbe2d6f69e915c32fp-64L, -0x8691228f690f48f0p-66L, 0xf97047d0dcd30a31p-49L});
    // Frames 299 and 300 lie on either side of the middle, 299.5, with scales of about 9.81e6 and
    // 1.02e7 around the geometric mean 1e7.
    Row("initial to spiral", {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L},
        {-0xbe5f721eb1e3c76ep-64L, -0x86fd5ead4f61b8efp-66L, 0xe8d4a51000000000p-24L}, 600, 299,
        {-0xbe5f48734cd67ee3p-64L, -0x86fd047e848ad6f0p-66L, 0x95aee0e20df037cfp-40L});
    Row("initial to spiral", {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L},
        {-0xbe5f721eb1e3c76ep-64L, -0x86fd5ead4f61b8efp-66L, 0xe8d4a51000000000p-24L}, 600, 300,
        {-0xbe5f4a05951f0cfbp-64L, -0x86fd07e52726a6cfp-66L, 0x9b8c8d6876102db0p-40L});
    Row("initial to spiral", {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L},
        {-0xbe5f721eb1e3c76ep-64L, -0x86fd5ead4f61b8efp-66L, 0xe8d4a51000000000p-24L}, 600, 597,
        {-0xbe5f721eafbfbc1bp-64L, -0x86fd5ead4abf9fa8p-66L, 0xd799e7b3e02d9d8cp-24L});
    // Frame 598 is the last one inside the zoom, since 599 is b itself.
    Row("initial to spiral", {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L},
        {-0xbe5f721eb1e3c76ep-64L, -0x86fd5ead4f61b8efp-66L, 0xe8d4a51000000000p-24L}, 600, 598,
        {-0xbe5f721eb0d705e5p-64L, -0x86fd5ead4d1c11f7p-66L, 0xe00ce474c54a1d7ap-24L});
    // Zooming out from 300000 to 100, the centre lingers instead: its real part goes from 0.25 to
    // -0.5, yet is still about 0.237 at frame 3 and 0.053 at frame 5.
    Row("out to the initial view",
        {0x8000000000000000p-65L, -0x8000000000000000p-64L, 0x927c000000000000p-45L},
        {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L}, 7, 1,
        {0xff4896cc0d9d2326p-66L, -0xffc2dceeaf34610bp-65L, 0x9a49a193bb9ec865p-47L});
    Row("out to the initial view",
        {0x8000000000000000p-65L, -0x8000000000000000p-64L, 0x927c000000000000p-45L},
        {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L}, 7, 2,
        {0xfc900ccd1fa6b4fep-66L, -0xfedaaeef0a8ce6fdp-65L, 0xa281ad2c8cf394e4p-49L});
    Row("out to the initial view",
        {0x8000000000000000p-65L, -0x8000000000000000p-64L, 0x927c000000000000p-45L},
        {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L}, 7, 3,
        {0xf23ace6f16f99fe6p-66L, -0xfb68ef7a5cfddff5p-65L, 0xab29cdfa4aed6cb5p-51L});
    Row("out to the initial view",
        {0x8000000000000000p-65L, -0x8000000000000000p-64L, 0x927c000000000000p-45L},
        {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L}, 7, 4,
        {0xcafcf9986fa7cc48p-66L, -0xee545332cfe2996bp-65L, 0xb447fc7ade8be4b1p-53L});
    Row("out to the initial view",
        {0x8000000000000000p-65L, -0x8000000000000000p-64L, 0x927c000000000000p-45L},
        {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L}, 7, 5,
        {0xd7d7d74016508a10p-68L, -0xbca751f001dc0b80p-65L, 0xbde282987b455d94p-55L});
    // With equal scales the centre moves in even steps and the scale stays exactly 100. Frame 1 of
    // 7 is one sixth of the way: -0.5 - 0.25/6 = -0.541667.
    Row("a pan", {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L},
        {-0xc000000000000000p-64L, 0x999999999999999ap-65L, 0xc800000000000000p-57L}, 7, 1,
        {-0x8aaaaaaaaaaaaaabp-64L, 0xcccccccccccccccdp-68L, 0xc800000000000000p-57L});
    Row("a pan", {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L},
        {-0xc000000000000000p-64L, 0x999999999999999ap-65L, 0xc800000000000000p-57L}, 7, 2,
        {-0x9555555555555555p-64L, 0xcccccccccccccccdp-67L, 0xc800000000000000p-57L});
    Row("a pan", {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L},
        {-0xc000000000000000p-64L, 0x999999999999999ap-65L, 0xc800000000000000p-57L}, 7, 3,
        {-0xa000000000000000p-64L, 0x999999999999999ap-66L, 0xc800000000000000p-57L});
    Row("a pan", {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L},
        {-0xc000000000000000p-64L, 0x999999999999999ap-65L, 0xc800000000000000p-57L}, 7, 4,
        {-0xaaaaaaaaaaaaaaabp-64L, 0xcccccccccccccccdp-66L, 0xc800000000000000p-57L});
    Row("a pan", {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L},
        {-0xc000000000000000p-64L, 0x999999999999999ap-65L, 0xc800000000000000p-57L}, 7, 5,
        {-0xb555555555555555p-64L, 0x8000000000000000p-65L, 0xc800000000000000p-57L});
    // From 100 to 150 in three steps, frame 1 has scale 100 * 1.5^(1/3) = 114.47. The centre's
    // share is (1 - 100/114.47) / (1 - 100/150) = 0.379, not a third, so the real part is -0.5379.
    Row("a small step", {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L},
        {-0x999999999999999ap-64L, 0xcccccccccccccccdp-68L, 0x9600000000000000p-56L}, 4, 1,
        {-0x89b5825adc24ab53p-64L, 0x9b5825adc24ab530p-69L, 0xe4f15e851e64f632p-57L});
    Row("a small step", {-0x8000000000000000p-64L, 0.0L, 0xc800000000000000p-57L},
        {-0x999999999999999ap-64L, 0xcccccccccccccccdp-68L, 0x9600000000000000p-56L}, 4, 2,
        {-0x9230cd2dcb29bce2p-64L, 0x9186696e594de70ap-68L, 0x83097d668a086163p-56L});
    // The two real parts differ only in their last 16 bits and the imaginary parts not at all,
    // while the scale goes from 1e12 to 1e17. Rounding in the centre's path shows most clearly
    // here.
    Row("deep to deeper",
        {-0xbe5f721eb1e3c76ep-64L, -0x86fd5ead4f61b8efp-66L, 0xe8d4a51000000000p-24L},
        {-0xbe5f721eb1e37f5fp-64L, -0x86fd5ead4f61b8efp-66L, 0xb1a2bc2ec5000000p-7L}, 100, 1,
        {-0xbe5f721eb1e3bf85p-64L, -0x86fd5ead4f61b8efp-66L, 0x82c5aa3be903825ep-23L});
    Row("deep to deeper",
        {-0xbe5f721eb1e3c76ep-64L, -0x86fd5ead4f61b8efp-66L, 0xe8d4a51000000000p-24L},
        {-0xbe5f721eb1e37f5fp-64L, -0x86fd5ead4f61b8efp-66L, 0xb1a2bc2ec5000000p-7L}, 100, 50,
        {-0xbe5f721eb1e37f96p-64L, -0x86fd5ead4f61b8efp-66L, 0x9869ca45997e1b81p-15L});
    // At frame 98 the centre already has b's exact bits, though the scale, about 8.9e16, has not
    // reached 1e17.
    Row("deep to deeper",
        {-0xbe5f721eb1e3c76ep-64L, -0x86fd5ead4f61b8efp-66L, 0xe8d4a51000000000p-24L},
        {-0xbe5f721eb1e37f5fp-64L, -0x86fd5ead4f61b8efp-66L, 0xb1a2bc2ec5000000p-7L}, 100, 98,
        {-0xbe5f721eb1e37f5fp-64L, -0x86fd5ead4f61b8efp-66L, 0x9e224b9115101879p-7L});
  }
  void framesBetween() {
    QFETCH(View, a);
    QFETCH(View, b);
    QFETCH(int, frames);
    QFETCH(int, k);
    QFETCH(View, expected);
    // Frames count from 0, so the k of these rows stays between 1 and frames - 2.
    const View v = ZoomFrameView({a, b, frames}, k);
    QVERIFY2(Same(v, expected), qPrintable(Text(v) + " is not " + Text(expected)));
  }

  // The ends are the two views themselves, whatever the formula would give.
  void ends_data() {
    QTest::addColumn<View>("a");
    QTest::addColumn<View>("b");
    QTest::addColumn<int>("frames");
    // The shortest zoom here: frames 0 and 1 are both ends, with nothing between them.
    QTest::addRow("two frames") << View{} << View{-0.75L, -0.1L, 400} << 2;
    QTest::addRow("deep") << View{} << View{-0.743643887037151L, -0.131825904205330L, 1e12L} << 600;
    QTest::addRow("out") << View{0.25L, -0.5L, 3e5L} << View{} << 7;
    QTest::addRow("pan") << View{} << View{-0.75L, 0.1L, 100} << 5;
    // The ends differ in the sign of a zero. Arithmetic could lose it, as -0 + 0 gives +0, and
    // only a bitwise comparison notices.
    QTest::addRow("negative zero") << View{-0.5L, -0.0L, 100} << View{-0.5L, 0.0L, 1e6L} << 3;
  }
  void ends() {
    QFETCH(View, a);
    QFETCH(View, b);
    QFETCH(int, frames);
    QVERIFY(Same(ZoomFrameView({a, b, frames}, 0), a));
    QVERIFY(Same(ZoomFrameView({a, b, frames}, frames - 1), b));
  }
};

KD_CORE_TEST_MAIN(TestZoomPath)
#include "test_zoompath.moc"
