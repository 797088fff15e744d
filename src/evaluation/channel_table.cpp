/*
 * Turns a recording's two channels into rows of time, speed and engine speed, choosing a
 * conversion by the pair of channel types. Table holds either the recording as a matrix, which the
 * editors may replace, or a file source; a file is read once and what that pass gave is kept in
 * taken_ for every later request. convert looks up the case with pair(), runs the editor (matrix
 * only), calls the tone and pulse conversions and scales their results by the parameters. Where a
 * case has a separate engine-speed series, convert interpolates it onto the speed times. Both
 * channel_table overloads build a Table and hand it to convert.
 */
#include "evaluation/channel_table.h"

#include <algorithm>
#include <memory>

#include "runtime/dispatch/error.h"
#include "runtime/host.h"
#include "runtime/numeric/array_ops.h"
#include "runtime/value/text_ops.h"
#include "signal/resample.h"

namespace evaluation {

namespace {

// A case of the table: the types of channel 1 and channel 2.
constexpr int pair(Signal ch1, Signal ch2) {
    // Distinct for every pair only while each Signal value lies in 0..9; for example, values 2 and
    // 3 give 23.
    return 10 * static_cast<int>(ch1) + static_cast<int>(ch2);
}

Eigen::RowVectorXd row(const Eigen::VectorXd& v) { return v.transpose(); }

// interp1(t_rpm, rpm, t); with `extend`, the series gains the point (t(end), rpm(end)) first
// when the speed outlasts it. Inside the series that point would stand out of time order and
// give the last speed sample a later engine speed than its own.
Eigen::RowVectorXd join(const Eigen::VectorXd& t_rpm, const Eigen::VectorXd& rpm,
                        const Eigen::VectorXd& t, bool extend) {
    if (t.size() == 0) return {};
    // No engine-speed samples: every speed sample gets NaN, which the RunSeries contract allows.
    if (rpm.size() == 0) return Eigen::RowVectorXd::Constant(t.size(), std::nan(""));
    Eigen::VectorXd x = t_rpm, y = rpm;
    // Example: t ends at 12.0 and t_rpm ends at 11.5. The point (12.0, last rpm) is appended, so
    // samples between 11.5 and 12.0 fall inside the series and take the last engine speed.
    if (extend && t(t.size() - 1) > x.maxCoeff()) {
        x.conservativeResize(x.size() + 1);
        y.conservativeResize(y.size() + 1);
        x(x.size() - 1) = t(t.size() - 1);
        y(y.size() - 1) = rpm(rpm.size() - 1);
    }
    return row(rt::interp1(x, y, t));
}

// Shifts the times so that the first is 0; an empty series stays empty.
Eigen::VectorXd from_zero(Eigen::VectorXd t) {
    if (t.size() > 0) t.array() -= t(0);
    return t;
}

// What the case of (ch1, ch2) converts: one channel or the mean of both (0), as a tone or
// as pulses, so that one pass over a recording's file serves every conversion of the case.
struct Wanted {
    int ch;
    bool tone;
};
// Empty when channel2_type cannot decode the choice. Example: (Drum, Drum) gives {0, tone}, and
// (Wheel, Ignition) gives {1, pulse}, {2, pulse}.
std::vector<Wanted> wanted(int sig_ch1, int sig_ch2) {
    using enum Signal;
    const std::optional<Signal> b = channel2_type(sig_ch1, sig_ch2);
    if (!b) return {};
    const auto a = static_cast<Signal>(sig_ch1);
    const auto tone = [](Signal s) { return s == Alternator || s == Drum; };
    // Two channels of one kind are converted as their mean.
    if (a == *b && a != Off) return {{0, tone(a)}};
    std::vector<Wanted> w;
    if (a != Off) w.push_back({1, tone(a)});
    if (*b != Off) w.push_back({2, tone(*b)});
    return w;
}

class Table {
public:
    Table(Eigen::MatrixXd Y, double FS, const ChannelParams& p, const ChannelCalls& c)
        : FS_(FS), p_(p), c_(c), L_(p.l) {
        take(std::move(Y));
    }
    // The conversions take what one pass over the file gave; the editors, which take the
    // whole recording, do not run.
    Table(const sig::WavSource& source, const ChannelParams& p, const ChannelCalls& c)
        : source_(source), FS_(source.Fs), p_(p), c_(c), L_(p.l) {}

    // The drum's sensor signals per engine revolution.
    double drum() const { return p_.W / p_.ur * p_.u / p_.r; }
    // Later editor and tone calls use L_, so drum cases call this before them. Example: W=2, ur=4,
    // u=3, r=1.5 gives 2/4·3/1.5 = 1.
    void use_drum() { L_ = drum(); }

