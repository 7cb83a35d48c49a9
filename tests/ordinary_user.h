// The user that tests of permissions (unreadable directories, files that may
// not be deleted) run their program as: the suite's own user, or "nobody"
// when the suite runs as root, whom no permission bit stops. Such a test
// starts its program in a child that gives up root before it goes on, and
// gives its files to that user, so that only the bits it set stand in the way.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <stdexcept>

struct OrdinaryUser {
  uid_t uid;
  gid_t gid;
};

// Whether the suite runs as root, so that the tests of permissions need a
// user of their own.
inline bool RunsAsRoot() { return geteuid() == 0; }

// The suite's own user, or nobody when that is root.
inline OrdinaryUser TheOrdinaryUser() {
  if (!RunsAsRoot()) return {geteuid(), getegid()};
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) throw std::runtime_error("no user \"nobody\" on this machine");
  return {nobody->pw_uid, nobody->pw_gid};
}

// In a child process, before it runs what is tested: leaves root for the
// ordinary user (nothing to do when the suite is not root). Exits 124 when
// the change cannot be made, so that a test never goes on as root unawares.
inline void BecomeOrdinaryUser() {
  if (!RunsAsRoot()) return;
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr || setgroups(0, nullptr) != 0 ||
      setresgid(nobody->pw_gid, nobody->pw_gid, nobody->pw_gid) != 0 ||
      setresuid(nobody->pw_uid, nobody->pw_uid, nobody->pw_uid) != 0 || geteuid() == 0) {
    _exit(124);
  }
}
