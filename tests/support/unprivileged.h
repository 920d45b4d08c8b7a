// Lets a test see what an ordinary user sees: root reads and opens any file, so checks
// of refused access run in a child that has given up root first.
#pragma once

#include <grp.h>
#include <unistd.h>

namespace testsupport {

// The user and group "nobody" on Debian and most other systems.
inline constexpr uid_t kUnprivilegedUid = 65534;
inline constexpr gid_t kUnprivilegedGid = 65534;

// For a child after fork: when running as root, becomes nobody for good (groups
// first, the user last, as only root may change them). Other users already meet
// file permissions and stay as they are. Returns false when the switch failed.
inline bool drop_root() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedGid) == 0 &&
         ::setuid(kUnprivilegedUid) == 0 && ::geteuid() != 0;
}

}  // namespace testsupport
