// The process's resident memory as the kernel counts it, for benchmarks that report memory
// beside time.
#pragma once

#include <fstream>
#include <string>

namespace bench {

// MB from /proc/self/status ("VmRSS": now, "VmHWM": the peak since the last resetPeak).
inline double statusMB(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::stod(line.substr(key.size() + 1)) / 1024;
    return 0;
}

// Starts the peak ("VmHWM") anew from what the process holds now.
inline void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace bench
