// The tire table window over large tables, as the user meets it (offscreen windows): opening it
// ("wheel_tab", as the calculator's list button runs it), removing the selected entry
// ("wheel_tab_rm", the question answered yes) and adding the typed one ("wheel_tab_add"; after
// the removal, so that a full table takes it), each through the host's callback path by name
// and up to the window's next paint, beside the process's peak resident memory (its heap set
// up as the program's start sets it) and the file's size. Each case runs in a fresh process
// (this program starts itself with --one), so that one case's heap does not flatter the next.
// Args: rows, and the characters of every field (0: short entries as people type them; -1: the
// first three fields empty, the fourth a sum "1+1+...+1" as long as a field may be, the costliest
// for the number reader). The table files' bounds (4 MB) leave room for about 1,000 rows at the
// longest fields and 4,000 of the long sums.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "apps/rovantel_function_table.h"
#include "process_memory.h"
#include "qt/figure_window.h"
#include "qt/qt_host.h"
#include "qt/scripted_dialogs.h"
#include "runtime/dispatch/callback.h"
#include "runtime/graphics/operations.h"
#include "shell/panel.h"
#include "shell/prepare_evaluations.h"
#include "shell/strings.h"
#include "tables/table_file.h"

namespace shell {
const Strings& text_table() { return german_table(); }
}  // namespace shell