    // Cut window, then erase window, on channels ch; false when either was cancelled.
    bool tone_editor(const std::vector<int>& ch) {
        // Editor box unticked: Y_ stays as it was and the run goes on.
        if (!p_.cut) return true;
        std::optional<Eigen::MatrixXd> cut = c_.cut_file_spect(Y_, FS_, ch, L_, p_.mr, p_.Mr);
        if (!cut) return false;
        std::optional<ChannelCalls::Erased> er = c_.era_file_spect(*cut, FS_, ch, L_, p_.mr, p_.Mr);
        if (!er) return false;
        take(std::move(er->Y));
        // Kept for later tone() calls that ask for the track; it is empty if the erase window
        // never ran.
        track_ = std::move(er->track);
        return true;
    }
    bool pulse_editor(double a, double b, const std::vector<int>& ch) {
        if (!p_.cut) return true;
        std::optional<Eigen::MatrixXd> cut = c_.cut_file_digi(Y_, FS_, a, b, ch);
        if (!cut) return false;
        take(std::move(*cut));
        return true;
    }

    // Channel 1, 2, or 0 for both (averaged by the conversions).
    Eigen::Ref<const Eigen::MatrixXd> channel(int ch) const {
        // Both columns together; wav2v and dig2v average them.
        if (ch == 0) return Y_;
        return Y_.col(ch - 1);
    }
    ToneSeries tone(int ch, double n, bool with_track = true) {
        // Empty track used when the caller asks for none, or when reading from the file.
        static const Track none;
        if (source_) {
            // Resampled on the way through the file: the analysis rate's signal is all that
            // exists of the channel.
            return c_.wav2v(taken(ch, true).x, kToneRate, n, L_, p_.mr, p_.Mr, none);
        }
        return c_.wav2v(channel(ch), FS_, n, L_, p_.mr, p_.Mr, with_track ? track_ : none);
    }
    PulseSeries pulse(int ch, double a, double b) {
        // Edges come from the file pass, not from a matrix.
        if (source_) return c_.dig2v(taken(ch, false).edges, FS_, a, b);
        return c_.dig2v(pulse_edges(channel(ch)), FS_, a, b);
    }

private:
    // An editor may hand back a single channel; the table reads two.
    void take(Eigen::MatrixXd Y) {
        // A single column is copied into both, so channel(2) and channel(0) still work.
        if (Y.cols() == 1) {
            Y_.resize(Y.rows(), 2);
            Y_.col(0) = Y.col(0);
            Y_.col(1) = Y.col(0);
        } else {
            Y_ = std::move(Y);
        }
    }

    // What the pass gave a conversion of the file.
    struct Taken {
        int ch;
        bool tone;
        Eigen::VectorXd x;                // a tone channel at kToneRate
        std::vector<Eigen::Index> edges;  // a pulse channel's edges
    };
    // The first conversion passes over the file for every one the case makes.
    const Taken& taken(int ch, bool tone) {
        const auto find = [&] {
            return std::find_if(taken_.begin(), taken_.end(),
                                [&](const Taken& t) { return t.ch == ch && t.tone == tone; });
        };
        // The first request reads the file for every conversion of the case. A request outside the
        // case's list gets a pass of its own.
        if (find() == taken_.end()) {
            std::vector<Wanted> w = wanted(p_.sig_ch1, p_.sig_ch2);
            if (std::none_of(w.begin(), w.end(),
                             [&](const Wanted& x) { return x.ch == ch && x.tone == tone; }))
                w = {{ch, tone}};
            pass(w);
        }
        // Always found: pass pushed one entry for each Wanted, including the requested one.
        return *find();
    }
    void pass(const std::vector<Wanted>& w) {
        // Frame count sizes each resampler's output.
        const Eigen::Index n = source_->frames();
        std::vector<std::unique_ptr<sig::StreamResample>> tones;
        std::vector<std::unique_ptr<PulseEdges>> pulses;
        std::vector<sig::WavSource::Take> takes;
        for (const Wanted& x : w) {
            sig::StretchSink* sink = nullptr;
            if (x.tone)
                sink = tones.emplace_back(std::make_unique<sig::StreamResample>(n, kToneRate, FS_))
                           .get();
            else
                sink = pulses.emplace_back(std::make_unique<PulseEdges>()).get();
            takes.push_back({x.ch, sink});
        }
        // A single read of the file feeds every sink.
        source_->pass(takes);
        // Tones and pulses sit in separate vectors in the order of w, so each needs its own
        // counter.
        std::size_t t = 0, e = 0;
        for (const Wanted& x : w) {
            Taken k{x.ch, x.tone, {}, {}};
            if (x.tone)
                k.x = std::move(*tones[t++]).result();
            else
                k.edges = pulses[e++]->edges();
            taken_.push_back(std::move(k));
        }
    }

