#pragma once

// main() for a test: the program's own application object, on the offscreen
// platform unless the environment picks another. The boxes that only tell
// the user something are kept here, never shown; the settings are each test's
// own, never the user's.
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "Application.h"

namespace kdtest {
inline QStringList& InfoBoxes() {
  static QStringList boxes;
  return boxes;
}
}  // namespace kdtest

#define KD_TEST_MAIN(TestClass)                                                                   \
  int main(int argc, char** argv) {                                                               \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");  \
    kd::TApplication app(argc, argv);                                                             \
    app.SetTitle(QStringLiteral("Kiviosa dodidu"));                                               \
    app.InfoBox = [](const QString& c, const QString& t) { kdtest::InfoBoxes() << c + "|" + t; }; \
    const QTemporaryDir settings;                                                                 \
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());           \
    TestClass tc;                                                                                 \
    return QTest::qExec(&tc, argc, argv);                                                         \
  }