namespace {

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;

// `rows` entries; `width` 0 gives short entries, -1 long sums, else every field is `width`
// characters (the fourth no number, so that it is kept whole).
void writeTable(const fs::path& file, long rows, long width) {
    std::ofstream out(file, std::ios::binary);
    std::string line;
    std::string sum = "1";
    while (sum.size() + 2 <= tables::kMaxFieldLength) sum += "+1";
    for (long i = 0; i < rows; ++i) {
        line.clear();
        if (width < 0) {
            line = ";;;" + sum + ";\n";
        } else if (width == 0) {
            line = "Tire " + std::to_string((i * 7919) % rows) + ";120/70-12;12;1." +
                   std::to_string(100 + i % 900) + ";\n";
        } else {
            const std::string id = std::to_string((i * 7919) % rows);
            for (int f = 0; f < 4; ++f)
                line += id +
                        std::string(static_cast<std::size_t>(width) - id.size(),
                                    static_cast<char>('a' + f)) +
                        ";";
            line += "\n";
        }
        out << line;
    }
}

struct Figures {
    double open_ms = 0, add_ms = 0, rm_ms = 0;
    double open_MB = 0, add_MB = 0, rm_MB = 0, idle_MB = 0, file_MB = 0;
};

// One process: the program's main window, then open, remove and add on the table in `dir`;
// prints the figures on one line (times of open, add, remove; peaks of open, add, remove;
// idle; file size).
int runOne(long rows, long width, const fs::path& dir) {
    // Freed memory stays with the process as it does in the program, so that the peaks count
    // what an earlier step left resident. (Its plans are cached with the case.)
    setenv("XDG_CACHE_HOME", dir.c_str(), 1);
    shell::prepare_evaluations();
    fs::current_path(dir);
    writeTable("tire_tab.txt", rows, width);
    rt::ScriptedDialogs dialogs([](const std::string& line) {
        std::fprintf(stderr, "unexpected dialog: %s\n", line.c_str());
    });
    rt::FunctionTable table = apps::rovantel_function_table();
    rt::FunctionTable builtins;
    rt::register_graphics_builtins(builtins);
    rt::CallbackInterpreter interp(table, &builtins);
    rt::QtHost host;
    host.setDialogs(&dialogs);
    host.setEvaluator([&](const std::string& code) { interp.eval(code); });
    rt::setHost(&host);
    rt::graphics().setScreen(rt::ScreenInfo{1920, 1080, 96});
    interp.eval("rovantel");
    QCoreApplication::processEvents();

    const std::u16string yes = shell::german_table().yes;
    // One user action up to the paint that shows its outcome; ms.
    const auto act = [&](const char* code) {
        const clk::time_point t0 = clk::now();
        host.runUserCallback(code);
        QCoreApplication::processEvents();
        if (rt::FigureWindow* w = host.window(shell::tagged("WheelList Figure").scalar()))
            w->repaint();
        return std::chrono::duration<double, std::milli>(clk::now() - t0).count();
    };
    Figures f;
    f.file_MB = static_cast<double>(fs::file_size("tire_tab.txt")) / (1 << 20);
    f.idle_MB = bench::status_kb("VmRSS") / 1024;
    bench::reset_peak();
    f.open_ms = act("wheel_tab");
    f.open_MB = bench::status_kb("VmHWM") / 1024;

    shell::set_tagged("WheelList", "Value", rt::Value(static_cast<double>(rows / 2)));
    dialogs.answerQuestion(rt::utf8(yes));
    bench::reset_peak();
    f.rm_ms = act("wheel_tab_rm");
    f.rm_MB = bench::status_kb("VmHWM") / 1024;

    const std::string typed =
        width <= 0 ? "Added" : std::string(static_cast<std::size_t>(width), 'n');
    for (const char* tag : {"TireName", "TireSize", "WheelSize"})
        shell::set_tagged(tag, "String", rt::Value(typed));
    shell::set_tagged("TireCircum", "String", rt::Value("1.234"));
    dialogs.answerQuestion(rt::utf8(yes));
    bench::reset_peak();
    f.add_ms = act("wheel_tab_add");
    f.add_MB = bench::status_kb("VmHWM") / 1024;

    std::printf("%.3f %.3f %.3f %.1f %.1f %.1f %.1f %.2f\n", f.open_ms, f.add_ms, f.rm_ms,
                f.open_MB, f.add_MB, f.rm_MB, f.idle_MB, f.file_MB);
    std::fflush(stdout);
    rt::graphics().reset();
    rt::setHost(nullptr);
    return dialogs.pending() == 0 ? 0 : 1;
}

Figures spawnOne(long rows, long width) {
    const fs::path dir = fs::temp_directory_path() / ("bench_tables_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const fs::path out = dir / "figures.txt";
    const std::string cmd = "'" + self + "' --one " + std::to_string(rows) + " " +
                            std::to_string(width) + " '" + dir.string() + "' > '" + out.string() +
                            "'";
    Figures f;
    if (std::system(cmd.c_str()) == 0) {
        std::ifstream in(out);
        in >> f.open_ms >> f.add_ms >> f.rm_ms >> f.open_MB >> f.add_MB >> f.rm_MB >> f.idle_MB >>
            f.file_MB;
    }
    fs::remove_all(dir);
    return f;
}

void BM_TireTable(benchmark::State& state) {
    Figures sum;
    int n = 0;
    for (auto _ : state) {
        const Figures f = spawnOne(state.range(0), state.range(1));
        if (f.file_MB == 0) {
            state.SkipWithError("the case's process failed");
            return;
        }
        state.SetIterationTime(f.open_ms / 1000);
        sum.add_ms += f.add_ms, sum.rm_ms += f.rm_ms, sum.open_MB += f.open_MB;
        sum.add_MB += f.add_MB, sum.rm_MB += f.rm_MB, sum.idle_MB += f.idle_MB;
        sum.file_MB = f.file_MB;
        ++n;
    }
    state.counters["add_ms"] = sum.add_ms / n;
    state.counters["rm_ms"] = sum.rm_ms / n;
    state.counters["idle_MB"] = sum.idle_MB / n;
    state.counters["open_peak_MB"] = sum.open_MB / n;
    state.counters["add_peak_MB"] = sum.add_MB / n;
    state.counters["rm_peak_MB"] = sum.rm_MB / n;
    state.counters["file_MB"] = sum.file_MB;
}
// Short entries; every field at the longest a table file holds; the longest sums.
BENCHMARK(BM_TireTable)
    ->ArgNames({"rows", "width"})
    ->Args({5000, 0})
    ->Args({25000, 0})
    ->Args({100000, 0})
    ->Args({1000, 1000})
    ->Args({4000, -1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc == 5 && std::string(argv[1]) == "--one")
        return runOne(std::stol(argv[2]), std::stol(argv[3]), argv[4]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
