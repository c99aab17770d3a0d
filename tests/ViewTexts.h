#pragma once

// The grammar of a view's values as one table: the same text given on the
// command line and found in a file's text chunk is taken, or refused, alike.
// Nothing is trimmed; a NUL ends nothing. Below 8 the limit is a range
// question, not grammar (the command counts it as 8, a file is refused), so
// no row goes there.
#include <QtTest>

namespace kdtest {

inline QString WithNul(const char* before, const char* after) {
  return QString::fromLatin1(before) + QChar(0) + QString::fromLatin1(after);
}

inline void ViewTextRows() {
  QTest::addColumn<QString>("option");   // on the command line
  QTest::addColumn<QString>("key");      // in the file
  QTest::addColumn<QString>("text");     // given to both
  QTest::addColumn<QString>("written");  // what a file made from it then carries; empty: refused
  const QString bom(QChar(0xFEFF));      // fromUtf8 would drop it
  struct Kind {
    const char *name, *option, *key;
  };
  const Kind centre{"centre", "--centre", "Centre"}, scale{"scale", "--scale", "PixelsPerUnit"},
      limit{"limit", "--limit", "IterationLimit"}, order{"order", "--order", "ColourOrder"};
  auto row = [](const Kind& k, const char* what, const QString& text, const char* written) {
    QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(k.name, what)))
        << k.option << k.key << text << written;
  };
  row(centre, "hexadecimal", "0x1p-1,-0x1p-3", "0x8p-4,-0x8p-6");
  row(centre, "decimal", "-0.25,1e-3", "-0x8p-5,0x8.3126e978d4fdf3bp-13");
  row(centre, "leading space", " 0.5,0", "");
  row(centre, "trailing space", "0.5,0 ", "");
  row(centre, "space after the comma", "0.5, 0", "");
  row(centre, "trailing tab", "0.5,0\t", "");
  row(centre, "trailing newline", "0.5,0\n", "");
  row(centre, "byte-order mark", bom + "0.5,0", "");
  row(centre, "NUL inside", WithNul("0.5", ",0"), "");
  row(centre, "NUL after", WithNul("0.5,0", "9"), "");
  row(centre, "not finite", "inf,0", "");
  row(centre, "one number", "0.5", "");
  row(scale, "decimal", "100", "0xc.8p+3");
  row(scale, "hexadecimal", "0x1.8p+7", "0xcp+4");
  row(scale, "leading space", " 100", "");
  row(scale, "trailing newline", "100\n", "");
  row(scale, "NUL inside", WithNul("100", " 0"), "");
  row(scale, "zero", "0", "");
  row(scale, "negative", "-5", "");
  row(scale, "beyond the format", "1e5000", "");
  row(limit, "decimal", "250", "250");
  row(limit, "leading spaces, as the field takes them", "  40", "40");
  row(limit, "hexadecimal", "$20", "32");
  row(limit, "largest", "2147483647", "2147483647");
  row(limit, "beyond 32 bits", "2147483648", "");
  row(limit, "trailing space", "40 ", "");
  row(limit, "leading tab", "\t40", "");
  row(limit, "trailing newline", "25\n", "");
  row(limit, "NUL inside", WithNul("25", " 0"), "");
  row(limit, "byte-order mark", bom + "40", "");
  row(order, "1", "1", "1");
  row(order, "3", "3", "3");
  row(order, "4", "4", "");
  row(order, "leading space", " 1", "");
  row(order, "trailing newline", "2\n", "");
  row(order, "leading zero", "01", "");
}

}  // namespace kdtest
