// The seven control styles as the user meets them: callbacks on user action only, input
// written back before the callback, inactive controls, pointers and resizing.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>

#include "qt/list_rows.h"
#include "qt_fixture.h"
#include "runtime/image_io.h"

namespace {

using rt::Value;
using rt::Values;

// The tests read `calls` as the record of callback texts run so far, in order; each test checks
// its length or its entries after a user action or a program's own change.
class Controls : public QtFixture {};

TEST_F(Controls, ButtonCallbackRunsOnClickAndNeverOnSet) {
    rt::Handle fig = figure();
    // The style is given as "push", while other tests use "pushbutton", so both names must make a
    // push button.
    rt::Handle b =
        control(fig, "push", {Value("String"), Value("Go"), Value("Callback"), Value("hit")});
    QWidget* w = widget(b);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
    EXPECT_EQ(calls, (std::vector<std::string>{"hit"}));
    // Setting Value and String from the program runs no callback (the count stays 1), but the new
    // String still reaches the button's label, as the next checks show.
    rt::set(Value(b), {Value("Value"), Value(1.0), Value("String"), Value("Again")});
    // The property is spelled "CallBack" here, so the name must match regardless of case; the
    // click after it adds two entries (1 + 2 = 3), one for each statement of "hit;hit".
    rt::set(Value(b), {Value("CallBack"), Value("hit;hit")});
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(static_cast<QPushButton*>(w)->text(), "Again");
    QTest::mouseClick(w, Qt::LeftButton);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(Controls, PopupSelectionSetsValueThenRunsTheCallback) {
    rt::Handle fig = figure();
    // A char matrix pads its rows to the widest, "Drehzahl" with eight letters, so the model keeps
    // "Lima    " while the combo box shows "Lima".
    Value rows = Value::charMatrix(std::vector<std::string>{"Lima", "Drehzahl", "Aus"});
    rt::Handle p = control(fig, "popupmenu", {Value("String"), rows, Value("Value"), Value(1.0)});
    rt::set(Value(p), {Value("Callback"), Value("probe(" + std::to_string(p) + ")")});
    auto* combo = qobject_cast<QComboBox*>(widget(p));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "Lima");  // padding trimmed for display only
    EXPECT_EQ(rt::get(Value(p), "String").rowText(0), u"Lima    ");

    // One step down moves from row 1 to row 2; the callback's text starts with "probe 2.000000",
    // so the model's Value is already 2 when the callback runs.
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("probe 2.000000 ", 0), 0u) << calls[0];
    EXPECT_EQ(rt::get(Value(p), "Value").scalar(), 2);

    // A program's own changes run nothing; a shorter list under an old Value is fine.
    rt::set(Value(p), {Value("Value"), Value(3.0)});
    // Value counts rows from 1 and the combo box from 0, so Value 3 selects index 2.
    EXPECT_EQ(combo->currentIndex(), 2);
    rt::set(Value(p), {Value("String"), Value::charMatrix(std::vector<std::string>{"a", "b"})});
    EXPECT_EQ(combo->count(), 2);
    // Two rows under the old Value 3 leave no row selected (index -1) rather than failing or
    // clamping to the last row.
    EXPECT_EQ(combo->currentIndex(), -1);
    rt::set(Value(p), {Value("Value"), Value(1.0)});
    EXPECT_EQ(combo->currentIndex(), 0);
    // None of the three sets since the key press ran the callback, so the count is still the one
    // from the user's selection.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Controls, AnEmptyTextOfBillionsOfRowsShowsAsNothing) {
    rt::Handle fig = figure();
    rt::Handle e = control(fig, "edit", {Value("String"), Value("200")});
    rt::Handle l = control(fig, "listbox", {Value("String"), Value("a")});
    // The text has billions of rows and no columns; the edit shows nothing and the list gets no
    // rows, rather than one empty row for each.
    rt::set(Value(e), {Value("String"), Value::chars(4294967295u, 0, u"")});
    rt::set(Value(l), {Value("String"), Value::chars(4294967295u, 0, u"")});
    EXPECT_EQ(qobject_cast<QLineEdit*>(widget(e))->text(), "");
    EXPECT_EQ(qobject_cast<rt::RowListView*>(widget(l))->rows().rowCount(), 0);
    // Three rows of zero columns, by contrast, make three empty list rows.
    rt::set(Value(l), {Value("String"), Value::chars(3, 0, u"")});
    EXPECT_EQ(qobject_cast<rt::RowListView*>(widget(l))->rows().rowCount(), 3);
}

