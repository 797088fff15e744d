// A text's Extent, as the object model answers it, covers exactly what the painter draws of
// it: both lay the block out the same way from the same font metrics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "qt/axes_painter.h"
#include "qt/scene_from_model.h"
#include "runtime/dispatch/error.h"
#include "runtime/graphics/operations.h"
#include "support/text_boxes.h"

namespace {

using rt::Value;

// A font of 0.6 em a character, ascent 0.9 em and descent 0.3 em, on both sides.
class FixedFontHost : public rt::Host {
public:
    rt::ScreenInfo screen() const override { return {1920, 1080, 96}; }
    rt::TextMetrics measureText(const std::string& text, const rt::FontSpec& font) const override {
        const std::u16string t = rt::utf16(text);
        return {0.6 * font.points * static_cast<double>(t.size()), 1.2 * font.points,
                0.9 * font.points, 0.3 * font.points};
    }
    rt::Dialogs& dialogs() override { throw rt::Error("no dialogs"); }
    void serveUntil(const std::function<bool()>&) override {}
    void flush() override {}
    void pause(double) override {}
};

TEST(TextExtent, CoversWhatIsDrawn) {
    FixedFontHost host;
    rt::Host* previous = rt::setHost(&host);
    rt::graphics().reset();
    rt::graphics().useHostScreen();
    const double figureHeight = 500;
    rt::figure({Value("Units"), Value("pixels"), Value("Position"),
                Value::row({1, 1, 600, figureHeight})});
    const rt::Handle ax =
        rt::axes({Value("Units"), Value("pixels"), Value("Position"),
                  Value::row({100, 80, 400, 300}), Value("Visible"), Value("off")});
    rt::SceneBuilder builder(rt::graphics());
    struct Case {
        Value string;
        const char* h;
        const char* v;
        double rotation;
    } cases[] = {
        {Value("Hello"), "left", "middle", 0},
        {Value::charMatrix(std::vector<std::string>{"ab", "abcdef"}), "center", "top", 0},
        {Value::cell(1, 3, {Value("a"), Value("bbbb"), Value("cc")}), "right", "bottom", 90},
        {Value(12.5), "center", "baseline", 270},
        {Value("ab\ncd"), "left", "cap", 30},
    };
    for (const Case& c : cases) {
        const rt::Handle t =
            rt::text({Value(0.5), Value(0.5), Value(""), Value("Units"), Value("pixels"),
                      Value("Position"), Value::row({150, 120}), Value("HorizontalAlignment"),
                      Value(c.h), Value("VerticalAlignment"), Value(c.v), Value("Rotation"),
                      Value(c.rotation), Value("FontSize"), Value(14.0)});
        rt::graphics().set(t, "String", c.string);
        const auto e = rt::graphics().get(t, "Extent").real();
        // A font of 0.6 em a character, ascent 0.9 em and descent 0.3 em, as the host's.
        testsupport::TextBoxCanvas canvas([](const std::u16string& text, const rt::CanvasFont& f) {
            return rt::TextSize{0.6 * f.pixelSize * static_cast<double>(text.size()),
                                0.9 * f.pixelSize, 0.3 * f.pixelSize};
        });
        rt::paintAxes(canvas, builder.retained(ax, 96, figureHeight), 96, nullptr);
        EXPECT_GT(canvas.drawn.size(), 0u) << c.h << " " << c.v;
        const rt::RectF drawn = canvas.all();
        // Extent counts pixels from 1 at the axes' lower-left corner (pixel 100, 80 of the
        // figure, 99 and 79 from 0); the canvas counts from 0 downwards.
        EXPECT_NEAR(drawn.left, 98 + e[0], 1e-9) << c.h << " " << c.v;
        EXPECT_NEAR(drawn.right(), 98 + e[0] + e[2], 1e-9) << c.h << " " << c.v;
        EXPECT_NEAR(drawn.bottom(), figureHeight - (78 + e[1]), 1e-9) << c.h << " " << c.v;
        EXPECT_NEAR(drawn.top, figureHeight - (78 + e[1] + e[3]), 1e-9) << c.h << " " << c.v;
        rt::graphics().remove(t);
    }
    rt::graphics().reset();
    rt::setHost(previous);
}

}  // namespace
