#pragma once

// main() for a test: the program's own application object, on the offscreen
// platform unless the environment picks another.
#include <QtTest>

#include "Application.h"

#define KD_TEST_MAIN(TestClass)                                                                  \
  int main(int argc, char** argv) {                                                              \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    kd::TApplication app(argc, argv);                                                            \
    app.SetTitle(QStringLiteral("Kiviosa dodidu"));                                              \
    TestClass tc;                                                                                \
    return QTest::qExec(&tc, argc, argv);                                                        \
  }
