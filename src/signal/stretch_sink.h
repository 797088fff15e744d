// A taker of one signal's samples handed over in order, a stretch at a time, straight into
// memory of its own: so that one read of a recording can feed several conversions without
// the recording, or a copy of a stretch, ever being held for them.
#pragma once

#include <Eigen/Dense>
#include <algorithm>

namespace sig {

class StretchSink {
public:
    virtual ~StretchSink() = default;
    // Room for the next `count` samples; the caller writes them there, then calls took().
    virtual double* room(Eigen::Index count) = 0;
    // The `count` samples written to the last room() are the signal's next ones.
    virtual void took(Eigen::Index count) = 0;

    // Hands over samples in stretches of at most `stretch`: `read(first, count, out)` writes
    // samples first … first + count - 1 to out.
    template <class Read>
    void drain(Eigen::Index samples, Eigen::Index stretch, Read&& read) {
        for (Eigen::Index first = 0; first < samples; first += stretch) {
            const Eigen::Index count = std::min(stretch, samples - first);
            read(first, count, room(count));
            took(count);
        }
    }
};

}  // namespace sig
