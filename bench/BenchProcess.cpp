/*
 * Runs a command as a child process and reports what it cost. runProcess forks, sends the child's
 * output to a file in a temporary folder, waits, and takes the figures from the kernel's record of
 * that child. callgrind builds on it with two runs in a fixed order: valgrind writes a profile,
 * then callgrind_annotate turns it into text that is parsed for counts. Failures come back as a
 * result whose ok is false, so callers must test ok before using the figures.
 */
#include "BenchProcess.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bench {
namespace {

// Single quotes keep a shell from expanding anything inside; an inner quote closes the string,
// adds an escaped quote and reopens it, so it's becomes 'it'\''s'. An empty word becomes '' so
// that it still counts as an argument.
std::string shellWord(const std::string& word) {
    const bool plain = !word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                               "0123456789_-+=/.,:%@") == std::string::npos;
    if (plain) return word;
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::string commandLine(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    std::string out;
    for (const std::string& e : env) out += shellWord(e) + " ";
    for (size_t i = 0; i < argv.size(); ++i) out += (i ? " " : "") + shellWord(argv[i]);
    return out;
}

ProcessRun runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    ProcessRun out;
    if (argv.empty()) return out;
    char dir[] = "/tmp/belq_bench_child_XXXXXX";
    if (!mkdtemp(dir)) return out;
    // A file rather than a pipe takes the output, so a child that prints a lot cannot block while
    // the parent only waits.
    const std::string logPath = std::string(dir) + "/output.txt";
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            ::close(fd);
        }
        // putenv keeps the pointer instead of copying; the strings in env stay alive until execvp
        // replaces the process.
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> raw;
        for (const std::string& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
        raw.push_back(nullptr);
        execvp(raw[0], raw.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers
        // inherited from the parent, and 127 leaves ok false.
        _exit(127);
    }
    if (pid > 0) {
        int status = 0;
        struct rusage usage {};
        // wait4 gives the usage of this one child, where getrusage would add up all children
        // waited for so far.
        if (wait4(pid, &status, 0, &usage) == pid) {
            out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            out.peakKb = usage.ru_maxrss;
            out.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                             (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        }
    }
    out.output = readAll(logPath);
    std::filesystem::remove_all(dir);
    return out;
}

Instructions callgrind(const std::vector<std::string>& argv, const std::vector<std::string>& functions,
                       const std::vector<std::string>& env) {
    Instructions out;
    // Sized before the first early return, so inside has one slot per function even on failure.
    out.inside.assign(functions.size(), 0);
    char dir[] = "/tmp/belq_bench_callgrind_XXXXXX";
    if (!mkdtemp(dir)) return out;
    const std::string profile = std::string(dir) + "/callgrind.out";
    std::vector<std::string> run{"valgrind", "--tool=callgrind", "--callgrind-out-file=" + profile};
    run.insert(run.end(), argv.begin(), argv.end());
    const std::vector<std::string> annotate{"callgrind_annotate", "--inclusive=yes", "--threshold=100", profile};
    // The command to print names a file that stays, and picks the lines read.
    const std::string kept = "/tmp/belq-callgrind.out";
    std::vector<std::string> shown = run;
    // Index 2 is the output option in run above; the two must stay in step.
    shown[2] = "--callgrind-out-file=" + kept;
    std::string pattern = "PROGRAM TOTALS";
    // Cut at the parenthesis, which grep -E would read as the start of a group.
    for (const std::string& f : functions) pattern += "|" + f.substr(0, f.find('('));
    out.command = commandLine(shown, env) + " && callgrind_annotate --inclusive=yes " + kept + " | grep -E " +
                  shellWord(pattern);
    const ProcessRun ran = runProcess(run, env);
    const ProcessRun listed = ran.ok ? runProcess(annotate) : ProcessRun{};
    std::filesystem::remove_all(dir);
    if (!listed.ok) return out;
    // Lines: "123,456,789 (12.34%)  file:function(args) [object]".
    std::istringstream lines(listed.output);
    for (std::string line; std::getline(lines, line);) {
        size_t i = line.find_first_not_of(' ');
        if (i == std::string::npos || line[i] < '0' || line[i] > '9') continue;
        unsigned long long n = 0;
        // Commas are skipped, so "1,234" gives 1234, and i ends just past the count.
        for (; i < line.size() && (std::isdigit(static_cast<unsigned char>(line[i])) || line[i] == ','); ++i)
            if (line[i] != ',') n = n * 10 + static_cast<unsigned>(line[i] - '0');
        if (line.find("PROGRAM TOTALS") != std::string::npos) {
            out.total = n;
            continue;
        }
        // The search starts after the count; the function name follows the colon.
        const size_t colon = line.find(':', i);
        if (colon == std::string::npos) continue;
        for (size_t k = 0; k < functions.size(); ++k)
            if (line.compare(colon + 1, functions[k].size(), functions[k]) == 0 && n > out.inside[k]) out.inside[k] = n;
    }
    out.ok = out.total > 0;
    return out;
}

std::string machineLoad() {
    double avg[3] = {0, 0, 0};
    if (getloadavg(avg, 3) != 3) return "load unknown";
    char text[128];
    std::snprintf(text, sizeof text, "load average %.2f, %.2f, %.2f on %ld processors", avg[0], avg[1], avg[2],
                  sysconf(_SC_NPROCESSORS_ONLN));
    return text;
}

}  // namespace bench
