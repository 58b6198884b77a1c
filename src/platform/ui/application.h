#pragma once
// Application-wide helpers: the QApplication::notify backstop, and the screenshot mode that every
// program built on this layer supports (NEXOR_SCREENSHOT=file.png grabs the active window after
// NEXOR_SCREENSHOT_DELAY ms, 1500 by default, and ends the program).

#include <QApplication>
#include <QString>

namespace nexor::ui {

// A QApplication whose notify routes any exception that an event handler lets through to the
// exception handler, so none crosses the event loop.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Saves a PNG of the active window (or the largest visible window) to `path`; false when there is
// no window or the file cannot be written.
bool saveScreenshot(const QString& path);

// Arms the screenshot mode when NEXOR_SCREENSHOT is set; runs by itself when the application object
// is created, so programs need not call it.
void armScreenshotFromEnvironment();

}  // namespace nexor::ui
