// cputime: runs a command and prints the processor time it used (user + system, microsecond
// resolution from wait4), its wall-clock time and its peak resident memory.
//
//   cputime COMMAND [ARGS...]    prints "cpu_s <s> user_s <s> sys_s <s> wall_s <s> maxrss_kb <kB> exit
//   <status>"
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: cputime COMMAND [ARGS...]\n");
        return 2;
    }
    timespec t0{}, t1{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror("cputime: exec");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &t1);
    const double user = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6;
    const double sys = usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    const double wall = (t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) / 1e9;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("cpu_s %.6f user_s %.6f sys_s %.6f wall_s %.3f maxrss_kb %ld exit %d\n", user + sys, user,
                sys, wall, usage.ru_maxrss, code);
    return code;
}