TEST_F(Controls, ListRowsAreAsWideAsTheWidestWhereverItStands) {
    rt::Handle fig = figure();
    const std::string wide(300, 'w');
    // Rows of one size are laid out from one row; the widest is neither the first nor the
    // last, and in a char matrix the others' padding does not count.
    for (const Value& text : {Value::cell(3, 1, {Value("a"), Value(wide), Value("b")}),
                              Value::charMatrix(std::vector<std::string>{"a", wide, "b"})}) {
        // Each pass adds a fresh listbox to the same figure, once with a cell of rows and once
        // with a char matrix.
        rt::Handle l = control(fig, "listbox", {Value("String"), text});
        auto* list = qobject_cast<rt::RowListView*>(widget(l));
        ASSERT_NE(list, nullptr);
        list->resize(120, 80);
        list->show();
        // The list is sized, shown and given a turn of the event loop so its rows are laid out
        // before they are measured.
        QCoreApplication::processEvents();
        const int width = list->fontMetrics().horizontalAdvance(QString::fromStdString(wide));
        // Row 2 is "b", a short row, yet its rectangle is at least as wide as the 300-letter row:
        // rows of one size are laid out from a single row, which must be the widest.
        EXPECT_GE(list->visualRect(list->rows().index(2)).width(), width);
        // The scroll range plus the visible width covers the widest row, so the user can scroll to
        // its end.
        EXPECT_GE(list->horizontalScrollBar()->maximum() + list->viewport()->width(), width);
        // The char matrix pads "a" to 300 characters, but the row shows it without that padding.
        EXPECT_EQ(list->rows().row(0), "a");
    }
}