    Eigen::MatrixXd Y_;
    std::optional<sig::WavSource> source_;
    double FS_;
    // References: p_ and c_ must outlive the Table; channel_table keeps both alive for the whole
    // call.
    const ChannelParams& p_;
    const ChannelCalls& c_;
    // Starts at the parameter l; use_drum overwrites it.
    double L_;
    Track track_;
    std::vector<Taken> taken_;
};

}  // namespace

std::u16string both_off_message(const shell::Strings& st) {
    // Off's row in the popup list sits at its enum value minus one. A shorter list gives an empty
    // word.
    const auto at = static_cast<std::size_t>(Signal::Off) - 1;
    std::u16string off = at < st.popup_sig.rows.size() ? st.popup_sig.rows[at] : u"";
    // Spaces are removed from the list word before it is put into the message.
    std::erase(off, u' ');
    return st.frame_ch1 + u" " + off + u" - " + st.frame_ch2 + u" " + off + u"!";
}

namespace {

std::optional<RunSeries> convert(Table& k, const ChannelParams& p, const shell::Strings& st) {
    const double u = p.u, W = p.W, r = p.r, l = p.l, ur = p.ur;
    Eigen::VectorXd t, v, t_rpm, rpm;
    Eigen::RowVectorXd rpm_at_t;
    const auto set = [&](auto series) {
        t = std::move(series.t);
        v = std::move(series.v);
    };
    const auto set_rpm = [&](auto series) {
        t_rpm = std::move(series.t);
        rpm = std::move(series.v);
    };
    // Speed from revolutions per second of the engine, and the engine speed from them.
    const auto engine_only = [&] {
        // v is engine revolutions per second here. Example: 50 rev/s with u=1.8 and r=3 gives 3000
        // 1/min and 30 m/s.
        rpm_at_t = row(v) * 60;
        v *= u / r;
    };
    // v is speed in m/s. Example: 30 m/s with r=3 and u=1.8 gives 3000 1/min.
    const auto wheel_only = [&] { rpm_at_t = row(v) * 60 * r / u; };
    const auto drum_only = [&] {
        // The tone gives drum revolutions, and ur turns them into speed before the engine speed is
        // derived from it.
        v *= ur;
        rpm_at_t = row(v) * 60 / u * r;
    };

    using enum Signal;
    const std::optional<Signal> ch2 = channel2_type(p.sig_ch1, p.sig_ch2);
    // A choice channel2_type cannot decode switches on 0.
    switch (ch2 ? pair(static_cast<Signal>(p.sig_ch1), *ch2) : 0) {
        case pair(Alternator, Alternator):
            if (!k.tone_editor({1, 2})) return std::nullopt;
            set(k.tone(0, l));
            engine_only();
            break;
        case pair(Alternator, Wheel):
            if (!k.tone_editor({1})) return std::nullopt;
            set_rpm(k.tone(1, l));
            set(k.pulse(2, u, W));
            // The tone series is revolutions per second; the result is scaled to 1/min only after
            // joining.
            rpm_at_t = join(t_rpm, rpm, t, true) * 60;
            break;
        case pair(Alternator, Drum):
            if (!k.tone_editor({1})) return std::nullopt;
            set_rpm(k.tone(1, l));
            // Scaled before joining here, since this join does not multiply afterwards.
            rpm *= 60;
            // After the alternator's tone, so that one used l. The drum tone that follows skips
            // channel 1's erase track.
            k.use_drum();
            set(k.tone(2, W, false));
            v *= ur;
            rpm_at_t = join(t_rpm, rpm, t, false);
            break;
        case pair(Alternator, Off):
            if (!k.tone_editor({1})) return std::nullopt;
            set(k.tone(1, l));
            engine_only();
            break;
        case pair(Wheel, Alternator):
            if (!k.tone_editor({2})) return std::nullopt;
            set_rpm(k.tone(2, l));
            set(k.pulse(1, u, W));
            rpm_at_t = join(t_rpm, rpm, t, true) * 60;
            break;
        case pair(Wheel, Wheel):
            // Empty selection: the editor works on both channels.
            if (!k.pulse_editor(u, W, {})) return std::nullopt;
            set(k.pulse(0, u, W));
            t = from_zero(t);
            wheel_only();
            break;
        case pair(Wheel, Ignition):
            if (!k.pulse_editor(u, W, {1})) return std::nullopt;
            set(k.pulse(1, u, W));
            // Ignition pulses taken one per engine revolution (a = b = 1).
            set_rpm(k.pulse(2, 1, 1));
            rpm_at_t = join(t_rpm, rpm, t, true) * 60;
            // Shifted only after the join, so both series are still on the recording's common
            // clock when matched.
            t = from_zero(t);
            break;
        case pair(Wheel, Off):
            if (!k.pulse_editor(u, W, {1})) return std::nullopt;
            set(k.pulse(1, u, W));
            t = from_zero(t);
            wheel_only();
            break;
        case pair(Drum, Alternator):
            if (!k.tone_editor({2})) return std::nullopt;
            set_rpm(k.tone(2, l));
            rpm *= 60;
            k.use_drum();
            set(k.tone(1, W, false));
            v *= ur;
            rpm_at_t = join(t_rpm, rpm, t, false);
            break;
        case pair(Drum, Drum):
            // Before the editor, so its windows already use the drum ratio.
            k.use_drum();
            if (!k.tone_editor({1, 2})) return std::nullopt;
            set(k.tone(0, W));
            drum_only();
            break;
        case pair(Drum, Ignition):
            k.use_drum();
            if (!k.tone_editor({1})) return std::nullopt;
            set_rpm(k.pulse(2, 1, 1));
            rpm *= 60;
            set(k.tone(1, W));
            v *= ur;
            rpm_at_t = join(t_rpm, rpm, t, false);
            break;
        case pair(Drum, Off):
            k.use_drum();
            if (!k.tone_editor({1})) return std::nullopt;
            set(k.tone(1, W));
            drum_only();
            break;
        case pair(Ignition, Wheel):
            if (!k.pulse_editor(u, W, {2})) return std::nullopt;
            set(k.pulse(2, u, W));
            set_rpm(k.pulse(1, 1, 1));
            rpm_at_t = join(t_rpm, rpm, t, true) * 60;
            t = from_zero(t);
            break;
        case pair(Ignition, Drum):
            k.use_drum();
            if (!k.tone_editor({2})) return std::nullopt;
            set_rpm(k.pulse(1, 1, 1));
            rpm *= 60;
            set(k.tone(2, W));
            v *= ur;
            rpm_at_t = join(t_rpm, rpm, t, false);
            break;
        case pair(Ignition, Ignition):
            if (!k.pulse_editor(1, 1, {})) return std::nullopt;
            set(k.pulse(0, 1, 1));
            engine_only();
            break;
        case pair(Ignition, Off):
            if (!k.pulse_editor(1, 1, {1})) return std::nullopt;
            set(k.pulse(1, 1, 1));
            engine_only();
            break;
        case pair(Off, Alternator):
            if (!k.tone_editor({2})) return std::nullopt;
            set(k.tone(2, l));
            engine_only();
            break;
        case pair(Off, Wheel):
            if (!k.pulse_editor(u, W, {2})) return std::nullopt;
            set(k.pulse(2, u, W));
            t = from_zero(t);
            wheel_only();
            break;
        case pair(Off, Drum):
            k.use_drum();
            if (!k.tone_editor({2})) return std::nullopt;
            set(k.tone(2, W));
            drum_only();
            break;
        case pair(Off, Ignition):
            if (!k.pulse_editor(1, 1, {2})) return std::nullopt;
            set(k.pulse(2, 1, 1));
            engine_only();
            break;
        case pair(Off, Off):
            // Shown to the user; the evaluation ends without an exception.
            rt::errordlg(rt::utf8(both_off_message(st)));
            return std::nullopt;
        default:
            rt::error(rt::utf8(st.channel_pair) + " (" + std::to_string(p.sig_ch1) + ", " +
                      std::to_string(p.sig_ch2) + ")");
    }
    // Columns turned into the rows RunSeries holds.
    return RunSeries{row(t), row(v), std::move(rpm_at_t)};
}

}  // namespace

std::optional<RunSeries> channel_table(Eigen::MatrixXd Y, double FS, const ChannelParams& p,
                                       const shell::Strings& st, const ChannelCalls& calls) {
    Table k(std::move(Y), FS, p, calls);
    return convert(k, p, st);
}

std::optional<RunSeries> channel_table(const sig::WavSource& source, const ChannelParams& p,
                                       const shell::Strings& st, const ChannelCalls& calls) {
    // The file overload never runs the editors, whatever the box says.
    ChannelParams no_editor = p;
    no_editor.cut = false;
    Table k(source, no_editor, calls);
    return convert(k, no_editor, st);
}

}  // namespace evaluation
