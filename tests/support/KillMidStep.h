#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// One step of a child that is killed mid-work: step v (2, 3, ...) calls
// `starting` just before the work that should be cut begins.
using KilledStep = std::function<void(int v, const std::function<void()>& starting)>;

// Runs the steps in a child process and kills it with SIGKILL once
// `stepsBeforeKill` of them have begun, so that the last one is cut
// somewhere in the middle. Nothing of the child's state reaches the caller.
inline void killMidStep(int stepsBeforeKill, const KilledStep& step) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        auto starting = [&] {
            char started = 's';
            if (write(pipeEnds[1], &started, 1) != 1)
                _exit(2);
        };
        for (int v = 2;; ++v)
            step(v, starting);
    }
    close(pipeEnds[1]);
    char started;
    for (int i = 0; i < stepsBeforeKill; ++i)
        ASSERT_EQ(read(pipeEnds[0], &started, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    EXPECT_TRUE(WIFSIGNALED(status));
}
