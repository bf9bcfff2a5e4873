#include "InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// A directory that only this user can write to: ours, not a link, no access for others.
bool OwnPrivateDirectory(const String& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

String LockDirectory()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return OwnPrivateDirectory(runtime) ? String(runtime) : String();
    const String fallback = "/tmp/instance-locks-" + IntToStr(::geteuid());
    if (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return String();
    return OwnPrivateDirectory(fallback) ? fallback : String();
}

String FileNameFor(const String& name)
{
    String file;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-';
        file += plain ? c : '_';
    }
    return file + ".lock";
}

}  // namespace

bool TakeInstanceLock(const String& name)
{
    const String directory = LockDirectory();
    if (directory.empty()) return true;
    const String path = directory + "/" + FileNameFor(name);
    // Close-on-exec, so a program we start (the browser) never inherits the lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // fd stays open: the lock lives on
    const bool heldElsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    return !heldElsewhere;
}
