#pragma once
// Root reads and writes whatever the permissions say: cases about permissions run as another user
// while this lives. seteuid keeps root as the saved user, so the case gets it back. Run by anyone
// else, it changes nothing (the permissions already bind).

#include <unistd.h>

#include <cstdlib>

namespace nexor::test {

class AsAnotherUser {
 public:
  AsAnotherUser() : switched_(::geteuid() == 0) {
    if (switched_ && ::seteuid(65534) != 0) switched_ = false;
  }
  ~AsAnotherUser() {
    if (switched_ && ::seteuid(0) != 0) std::abort();
  }
  AsAnotherUser(const AsAnotherUser&) = delete;
  AsAnotherUser& operator=(const AsAnotherUser&) = delete;

 private:
  bool switched_;
};

}  // namespace nexor::test
