// Every save of rovantel refuses alike: a read-only file and a name that gives a folder are
// named in one error dialog in the build's language, and nothing on disk changes.
#include "shell/save_or_report.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "editor/editor_fixture.h"
#include "runtime/value/eigen.h"
#include "shell/file_reasons.h"

namespace {

namespace fs = std::filesystem;
using rt::Value;

// Reads the whole file as bytes; if the file cannot be opened the stream fails and the result is
// empty.
std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each public method runs one kind of save, with its dialog answers and the expected error queued
// before the action. They share one signature so the test can call them through a member pointer.
class EverySave : public editor_test::EditorTest {
protected:
    const shell::Strings& de() const { return shell::german_table(); }

    // Finds the button by label inside the figure with that tag, requires exactly one match and
    // runs its Callback the way a click would.
    void press_in(const char* figure_tag, const std::u16string& label) {
        const Value h = rt::findobj(
            {rt::findobj({Value("Tag"), Value(figure_tag)}), Value("String"), Value(label)});
        ASSERT_EQ(h.numel(), 1u) << figure_tag;
        interp_->eval(rt::get(h, "Callback").text16());
    }

public:
    // The saves, each naming `typed` where the user names the file.
    void parameter_file(const std::string& typed) {
        dialogs_.answerPutFile(rt::FileChoice{typed, dir_.string() + "/"});
        dialogs_.expectError();
        click_label(de().save);
    }
    // plot_diag first draws a diagram, so the export button exists before it is looked up by
    // label.
    void ascii_export(const std::string& typed) {
        const std::vector<double> x{1000, 2000, 3000};
        table_.call("plot_diag",
                    {rt::rowVector(x), Value::matrix(3, 1, {1, 2, 3}), Value::row({0, 0, 1}),
                     Value("run"), Value(1.0), Value(1.0), Value(1.0)},
                    0);
        dialogs_.answerPutFile(rt::FileChoice{typed, dir_.string() + "/"});
        dialogs_.expectError();
        const Value b = rt::findobj({Value("String"), Value(de().exportascii)});
        ASSERT_EQ(b.numel(), 1u);
        interp_->eval(rt::get(b, "Callback").text16());
    }
    // The name is ignored: this save always writes tire_tab.txt in the working folder. Both
    // figures are closed afterwards, so the next case finds only its own controls.
    void tire_table(const std::string&) {
        click_label(de().wheel_perim);
        press_in("Wheel Figure", de().Wwheellist);
        for (const char* tag : {"TireName", "TireSize", "WheelSize", "TireCircum"}) type(tag, "1");
        dialogs_.answerQuestion(rt::utf8(de().yes));
        dialogs_.expectError();
        press_in("WheelList Figure", de().Wtireadd);
        interp_->eval("close(findobj('Tag', 'WheelList Figure'))");
        interp_->eval("close(findobj('Tag', 'Wheel Figure'))");
    }
    // The queued steps run while cut_file_spect waits. They answer the overwrite question only
    // when the file already exists, and cancel after the save so the call can return.
    void editor_wav(const std::string& typed) {
        const Eigen::MatrixXd Y = editor_test::recording(1, 8820);
        on_wait([&] {
            shell::set_tagged("wav_cut_file", "String", Value(typed));
            if (fs::is_regular_file(typed)) dialogs_.answerQuestion(rt::utf8(de().yes));
            dialogs_.expectError();
            press(de().save);
            cancel();
        });
        call("cut_file_spect",
             {rt::fromMatrix(Y), Value(8820.0), Value::row({1, 2}), Value(3.0), st_value(),
              Value(2000.0), Value(10000.0)},
             2);
    }
};

TEST_F(EverySave, AReadOnlyFileOrAFolderNameIsRefusedNamingItAndNothingChanges) {
    using Save = void (EverySave::*)(const std::string&);
    const struct {
        const char* what;
        Save save;
        std::string typed;  // what the user names
        std::string named;  // the file the dialog names
        std::u16string shell::Strings::*failed;
        std::u16string shell::Strings::*reason;
    } cases[] = {
        {"parameter file", &EverySave::parameter_file, "ro.cfg", (dir_ / "ro.cfg").string(),
         &shell::Strings::write_failed, &shell::Strings::save_read_only},
        {"parameter file", &EverySave::parameter_file, "sub/", (dir_ / "sub/").string(),
         &shell::Strings::write_failed, &shell::Strings::save_no_file},
        {"export", &EverySave::ascii_export, "ro.txt", (dir_ / "ro.txt").string(),
         &shell::Strings::write_failed, &shell::Strings::save_read_only},
        {"export", &EverySave::ascii_export, "sub/", (dir_ / "sub/").string(),
         &shell::Strings::write_failed, &shell::Strings::save_no_file},
        {"tire table", &EverySave::tire_table, "tire_tab.txt", "tire_tab.txt",
         &shell::Strings::tab_write_failed, &shell::Strings::save_read_only},
        {"editor", &EverySave::editor_wav, "ro.wav", "ro.wav", &shell::Strings::write_failed,
         &shell::Strings::save_read_only},
        {"editor", &EverySave::editor_wav, "sub/", "sub/", &shell::Strings::write_failed,
         &shell::Strings::save_no_file},
        // The system's reason, in the build's language too.
        {"parameter file", &EverySave::parameter_file, "nosuch/x.cfg",
         (dir_ / "nosuch/x.cfg").string(), &shell::Strings::write_failed,
         &shell::Strings::sys_missing},
        {"export", &EverySave::ascii_export, "nosuch/x.txt", (dir_ / "nosuch/x.txt").string(),
         &shell::Strings::write_failed, &shell::Strings::sys_missing},
        {"editor", &EverySave::editor_wav, "nosuch/x.wav", "nosuch/x.wav",
         &shell::Strings::write_failed, &shell::Strings::sys_missing},
    };
    const std::string kOld = "a;s;1;1.000;\n";  // the tire table reads it
    // Files are made relative to the working folder, which the named paths of the cases take to be
    // dir_.
    fs::create_directory("sub");
    for (const char* name : {"ro.cfg", "ro.txt", "tire_tab.txt", "ro.wav"}) {
        std::ofstream(name) << kOld;
        ::chmod(name, 0444);
    }
    // A sorted listing, so the check after the loop fails if any save added or removed a file.
    std::vector<fs::path> before{fs::directory_iterator("."), {}};
    std::sort(before.begin(), before.end());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.typed);
        // At least one new dialog must follow the save, and the last one is checked.
        const std::size_t shown = dialogs_.shown().size();
        (this->*c.save)(c.typed);
        ASSERT_GT(dialogs_.shown().size(), shown);
        const auto& dialog = dialogs_.shown().back();
        EXPECT_EQ(dialog.kind, rt::ScriptedDialogs::Kind::Error);
        // Both parts of the message come from the German table: the failure text and the reason,
        // joined by a newline after the quoted name.
        EXPECT_EQ(dialog.text, "\"" + c.named + "\" " + rt::utf8(de().*c.failed) + "\n" +
                                   rt::utf8(de().*c.reason));
        EXPECT_EQ(dialog.title, rt::utf8(de().file_error));
    }
    std::vector<fs::path> after{fs::directory_iterator("."), {}};
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    // The folder-name cases left nothing inside sub, and every read-only file keeps its old text.
    EXPECT_TRUE(fs::is_empty("sub"));
    for (const char* name : {"ro.cfg", "ro.txt", "tire_tab.txt", "ro.wav"})
        EXPECT_EQ(contents(name), kOld) << name;
}

