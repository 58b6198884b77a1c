#include "platform/ui/exceptions.h"

#include <cstdio>
#include <stdexcept>

#include "platform/db/error.h"
#include "platform/ui/messages.h"

namespace nexor::ui {
namespace {

ExceptionHandler& installedHandler() {
  static ExceptionHandler handler;
  return handler;
}

void showDefault(const std::exception& error) { messageDlg(error.what(), MessageKind::Error, MessageButton::Ok); }

void dispatch(const std::exception& error) {
  // The handler itself may fail (a broken error form); that must not escape either.
  try {
    if (installedHandler()) {
      installedHandler()(error);
    } else {
      showDefault(error);
    }
  } catch (const std::exception& nested) {
    std::fprintf(stderr, "exception handler failed: %s (while reporting: %s)\n", nested.what(), error.what());
  } catch (...) {
    std::fprintf(stderr, "exception handler failed (while reporting: %s)\n", error.what());
  }
}

}  // namespace

ExceptionHandler setExceptionHandler(ExceptionHandler handler) {
  return std::exchange(installedHandler(), std::move(handler));
}

void handleException(std::exception_ptr error) {
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const db::Abort&) {
    // Silent by design: whoever aborted has already told the user.
  } catch (const std::exception& e) {
    dispatch(e);
  } catch (...) {
    dispatch(std::runtime_error("Unknown error"));
  }
}

void handleCurrentException() { handleException(std::current_exception()); }

bool runGuarded(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (...) {
    handleCurrentException();
    return false;
  }
}

}  // namespace nexor::ui
