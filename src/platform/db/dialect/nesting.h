#pragma once
// How deeply a statement or block may nest expressions, queries and statement lists. Deeper text
// is refused with ORA-03095 before reading it could exhaust the stack.

namespace nexor::db::dialect {

inline constexpr int kMaxNesting = 255;

[[noreturn]] void refuseTooDeep();

// One level of a parser's `depth` while alive.
class NestingLevel {
 public:
  explicit NestingLevel(int& depth) : depth_(depth) {
    if (depth_ >= kMaxNesting) refuseTooDeep();
    ++depth_;
  }
  ~NestingLevel() { --depth_; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;

 private:
  int& depth_;
};

}  // namespace nexor::db::dialect
