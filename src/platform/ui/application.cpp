#include "platform/ui/application.h"

#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/exceptions.h"

namespace nexor::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    handleCurrentException();
    return false;
  }
}

bool saveScreenshot(const QString& path) {
  QWidget* target = QApplication::activeModalWidget();
  if (!target) target = QApplication::activeWindow();
  if (!target) {
    int bestArea = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      int area = w->width() * w->height();
      if (w->isVisible() && area > bestArea) {
        bestArea = area;
        target = w;
      }
    }
  }
  return target && target->grab().save(path, "PNG");
}

void armScreenshotFromEnvironment() {
  const QString path = qEnvironmentVariable("NEXOR_SCREENSHOT");
  if (path.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  bool ok = false;
  int delay = qEnvironmentVariableIntValue("NEXOR_SCREENSHOT_DELAY", &ok);
  if (!ok || delay < 0) delay = 1500;
  QTimer::singleShot(delay, qApp, [path] {
    const bool saved = saveScreenshot(path);
    std::fprintf(stderr, saved ? "screenshot saved to %s\n" : "screenshot failed: %s\n", qPrintable(path));
    std::fflush(nullptr);
    // The program may sit in nested modal loops of its own; screenshot mode ends it outright.
    std::_Exit(saved ? 0 : 1);
  });
}

}  // namespace nexor::ui

namespace {
void armScreenshotAtStartup() { nexor::ui::armScreenshotFromEnvironment(); }
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(armScreenshotAtStartup)