TEST_F(Controls, CheckboxEditAndListboxWriteTheUsersInputBackFirst) {
    rt::Handle fig = figure();
    rt::Handle c = control(fig, "checkbox", {Value("String"), Value("cut")});
    rt::Handle e = control(fig, "edit", {Value("String"), Value("200")});
    rt::Handle l =
        control(fig, "ListBox",
                {Value("String"), Value::charMatrix(std::vector<std::string>{"r1", "r2", "r3"}),
                 Value("Value"), Value(1.0)});
    // Each callback calls probe with its own handle; the recorded text starts with the control's
    // Value, then its String, as the checks below read it.
    for (rt::Handle h : {c, e, l})
        rt::set(Value(h), {Value("Callback"), Value("probe(" + std::to_string(h) + ")")});

    // The click lands 5 pixels from the left edge at mid-height, where the check box is drawn.
    QTest::mouseClick(widget(c), Qt::LeftButton, {}, QPoint(5, widget(c)->height() / 2));
    ASSERT_EQ(calls.size(), 1u);
    // "probe 1.000000 cut" shows the box's new Value 1 was written to the model before the
    // callback ran.
    EXPECT_EQ(calls[0].rfind("probe 1.000000 cut", 0), 0u) << calls[0];

    auto* edit = qobject_cast<QLineEdit*>(widget(e));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Selecting all first makes the typed text replace "200" instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, "12,5");
    EXPECT_EQ(calls.size(), 1u);  // nothing before the edit is finished
    // Return finishes the edit: only then does the callback run, and the text "12,5" reaches it
    // and the model unchanged, with no number conversion.
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[1].find(" 12,5 "), std::string::npos) << calls[1];
    EXPECT_EQ(rt::get(Value(e), "String").text(), "12,5");

    auto* list = qobject_cast<rt::RowListView*>(widget(l));
    ASSERT_NE(list, nullptr);
    QRect third = list->visualRect(list->rows().index(2));
    // Clicking the middle of the third row sets Value 3 before the callback, as its "probe
    // 3.000000" prefix shows.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].rfind("probe 3.000000", 0), 0u) << calls[2];

    rt::set(Value(l), {Value("Value"), Value(2.0)});
    rt::set(Value(c), {Value("Value"), Value(0.0)});
    rt::set(Value(e), {Value("String"), Value("7")});
    // Value 2 from the program selects list row 1; these three sets reach the widgets without
    // running callbacks, so the count stays 3.
    EXPECT_EQ(list->currentIndex().row(), 1);
    EXPECT_FALSE(qobject_cast<QCheckBox*>(widget(c))->isChecked());
    EXPECT_EQ(edit->text(), "7");
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(Controls, InactiveControlsLookEnabledAndIgnoreInput) {
    rt::Handle fig = figure();
    rt::Handle b = control(fig, "pushbutton", {Value("Callback"), Value("hit")});
    rt::Handle c = control(fig, "checkbox", {Value("Callback"), Value("hit")});
    rt::Handle e =
        control(fig, "edit", {Value("Callback"), Value("hit"), Value("String"), Value("1")});
    // All three controls start with Enable "on".
    EXPECT_EQ(rt::findobj({Value(fig), Value("Enable"), Value("on")}).numel(), 3u);
    // One set on a row of handles applies to each of them.
    rt::set(Value::row({b, c, e}), {Value("Enable"), Value("inactive")});
    // "inactive" leaves the Qt widgets enabled, so they keep their normal look.
    for (rt::Handle h : {b, c, e}) EXPECT_TRUE(widget(h)->isEnabled());
    QTest::mouseClick(widget(b), Qt::LeftButton);
    QTest::mouseClick(widget(c), Qt::LeftButton, {}, QPoint(5, widget(c)->height() / 2));
    QTest::keyClicks(widget(e), "99");
    QTest::keyClick(widget(e), Qt::Key_Return);
    // A click, a check and typed text with Return all run nothing, and the model keeps Value 0 and
    // String "1".
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(rt::get(Value(c), "Value").scalar(), 0);
    EXPECT_EQ(rt::get(Value(e), "String").text(), "1");

    rt::set(Value(b), {Value("Enable"), Value("off")});
    // "off", unlike "inactive", disables the widget itself.
    EXPECT_FALSE(widget(b)->isEnabled());
    rt::set(Value::row({b, c}), {Value("Enable"), Value("on")});
    QTest::mouseClick(widget(b), Qt::LeftButton);
    // Back on, a click runs "hit" once.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Controls, ClicksQueuedWhileBusyAreSwallowedWhenTheControlsComeBack) {
    rt::Handle fig = figure();
    rt::Handle calc = control(fig, "pushbutton", {Value("Callback"), Value("hit")});
    // While "evaluate" runs, it sets the button inactive, posts a press and a release to it, and
    // sets it on again, all before returning; the posted events stay queued until the event loop
    // runs, after the button is active again.
    table.add("evaluate", 0, 0, [&](const Values&, int) {
        calls.push_back("evaluate");
        rt::set(Value(calc), {Value("Enable"), Value("inactive")});
        // The user clicks again while the evaluation runs without serving events.
        QWidget* w = widget(calc);
        const QPointF at(w->width() / 2, w->height() / 2);
        QCoreApplication::postEvent(
            w, new QMouseEvent(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                               Qt::LeftButton, {}));
        QCoreApplication::postEvent(
            w, new QMouseEvent(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                               Qt::NoButton, {}));
        rt::set(Value(calc), {Value("Enable"), Value("on")});
        return Values{};
    });
    rt::Handle start = control(fig, "pushbutton", {Value("Callback"), Value("evaluate")});
    QTest::mouseClick(widget(start), Qt::LeftButton);
    QCoreApplication::processEvents();
    // After the queue is served, only "evaluate" is recorded: the clicks made while it was busy
    // run no "hit".
    EXPECT_EQ(calls, (std::vector<std::string>{"evaluate"}));
    QTest::mouseClick(widget(calc), Qt::LeftButton);
    // A new click after that runs normally.
    EXPECT_EQ(calls.back(), "hit");
}

