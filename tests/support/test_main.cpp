// The main of every test program that shows widgets: one QApplication, offscreen unless the caller
// chose a platform, for the whole run.

#include <gtest/gtest.h>

#include <QApplication>

#include "support/application.h"

namespace nexor::test {

QApplication& application() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

}  // namespace nexor::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
