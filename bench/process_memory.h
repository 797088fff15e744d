// The resident memory of this process, from /proc/self/status.
#pragma once

#include <fstream>
#include <string>

namespace bench {

// kB of a line of /proc/self/status ("VmRSS", "VmHWM"); 0 when it is missing.
inline double status_kb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::stod(line.substr(key.size() + 1));
    return 0;
}

// Starts a new peak: VmHWM falls back to the resident set of now.
inline void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace bench
