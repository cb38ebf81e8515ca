// Opening a name so that it stays beneath a directory: the drive's directory holds a debtor's
// case, and on a shared case directory a symbolic link planted there must not lead a save to
// another file of the host.
#pragma once

#include <sys/types.h>

#include <string>

namespace shell {

// openat(rootFd, relative, flags, mode), except that neither `relative` nor any symbolic link met
// on the way may leave `rootFd`'s directory: an absolute link or one that climbs above it fails
// with EXDEV. Links that stay inside are followed (the last one only without O_NOFOLLOW). Uses
// openat2 with RESOLVE_BENEATH, and where the kernel lacks it the walk below. O_CLOEXEC is always
// added. Returns the descriptor, or -1 with errno set.
int openBeneath(int rootFd, const std::string& relative, int flags, mode_t mode = 0);

// The same by a walk of one component at a time, each opened with O_NOFOLLOW from a directory
// already held, links read and resolved here and ".." taken back up the held directories only.
// openBeneath's fallback, declared for its tests.
int openBeneathByWalk(int rootFd, const std::string& relative, int flags, mode_t mode = 0);

}  // namespace shell
