/*
 * Measures the pixels each kind of control needs for its text, and shrinks a font one pixel at a
 * time until that text fits a box. It also finds the screen area and window frame that a top-level
 * window must stay within. Per window, it records the window size each normalized control forces:
 * textRoom's result is divided by the control's share in TextFit::set. TextFit::minimum then takes
 * the largest of these needs, bounded by what the program asked for and by a limit.
 */
#include "qt/window_fit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>

#include "qt/list_rows.h"

namespace rt {

namespace {

// Uses advance widths, so trailing spaces count; an empty list gives 0.
int widestLine(const QFontMetrics& fm, const QStringList& lines) {
    int width = 0;
    for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
    return width;
}

// Width of the longest line and height of all lines of `text`.
QSize linesSize(const QFontMetrics& fm, const QString& text) {
    // Splitting never yields an empty list, so the line count less one is at least 0; three lines
    // at height 16 and spacing 18 need 16 + 2 × 18 = 52 pixels.
    const QStringList lines = text.split(u'\n');
    return {widestLine(fm, lines),
            fm.height() + fm.lineSpacing() * static_cast<int>(lines.size() - 1)};
}

// A label draws its text from its top: the last line's glyphs end where they reach below its
// baseline, which for most texts is well above the font's full descent.
QSize labelRoom(const QLabel* l, const QFontMetrics& fm) {
    const QStringList lines = l->text().split(u'\n');
    const int width = widestLine(fm, lines);
    // bottom() is the lowest inked row relative to the baseline, negative when the ink stays above
    // it and then clamped to 0; adding one turns that row into a pixel count.
    const int below = std::max(0, fm.tightBoundingRect(lines.back()).bottom() + 1);
    const int height = fm.ascent() + below + fm.lineSpacing() * static_cast<int>(lines.size() - 1);
    return QSize(width + 2, height) + QSize(2 * l->margin(), 2 * l->margin());
}

QSize comboRoom(const QComboBox* c, const QFontMetrics& fm) {
    int widest = 0;
    for (int i = 0; i < c->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(c->itemText(i)));
    // A popup with no items, or only empty ones, returns an empty size, so it never holds the
    // window larger.
    if (widest == 0) return {};
    // What the style takes for the arrow and the frame, at any width.
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = false;
    opt.frame = true;
    // In a box 1000 pixels wide, everything outside the edit field (arrow and frame) is 1000 less
    // the field's width. A field of 970 leaves 30, so a widest item of 80 needs 80 + 30 + 4 = 114.
    opt.rect = QRect(0, 0, 1000, fm.height() + 4);
    const QRect text =
        c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    return {widest + 1000 - text.width() + 4, fm.height() + 4};
}

QSize listRoom(const RowListView* l, const QFontMetrics& fm) {
    const int widest = l->rows().widest(fm).width;
    const int frame = 2 * l->frameWidth() + 6;  // item margins
    const int bar = l->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, l);
    // The height is three row spacings whatever the row count, and the width always reserves a
    // vertical scroll bar.
    return {widest + bar + frame, 3 * fm.lineSpacing() + frame};
}

}  // namespace

// Other widget classes, and labels, boxes and buttons with empty text, return QSize() (−1 × −1).
// fittedFont takes that as fitting any box of nonnegative size, and TextFit::set drops it as
// empty.
QSize textRoom(const QWidget* control, const QFont& font) {
    const QFontMetrics fm(font);
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text().isEmpty() ? QSize() : labelRoom(l, fm);
    if (auto* e = qobject_cast<const QLineEdit*>(control)) {
        // A field scrolls its text; it need show only a short number whole.
        const int text = std::min(fm.horizontalAdvance(e->text()),
                                  fm.horizontalAdvance(QStringLiteral("0000000")));
        // The frame and the cursor's margin; the line may lose a pixel at top and bottom,
        // where no glyph reaches.
        return {text + 12, fm.height() + 4};
    }
    if (auto* c = qobject_cast<const QComboBox*>(control)) return comboRoom(c, fm);
    if (auto* l = qobject_cast<const RowListView*>(control)) return listRoom(l, fm);
    if (auto* b = qobject_cast<const QCheckBox*>(control)) {
        if (b->text().isEmpty()) return {};
        const QStyle* s = b->style();
        const int box = s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
                        s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
        const QSize text = linesSize(fm, b->text());
        // The height compares the text with the same indicator-plus-spacing sum used for the
        // width.
        return {box + text.width() + 4, std::max(text.height(), box)};
    }
    if (auto* b = qobject_cast<const QPushButton*>(control)) {
        if (b->text().isEmpty()) return {};
        return linesSize(fm, b->text()) + QSize(14, 4);  // padding and frame of the button face
    }
    return {};
}

int readablePixels(double pixelsPerInch) {
    // 7 points at 72 points per inch, rounded up: at 96 pixels per inch, 7 × 96 / 72 = 9.33, so 10
    // pixels.
    return static_cast<int>(std::ceil(7 * pixelsPerInch / 72));
}

