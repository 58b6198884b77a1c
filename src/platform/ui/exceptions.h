#pragma once
// Handlers run guarded: no exception crosses Qt's event loop. Failures reach the application's
// exception handler; nexor::db::Abort ends an operation without any message.

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace nexor::ui {

using ExceptionHandler = std::function<void(const std::exception&)>;

// Installs the handler that shows failures (the error form installs itself here); an empty handler
// restores the default, a message box with the text. Returns the previous handler.
ExceptionHandler setExceptionHandler(ExceptionHandler handler);

// Routes the exception being handled (call inside a catch block) or `error` to the handler.
void handleCurrentException();
void handleException(std::exception_ptr error);

// Runs `action`; a failure goes to the handler. True when it ran to the end.
bool runGuarded(const std::function<void()>& action);

// Wraps a callable so that any exception it throws goes to the handler instead of its caller.
// A wrapped callable that returns a value returns a value-initialised one after a failure.
template <class F>
auto guarded(F f) {
  return [f = std::move(f)](auto&&... args) mutable {
    using R = std::invoke_result_t<F&, decltype(args)...>;
    try {
      return std::invoke(f, std::forward<decltype(args)>(args)...);
    } catch (...) {
      handleCurrentException();
      if constexpr (!std::is_void_v<R>) return R{};
    }
  };
}

}  // namespace nexor::ui
