/*
 * Helpers behind the TablesTest fixture: a builder for table files of an exact size, raw file I/O,
 * and button presses that run a button's callback. Other helpers read list rows, look for open
 * windows and return the last dialog text. Windows and buttons are found with findobj by Tag, so
 * each call sees whatever figures the interpreter holds at that moment.
 */
#include "tables_fixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "runtime/graphics/operations.h"
#include "runtime/value/text_ops.h"
#include "tables/table_file.h"

namespace tables_test {

std::string table_of_bytes(std::size_t bytes) {
    // The longest line: four fields of the longest length, four semicolons and the line break.
    const std::size_t longest = 4 * tables::kMaxFieldLength + 5;
    std::string out;
    out.reserve(bytes);
    const std::string field(tables::kMaxFieldLength, 'x');
    // The loop adds full lines while more than one longest line remains. For bytes = 5 it adds
    // none, left becomes 0, and the result is ";;;;\n".
    while (bytes - out.size() > longest)
        out += field + ";" + field + ";" + field + ";" + field + ";\n";
    // The rest: four fields of rest - 5 characters in all.
    std::size_t left = bytes - out.size() - 5;
    for (int f = 0; f < 4; ++f) {
        // The rest is handed out greedily, so earlier fields fill up first and none exceeds
        // kMaxFieldLength.
        const std::size_t n = std::min(left, tables::kMaxFieldLength);
        out += std::string(n, 'y') + ";";
        left -= n;
    }
    return out + "\n";
}

void TablesTest::write_file(const std::string& name, const std::string& bytes) {
    // Binary mode keeps '\n' as is. The temporary stream flushes and closes at the end of the
    // statement.
    std::ofstream(name, std::ios::binary) << bytes;
}

std::string TablesTest::read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void TablesTest::press(const char* figure_tag, const std::u16string& label) {
    rt::Value fig = rt::findobj({rt::Value("Tag"), rt::Value(figure_tag)});
    // The ASSERT returns from press at once, so no callback runs on a missing or doubled window.
    ASSERT_EQ(fig.numel(), 1u) << figure_tag;
    rt::Value h = rt::findobj(
        {fig, rt::Value("Style"), rt::Value("pushbutton"), rt::Value("String"), rt::Value(label)});
    ASSERT_EQ(h.numel(), 1u) << rt::utf8(label);
    // Runs the button's Callback text in the interpreter rather than clicking, so it runs the same
    // code a click runs.
    interp_->eval(rt::get(h, "Callback").text());
}

std::vector<std::u16string> TablesTest::rows(const char* list_tag) const {
    std::vector<std::u16string> out;
    rt::Value list = prop(list_tag, "String");
    // A list whose String is not a cell gives no rows.
    if (list.isCell())
        for (const auto& r : list.cells()) out.push_back(rt::deblank(r.text16()));
    return out;
}

bool TablesTest::window_open(const char* figure_tag) const {
    return !rt::findobj({rt::Value("Tag"), rt::Value(figure_tag)}).isEmpty();
}

std::string TablesTest::last_dialog() const {
    // The text is "" when no dialog has been shown yet.
    return dialogs_.shown().empty() ? "" : dialogs_.shown().back().text;
}

}  // namespace tables_test
