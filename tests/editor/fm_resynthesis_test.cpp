// The tone that replaces an erased channel, checked sample by sample.
#include "editor/fm_resynthesis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "runtime/dispatch/error.h"
#include "runtime/numeric/array_ops.h"
#include "signal/modulate.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The whole frequency and tone of a resynthesis, as one stretch each.
struct Whole {
    Eigen::VectorXd f, y;
};
Whole whole(const Eigen::VectorXd& t, const Eigen::VectorXd& rpm, Eigen::Index n, double FS,
            double L) {
    editor::ToneResynthesis r(t, rpm, n, FS, L);
    Whole w{Eigen::VectorXd(n), Eigen::VectorXd(n)};
    r.frequency(0, w.f);
    r.tone(0, w.y);
    return w;
}

// A trace that rises, falls and rises again between 0.4 s and 4.6 s.
struct Trace {
    Eigen::VectorXd t = Eigen::VectorXd::LinSpaced(43, 0.4, 4.6);
    Eigen::VectorXd rpm =
        (4000 + 1500 * (Eigen::VectorXd::LinSpaced(43, 0, 9)).array().sin()).matrix();
};

TEST(FmResynthesis, AConstantTraceGivesAPureCosineAtThatFrequency) {
    const double FS = 8820, L = 3;
    const Eigen::VectorXd t = Eigen::VectorXd::LinSpaced(10, 0.2, 2.0);
    const Eigen::VectorXd rpm = Eigen::VectorXd::Constant(10, 6000);  // 300 Hz
    const Whole r = whole(t, rpm, 20000, FS, L);
    for (Eigen::Index n = 0; n < r.y.size(); ++n) {
        ASSERT_DOUBLE_EQ(r.f(n), 300);
        ASSERT_NEAR(r.y(n), std::cos(2 * kPi * 300 * double(n) / FS), 1e-9) << n;
    }
}

TEST(FmResynthesis, HoldsTheEndValuesAndIntegratesTheFrequencySampleBySample) {
    const double FS = 1000, L = 2;
    Eigen::VectorXd t(3), rpm(3);
    t << 0.5, 1.0, 1.5;
    rpm << 3000, 6000, 4500;  // 100, 200, 150 Hz
    const Eigen::Index n = 2000;
    const Whole r = whole(t, rpm, n, FS, L);
    EXPECT_DOUBLE_EQ(r.f(0), 100);
    EXPECT_DOUBLE_EQ(r.f(499), 100);
    EXPECT_DOUBLE_EQ(r.f(750), 150);
    EXPECT_DOUBLE_EQ(r.f(1250), 175);
    EXPECT_DOUBLE_EQ(r.f(1999), 150);
    // y(n) = cos(2 pi fm T(n) + 2 pi/FS sum_{k <= n} (f(k) - fm)).
    const double fm = r.f.mean();
    double sum = 0;
    for (Eigen::Index k = 0; k < n; ++k) {
        sum += r.f(k) - fm;
        ASSERT_NEAR(r.y(k), std::cos(2 * kPi * fm * double(k) / FS + 2 * kPi / FS * sum), 1e-9)
            << k;
    }
}

