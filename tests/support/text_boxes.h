// A canvas that draws nothing and keeps the box of every line of text the painter draws on
// it (canvas pixels, y downwards), measured by the font metrics it is given.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "qt/canvas.h"

namespace testsupport {

class TextBoxCanvas : public rt::Canvas {
public:
    using Measure = std::function<rt::TextSize(const std::u16string&, const rt::CanvasFont&)>;
    // One record per drawText call, in call order; box is the axis-aligned bound of the rotated
    // text.
    struct Drawn {
        std::u16string text;
        double rotation;
        rt::RectF box;
    };
    std::vector<Drawn> drawn;

    // Every measureText call, including the one drawText makes, goes through this measure, so
    // boxes agree with what the painter measured.
    explicit TextBoxCanvas(Measure measure) : measure_(std::move(measure)) {}

    void pushClip(const rt::RectF&) override {}
    void popClip() override {}
    void drawPolyline(const std::vector<rt::PointF>&, const rt::Pen&) override {}
    void fillPolygon(const std::vector<rt::PointF>&, const rt::Rgb&) override {}
    void fillRect(const rt::RectF&, const rt::Rgb&) override {}
    void drawMarkers(const std::vector<rt::PointF>&, rt::MarkerShape, double, const rt::Rgb*,
                     const rt::Rgb*, double) override {}
    void drawImage(const rt::PointF&, const rt::PointF&, const rt::ArgbImage&) override {}
    rt::TextSize measureText(const std::u16string& text, const rt::CanvasFont& f) override {
        return measure_(text, f);
    }
    void drawText(const rt::PointF& at, const std::u16string& text, const rt::CanvasFont& f,
                  const rt::Rgb&, double rotation, rt::HAlign h, rt::VAlign v) override {
        EXPECT_EQ(v, rt::VAlign::Baseline);  // the painter lays out lines itself
        const rt::TextSize s = measureText(text, f);
        // Start of the text along its baseline, relative to the anchor: Left starts at it, Center
        // half the width before it, Right a full width before it.
        const double u0 = h == rt::HAlign::Left     ? 0
                          : h == rt::HAlign::Center ? -s.width / 2
                                                    : -s.width;
        const double rad = rotation * M_PI / 180, c = std::cos(rad), sn = std::sin(rad);
        double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
        // Visits the four corners: the text's start and end along the baseline, each at descent
        // below and ascent above it. With y downwards, a positive rotation turns counterclockwise
        // on screen. E.g. at (5,20), Left, width 10, ascent 8, descent 2, rotation 0 gives box
        // {5,12,10,10}; at 90 degrees it gives {-3,10,10,10}.
        for (double u : {u0, u0 + s.width})
            for (double w : {-s.descent, s.ascent}) {
                const double x = at.x + u * c - w * sn, y = at.y - u * sn - w * c;
                l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
            }
        drawn.push_back({text, rotation, {l, t, r - l, b - t}});
    }

    // The box around every line drawn.
    rt::RectF all() const {
        // With nothing drawn, left and top stay infinite and width and height come out negative
        // infinite.
        double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
        for (const Drawn& d : drawn) {
            l = std::min(l, d.box.left), t = std::min(t, d.box.top);
            r = std::max(r, d.box.right()), b = std::max(b, d.box.bottom());
        }
        return {l, t, r - l, b - t};
    }

private:
    Measure measure_;
};

}  // namespace testsupport
