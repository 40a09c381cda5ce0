// Test entry point: one QGuiApplication for the painting and font tests, offscreen by default.
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
  // Test discovery runs the binary outside ctest's environment, where no display may exist.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
