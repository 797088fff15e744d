// The calculate button pressed on the main window, timed by the wall clock from the press until
// the diagram window has painted itself (on Qt's offscreen platform unless a display is set):
// the button's own click runs its callback text "calc_diag" through the interpreter and the
// table of functions, as a user's press does, and the event loop then runs until nothing is
// pending and the new diagram window has painted. A cache miss (read, conversion, smoothing,
// power, hand-over to the diagram, window and paint) on stereo recordings of 20, 60 and 120 s
// at 44.1 kHz (and 60 s at 48 kHz), either an engine tone on both channels (the tone track of
// their mean) or the tone on the left and one wheel-sensor pulse per revolution on the right
// (tone track and pulse conversion joined), and a cache hit, after the program's start-up
// preparations. Arguments: seconds, 0 tone or 1 tone and wheel, rate. Each diagram window is
// closed between presses (not timed), so that every press draws its run into a new window.
// evaluation.py beside this file runs the same steps on numpy/scipy and this program,
// interleaved, and prints both side by side.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>

#include "apps/rovantel_function_table.h"
#include "qt/application.h"
#include "qt/control_view.h"
#include "qt/figure_window.h"
#include "qt/qt_host.h"
#include "runtime/dispatch/callback.h"
#include "runtime/graphics/operations.h"
#include "runtime/numeric/fft.h"
#include "shell/panel.h"
#include "shell/prepare_evaluations.h"
#include "shell/strings.h"
#include "signal/wavwrite.h"

namespace shell {
const Strings& text_table() { return german_table(); }
}  // namespace shell

namespace {

using rt::Value;

// An engine tone rising from 3000 to 11,000 1/min, three signals per revolution, with a
// harmonic and noise; the right channel a little different, or with `wheel` one pulse per
// wheel revolution (gear ratio 6.32) on noise.
void write_recording(const std::string& file, double fs, double seconds, bool wheel) {
    const auto n = static_cast<Eigen::Index>(fs * seconds);
    Eigen::MatrixXd y(n, 2);
    std::mt19937 gen(42);
    std::normal_distribution<double> nd(0, 0.1);
    double phase = 0, turns = 0;
    for (Eigen::Index i = 0; i < n; ++i) {
        const double rps = (3000 + 8000 * std::sqrt(double(i) / double(n))) / 60;
        phase += 2 * 3.141592653589793 * 3 * rps / fs;
        const double s = 0.5 * std::sin(phase) + 0.2 * std::sin(2 * phase);
        y(i, 0) = s + nd(gen);
        y(i, 1) = wheel ? 0.2 * nd(gen) : 0.8 * s + nd(gen);
        const double before = turns;
        turns += rps / 6.32 / fs;
        if (wheel && std::floor(turns) > std::floor(before) && i + 4 <= n)
            for (int k = 0; k < 4; ++k) y(i + k, 1) += (k < 2 ? 0.6 : -0.6);
    }
    sig::wavwrite(y.cwiseMax(-0.99).cwiseMin(0.99), fs, 16, file);
}

// Counts the paints of figure windows (not of their controls).
class WindowPaints : public QObject {
public:
    int paints = 0;
    bool counting = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (counting && e->type() == QEvent::Paint && qobject_cast<rt::FigureWindow*>(o)) ++paints;
        return false;
    }
};

// The program as it runs for a user, with its windows, on one recording.
struct Session {
    rt::FunctionTable table = apps::rovantel_function_table();
    rt::FunctionTable builtins;
    std::unique_ptr<rt::CallbackInterpreter> interp;
    std::unique_ptr<rt::QtHost> host;
    std::filesystem::path dir;
    rt::Handle main = 0;
    QAbstractButton* calculate = nullptr;

