// The number text of the readouts and the 6-byte real of the total magnification.
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <cfenv>
#include <clocale>
#include <cstdio>

#include "MainUnit.h"
#include "NumberText.h"
#include "Real48.h"
#include "TestMain.h"

using namespace kd;

namespace {
// QChar and char16_t are both one UTF-16 unit, so the cast only relabels the characters. The
// QString copies them, so it outlives the local string.
QString Text(Extended v, char16_t sep = u'.') {
  const std::u16string s = NumberText(v, sep);
  return QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size()));
}
QString Coordinates(Extended re, Extended im, char16_t sep = u'.') {
  const std::u16string s = CoordinateText(re, im, sep);
  return QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size()));
}
}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// its namesake, which then runs once per row, so a pair must be renamed together.
class TestText : public QObject {
  Q_OBJECT
 private slots:
  void numberText_data() {
    QTest::addColumn<QString>("value");  // an extended literal, parsed with strtold
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << "1"
                         << "1";
    QTest::newRow("half") << "0.5"
                          << "0.5";
    QTest::newRow("smallest fixed") << "0.0001"
                                    << "0.0001";
    QTest::newRow("first scientific") << "0.00001"
                                      << "1E-5";
    // The fixed form holds up to 15 integer digits. 2^48 has exactly 15; 2^52 in the next row has
    // 16, so it turns scientific and is rounded from 4.503599627370496 to 15 digits, whose last
    // zero is dropped.
    QTest::newRow("2^48") << "281474976710656"
                          << "281474976710656";
    QTest::newRow("2^52") << "4503599627370496"
                          << "4.5035996273705E15";
    QTest::newRow("2^-128") << "0x1p-128"
                            << "2.93873587705572E-39";
    QTest::newRow("negative") << "-0.5"
                              << "-0.5";
    QTest::newRow("negative scientific") << "-0.0000390625"
                                         << "-3.90625E-5";
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("negative zero") << "-0"
                                   << "0";
    QTest::newRow("16th digit 5 rounds up") << "1.000000000000005"
                                            << "1.00000000000001";
    // Guards against rounding twice. Going to 16 digits first would give 1.000000000000005, and a
    // second step would then wrongly lift it to 1.00000000000001.
    QTest::newRow("16th digit 4 stays") << "1.0000000000000049"
                                        << "1";
    QTest::newRow("rounds to a new digit") << "9.9999999999999999"
                                           << "10";
    // The form is chosen after rounding: the value itself is below 1E15, but its 15-digit rounding
    // is not.
    QTest::newRow("rounds up to 1E15") << "999999999999999.9"
                                       << "1E15";
    QTest::newRow("just below 1E15") << "999999999999999"
                                     << "999999999999999";
    QTest::newRow("1E16") << "1e16"
                          << "1E16";
    QTest::newRow("fixed integer with zeros") << "1200"
                                              << "1200";
    QTest::newRow("fraction with integer") << "-2.5"
                                           << "-2.5";
    // One third as Real48 keeps it. The lost bits show from the 13th digit on.
    QTest::newRow("one third in 40 bits") << "0x1.5555555556p-2"
                                          << "0.333333333333485";
    QTest::newRow("readout 1.49") << "1.49"
                                  << "1.49";
    QTest::newRow("scaled 0.000625") << "0.000625"
                                     << "0.000625";
    // Far outside the range of a double, so a detour through double would give infinity here and
    // zero in the next row.
    QTest::newRow("large exponent") << "1e4000"
                                    << "1E4000";
    QTest::newRow("tiny exponent") << "1.5e-4000"
                                   << "1.5E-4000";
  }
  void numberText() {
    QFETCH(QString, value);
    // strtold expects the decimal point of the C locale in force, so the rows need one that uses a
    // full stop. The hexadecimal rows give exact bits.
    const Extended v = std::strtold(value.toLatin1().constData(), nullptr);
    QTEST(Text(v), "text");
  }

  void numberTextSeparator() {
    QCOMPARE(Text(0.5L, u','), QStringLiteral("0,5"));
    QCOMPARE(Text(std::ldexp(1.0L, 52), u','), QStringLiteral("4,5035996273705E15"));
    QCOMPARE(Text(0.0001L, u','), QStringLiteral("0,0001"));
  }

  // Upward is not the default mode, so a call that set its own mode and did not put the caller's
  // back would show.
  void numberTextLeavesRoundingMode() {
    std::fesetround(FE_UPWARD);
    // A third has no finite decimal form, so its text has to be rounded.
    Text(1.0L / 3);
    QCOMPARE(std::fegetround(), FE_UPWARD);
    std::fesetround(FE_TONEAREST);
  }

