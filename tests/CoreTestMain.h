#pragma once

// main() for a test of code without windows: Qt Core's application object.
#include <QCoreApplication>
#include <QtTest>

#define KD_CORE_TEST_MAIN(TestClass)      \
  int main(int argc, char** argv) {       \
    QCoreApplication app(argc, argv);     \
    TestClass tc;                         \
    return QTest::qExec(&tc, argc, argv); \
  }
