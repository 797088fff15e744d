// The tone that replaces a channel after erasing: a unit cosine whose frequency follows the
// cleaned peak trace sample by sample. It is made a stretch at a time, so that neither the
// window's save nor its hand-back holds it whole beside the recording.
#pragma once

#include <Eigen/Dense>
#include <vector>

#include "editor/editor_window.h"

namespace editor {

// The trace (times [s] and engine speeds [1/min]) resynthesised for n samples at FS Hz
// (sample i at i/FS s), with L the rpm-to-frequency factor. The first trace value holds from
// time 0 to the first trace time, the last from the last trace time to the last sample; in
// between the trace is interpolated linearly into the frequency f. The tone is
// y(i) = cos(2 pi fm T(i) + 2 pi/FS sum_{k<=i} (f(k) - fm)) with fm the mean of f, as
// sig::modulate's "fm" makes it, to the bit.
class ToneResynthesis {
public:
    // rt::Error for an empty trace, and modulate's error when fm lies at or above FS/2 (n > 0).
    ToneResynthesis(const Eigen::VectorXd& traceT, const Eigen::VectorXd& traceRpm, Eigen::Index n,
                    double FS, double L);

    Eigen::Index size() const { return n_; }

    // f [Hz] at samples first, first + 1, ... (as many as `out` holds).
    void frequency(Eigen::Index first, Eigen::Ref<Eigen::VectorXd> out) const;

    // y at samples first, first + 1, ...; stretches are asked in order (first at or after the
    // end of the previous one), since each sample's phase sums all before it.
    void tone(Eigen::Index first, Eigen::Ref<Eigen::VectorXd> out);

private:
    Eigen::VectorXd x_, v_;  // the trace with its held ends
    Eigen::Index n_;
    double FS_, L_, fm_ = 0;
    Eigen::Index next_ = 0;  // the first sample not yet summed
    double sum_ = 0;
};

// The number of channels a rebuilt recording has: Y's, or more when `ch` (1-based) names a
// channel beyond Y's last.
Eigen::Index rebuilt_channels(Eigen::Index channels, const std::vector<int>& ch);

// `block` (rows by rebuilt_channels) set to Y's rows from `first` on, each channel of `ch`
// replaced by the tone at those rows and added channels zero where no tone goes.
void rebuild_block(const Eigen::Ref<const Eigen::MatrixXd>& Y, Eigen::Index first,
                   const std::vector<int>& ch, ToneResynthesis& tone,
                   Eigen::Ref<Eigen::MatrixXd> block);

// Y's rows `rows`, all channels, rebuilt as rebuild_block does.
Eigen::MatrixXd rebuild_channels(const Eigen::Ref<const Eigen::MatrixXd>& Y, RowSpan rows,
                                 const std::vector<int>& ch, ToneResynthesis& tone);

}  // namespace editor