TEST_F(Controls, AClickMakesItsFigureCurrent) {
    rt::Handle first = figure();
    rt::Handle b = control(first, "pushbutton", {});
    rt::set(Value(b), {Value("Callback"), Value("probe(" + std::to_string(b) + ")")});
    rt::Handle second = figure();
    // Making a second figure makes it current.
    ASSERT_EQ(rt::graphics().currentFigure(), second);
    QTest::mouseClick(widget(b), Qt::LeftButton);
    ASSERT_EQ(calls.size(), 1u);
    // The callback already sees the clicked button's figure as current.
    EXPECT_NE(calls[0].find("gcf " + std::to_string(first)), std::string::npos) << calls[0];
    // Clicking the second window makes it current again.
    QTest::mouseClick(host->window(second), Qt::LeftButton);
    EXPECT_EQ(rt::graphics().currentFigure(), second);
}

TEST_F(Controls, VisibilityPointerAndColoursFollowTheModelAtOnce) {
    rt::Handle fig = figure({Value("Name"), Value("Haupt"), Value("NumberTitle"), Value("off")});
    rt::FigureWindow* win = host->window(fig);
    ASSERT_NE(win, nullptr);
    // With NumberTitle "off" the title is the Name alone.
    EXPECT_EQ(win->windowTitle(), "Haupt");
    rt::Handle b =
        control(fig, "pushbutton",
                {Value("BackgroundColor"), Value::row({0, 0, 1}), Value("ForegroundColor"),
                 Value("w"), Value("HorizontalAlignment"), Value("right")});
    // The RGB row [0 0 1] becomes #0000ff and the colour name 'w' becomes #ffffff in the widget's
    // style sheet.
    EXPECT_NE(widget(b)->styleSheet().indexOf("background-color: #0000ff"), -1);
    EXPECT_NE(widget(b)->styleSheet().indexOf("color: #ffffff"), -1);
    EXPECT_NE(widget(b)->styleSheet().indexOf("text-align: right"), -1);

    rt::set(Value(fig), {Value("Pointer"), Value("watch")});
    // Pointer "watch" maps to Qt's wait cursor, "arrow" to the arrow cursor.
    EXPECT_EQ(win->cursor().shape(), Qt::WaitCursor);
    rt::set(Value(fig), {Value("Pointer"), Value("arrow")});
    EXPECT_EQ(win->cursor().shape(), Qt::ArrowCursor);

    rt::set(Value(b), {Value("Visible"), Value("off")});
    EXPECT_FALSE(widget(b)->isVisible());
    rt::set(Value(fig), {Value("Visible"), Value("off")});
    EXPECT_FALSE(win->isVisible());
    // Hiding the figure hides its window but keeps its handle valid.
    EXPECT_TRUE(rt::graphics().isValid(fig));  // a hidden figure still exists
}

