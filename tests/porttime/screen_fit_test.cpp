// The result window of common engines on today's screens: it lies within the room the screen
// leaves for a window, its lines are readable inside their frame, the port map keeps its
// proportions; and the printed file shows the port at true scale whatever the window's size
// on screen.
#include <QRect>
#include <QWidget>
#include <array>
#include <fstream>
#include <numbers>
#include <regex>

#include "kelvora_fixture.h"
#include "qt/figure_window.h"
#include "qt/window_fit.h"
#include "runtime/graphics/operations.h"

namespace {

using kelvora_test::Engine;
using kelvora_test::KelvoraTest;
using rt::Value;
constexpr double kPi = std::numbers::pi;
constexpr double kPointsPerMm = 72 / 25.4;

// The closed four-sided axis-parallel paths the file strokes, [left bottom width height] in
// points.
std::vector<std::array<double, 4>> drawnRectangles(const std::string& file) {
    std::ifstream in(file);
    const std::regex point(R"((?:newpath )?(\S+) (\S+) (moveto|lineto))");
    std::vector<std::array<double, 4>> out;
    std::vector<std::pair<double, double>> path;
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, point)) {
            if (m[3] == "moveto") path.clear();
            path.emplace_back(std::stod(m[1]), std::stod(m[2]));
            continue;
        }
        if (line == "stroke" && path.size() == 5 && path.front() == path.back()) {
            double l = path[0].first, r = l, b = path[0].second, t = b;
            bool sides = true;
            for (std::size_t i = 1; i < path.size(); ++i) {
                const auto [x, y] = path[i];
                sides = sides && (x == path[i - 1].first || y == path[i - 1].second);
                l = std::min(l, x), r = std::max(r, x), b = std::min(b, y), t = std::max(t, y);
            }
            if (sides) out.push_back({l, b, r - l, t - b});
        }
        path.clear();
    }
    return out;
}

TEST_F(KelvoraTest, ResultWindowFitsTodaysScreensAndPrintsAtTrueScale) {
    start();
    const Engine engines[] = {{"50 cc", "40", "39.2", "80", "12", "26", "26", "25", "5", "8"},
                              {"125 cc", "54", "54.5", "110", "26", "40", "38", "36", "6", "12"},
                              {"250 cc", "68", "68.4", "125", "30", "48", "46", "44", "8", "15"},
                              {"66.4 x 72", "66.4", "72", "130", "30", "50", "46", "44", "8", "15"},
                              {"68 x 80", "68", "80", "140", "34", "56", "48", "46", "8", "15"},
                              {"90 x 100", "90", "100", "180", "42", "70", "62", "58", "10", "18"}};
    for (const rt::ScreenInfo screen : {rt::ScreenInfo{1366, 768, 96}, {1920, 1080, 96}}) {
        rt::graphics().setScreen(screen);
        for (const Engine& e : engines) {
            enter(e);
            press("CALCULATE");
            SCOPED_TRACE(std::string(e.name) + " at " + std::to_string(int(screen.width)));
            const double around = std::stod(e.bore) * kPi, stroke = std::stod(e.stroke);
            const Value fig(resultWindow());

            // The window, frame and all, within the screen less its panels.
            const QWidget* window = host_->window(fig.scalar());
            ASSERT_NE(window, nullptr);
            const QSize size(static_cast<int>(screen.width), static_cast<int>(screen.height));
            const QRect room = rt::screenRoom(window, window->geometry(), size).inner();
            EXPECT_TRUE(room.contains(window->geometry()))
                << window->geometry().width() << " x " << window->geometry().height();

            // The port map keeps its proportions on screen.
            const Value maps = rt::findobj({fig, Value("Type"), Value("axes"), Value("XLim"),
                                            Value::row({-around / 2, around / 2})});
            ASSERT_GE(maps.numel(), 1u);
            const rt::Rect map = rt::graphics().pixelPosition(maps.at(maps.numel() - 1));
            EXPECT_NEAR(map[2] / map[3], around / stroke, 1.0 / map[3]);

            // Every line at 7 pt or more, inside the block, the block inside the window.
            const Value texts = rt::findobj(
                {fig, Value("Type"), Value("text"), Value("FontName"), Value("FixedWidth")});
            ASSERT_EQ(texts.numel(), 12u);
            const Value block = rt::get(Value(texts.at(0)), "Parent");
            const auto frame = rt::get(block, "Position").real();
            EXPECT_GE(frame[0], 0);
            EXPECT_GE(frame[1], 0);
            EXPECT_LE(frame[0] + frame[2], 1);
            EXPECT_LE(frame[1] + frame[3], 1);
            const auto ylim = rt::get(block, "YLim").real();
            for (std::size_t i = 0; i < texts.numel(); ++i) {
                const Value t(texts.at(i));
                SCOPED_TRACE(rt::get(t, "String").text());
                EXPECT_EQ(rt::get(t, "FontUnits").text(), "points");
                EXPECT_GE(rt::get(t, "FontSize").scalar(), 7);
                const auto box = rt::get(t, "Extent").real();
                EXPECT_GE(box[0], 0);
                EXPECT_LE(box[0] + box[2], 10);
                EXPECT_GE(box[1], ylim[0]);
                EXPECT_LE(box[1] + box[3], ylim[1]);
            }

            // In the file, the unrolled cylinder (the topmost rectangle of its proportions) is
            // the bore's circumference wide and the stroke high.
            std::vector<std::array<double, 4>> cylinder;
            for (const auto& r : drawnRectangles("print.ps"))
                if (std::abs(r[2] / r[3] * stroke / around - 1) < 2e-3) cylinder.push_back(r);
            ASSERT_FALSE(cylinder.empty());
            const auto top = *std::max_element(
                cylinder.begin(), cylinder.end(),
                [](const auto& a, const auto& b) { return a[1] + a[3] < b[1] + b[3]; });
            EXPECT_NEAR(top[2] / kPointsPerMm, around, 0.01);
            EXPECT_NEAR(top[3] / kPointsPerMm, stroke, 0.01);
        }
    }
}

}  // namespace
