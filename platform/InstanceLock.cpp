#include "InstanceLock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

// Where the lock lives below the home when there is no runtime directory. Not /tmp: any
// local user could make the folder first there and so switch the lock off.
const char* const HomeLockFolder[] = {".local", "state", "instance-locks"};

// A directory of ours, not a link, that grants the given access bits to no one else.
bool Ours(int directory, mode_t deniedToOthers)
{
    struct stat st {};
    return directory >= 0 && ::fstat(directory, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & deniedToOthers) == 0;
}

// Keeps the descriptor of a directory that passes the check; closes it otherwise.
int KeepIfOurs(int directory, mode_t deniedToOthers)
{
    if (Ours(directory, deniedToOthers)) return directory;
    if (directory >= 0) ::close(directory);
    return -1;
}

int OpenDirectoryAt(int parent, const char* name)
{
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The home of the effective user as the password database gives it ($HOME is not asked).
String HomeDirectory()
{
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return String();
    return found->pw_dir && found->pw_dir[0] == '/' ? String(found->pw_dir) : String();
}

// ~/.local/state/instance-locks, each missing part made with mode 0700. Every part is
// walked by descriptor and must be ours and writable by no one else, so nobody else can
// swap a part for one of theirs; the last one must be private. -1 where that fails.
int HomeLockDirectory()
{
    const String home = HomeDirectory();
    if (home.empty()) return -1;
    int directory = KeepIfOurs(::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), 022);
    for (const char* part : HomeLockFolder) {
        if (directory < 0) return -1;
        int next = OpenDirectoryAt(directory, part);
        if (next < 0 && errno == ENOENT && ::mkdirat(directory, part, 0700) == 0) next = OpenDirectoryAt(directory, part);
        ::close(directory);
        directory = KeepIfOurs(next, 022);
    }
    return KeepIfOurs(directory, 077);
}

// The folder of the lock as an open descriptor, or -1 where there is no usable one.
int LockDirectory()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return KeepIfOurs(::open(runtime, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC), 077);
    return HomeLockDirectory();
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
    const int directory = LockDirectory();
    if (directory < 0) return true;
    // Close-on-exec, so a program we start (the browser) never inherits the lock.
    const int fd = ::openat(directory, FileNameFor(name).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    ::close(directory);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // fd stays open: the lock lives on
    const bool heldElsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    return !heldElsewhere;
}