TEST_F(Controls, NormalizedControlsFollowAWindowResize) {
    rt::Handle fig = figure({Value("Position"), Value::row({100, 100, 400, 200})});
    rt::Handle b =
        control(fig, "pushbutton", {Value("Position"), Value::row({0.5, 0.5, 0.25, 0.25})});
    rt::FigureWindow* win = host->window(fig);
    EXPECT_EQ(win->size(), QSize(400, 200));
    // In a 400 x 200 window, normalized [0.5 0.5 0.25 0.25] gives x = 200, width 100, height 50;
    // its bottom sits 100 above the window's bottom, so its top is 200 - 100 - 50 = 50 from the
    // top.
    EXPECT_EQ(widget(b)->geometry(), QRect(200, 50, 100, 50));
    win->resize(800, 400);  // as the user would
    // At 800 x 400 the same fractions give x = 400, width 200, height 100, top = 400 - 200 - 100 =
    // 100.
    EXPECT_EQ(widget(b)->geometry(), QRect(400, 100, 200, 100));
    Value pos = rt::get(Value(fig), "Position");
    EXPECT_EQ(pos.at(2), 800);
    EXPECT_EQ(pos.at(3), 400);
    // The user's resize updates the figure's Position while the control keeps its normalized size.
    EXPECT_EQ(rt::get(Value(b), "Position").at(2), 0.25);
}

// A window system may answer a window's first placement only after the program asked for a
// new size: that late answer must not undo the program's size in the model (a true-scale
// drawing printed next would come out stretched), while a size of the user's own still
// reaches it.
TEST_F(Controls, ALateAnswerToAnEarlierPlacementKeepsTheProgramsSize) {
    rt::Handle fig = figure({Value("Position"), Value::row({100, 100, 400, 200})});
    rt::FigureWindow* win = host->window(fig);
    ASSERT_TRUE(win->isVisible());
    // The window's geometry before the program's new size stands in for the placement the window
    // system answers late.
    const QRect first = win->geometry();
    rt::set(Value(fig), {Value("Position"), Value::row({100, 100, 600, 300})});
    EXPECT_EQ(win->size(), QSize(600, 300));
    win->setGeometry(first);  // as the window system's late answer does
    // Going back to the old geometry leaves the model at 600 x 300.
    EXPECT_EQ(rt::get(Value(fig), "Position").real(), (std::vector<double>{100, 100, 600, 300}));
    win->resize(500, 250);  // as the user would
    const Value pos = rt::get(Value(fig), "Position");
    // A later resize of the user's own still reaches the model.
    EXPECT_EQ(pos.at(2), 500);
    EXPECT_EQ(pos.at(3), 250);
}

