#pragma once
// While one lives, the programs that the calling thread starts gain no capability from
// running as root (SECBIT_NOROOT): the capture program then starts without CAP_NET_RAW, as
// it does for a user when nobody has run setcap on it. Per thread; the destructor restores.
#include <linux/securebits.h>
#include <sys/prctl.h>

class ExecGainsNoCapability {
public:
    ExecGainsNoCapability()
        : saved_(prctl(PR_GET_SECUREBITS)), set_(saved_ >= 0 && prctl(PR_SET_SECUREBITS, saved_ | SECBIT_NOROOT) == 0)
    {
    }
    ~ExecGainsNoCapability()
    {
        if (set_) prctl(PR_SET_SECUREBITS, saved_);
    }
    ExecGainsNoCapability(const ExecGainsNoCapability&) = delete;
    ExecGainsNoCapability& operator=(const ExecGainsNoCapability&) = delete;

    bool Set() const { return set_; }

private:
    int saved_;
    bool set_;
};
