/*
 * Turns a peak trace of engine speeds into a frequency-modulated unit cosine, made in stretches of
 * the caller's size so that no buffer has to span the whole recording. The constructor pads the
 * trace and computes the mean frequency once. tone keeps a running phase sum from one call to the
 * next. The rebuild helpers copy recording rows into a block and overwrite the named channels with
 * that tone.
 */
#include "editor/fm_resynthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/dispatch/error.h"
#include "runtime/numeric/array_ops.h"

namespace editor {

namespace {

// Long enough that a stretch's overhead vanishes, short enough to cost little memory.
constexpr Eigen::Index kStretch = 1 << 15;

}  // namespace

ToneResynthesis::ToneResynthesis(const Eigen::VectorXd& traceT, const Eigen::VectorXd& traceRpm,
                                 Eigen::Index n, double FS, double L)
    : n_(std::max<Eigen::Index>(n, 0)), FS_(FS), L_(L) {
    if (traceT.size() == 0 || traceT.size() != traceRpm.size())
        rt::error("The peak trace holds no values.");
    if (n_ == 0) return;
    const Eigen::Index m = traceT.size();
    x_.resize(m + 2);
    v_.resize(m + 2);
    // Knots at time 0 and at the last sample's time take the end values, so interpolation holds
    // them flat; with FS 100 and n 501 the last knot lies at 5 s.
    x_ << 0, traceT, static_cast<double>(n_ - 1) / FS;
    v_ << traceRpm(0), traceRpm, traceRpm(m - 1);
    // The mean as rt::mean forms it: one running sum in sample order.
    Eigen::VectorXd f;
    double sum = 0;
    // A 100000-sample recording is summed in four passes, the last of 1696 samples.
    for (Eigen::Index first = 0; first < n_; first += kStretch) {
        f.resize(std::min(kStretch, n_ - first));
        frequency(first, f);
        for (double x : f) sum += x;
    }
    fm_ = sum / static_cast<double>(n_);
    if (fm_ >= FS / 2)
        rt::error("The carrier frequency must be less than half the sampling frequency.");
}

void ToneResynthesis::frequency(Eigen::Index first, Eigen::Ref<Eigen::VectorXd> out) const {
    Eigen::VectorXd T(out.size());
    for (Eigen::Index k = 0; k < T.size(); ++k) T(k) = static_cast<double>(first + k) / FS_;
    out = rt::interp1(x_, v_, T) / 60 * L_;
}

void ToneResynthesis::tone(Eigen::Index first, Eigen::Ref<Eigen::VectorXd> out) {
    // Going back would require rebuilding the sum from sample 0, so an earlier start is refused.
    if (first < next_) rt::error("The tone is made in order.");
    // modulate's terms: carrier 2 pi fm t, deviation kf times the running sum of f - fm.
    const double carrier = 2 * std::numbers::pi * fm_;
    const double kf = 2 * std::numbers::pi / FS_;
    Eigen::VectorXd f;
    // Samples skipped between calls still add to the phase sum: this loop catches next_ up to
    // first before the requested stretch is made.
    while (next_ < first) {
        f.resize(std::min(kStretch, first - next_));
        frequency(next_, f);
        for (double x : f) sum_ += x - fm_;
        next_ += f.size();
    }
    frequency(first, out);
    for (Eigen::Index k = 0; k < out.size(); ++k) {
        sum_ += out(k) - fm_;
        const double t = static_cast<double>(first + k) / FS_;
        out(k) = std::cos(carrier * t + kf * sum_);
    }
    next_ = first + out.size();
}

Eigen::Index rebuilt_channels(Eigen::Index channels, const std::vector<int>& ch) {
    // ch is 1-based, so channel c needs at least c columns: Y with 2 columns and ch {4} gives 4.
    for (int c : ch) channels = std::max<Eigen::Index>(channels, c);
    return channels;
}

void rebuild_block(const Eigen::Ref<const Eigen::MatrixXd>& Y, Eigen::Index first,
                   const std::vector<int>& ch, ToneResynthesis& tone,
                   Eigen::Ref<Eigen::MatrixXd> block) {
    const Eigen::Index rows = block.rows();
    block.leftCols(Y.cols()) = Y.middleRows(first, rows);
    // Added columns are zeroed first and the tone then overwrites only the named ones, so an added
    // channel outside ch stays zero.
    block.rightCols(block.cols() - Y.cols()).setZero();
    if (ch.empty()) return;
    Eigen::VectorXd y(rows);
    tone.tone(first, y);
    for (int c : ch) block.col(c - 1) = y;
}

Eigen::MatrixXd rebuild_channels(const Eigen::Ref<const Eigen::MatrixXd>& Y, RowSpan rows,
                                 const std::vector<int>& ch, ToneResynthesis& tone) {
    // The whole span is one block, so the tone for all of it is made in a single call.
    Eigen::MatrixXd out(rows.count, rebuilt_channels(Y.cols(), ch));
    rebuild_block(Y, rows.first, ch, tone, out);
    return out;
}

}  // namespace editor
