#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, every write into a file fails (the file size limit is 0),
// for root too, whom file modes do not stop.
class WritesFail {
public:
    WritesFail()
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit none = m_saved;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~WritesFail() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    WritesFail(const WritesFail&) = delete;
    WritesFail& operator=(const WritesFail&) = delete;

private:
    rlimit m_saved{};
};
