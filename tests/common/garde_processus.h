// Ends a child process a test started by its pid when the test leaves, however it leaves (a failed
// ASSERT returns early): killed and reaped, never left running.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <csignal>

class GardeProcessus {
public:
    explicit GardeProcessus(pid_t pid = 0) : pid_(pid) {}
    GardeProcessus(const GardeProcessus&) = delete;
    GardeProcessus& operator=(const GardeProcessus&) = delete;
    ~GardeProcessus() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    void garde(pid_t pid) { pid_ = pid; }
    pid_t pid() const { return pid_; }
    // Waits for the end the test brought about; the status, and nothing left to end.
    int attend() {
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, 0);
        if (r == pid_) pid_ = 0;
        return r == -1 ? -1 : status;
    }

private:
    pid_t pid_;
};
