/*
 * Runs a program in a forked child and takes signals synchronously meanwhile. The constructor
 * blocks them, and run() collects them one by one, passing them on or checking whether the child
 * has ended.
 */
#include "launcher/supervised_program.h"

#include <sys/wait.h>

#include <cstdio>
#include <initializer_list>

#include "headless/file_descriptor.h"

namespace qor::launcher {
namespace {

constexpr int kCannotExecute = 126;
constexpr int kNotFound = 127;
constexpr int kKilledBySignal = 128;

}  // namespace

SupervisedProgram::SupervisedProgram(char** arguments) : arguments_(arguments) {
    // If our parent ignored SIGCHLD, the child's status would be thrown away.
    std::signal(SIGCHLD, SIG_DFL);
    sigemptyset(&awaited_);
    for (int signal : {SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2}) {
        sigaddset(&awaited_, signal);
    }
    pthread_sigmask(SIG_BLOCK, &awaited_, &originalMask_);
}

int SupervisedProgram::run() const {
    const pid_t child = fork();
    if (child < 0) throwSystemError("fork");
    if (child == 0) {
        // The signal mask survives exec, so without this the program would start with SIGTERM and
        // SIGINT blocked.
        pthread_sigmask(SIG_SETMASK, &originalMask_, nullptr);
        becomeProgram(arguments_);
    }

    int status = 0;
    // A signal that arrives between waitpid and sigwaitinfo stays pending because it is blocked,
    // so the child's end is not missed.
    while (waitpid(child, &status, WNOHANG) == 0) {
        siginfo_t received{};
        const int signal = sigwaitinfo(&awaited_, &received);
        // What the terminal sends has reached the child too.
        if (signal > 0 && signal != SIGCHLD && received.si_code != SI_KERNEL) kill(child, signal);
    }
    // A child killed by SIGTERM, which is 15, gives 143.
    return WIFSIGNALED(status) ? kKilledBySignal + WTERMSIG(status) : WEXITSTATUS(status);
}

void becomeProgram(char** arguments) {
    execvp(arguments[0], arguments);
    // Read before perror, which may change errno.
    const int status = errno == ENOENT ? kNotFound : kCannotExecute;
    std::perror(arguments[0]);
    _exit(status);
}

}  // namespace qor::launcher
