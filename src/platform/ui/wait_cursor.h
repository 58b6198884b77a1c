#pragma once
// Shows a wait cursor for a scope; the normal cursor comes back also when the scope fails.

namespace nexor::ui {

enum class CursorKind { Wait, DatabaseWait };

class WaitCursor {
 public:
  explicit WaitCursor(CursorKind kind = CursorKind::Wait);
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool active_;
};

}  // namespace nexor::ui