    explicit Session(double fs, double seconds = 60, bool wheel = false) {
        dir = std::filesystem::temp_directory_path() /
              ("rovantel_bench_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        write_recording((dir / "run.wav").string(), fs, seconds, wheel);
        rt::graphics().reset();
        rt::register_graphics_builtins(builtins);
        interp = std::make_unique<rt::CallbackInterpreter>(table, &builtins);
        host = std::make_unique<rt::QtHost>();
        host->setEvaluator([this](const std::string& code) { interp->eval(code); });
        rt::setHost(host.get());
        host->runAsCallback([this] { interp->eval("rovantel"); });
        shell::set_tagged("wav_file", "String", Value((dir / "run.wav").string()));
        // The recording editor is ticked by default; it waits for a user.
        shell::set_tagged("cut_File", "Value", Value(0.0));
        // Alternator on the left; on the right the alternator again or wheel sensors.
        shell::set_tagged("popup_sig_ch2", "Value", Value(wheel ? 2.0 : 1.0));
        main = shell::tagged("Main Figure").scalar();
        const Value button = rt::findobj({Value(main), Value("Style"), Value("pushbutton"),
                                          Value("Callback"), Value("calc_diag")});
        if (button.isEmpty()) return;
        idle();
        if (rt::FigureWindow* w = host->window(main))
            if (rt::ControlView* c = w->control(button.scalar()))
                calculate = qobject_cast<QAbstractButton*>(c->widget());
    }
    ~Session() {
        rt::graphics().reset();
        idle();
        rt::setHost(nullptr);
        host.reset();
        std::filesystem::remove_all(dir);
    }
    // Whatever the event loop has pending is done, as the program's event loop does it
    // between presses: also the deletions that wait for the loop (a closed window's).
    void idle() const {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The diagram windows, newest first.
    std::vector<double> diagrams() const {
        std::vector<double> found;
        for (double f : rt::findobj({Value("Type"), Value("figure")}).real())
            if (f != main) found.push_back(f);
        return found;
    }
    // The diagram windows go (and with `miss` the cache), so that every press adds its run
    // to a new window. Returns whether there was a diagram: an evaluation that failed shows
    // none.
    bool fresh(bool miss) {
        if (miss) interp->eval("clear_cache");
        const std::vector<double> open = diagrams();
        for (double f : open) rt::close({Value(f)});
        idle();
        return !open.empty();
    }
    // The press, and the event loop until nothing is pending and the new diagram window has
    // painted itself: the wall time in seconds, or a negative number when no window painted
    // within a minute. `cpu` gains the seconds the main thread ran meanwhile.
    double press(double* cpu = nullptr) {
        const double cpu0 = threadSeconds();
        QElapsedTimer clock;
        clock.start();
        calculate->click();
        // What the callback left for the event loop (the paints it held back) is done too.
        for (;;) {
            idle();
            const std::vector<double> open = diagrams();
            const rt::FigureWindow* w = open.empty() ? nullptr : host->window(open.front());
            if (w && w->painted()) break;
            if (clock.elapsed() > 60000) return -1;
        }
        const double wall = double(clock.nsecsElapsed()) * 1e-9;
        if (cpu) *cpu += threadSeconds() - cpu0;
        return wall;
    }
    static double threadSeconds() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    }
};

// After three presses that are not timed: the first presses after a start fill the program's
// caches (fonts, glyphs, the memory kept for recordings; here 33, 26 and 24 ms against 20 ms
// later) and are measured by first_evaluation.
void timePresses(benchmark::State& state, Session& s, bool miss) {
    if (!s.calculate) return state.SkipWithError("the calculate button is not on screen");
    for (int i = 0; i < 3; ++i) {
        s.fresh(miss);
        s.press();
    }
    double cpu = 0;
    WindowPaints paints;
    qApp->installEventFilter(&paints);
    for (auto _ : state) {
        s.fresh(miss);
        paints.counting = true;
        const double seconds = s.press(&cpu);
        paints.counting = false;
        if (seconds < 0) return state.SkipWithError("no diagram window painted");
        state.SetIterationTime(seconds);
    }
    qApp->removeEventFilter(&paints);
    // What the main thread itself ran of it: beside the wall time, it shows a machine busy
    // with other work.
    state.counters["thread_cpu_ms"] = 1000 * cpu / double(state.iterations());
    state.counters["window_paints"] = double(paints.paints) / double(state.iterations());
    if (!s.fresh(miss)) state.SkipWithError("the evaluation showed no diagram");
}

void BM_EvaluationMiss(benchmark::State& state) {
    Session s(static_cast<double>(state.range(2)), static_cast<double>(state.range(0)),
              state.range(1) == 1);
    timePresses(state, s, true);
}
BENCHMARK(BM_EvaluationMiss)
    ->Args({20, 0, 44100})
    ->Args({60, 0, 44100})
    ->Args({120, 0, 44100})
    ->Args({20, 1, 44100})
    ->Args({60, 1, 44100})
    ->Args({120, 1, 44100})
    ->Args({60, 0, 48000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_EvaluationHit(benchmark::State& state) {
    Session s(44100);
    timePresses(state, s, false);
}
BENCHMARK(BM_EvaluationHit)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    rt::ensureApplication(&argc, argv);
    // As the program starts; the user takes a moment to choose a recording, in which the
    // start-up planning ends.
    shell::prepare_evaluations();
    rt::finishFftPlanning();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