// Every reason the system gives has a text of the table; those without one of their own name
// the system's number.
TEST(FileReasons, TheSystemsReasonsAreToldInTheBuildsLanguage) {
    // Maps each errno to the Strings member expected to hold its text in every language.
    const struct {
        int err;
        std::u16string shell::Strings::*text;
    } cases[] = {
        {ENOENT, &shell::Strings::sys_missing},     {ENOTDIR, &shell::Strings::sys_not_folder},
        {EACCES, &shell::Strings::sys_denied},      {EPERM, &shell::Strings::sys_denied},
        {EROFS, &shell::Strings::sys_read_only_fs}, {ENAMETOOLONG, &shell::Strings::sys_name_long},
        {ELOOP, &shell::Strings::sys_links},        {EIO, &shell::Strings::sys_io},
        {EISDIR, &shell::Strings::save_not_a_file}, {ENOSPC, &shell::Strings::save_disk_full},
    };
    for (const shell::Strings* st :
         {&shell::german_table(), &shell::french_table(), &shell::english_table()}) {
        for (const auto& c : cases) EXPECT_EQ(shell::system_reason(*st, c.err), st->*c.text);
    }
    // A code with no text of its own, here EXDEV, gets the numbered fallback sentence.
    EXPECT_EQ(rt::utf8(shell::system_reason(shell::german_table(), EXDEV)),
              "Das Betriebssystem meldet den Fehler Nr. " + std::to_string(EXDEV) + ".");
    EXPECT_EQ(rt::utf8(shell::system_reason(shell::french_table(), EXDEV)),
              "Le système d'exploitation signale l'erreur n° " + std::to_string(EXDEV) + ".");

    // A failed write keeps its number through a renamed message.
    const rt::SaveError e =
        rt::SaveError("x.cfg", rt::SaveError::Reason::Other, "?", EXDEV).withMessage("save: ?");
    EXPECT_EQ(shell::save_reason(shell::german_table(), e),
              shell::system_reason(shell::german_table(), EXDEV));
}

}  // namespace