// Every style in one window, drawn offscreen: the colours set in the model reach the pixels.
// ROVANTEL_GRAB_DIR keeps the picture for a look.
TEST_F(Controls, AWindowWithEveryStyleDrawsItsColours) {
    rt::Handle fig = figure({Value("Position"), Value::row({50, 50, 420, 300}), Value("Name"),
                             Value("Alle Stile"), Value("NumberTitle"), Value("off"),
                             Value("MenuBar"), Value("none")});
    // Controls lie above axes, as windows of their own would; the frame leaves room for one.
    control(fig, "frame", {Value("Position"), Value::row({0.02, 0.02, 0.5, 0.5})});
    control(fig, "text",
            {Value("Position"), Value::row({0.05, 0.85, 0.4, 0.08}), Value("String"),
             Value("Gesamtmasse [kg]"), Value("HorizontalAlignment"), Value("left")});
    control(fig, "edit",
            {Value("Position"), Value::row({0.5, 0.85, 0.4, 0.08}), Value("String"), Value("200"),
             Value("BackgroundColor"), Value("w")});
    rt::Handle push =
        control(fig, "push",
                {Value("Position"), Value::row({0.05, 0.7, 0.4, 0.1}), Value("String"),
                 Value("Berechnen"), Value("BackgroundColor"), Value::row({0, 0, 1}),
                 Value("ForegroundColor"), Value::row({1, 1, 1})});
    control(fig, "pushbutton",
            {Value("Position"), Value::row({0.5, 0.7, 0.4, 0.1}), Value("String"), Value("rechts"),
             Value("HorizontalAlignment"), Value("right")});
    control(fig, "checkbox",
            {Value("Position"), Value::row({0.05, 0.55, 0.4, 0.1}), Value("String"),
             Value("Schneiden"), Value("Value"), Value(1.0)});
    control(fig, "popupmenu",
            {Value("Position"), Value::row({0.5, 0.55, 0.4, 0.1}), Value("String"),
             Value::charMatrix(std::vector<std::string>{"Lichtmaschine", "Radsensor"}),
             Value("Value"), Value(1.0)});
    control(fig, "listbox",
            {Value("Position"), Value::row({0.05, 0.08, 0.45, 0.42}), Value("String"),
             Value::charMatrix(std::vector<std::string>{"195/50 R15;   1.780;",
                                                        "205/55 R16;   1.910;", "Übersetzung ²°"}),
             Value("FontName"), Value("FixedWidth"), Value("Value"), Value(2.0)});
    // The axes, placed in the window's lower right, are drawn under the controls.
    rt::Handle ax = rt::axes(
        {Value("Parent"), Value(fig), Value("Position"), Value::row({0.55, 0.1, 0.4, 0.4})});
    rt::line({Value("Parent"), Value(ax), Value("XData"), Value::row({0, 1}), Value("YData"),
              Value::row({0, 1}), Value("Color"), Value("r")});
    rt::FigureWindow* win = host->window(fig);
    // Pending drawing is finished before the window is grabbed.
    rt::drawnow();
    QImage img = win->grab().toImage();
    // getframe goes through the same window, controls and axes included.
    Value frame = rt::getframe(fig).field("cdata");
    // The frame's picture is height by width by three colour channels: 300 x 420 x 3 for a 420 x
    // 300 window.
    ASSERT_EQ(frame.dims(), (std::vector<std::size_t>{300, 420, 3}));
    ASSERT_EQ(img.size(), QSize(420, 300));
    if (const char* dir = std::getenv("ROVANTEL_GRAB_DIR"))
        img.save(QString::fromUtf8(dir) + "/all_styles.png");
    QRect b = widget(push)->geometry();
    // A point 6 pixels right of and 4 below the button's top left corner shows the pure blue
    // background.
    EXPECT_EQ(img.pixelColor(b.left() + 6, b.top() + 4), QColor(0, 0, 255));
    // The button's label is drawn in its foreground colour somewhere on the face.
    bool white = false;
    // Somewhere on the button, at least 2 pixels in from its edges, a white pixel must show the
    // label in the white foreground.
    for (int x = b.left() + 2; x < b.right() - 2 && !white; ++x)
        for (int y = b.top() + 2; y < b.bottom() - 2 && !white; ++y)
            white = img.pixelColor(x, y) == QColor(255, 255, 255);
    EXPECT_TRUE(white);
    // The axes' white plot box, with the red line through it, lies over the frame.
    EXPECT_EQ(img.pixelColor(420 * 0.9, 300 - 300 * 0.15), QColor(255, 255, 255));
    int red = 0;
    for (int x = 0; x < 420; ++x)
        for (int y = 0; y < 300; ++y) {
            QColor c = img.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 120 && c.blue() < 120;
        }
    // More than 100 strongly red pixels show that the red line was drawn.
    EXPECT_GT(red, 100);
}

}  // namespace