// The saved file and the hand-back must not move by a bit from what modulate makes of the
// interpolated trace, however the tone is cut into stretches.
TEST(FmResynthesis, IsModulatesToneToTheBitInAnyStretches) {
    const Trace trace;
    const double FS = 11025, L = 3;
    const Eigen::Index n = 5 * 11025 + 17;
    const Whole r = whole(trace.t, trace.rpm, n, FS, L);

    const Eigen::VectorXd T = Eigen::VectorXd::LinSpaced(n, 0, double(n - 1)) / FS;
    Eigen::VectorXd x(45), v(45);
    x << 0, trace.t, T(n - 1);
    v << trace.rpm(0), trace.rpm, trace.rpm(42);
    const Eigen::VectorXd f = rt::interp1(x, v, T) / 60 * L;
    const double fm = rt::mean(f);
    const Eigen::MatrixXd y =
        *sig::modulate(f.array() - fm, fm, FS, "fm", Eigen::MatrixXd::Constant(1, 1, 2 * kPi / FS))
             .y;
    ASSERT_EQ(r.f, f);
    ASSERT_EQ(r.y, y.col(0));

    for (const Eigen::Index stretch : {1, 7, 4096, 40000}) {
        editor::ToneResynthesis parts(trace.t, trace.rpm, n, FS, L);
        // From a later sample on: the samples passed over still count in the phase.
        const Eigen::Index start = stretch == 7 ? 12345 : 0;
        for (Eigen::Index first = start; first < n; first += stretch) {
            Eigen::VectorXd part(std::min(stretch, n - first));
            parts.tone(first, part);
            ASSERT_EQ(part, r.y.segment(first, part.size())) << stretch << " at " << first;
            Eigen::VectorXd fpart(part.size());
            parts.frequency(first, fpart);
            ASSERT_EQ(fpart, r.f.segment(first, part.size())) << stretch << " at " << first;
        }
    }
}

TEST(FmResynthesis, RebuildsTheChosenChannelsOfTheKeptRows) {
    const Trace trace;
    const double FS = 8820, L = 3;
    const Eigen::Index n = 3 * 8820;
    const Eigen::VectorXd y = whole(trace.t, trace.rpm, n, FS, L).y;
    const Eigen::MatrixXd Y = Eigen::MatrixXd::Random(n, 2);
    const editor::RowSpan rows{1000, 20000};
    const auto tone_rows = y.segment(1000, 20000);
    const auto Y_rows = Y.middleRows(1000, 20000);

    struct Case {
        Eigen::Index channels;
        std::vector<int> ch;
        Eigen::MatrixXd expected;
    };
    Eigen::MatrixXd both(20000, 2), second(20000, 2), first(20000, 2), mono_out(20000, 2);
    both << tone_rows, tone_rows;
    second << Y_rows.col(0), tone_rows;
    first << tone_rows, Y_rows.col(1);
    // A mono recording with the tone on channel 2 becomes two channels.
    mono_out << Y_rows.col(0), tone_rows;
    for (const Case& c : {Case{2, {1, 2}, both}, Case{2, {2}, second}, Case{2, {1}, first},
                          Case{1, {2}, mono_out}}) {
        editor::ToneResynthesis tone(trace.t, trace.rpm, n, FS, L);
        EXPECT_EQ(editor::rebuild_channels(Y.leftCols(c.channels), rows, c.ch, tone), c.expected);
    }
    // A channel beyond the next one leaves zeros between.
    editor::ToneResynthesis tone(trace.t, trace.rpm, n, FS, L);
    const Eigen::MatrixXd wide = editor::rebuild_channels(Y.leftCols(1), rows, {3}, tone);
    ASSERT_EQ(wide.cols(), 3);
    EXPECT_TRUE(wide.col(1).isZero(0));
    EXPECT_EQ(wide.col(2), tone_rows);
}

TEST(FmResynthesis, NoSamplesGiveNoToneAndWhatModulateRefusesIsAnError) {
    const Eigen::VectorXd t = Eigen::VectorXd::Constant(1, 0.2);
    EXPECT_EQ(editor::ToneResynthesis(t, t, 0, 8820, 3).size(), 0);
    EXPECT_THROW(editor::ToneResynthesis(Eigen::VectorXd(), Eigen::VectorXd(), 10, 8820, 3),
                 rt::Error);
    // 90000 rpm at 3 per revolution is 4500 Hz, above half of 8820 Hz.
    const Eigen::VectorXd fast = Eigen::VectorXd::Constant(1, 90000);
    EXPECT_THROW(editor::ToneResynthesis(t, fast, 100, 8820, 3), rt::Error);
}

}  // namespace
