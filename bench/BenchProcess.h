#pragma once
// Child processes of the bench program: a command run once with its CPU
// time and peak memory taken from the kernel's accounting, the command line
// that reproduces a figure (printed beside it), and a command run under
// callgrind with the instructions spent inside named functions. Plain
// functions; each child writes into a temporary folder of its own.

#include <string>
#include <vector>

namespace bench {

// A command line as a shell reads it back: "NAME=value" entries first,
// every word quoted where it needs to be.
std::string commandLine(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

// What one run of a command took.
struct ProcessRun {
    bool ok = false;        // started and exited with status 0
    long peakKb = 0;        // the largest resident set
    double cpuSeconds = 0;  // user + system
    double wallSeconds = 0;
    std::string output;     // what it printed (standard output and error)
};

// Runs argv (argv[0] a path) with extra "NAME=value" environment entries.
ProcessRun runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

// Instructions a command executed, counted by callgrind.
struct Instructions {
    bool ok = false;
    unsigned long long total = 0;           // the whole process
    std::vector<unsigned long long> inside; // per function asked for: inclusive, 0 when never called
    std::string command;                    // what reproduces the count
};

// Runs argv under callgrind and reads the inclusive instruction count of
// every function whose demangled name begins with one of `functions`
// (e.g. "eng::SkeletonData::load("): the largest matching entry, which is
// the outermost call of a function that calls itself.
Instructions callgrind(const std::vector<std::string>& argv, const std::vector<std::string>& functions,
                       const std::vector<std::string>& env = {});

// The machine's load averages, as uptime prints them.
std::string machineLoad();

}  // namespace bench