  // The user's locale is the C library's too (the application object sets it
  // from the environment), so the digits must not come from it: here its
  // decimal point is two bytes, or a comma.
  void numberTextInTheUserLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("separator");
    QTest::newRow("multi-byte point") << "ps_AF" << QString(QChar(0x066B));
    QTest::newRow("comma") << "tr_TR"
                           << ",";
  }
  void numberTextInTheUserLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, separator);
    QTemporaryDir dir;
    QCOMPARE(QProcess::execute(
                 "localedef", {"-c", "-i", locale, "-f", "UTF-8", dir.filePath(locale + ".UTF-8")}),
             0);
    // glibc looks for compiled locales in LOCPATH, so it must be set before setlocale is asked for
    // the new one.
    qputenv("LOCPATH", dir.path().toLocal8Bit());
    // Copied because a later setlocale call may overwrite the string it returned.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    QVERIFY(std::setlocale(LC_ALL, (locale + ".UTF-8").toLatin1().constData()));
    char c[16];
    std::snprintf(c, sizeof c, "%.1f", 0.5);
    const QString cLibrary = QString::fromUtf8(c);
    // Qt's default locale is separate from the C library's, so both are switched.
    QLocale::setDefault(QLocale(locale));
    const QString sep{QChar(DecimalSeparator())};
    const QString text = Coordinates(-0.5L, 0, DecimalSeparator());
    const QString big = Text(std::ldexp(1.0L, 124), DecimalSeparator());
    const QString small = Text(-1.0L / 3, DecimalSeparator());
    // Everything is put back before the first comparison, because a failing QCOMPARE returns from
    // the function at once.
    std::setlocale(LC_ALL, saved.c_str());
    qunsetenv("LOCPATH");
    QLocale::setDefault(QLocale::c());
    QCOMPARE(cLibrary, "0" + separator + "5");  // the locale really was in force
    QCOMPARE(sep, separator);
    QCOMPARE(text, "-0" + separator + "5+0i");
    QCOMPARE(big, "2" + separator + "12676479325587E37");
    QCOMPARE(small, "-0" + separator + "333333333333333");
  }

  void coordinateTextNegativeZeroImaginary() {
    // The readout's own table runs on the window; negative zero can only come from here.
    QCOMPARE(Coordinates(1, -0.0L), QStringLiteral("1+0i"));
    // A negative zero loses its sign in the real part too, and the minus of the imaginary part
    // stands in place of the plus.
    QCOMPARE(Coordinates(-0.0L, -2.5L, u','), QStringLiteral("0-2,5i"));
  }

  void real48Store_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    QTest::newRow("exact") << "1"
                           << "1";
    QTest::newRow("one third") << "0x1.5555555555555556p-2"
                               << "0x1.5555555556p-2";
    // The stored number has 40 significant bits, so between 1 and 2 the step is 2^-39. This value,
    // 1 + 2^-40, lies exactly halfway; rounding half to even would give 1 instead.
    QTest::newRow("half rounds away") << "0x1.0000000001p0"
                                      << "0x1.0000000002p0";
    QTest::newRow("below half stays") << "0x1.0000000000fffffep0"
                                      << "0x1p0";
    QTest::newRow("negative half rounds away") << "-0x1.0000000001p0"
                                               << "-0x1.0000000002p0";
    QTest::newRow("carry to next power") << "0x1.ffffffffffcp0"
                                         << "0x1p1";
    QTest::newRow("2^40 exact") << "0x1p40"
                                << "0x1p40";
    // From 2^40 on the step is 2, so an odd integer is a tie.
    QTest::newRow("2^40 + 1 rounds away") << "1099511627777"
                                          << "1099511627778";
    QTest::newRow("smallest") << "0x1p-128"
                              << "0x1p-128";
    // Already fits in 40 bits, so nothing rounds it up to 2^-128 and it becomes zero. The next row
    // has one more bit set and does round up, which shows that underflow is judged after rounding.
    QTest::newRow("below smallest") << "0x1.fffffffffep-129"
                                    << "0";
    QTest::newRow("rounds up to smallest") << "0x1.ffffffffffp-129"
                                           << "0x1p-128";
    QTest::newRow("largest") << "0x1.fffffffffep126"
                             << "0x1.fffffffffep126";
    QTest::newRow("zero") << "0"
                          << "0";
  }
  void real48Store() {
    QFETCH(QString, value);
    QFETCH(QString, stored);
    const Extended v = std::strtold(value.toLatin1().constData(), nullptr);
    const Extended s = std::strtold(stored.toLatin1().constData(), nullptr);
    QCOMPARE(Extended(Real48(v)), s);
  }

  void real48Overflow_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("2^127") << "0x1p127";
    // Half a step above the largest value, so only the rounding takes it out of range.
    QTest::newRow("rounds up to 2^127") << "0x1.ffffffffffp126";
    QTest::newRow("negative") << "-0x1p130";
    QTest::newRow("infinity") << "inf";
  }
  void real48Overflow() {
    QFETCH(QString, value);
    const Extended v = std::strtold(value.toLatin1().constData(), nullptr);
    try {
      Real48 r(v);
      // Reached only if the constructor did not throw.
      QFAIL("no overflow");
    } catch (const FloatingPointOverflow& e) {
      QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Floating point overflow"));
    }
  }

  void zoomTotals() {
    // The totals the magnification label shows after runs of zooms.
    Real48 t = 1.0L;
    t = Extended(t) / 3;
    QCOMPARE(Text(t), QStringLiteral("0.333333333333485"));
    // The stored third is slightly too large, and three times it is 1 + 2^-41. That is under half
    // a step, so storing it gives exactly 1 again.
    t = Extended(t) * 3;
    QCOMPARE(Text(t), QStringLiteral("1"));
    Real48 in = 1.0L;
    // Powers of 16 are stored exactly. Twelve steps give 2^48, the thirteenth 2^52, where the text
    // turns scientific.
    for (int i = 0; i < 12; ++i)
      in = Extended(in) * 16;
    QCOMPARE(Text(in), QStringLiteral("281474976710656"));
    in = Extended(in) * 16;
    QCOMPARE(Text(in), QStringLiteral("4.5035996273705E15"));
    Real48 out = 1.0L;
    QStringList seen;
    // Step 5 gives 2^-20 and step 32 gives 2^-128, the smallest value stored. Step 33 falls below
    // it and leaves zero.
    for (int i = 1; i <= 33; ++i) {
      out = Extended(out) / 16;
      if (i == 5 || i == 32 || i == 33) seen << Text(out);
    }
    QCOMPARE(seen, QStringList({"9.5367431640625E-7", "2.93873587705572E-39", "0"}));
  }
};

KD_TEST_MAIN(TestText)
#include "test_text.moc"