QFont fittedFont(const QWidget* control, const QFont& font, QSize box, int floorPixels) {
    const auto fits = [&](const QFont& f) {
        const QSize room = textRoom(control, f);
        return room.width() <= box.width() && room.height() <= box.height();
    };
    // A font that already fits is kept as it is, even when it is below the floor.
    if (fits(font)) return font;
    QFont f = font;
    // Starts one below the resolved pixel size (QFontInfo also resolves point-sized fonts). If
    // nothing fits, the last size tried comes back: the floor, or 1 when the floor is not
    // positive. A font already at or below the floor comes back unchanged.
    for (int px = QFontInfo(font).pixelSize() - 1; px >= floorPixels && px > 0; --px) {
        f.setPixelSize(px);
        if (fits(f)) return f;
    }
    return f;
}

ScreenRoom screenRoom(const QWidget* window, const QRect& where, QSize primary) {
    const QScreen* first = QGuiApplication::primaryScreen();
    const QScreen* s = QGuiApplication::screenAt(where.center());
    if (!s && window) s = window->screen();
    if (!s) s = first;
    // The area starts as the model's primary screen at the origin and stays so when no screen
    // exists at all.
    ScreenRoom room{QRect(QPoint(0, 0), primary), {}};
    if (s && s != first) {
        room.area = s->availableGeometry();
    } else if (s) {
        // The model's screen is the whole screen, panels included.
        const QRect all = s->geometry(), free = s->availableGeometry();
        // On the primary screen the panels' margins are cut from a screen of the model's size, not
        // the real one. A 1920×1080 screen at 0,0 with a 40-pixel top panel and a 1280×1024 model
        // gives (0, 40, 1280, 984).
        room.area = QRect(all.topLeft(), primary) -
                    QMargins(free.left() - all.left(), free.top() - all.top(),
                             all.right() - free.right(), all.bottom() - free.bottom());
    }
    // A window manager reports the frame only once a window is shown, and gives every window
    // of a program the same.
    const auto frameOf = [](const QWidget* w) {
        const QRect f = w->frameGeometry(), g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                        f.bottom() - g.bottom());
    };
    // A null margin means the window manager has not framed this window yet, so the search goes on
    // to other windows.
    if (window && window->isVisible() && !frameOf(window).isNull()) {
        room.frame = frameOf(window);
        return room;
    }
    // Only windows of type Qt::Window are compared, so dialogs and popups never lend their frame.
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != window && w->isVisible() && w->windowType() == Qt::Window &&
            !frameOf(w).isNull()) {
            room.frame = frameOf(w);
            return room;
        }
    const QStyle* style = QApplication::style();
    // The style's subwindow frame and title bar metrics stand in for the window manager's
    // decoration.
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    room.frame =
        QMargins(border, style->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border);
    return room;
}

QRect placedWithin(QRect r, const ScreenRoom& room) {
    const QRect inner = room.inner();
    // An empty room (no usable screen, or a frame larger than the area) leaves the rectangle where
    // it is.
    if (inner.isEmpty()) return r;
    if (r.width() <= inner.width()) {
        if (r.right() > inner.right()) r.moveRight(inner.right());
    }
    if (r.height() <= inner.height()) {
        if (r.bottom() > inner.bottom()) r.moveBottom(inner.bottom());
    }
    // Left and top are fixed last, so for a window larger than the room the top-left edge wins. A
    // 2000-wide window at x = −50 in a room starting at 0 moves to x = 0 and still hangs off the
    // right.
    if (r.left() < inner.left()) r.moveLeft(inner.left());
    if (r.top() < inner.top()) r.moveTop(inner.top());
    return r;
}

void TextFit::set(Handle control, QSize room, QSize floorRoom, QSizeF share) {
    // Writing !(x > 0) also rejects NaN shares.
    if (room.isEmpty() || !(share.width() > 0) || !(share.height() > 0)) {
        needs_.erase(control);
        return;
    }
    // Divides pixels by the share to get the whole window's size: a control needing 120×30 that
    // takes 0.25 by 0.1 of the window asks for 480×300.
    const auto window = [&](QSize r) {
        return QSizeF(r.width() / share.width(), r.height() / share.height());
    };
    // An empty floor room becomes 0×0, so that control never raises the window's floor.
    needs_[control] = {window(room), floorRoom.isEmpty() ? QSizeF(0, 0) : window(floorRoom)};
}

void TextFit::remove(Handle control) { needs_.erase(control); }

QSize TextFit::minimum(QSize asked, QSize limit) const {
    QSizeF full(0, 0), floor(0, 0);
    // The maximum is taken separately per direction, so the width and height may come from
    // different controls.
    for (const auto& [h, need] : needs_) {
        full = full.expandedTo(need.full);
        floor = floor.expandedTo(need.floor);
    }
    // With no asked size, the full need is used; otherwise the asked size is clamped between floor
    // and full need, then rounded up. With full 480 and floor 300, asking 400 gives 400, asking
    // 200 gives 300 and asking 600 gives 480.
    const auto least = [](double full, double floor, int asked) {
        return static_cast<int>(
            std::ceil(asked < 0 ? full : std::min(full, std::max(floor, double(asked)))));
    };
    // If either asked side is negative, both sides fall back to the full need.
    const bool given = asked.isValid();
    return QSize(least(full.width(), floor.width(), given ? asked.width() : -1),
                 least(full.height(), floor.height(), given ? asked.height() : -1))
        .boundedTo(limit);
}

}  // namespace rt