namespace {

using rt::Value;
using rt::Values;

class Mouse : public QtFixture {};

// The eraser's pattern: a press installs the motion command, motion records, release stops.
TEST_F(Mouse, ButtonCallbacksSeeTheAxesCurrentPointInDataUnits) {
    rt::Handle fig = figure({Value("Position"), Value::row({0, 0, 400, 300})});
    // The axes stand at pixels [100 50 200 200] with limits 0..10 and 0..100, so one pixel is 0.05
    // in x and 0.5 in y, which sets the checks' tolerances of 0.06 and 0.6.
    rt::Handle ax = rt::axes({Value("Parent"), Value(fig), Value("Units"), Value("pixels"),
                              Value("Position"), Value::row({100, 50, 200, 200}), Value("XLim"),
                              Value::row({0, 10}), Value("YLim"), Value::row({0, 100})});
    std::vector<std::array<double, 2>> points;
    table.add("rec", 0, 0, [&](const Values&, int) {
        // Elements 0 and 2 of CurrentPoint are taken as the pointer's x and y in data units, as
        // checked against 5 and 50.
        Value cp = rt::get(Value(ax), "CurrentPoint");
        points.push_back({cp.at(0), cp.at(2)});
        return Values{};
    });
    const std::string f = std::to_string(int(fig));
    // On press the figure records a point and installs "rec" as the motion command; on release it
    // logs "hit" and clears the motion command.
    rt::set(
        Value(fig),
        {Value("WindowButtonDownFcn"), Value("rec,set(" + f + ",'WindowButtonMotionFcn', 'rec')"),
         Value("WindowButtonUpFcn"), Value("hit;set(" + f + ",'WindowButtonMotionFcn', '')")});
    QWidget* w = host->window(fig);
    // Data (5, 50) sits at pixel (200, 150) from the bottom left: (200, 150) from the top too.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(200, 150));
    // Pixel (300, 50) from the top is 250 from the bottom, the axes' right and top edge: data (10,
    // 100).
    QTest::mouseMove(w, QPoint(300, 50));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(300, 50));
    QTest::mouseMove(w, QPoint(250, 100));  // after the release nothing records
    // Only the press and the one move during the drag record; the move after release does not.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0][0], 5, 0.06);
    EXPECT_NEAR(points[0][1], 50, 0.6);
    EXPECT_NEAR(points[1][0], 10, 0.06);
    EXPECT_NEAR(points[1][1], 100, 0.6);
    EXPECT_EQ(calls, (std::vector<std::string>{"hit"}));
}

}  // namespace

namespace {

using rt::Value;

class Pointer : public QtFixture {};

// The eraser's cursor: white cells (2) drawn, NaN cells transparent, hot spot [row col].
TEST_F(Pointer, CustomPointerIsBuiltFromItsCellsAndHotSpot) {
    rt::Handle fig = figure();
    // Cells left NaN are transparent.
    std::vector<double> cells(256, std::nan(""));
    int white = 0;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if (r == 0 || r == 15 || c == 0 || c == 15 ||
                (r >= 2 && r <= 13 && (c == r || c == 15 - r))) {
                // The cells are stored column by column, so row r, column c is at index c * 16 +
                // r.
                cells[c * 16 + r] = 2;
                ++white;
            }
    // The 16 x 16 border holds 60 cells and the two diagonals on rows 2 to 13 add 24, since on 16
    // columns c == r and c == 15 - r never meet: 84 in all.
    ASSERT_EQ(white, 84);
    rt::set(Value(fig), {Value("PointerShapeCData"), Value::matrix(16, 16, cells), Value("Pointer"),
                         Value("custom"), Value("PointerShapeHotSpot"), Value::row({8, 3})});
    QCursor cur = host->window(fig)->cursor();
    ASSERT_EQ(cur.shape(), Qt::BitmapCursor);
    // Hot spot [row 8, column 3] counts from 1; Qt wants x then y from 0, so QPoint(2, 7).
    EXPECT_EQ(cur.hotSpot(), QPoint(2, 7));
    QImage mask = cur.mask().toImage(), bits = cur.bitmap().toImage();
    int opaque = 0, black = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // A bitmap's set bits read back as black.
            opaque += QColor(mask.pixel(x, y)) == QColor(Qt::black) ? 1 : 0;
            black += QColor(bits.pixel(x, y)) == QColor(Qt::black) ? 1 : 0;
        }
    EXPECT_EQ(opaque, 84);
    // All 84 drawn cells are opaque in the mask, and none is set in the bitmap, so each one is
    // drawn white.
    EXPECT_EQ(black, 0);
}

}  // namespace
