// The axis labels of a power/torque window stay whole beside the comment blocks and the tick
// labels, on the screens in use today, in every language, with few runs or many. The boxes
// are those the painter draws (with the screen's font metrics) and the blocks' widgets.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "diagram/ax_lims.h"
#include "diagram_qt_fixture.h"
#include "qt/axes_painter.h"
#include "qt/qpainter_canvas.h"
#include "qt/scene_from_model.h"
#include "runtime/event_loop.h"
#include "support/text_boxes.h"

using namespace diagram_test;

namespace {

QRectF qrect(const rt::RectF& r) { return QRectF(r.left, r.top, r.width, r.height); }

std::string where(const QRectF& r) {
    return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ") - (" +
           std::to_string(r.right()) + ", " + std::to_string(r.bottom()) + ")";
}

}  // namespace

TEST_F(DiagramQt, BothAxisLabelsClearTheCommentBlocksAndTheTickLabels) {
    ASSERT_FALSE(QFontDatabase::families().isEmpty());
    // Texts measured as the screen measures them.
    QImage image(1, 1, QImage::Format_ARGB32);
    QPainter painter(&image);
    rt::QPainterCanvas screen(painter);
    const auto screen_metrics = [&](const std::u16string& text, const rt::CanvasFont& f) {
        return screen.measureText(text, f);
    };
    for (const shell::Strings* st :
         {&shell::german_table(), &shell::french_table(), &shell::english_table()}) {
        for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}}) {
            shell_test::use_table(*st);
            start(w, h);
            const std::u16string var_y = st->popup_yaxis.rows[0];
            const std::u16string left = var_y.substr(0, var_y.find(u'/'));
            const std::u16string right = var_y.substr(var_y.find(u'/') + 1);
            for (int n = 1; n <= 12; ++n) {
                // Up to 143 PS: tick labels of three digits.
                run(("/runs/" + std::to_string(n) + ".wav").c_str(), 2.4 - 0.1 * n, {0, 0, 1});
                if (n != 1 && n != 5 && n != 12) continue;
                SCOPED_TRACE(rt::utf8(left) + " " + std::to_string(w) + ", runs " +
                             std::to_string(n));
                rt::Handle fig = 0;
                for (double f : rt::findobj({Value("Type"), Value("figure")}).real())
                    if (rt::get(Value(f), "Name").text16().rfind(st->fig_diag + u": ", 0) == 0)
                        fig = f;
                ASSERT_NE(fig, 0);
                rt::drawnow();

                rt::SceneBuilder builder(rt::graphics());
                testsupport::TextBoxCanvas canvas(screen_metrics);
                rt::paintFigure(canvas, builder.figure(fig, 96), nullptr);
                const QRectF figure(0, 0, rt::graphics().pixelPosition(fig)[2],
                                    rt::graphics().pixelPosition(fig)[3]);
                std::vector<QRectF> labels, others;
                for (const auto& d : canvas.drawn) {
                    if ((d.rotation == 90 && d.text == left) ||
                        (d.rotation == 270 && d.text == right))
                        labels.push_back(qrect(d.box));
                    else
                        others.push_back(qrect(d.box));
                }
                ASSERT_EQ(labels.size(), 2u);

                std::vector<QRectF> blocks;
                for (rt::Handle c : rt::graphics().children(fig))
                    if (rt::graphics().type(c) == rt::ObjectType::UIControl &&
                        rt::get(Value(c), "Position").at(0) < 0.35)
                        blocks.push_back(widget(c)->geometry());
                ASSERT_GE(blocks.size(), static_cast<std::size_t>(6 * n));

                for (const QRectF& label : labels) {
                    EXPECT_TRUE(figure.contains(label)) << where(label);
                    for (const QRectF& b : blocks)
                        EXPECT_FALSE(label.intersects(b)) << where(label) << " " << where(b);
                    for (const QRectF& t : others)
                        EXPECT_FALSE(label.intersects(t)) << where(label) << " " << where(t);
                }
            }
        }
    }
}

// The axes leave their usual place only as far as the comment column needs.
TEST(DiagramLayout, TheAxesMoveRightOnlyWhereTheCommentsReachTheirLabels) {
    struct Case {
        double column, room, margin, left;
    } cases[] = {
        {0.311, 0.030, 0.004, 0.35},   // room to spare
        {0.311, 0.039, 0.000, 0.35},   // just fits
        {0.311, 0.050, 0.004, 0.365},  // a narrow screen
        {0.311, 0.400, 0.004, 0.5},    // never past the middle
    };
    for (const Case& c : cases)
        EXPECT_NEAR(diagram::axes_left(c.column, c.room, c.margin), c.left, 1e-12) << c.room;
    // The right-hand label's centre: half its width plus a third of it right of the ticks.
    EXPECT_NEAR(diagram::second_label_x(9000, 60), 9050, 1e-12);
}
