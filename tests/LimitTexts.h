#pragma once

// The iteration limit's grammar as one table of texts and the limits they
// give, for the pure parser and for the window that reads the field.
#include <QtTest>

namespace kdtest {

inline void LimitTextRows() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("limit");
  QTest::newRow("default") << "250" << 250;
  QTest::newRow("empty") << "" << 10;
  QTest::newRow("letters") << "abc" << 10;
  QTest::newRow("trailing space") << "12 " << 10;
  QTest::newRow("exponent") << "1e3" << 10;
  QTest::newRow("lone minus") << "-" << 10;
  QTest::newRow("seven") << "7" << 8;
  QTest::newRow("zero") << "0" << 8;
  QTest::newRow("negative") << "-3" << 8;
  QTest::newRow("eight") << "8" << 8;
  QTest::newRow("leading space") << " 40" << 40;
  QTest::newRow("plus sign") << "+40" << 40;
  QTest::newRow("hex") << "$20" << 32;
  QTest::newRow("hex lower") << "$ff" << 255;
  QTest::newRow("spaces only") << "   " << 10;
  QTest::newRow("tab") << "\t40" << 10;
  QTest::newRow("lone plus") << "+" << 10;
  QTest::newRow("two signs") << "+-5" << 10;
  QTest::newRow("double minus") << "--5" << 10;
  QTest::newRow("largest") << "2147483647" << 2147483647;
  QTest::newRow("too large") << "2147483648" << 10;
  QTest::newRow("most negative") << "-2147483648" << 10;
  QTest::newRow("hex all ones") << "$FFFFFFFF" << 8;
  QTest::newRow("hex largest") << "$7FFFFFFF" << 2147483647;
  QTest::newRow("hex too wide") << "$100000000" << 10;
  QTest::newRow("hex leading zeros") << "$000000010" << 16;
  QTest::newRow("dollar alone") << "$" << 10;
  QTest::newRow("signed hex") << "-$10" << 10;
  QTest::newRow("C hex") << "0x10" << 10;
  QTest::newRow("space after sign") << "- 5" << 10;
  QTest::newRow("arabic-indic") << QString::fromUtf8("\u0664\u0660") << 10;
  QTest::newRow("full-width") << QString::fromUtf8("\uFF14\uFF10") << 10;
  QTest::newRow("NUL inside") << QString::fromUtf8(
                                     "4\0"
                                     "0",
                                     3)
                              << 10;
  QTest::newRow("many leading zeros") << QString(100000, '0') + "9" << 9;
  QTest::newRow("100000 digits") << QString(100000, '1') << 10;
  QTest::newRow("tabs") << "\t\t" << 10;
  QTest::newRow("arabic-indic 250") << QStringLiteral("٢٥٠") << 10;
  QTest::newRow("100000 zeros then 12") << QString(99998, '0') + "12" << 12;
}

}  // namespace kdtest
