/*
 * Drives the tire table window from the German main window in a fresh folder and checks both what
 * the list shows and what ends up in tire_tab.txt. Each test writes the file, calls start(), opens
 * the window through open_tires(), then presses buttons. Answers to the add and remove questions
 * are queued in dialogs_ beforehand, so the buttons return without a user. The gear table is
 * checked once, as the same window over its own file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>

#include "runtime/graphics/operations.h"
#include "shell/panel.h"
#include "support/file_size_limit.h"
#include "tables/table_file.h"
#include "tables_fixture.h"

namespace {

using rt::Value;

// The file the window reads and rewrites, and the tag that press() and window_open() look the
// window up by.
constexpr const char* kTires = "tire_tab.txt";
constexpr const char* kWindow = "WheelList Figure";

class TableWindow : public tables_test::TablesTest {
protected:
    // Through the main window: the calculator's list button opens the tire table.
    void open_tires() {
        // Opens the "Wheel Figure" strip, opens the table from it, then closes the strip again so
        // that only the table window is left.
        click_label(de().wheel_perim);
        press("Wheel Figure", de().Wwheellist);
        interp_->eval("close(findobj('Tag', 'Wheel Figure'))");
    }
    // Sets the list's 1-based Value directly, without a click callback; select(2) is the second
    // row.
    void select(double row) { shell::set_tagged("WheelList", "Value", Value(row)); }
    // The answer is queued before the press, because the button asks its question while its
    // callback runs.
    void add(bool yes = true) {
        dialogs_.answerQuestion(rt::utf8(yes ? de().yes : de().no));
        press(kWindow, de().Wtireadd);
    }
    void remove(bool yes = true) {
        dialogs_.answerQuestion(rt::utf8(yes ? de().yes : de().no));
        press(kWindow, de().Wtirerm);
    }
    // Types into the four fields in the order the file holds them: name, size, wheel,
    // circumference.
    void fill(const char* name, const char* size, const char* wheel, const char* circ) {
        type("TireName", name);
        type("TireSize", size);
        type("WheelSize", wheel);
        type("TireCircum", circ);
    }
};

TEST_F(TableWindow, ListsByNameWithoutCaseAndRewritesTheFileInThatOrder) {
    // The entries are out of order and differ in case, so the list must sort them as A, b, c.
    write_file(kTires, "b;100/80-10;10;1.3;\nA;3.50-10;10;1.25;\nc;120/70-12;12;1.4;\n");
    start();
    open_tires();
    EXPECT_EQ(rows(),
              (std::vector<std::u16string>{u"A  3.50-10    10  1.250", u"b  100/80-10  10  1.300",
                                           u"c  120/70-12  12  1.400"}));
    EXPECT_EQ(prop("WheelList", "FontName").text(), "FixedWidth");
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(text("TireName"), "A");
    EXPECT_EQ(text("TireCircum"), "1.250");

    // The question shows the line exactly as typed ("1.2"), followed by the add text.
    fill("D", "90/90-10", "10", "1.2");
    add();
    const auto& q = dialogs_.shown().back();
    EXPECT_EQ(q.title, "¿Reifen Tabelle?");
    EXPECT_EQ(q.text, "D;90/90-10;10;1.2;\n" + rt::utf8(de().addask));
    EXPECT_EQ(q.buttons, (std::vector<std::string>{"Ja", "Nein"}));
    EXPECT_EQ(q.defaultButton, "Ja");
    // The old entries come back sorted and rewritten with three decimals; the new line is written
    // as typed, while its row shows 1.200.
    EXPECT_EQ(read_file(kTires),
              "A;3.50-10;10;1.250;\nb;100/80-10;10;1.300;\nc;120/70-12;12;1.400;\n"
              "D;90/90-10;10;1.2;\n");
    EXPECT_EQ(rows().back(), u"D  90/90-10   10  1.200");
}

TEST_F(TableWindow, AcceptCopiesThreeDecimalsIntoTheMainWindowAndCloses) {
    write_file(kTires, "Roller;130/70-10;10;1.3;\n");
    start();
    open_tires();
    EXPECT_EQ(text("TireCircum"), "1.300");
    press(kWindow, de().accept);
    EXPECT_EQ(text("wheel_perim"), "1.300");
    EXPECT_FALSE(window_open(kWindow));

    // The gear table is the same window over its own file and field.
    write_file("gearing_tab.txt", "Moped;Automatik;1;12.6;\nmoped;Schaltung;2;8;\n");
    click_label(de().gear_ratio);
    EXPECT_EQ(rows("GearingList").size(), 2u);
    EXPECT_EQ(text("GRatio"), "12.600");
    EXPECT_EQ(rt::utf8(prop("GearList Figure", "Name").text16()), "Getriebe Tabelle");
    shell::set_tagged("GearingList", "Value", Value(2.0));
    // Cancel closes the window without copying, so gear_ratio keeps its starting 6.32.
    press("GearList Figure", de().cancel);
    EXPECT_FALSE(window_open("GearList Figure"));
    EXPECT_EQ(text("gear_ratio"), "6.32");
    click_label(de().gear_ratio);
    shell::set_tagged("GearingList", "Value", Value(2.0));
    // Row 2 is the "moped" entry, and its 8 arrives formatted as 8.000.
    press("GearList Figure", de().accept);
    EXPECT_EQ(text("gear_ratio"), "8.000");
}

TEST_F(TableWindow, AddAndRemoveKeepTheLineNumberWithinTheList) {
    write_file(kTires, "b;s;1;1;\nc;s;1;2;\nd;s;1;3;\n");
    start();
    open_tires();
    // Row 2 is "c"; the added "a" sorts to the front, and the selection stays on row 2, which now
    // shows "b".
    select(2);
    fill("a", "s", "1", "4");
    add();
    // The same line stays selected, which now shows another entry.
    EXPECT_EQ(rows().front().substr(0, 1), u"a");
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(text("TireName"), "b");

    select(4);
    // A "no" answer leaves all four rows in place.
    remove(false);
    EXPECT_EQ(rows().size(), 4u);
    remove();
    // The question shows the removed line with its circumference already formatted, so it reads
    // 3.0…, not 3.
    EXPECT_EQ(dialogs_.shown().back().text.substr(0, 9), "d;s;1;3.0");
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_EQ(selected(), 3);  // the new last row
    EXPECT_EQ(text("TireName"), "c");
    // After the removal, the whole file is rewritten sorted, with three decimals.
    EXPECT_EQ(read_file(kTires), "a;s;1;4.000;\nb;s;1;1.000;\nc;s;1;2.000;\n");
}

TEST_F(TableWindow, ReopeningRebuildsTheSameWindowWhereItIs) {
    write_file(kTires, "x;s;1;1;\n");
    start();
    open_tires();
    const Value fig = shell::tagged(kWindow);
    rt::set(fig, {Value("Position"), Value::row({3, 4, 15, 9})});
    type("TireName", "typed");
    // Running wheel_tab again must reuse the moved figure, reset the typed name to the first row,
    // and keep 14 children.
    interp_->eval("wheel_tab");
    EXPECT_TRUE(shell::tagged(kWindow).equals(fig));
    EXPECT_TRUE(rt::get(fig, "Position").equals(Value::row({3, 4, 15, 9})));
    EXPECT_EQ(text("TireName"), "x");
    EXPECT_EQ(rt::allchild(fig).numel(), 14u);
}

TEST_F(TableWindow, AMissingOrEmptiedTableShowsAnEmptyListToAddTo) {
    // No table file is written here, so the window opens over an empty list.
    start();
    open_tires();
    EXPECT_TRUE(rows().empty());
    press(kWindow, de().accept);  // nothing selected: nothing copied
    EXPECT_EQ(text("wheel_perim"), "1.325");
    open_tires();
    // No answer is queued, so this press must not ask a question.
    press(kWindow, de().Wtirerm);  // nothing to remove: no question
    fill("first", "s", "1", "1");
    add();
    EXPECT_EQ(read_file(kTires), "first;s;1;1;\n");
    remove();
    // Removing the only entry leaves an empty file rather than deleting it.
    EXPECT_EQ(read_file(kTires), "");
    EXPECT_TRUE(rows().empty());
    fill("again", "s", "1", "1");
    add();
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(selected(), 1);
}

TEST_F(TableWindow, AFourthFieldThatIsNoNumberIsKeptAsItStands) {
    write_file(kTires, "Zeta;kept?;17;about two;\nAlpha;s;1;1.5;\n");
    start();
    open_tires();
    // Columns are padded to the longest entry, and the fourth field is shown as text.
    EXPECT_EQ(rows().back(), u"Zeta   kept?  17  about two");
    fill("Beta", "s", "1", "2");
    add();
    // Beta is appended as typed after the sorted rewrite, while the list shows it sorted between
    // Alpha and Zeta; select(2) therefore removes Beta.
    EXPECT_EQ(read_file(kTires), "Alpha;s;1;1.500;\nZeta;kept?;17;about two;\nBeta;s;1;2;\n");
    select(2);
    remove();
    EXPECT_EQ(read_file(kTires), "Alpha;s;1;1.500;\nZeta;kept?;17;about two;\n");
    // Accepted, it lands as shown, for the calculation to name, not as an empty field.
    select(2);
    press(kWindow, de().accept);
    EXPECT_EQ(text("wheel_perim"), "about two");
}

TEST_F(TableWindow, AnEntryTheFileCannotHoldIsRefusedBeforeAnythingIsWritten) {
    write_file(kTires, "a;s;1;1;\n");
    start();
    open_tires();
    const std::string long_name(1001, 'x');
    // A semicolon, a line break or 1001 characters each break the file format. No answer is
    // queued, so each entry is refused before any question.
    for (const char* name : {"x;y", "two\nlines", long_name.c_str()}) {
        fill(name, "s", "1", "1");
        dialogs_.expectError();
        press(kWindow, de().Wtireadd);
        EXPECT_EQ(last_dialog(), rt::utf8(de().tab_bad_field));
        EXPECT_EQ(read_file(kTires), "a;s;1;1;\n");
    }

    // A table as long as a file may be takes no further entry.
    std::string full;
    // 100000 lines are the most the file may hold.
    for (int i = 0; i < 100000; ++i) full += "a;s;1;1.000;\n";
    write_file(kTires, full);
    open_tires();
    fill("one more", "s", "1", "1");
    dialogs_.expectError();
    press(kWindow, de().Wtireadd);
    EXPECT_EQ(last_dialog(), rt::utf8(de().tab_full));
    EXPECT_EQ(read_file(kTires), full);

    // Nor one past the file's bound in bytes; one that fills it to the bound is taken.
    const std::string almost = tables_test::table_of_bytes(tables::kMaxBytes - 9);
    write_file(kTires, almost);
    open_tires();
    fill("a", "b", "c", "d");  // "a;b;c;d;" and its line end: 9 bytes
    add();
    EXPECT_EQ(read_file(kTires).size(), tables::kMaxBytes);
    EXPECT_EQ(rows().size(), 1049u);
    // "e;;;;\n" is 6 bytes, one line past the bound.
    fill("e", "", "", "");
    dialogs_.expectError();
    press(kWindow, de().Wtireadd);
    EXPECT_EQ(last_dialog(), rt::utf8(de().tab_full));
    EXPECT_EQ(read_file(kTires).size(), tables::kMaxBytes);
}

TEST_F(TableWindow, AFileItCannotReadIsNamedWithTheLineAndNoWindowOpens) {
    // The prefix that every message here begins with, naming the file and the line where reading
    // stopped.
    const std::string at = "\"tire_tab.txt\", Zeile ";
    std::string many;
    // One line more than the 100000 the previous test accepts.
    for (int i = 0; i < 100001; ++i) many += "a;s;1;1;\n";
    const struct {
        std::string bytes;
        std::string says;
    } cases[] = {
        {"a;b;c;1;;x;y;2;", at + "1: " + rt::utf8(de().tab_bad_file)},
        {"a;s;1;1;\r\nb;s;1;2;\r\n", at + "1: " + rt::utf8(de().tab_bad_file)},
        {"a;s;1;1;\nb;s;1;\n", at + "2: " + rt::utf8(de().tab_bad_file)},
        {"a;s;1;1;\nb;" + std::string(200000, 's') + ";1;2;\n",
         at + "2: " + rt::utf8(de().tab_long_field)},
        {many, at + "100001: " + rt::utf8(de().tab_many_lines)},
        {tables_test::table_of_bytes(tables::kMaxBytes + 1),
         at + "1048: " + rt::utf8(de().tab_large_file)},
    };
    start();
    for (const auto& c : cases) {
        write_file(kTires, c.bytes);
        dialogs_.expectError();
        interp_->eval("wheel_tab");
        EXPECT_FALSE(window_open(kWindow));
        EXPECT_EQ(last_dialog(), c.says);
        EXPECT_EQ(dialogs_.shown().back().title, rt::utf8(de().file_error));
        // Only reading is attempted, so each file stays byte for byte as written.
        EXPECT_EQ(read_file(kTires), c.bytes);
    }
    // Neither a folder nor a pipe is read (a pipe would wait for a writer for ever).
    std::filesystem::remove(kTires);
    ASSERT_EQ(::mkfifo(kTires, 0600), 0);
    dialogs_.expectError();
    interp_->eval("wheel_tab");
    // Only the start of the message is checked, up to its line break; the whole text is printed on
    // failure.
    EXPECT_EQ(last_dialog().rfind("\"tire_tab.txt\" " + rt::utf8(de().tab_unreadable) + "\n", 0),
              0u)
        << last_dialog();
    EXPECT_EQ(dialogs_.shown().back().title, rt::utf8(de().file_error));
    std::filesystem::remove(kTires);
    std::filesystem::create_directory(kTires);
    dialogs_.expectError();
    interp_->eval("wheel_tab");
    EXPECT_FALSE(window_open(kWindow));
}

TEST_F(TableWindow, AFailedWriteLeavesTheOldTableWholeAndSaysSo) {
    const std::string old = "a;s;1;1.000;\nb;s;1;2.000;\n";
    write_file(kTires, old);
    start();
    open_tires();
    fill("c", "a long size that passes the limit", "1", "1");
    dialogs_.answerQuestion("Ja");
    dialogs_.expectError();
    {
        // The limit holds only inside the block, so the rewrite fails and the checks below can
        // read files again.
        testsupport::FileSizeLimit full(8);
        press(kWindow, de().Wtireadd);
    }

    EXPECT_EQ(last_dialog().rfind("\"tire_tab.txt\" " + rt::utf8(de().tab_write_failed), 0), 0u)
        << last_dialog();
    EXPECT_EQ(read_file(kTires), old);
    EXPECT_EQ(rows().size(), 2u);
    // Nothing is left beside the table.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
    // The window's pointer is back to the arrow after the failure.
    EXPECT_EQ(rt::get(shell::tagged(kWindow), "Pointer").text(), "arrow");
}

}  // namespace
