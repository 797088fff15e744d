// The dialogs: the scripted provider tests rely on, and Qt's own driven by a timer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <fstream>

#include "qt/application.h"
#include "qt/qt_dialogs.h"
#include "qt/qt_host.h"
#include "qt/scripted_dialogs.h"
#include "runtime/dispatch/error.h"
#include "support/modal_dialogs.h"
#include "support/working_folder.h"

namespace {

namespace fs = std::filesystem;

using testsupport::onModal;
using testsupport::Watchdog;

using testsupport::WorkingFolder;

TEST(ScriptedDialogs, AnswersReachTheCallerInOrderAndRecordWhatWasShown) {
    rt::QtHost host;
    // The handler gets one line per dialog the script did not expect; ADD_FAILURE turns each such
    // line into a test failure without stopping the test.
    rt::ScriptedDialogs dlg([](const std::string& line) { ADD_FAILURE() << line; });
    host.setDialogs(&dlg);
    // setHost returns the host it replaces, and the old host is put back at the end so the free
    // functions such as rt::uiputfile reach this host only in this test.
    rt::Host* old = rt::setHost(&host);
    WorkingFolder wf("rt_scripted_dialogs");

    // Answers are queued per kind and taken in call order: the first uiputfile gets this choice,
    // and the second gets nullopt, which the caller sees as a cancelled dialog.
    dlg.answerPutFile(rt::FileChoice{"run1", "/tmp/out/"});
    dlg.answerPutFile(std::nullopt);
    dlg.answerQuestion("Ja");
    dlg.answerColor(rt::Rgb{1, 0.5, 0});
    // An error dialog needs no answer, only an expectation, so errordlg is consumed without a
    // reply.
    dlg.expectError();

    auto put = rt::uiputfile({{"*.cfg", "Parameter"}, {"*.*", "Alle Dateien"}}, "Speichern");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->name, "run1");
    EXPECT_EQ(put->folder, "/tmp/out/");
    EXPECT_FALSE(rt::uiputfile({{"*.wav", "WAV"}}, "again"));
    EXPECT_EQ(rt::questdlg("x.wav\nüberschreiben?", "x.wav", "Ja", "Nein", "Nein"), "Ja");
    EXPECT_EQ(rt::uisetcolor({0, 0, 1}), (rt::Rgb{1, 0.5, 0}));
    rt::errordlg("kaputt");
    // Zero pending shows that every queued answer and expectation was used up.
    EXPECT_EQ(dlg.pending(), 0u);

    const auto& shown = dlg.shown();
    // One record per dialog call, the cancelled second file dialog included, so the question is
    // index 2, the colour 3 and the error 4.
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].title, "Speichern");
    ASSERT_EQ(shown[0].filters.size(), 2u);
    EXPECT_EQ(shown[0].filters[1].description, "Alle Dateien");
    // No folder was passed, so the recorded folder is the process's current path.
    EXPECT_EQ(shown[0].folder, fs::current_path());
    EXPECT_EQ(shown[2].buttons, (std::vector<std::string>{"Ja", "Nein"}));
    // The question records only the two buttons given, with the fifth argument as its default.
    EXPECT_EQ(shown[2].defaultButton, "Nein");
    EXPECT_EQ(shown[3].initial, (rt::Rgb{0, 0, 1}));
    // errordlg with text alone is given the title "Error Dialog".
    EXPECT_EQ(shown[4].title, "Error Dialog");
    EXPECT_EQ(shown[4].text, "kaputt");
    rt::setHost(old);
}

// No text makes a dialog larger than a bound: it is cut at a character, not inside one, and
// the cut is shown. Every dialog and the report of a callback's error pass through the bound.
TEST(ScriptedDialogs, EveryDialogsTextIsCutToABoundWithAnEllipsis) {
    // Joins n copies of s, so that a text of a known character or line count can be built.
    const auto repeat = [](const std::string& s, std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) out += s;
        return out;
    };
    // Both bounds are applied: at most kDialogChars characters, and at most kDialogLines lines.
    const std::size_t chars = rt::kDialogChars, lines = rt::kDialogLines;
    const struct {
        std::string text, shown;
    } cases[] = {
        {"kaputt", "kaputt"},
        {repeat("ü", chars), repeat("ü", chars)},
        {repeat("ü", chars + 1), repeat("ü", chars) + "…"},
        {repeat("a\n", lines - 1) + "a", repeat("a\n", lines - 1) + "a"},
        {repeat("a\n", lines), repeat("a\n", lines - 1) + "a…"},
        {repeat("\n", 5000), repeat("\n", lines - 1) + "…"},
    };
    // Each "ü" is two bytes in UTF-8, so the cases count characters, not bytes. A text of exactly
    // `lines` lines stays whole. With `lines` newline-ended lines, the last newline gives way to
    // the ellipsis, and 5000 bare newlines keep lines - 1 of them. The size is streamed so that a
    // failing case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(rt::dialogText(c.text), c.shown) << c.text.size();

    rt::QtHost host;
    rt::ScriptedDialogs dlg([](const std::string& line) { ADD_FAILURE() << line; });
    host.setDialogs(&dlg);
    rt::Host* old = rt::setHost(&host);
    // huge is 131070 bytes, far past both bounds. cut is the single form every dialog below must
    // show.
    const std::string huge = repeat("1 ", 65535), cut = rt::dialogText(huge);
    dlg.expectError();
    // Both the text and the title pass through the bound, which shown()[0].title checks.
    rt::errordlg(huge, huge);
    dlg.expectWarning();
    rt::warndlg(huge);
    dlg.answerQuestion("Ja");
    rt::questdlg(huge, huge, "Ja", "Nein", "Nein");
    testing::internal::CaptureStderr();  // where the whole text goes
    // runAsCallback catches the thrown rt::Error. Its whole message goes to stderr, and only the
    // cut form is handed to the dialogs as a report.
    host.runAsCallback([&] { throw rt::Error(huge); });
    EXPECT_NE(testing::internal::GetCapturedStderr().find(huge), std::string::npos);
    // The callback's error lands in reported(), not in shown(), so just the three dialogs above
    // are recorded.
    ASSERT_EQ(dlg.shown().size(), 3u);
    for (const auto& shown : dlg.shown()) EXPECT_EQ(shown.text, cut);
    EXPECT_EQ(dlg.shown()[0].title, cut);
    // The question's title is cut as well; the warning passed no title and is not checked.
    EXPECT_EQ(dlg.shown()[2].title, cut);
    EXPECT_EQ(dlg.reported(), std::vector<std::string>{cut});
    rt::setHost(old);
}

// No host is set here, so the provider's methods are called directly.
TEST(ScriptedDialogs, UnexpectedDialogIsReportedAndCancelled) {
    std::vector<std::string> failures;
    rt::ScriptedDialogs dlg([&](const std::string& line) { failures.push_back(line); });
    dlg.answerQuestion("Ja");
    EXPECT_FALSE(dlg.getFile({}, "Datei"));  // wrong kind: the question stays queued
    // An error dialog that was never announced with expectError is reported like any other
    // surprise.
    dlg.error("Fehler", "Titel");            // not expected either
    EXPECT_EQ(dlg.question("?", "t", {"Ja", "Nein"}, "Ja"), "Ja");
    EXPECT_EQ(dlg.question("?", "t", {"Ja", "Nein"}, "Ja"), "");  // queue empty
    // Three failures: the wrong-kind getFile, the unexpected error, and the second question that
    // found the queue empty.
    ASSERT_EQ(failures.size(), 3u);
    // A failure line names the call and its quoted title, so the log shows which dialog came up.
    EXPECT_NE(failures[0].find("uigetfile \"Datei\""), std::string::npos);
    EXPECT_NE(failures[1].find("errordlg"), std::string::npos);

    rt::ScriptedDialogs strict;  // default handler throws
    // With no answer queued and the default handler in place, the unexpected colour dialog throws
    // instead of returning.
    EXPECT_THROW(strict.color({0, 0, 0}), rt::Error);
}

TEST(QtDialogs, FilterTextKeepsTheDescriptionAndEndsInThePatterns) {
    // The last group is what Qt matches; the dialog hides it and shows what precedes it.
    struct Case {
        rt::FileFilter in;
        const char* out;
    } cases[] = {
        {{"*.cfg", "Parameterdateien"}, "Parameterdateien (*.cfg) (*.cfg)"},
        {{"*.cfg", "CFG Dateien (*.cfg)"}, "CFG Dateien (*.cfg) (*.cfg)"},
        {{"*.bmp;*.jpg;*.png;", "Bilder (*.bmp,*,jpg,*.png,*.pdf)"},
         "Bilder (*.bmp,*,jpg,*.png,*.pdf) (*.bmp *.jpg *.png)"},
        {{"*.*", ""}, "*.* (*)"},
        {{"*.*", "Alle Dateien (*.*)"}, "Alle Dateien (*.*) (*)"},
    };
    // The description is kept, and the patterns follow in parentheses. Semicolons become spaces
    // and a trailing empty pattern is dropped. "*.*" becomes "*", so names without a dot match
    // too. An empty description falls back to the pattern itself.
    for (const Case& c : cases) EXPECT_EQ(rt::fileDialogFilter(c.in).toStdString(), c.out);
}

TEST(QtDialogs, PutFileReturnsTheTypedNameAndFolderWithoutAskingToReplace) {
    rt::QtHost host;
    WorkingFolder wf("rt_qt_putfile");
    // The file already exists, so any replace question would show up here and set the watchdog's
    // flag.
    std::ofstream(wf.dir / "exists.cfg") << "old";
    QString openedIn;
    QStringList filters;
    onModal([&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(fd, nullptr);
        openedIn = fd->directory().absolutePath();
        auto* types = fd->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        for (int i = 0; i < types->count(); ++i) filters << types->itemText(i);
        // fileTypeCombo and fileNameEdit are object names of the widgets inside Qt's own
        // QFileDialog.
        auto* edit = fd->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setText("exists.cfg");
        // accept is invoked by name, through Qt's meta-object system.
        QMetaObject::invokeMethod(fd, "accept");
    });
    Watchdog watchdog;
    auto got = host.dialogs().putFile({{"*.cfg", "Parameter"}, {"*.*", "Alle"}}, "Sichern");
    EXPECT_FALSE(watchdog.extraDialog) << "an extra question came up";
    ASSERT_TRUE(got);
    EXPECT_EQ(got->name, "exists.cfg");
    // The folder comes back canonical and ends in a slash, so name and folder can be joined
    // directly.
    EXPECT_EQ(got->folder, fs::canonical(wf.dir).string() + "/");
    EXPECT_EQ(fs::canonical(openedIn.toStdString()), fs::canonical(wf.dir));
    // The combo hides the trailing pattern group: "Parameter (*.cfg) (*.cfg)" shows as "Parameter
    // (*.cfg)", and "Alle (*.*) (*)" shows as "Alle (*.*)".
    EXPECT_EQ(filters, (QStringList{"Parameter (*.cfg)", "Alle (*.*)"}));

    // Closing the dialog counts as cancel, so getFile returns an empty result.
    onModal([](QWidget* w) { w->close(); });
    EXPECT_FALSE(host.dialogs().getFile({{"*.wav", "WAV"}}, "Laden"));
}

TEST(QtDialogs, QuestionAnswersThePressedButtonOrEmptyWhenClosed) {
    rt::QtHost host;
    onModal([](QWidget* w) {
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == "Nein") b->click();
    });
    // The answer is the text of the pressed button, even when it is not the default.
    EXPECT_EQ(host.dialogs().question("Datei\nersetzen?", "Frage", {"Ja", "Nein"}, "Ja"), "Nein");
    onModal([](QWidget* w) { w->close(); });
    // Closing without pressing a button answers with an empty string.
    EXPECT_EQ(host.dialogs().question("Datei ersetzen?", "Frage", {"Ja", "Nein"}, "Ja"), "");
}

TEST(QtDialogs, ColourDialogReturnsTheChosenColourOrNothing) {
    rt::QtHost host;
    onModal([](QWidget* w) {
        auto* cd = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(cd, nullptr);
        // Components in 0..1 are scaled to 0..255, so {0, 0, 1} opens as (0, 0, 255).
        EXPECT_EQ(cd->currentColor(), QColor(0, 0, 255));
        cd->setCurrentColor(QColor(255, 0, 51));
        cd->accept();
    });
    // The chosen (255, 0, 51) comes back as {1, 0, 0.2}, since 51 / 255 = 0.2.
    EXPECT_EQ(host.dialogs().color({0, 0, 1}), (rt::Rgb{1, 0, 0.2}));
    onModal([](QWidget* w) { w->close(); });
    EXPECT_FALSE(host.dialogs().color({0, 0, 1}));
}

TEST(QtDialogs, ErrorDialogsReturnAtOnceAndStandSideBySide) {
    rt::QtHost host;
    host.dialogs().error("first", "Error Dialog");
    host.dialogs().error("second", "Fehler");
    // Both error calls have returned already; processing events lets the two boxes appear.
    QCoreApplication::processEvents();
    std::vector<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) boxes.push_back(b);
    ASSERT_EQ(boxes.size(), 2u);
    // The second box is placed apart from the first, so neither hides the other.
    EXPECT_NE(boxes[0]->pos(), boxes[1]->pos());
    for (QMessageBox* b : boxes) {
        EXPECT_FALSE(b->isModal());
        // The boxes are closed here, or they would stay among the top-level widgets of later
        // tests.
        b->close();
    }
}

TEST(QtDialogs, FilterListShowsEachPatternOnceAndAllFilesListsNamesWithoutADot) {
    rt::QtHost host;
    WorkingFolder wf("rt_qt_filters");
    for (const char* name : {"run.cfg", "notes.txt", "README"}) std::ofstream(wf.dir / name) << "x";
    QStringList shown, cfgOnly, all;
    onModal([&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(fd, nullptr);
        auto* types = fd->findChild<QComboBox*>("fileTypeCombo");
        auto* model = fd->findChild<QFileSystemModel*>();
        ASSERT_TRUE(types && model);
        for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
        auto listed = [&] {
            QStringList names;
            // QFileSystemModel reads the folder in the background, so the listing is polled with
            // qWaitFor rather than read once.
            const QModelIndex folder = model->index(fd->directory().absolutePath());
            for (int r = 0; r < model->rowCount(folder); ++r)
                names << model->index(r, 0, folder).data().toString();
            names.sort();
            return names;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return !listed().isEmpty(); }));
        cfgOnly = listed();
        // Filter 1 is "Alle Dateien", which matches "*", so README, which has no dot, is listed as
        // well.
        fd->selectNameFilter(fd->nameFilters().at(1));
        EXPECT_TRUE(QTest::qWaitFor([&] { return listed().size() == 3; }));
        all = listed();
        // reject cancels the dialog, so the getFile below returns nothing.
        fd->reject();
    });
    Watchdog watchdog;
    EXPECT_FALSE(host.dialogs().getFile(
        {{"*.cfg", "CFG Dateien (*.cfg)"}, {"*.*", "Alle Dateien (*.*)"}, {"*.ps", "PS Files"}},
        "Parameter Datei"));
    // A description that already names its pattern is not given it twice, and "PS Files" gains
    // "(*.ps)".
    EXPECT_EQ(shown, (QStringList{"CFG Dateien (*.cfg)", "Alle Dateien (*.*)", "PS Files (*.ps)"}));
    EXPECT_EQ(cfgOnly, QStringList{"run.cfg"});
    EXPECT_EQ(all, (QStringList{"README", "notes.txt", "run.cfg"}));
}

TEST(QtDialogs, TheFileChoosersSizeTypeAndDateColumnsAreShownWhole) {
    rt::QtHost host;
    WorkingFolder wf("rt_qt_columns");
    // Its type, "Tar archive (gzip-compressed)", is longer than Qt's default column.
    std::ofstream(wf.dir / "runs.tar.gz") << "x";
    QStringList cut;
    onModal([&](QWidget* w) {
        auto* list = w->findChild<QTreeView*>("treeView");
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) > 0; }));
        const QModelIndex first = list->model()->index(0, 0, list->rootIndex());
        auto cutColumns = [&] {
            QStringList texts;
            // Column 0 is the name; only the size, type and date columns are checked.
            for (int c = 1; c < list->header()->count(); ++c) {
                const QString shown = first.siblingAtColumn(c).data().toString();
                // A section no wider than its text's advance counts as cut.
                if (list->header()->sectionSize(c) <= list->fontMetrics().horizontalAdvance(shown))
                    texts << shown;
            }
            return texts;
        };
        // The list lays itself out once its folder is read.
        (void)QTest::qWaitFor([&] { return cutColumns().isEmpty(); }, 1000);
        // The wait above may time out, so the columns are measured once more and the cut ones are
        // recorded for the message.
        cut = cutColumns();
        w->close();
    });
    Watchdog watchdog;
    host.dialogs().getFile({{"*.*", "All Files (*.*)"}}, "Recordings");
    EXPECT_TRUE(cut.isEmpty()) << cut.join(" | ").toStdString();
}

// Qt's own texts come from Debian's qt6-translations-l10n (scripts/install-deps.sh).
TEST(QtDialogs, TheGermanBuildsStandardDialogsAndMessageTitlesSpeakGerman) {
    rt::QtHost host;
    // useQtLanguage loads the translations of Qt's own widgets, while setUiLanguage sets the
    // language of the runtime's own texts.
    ASSERT_TRUE(rt::useQtLanguage("de")) << "Qt's German translations are not installed";
    rt::setUiLanguage("de");
    auto buttonTexts = [](QWidget* w) {
        QStringList texts;
        for (QPushButton* b : w->findChildren<QPushButton*>()) texts << b->text();
        return texts;
    };
    QStringList fileButtons, colourButtons;
    QString lookIn, fileName, colourTitle;
    onModal([&](QWidget* w) {
        fileButtons = buttonTexts(w);
        if (auto* l = w->findChild<QLabel*>("lookInLabel")) lookIn = l->text();
        if (auto* l = w->findChild<QLabel*>("fileNameLabel")) fileName = l->text();
        w->close();
    });
    host.dialogs().getFile({{"*.wav", "WAV Dateien (*.wav)"}}, "WAV Datei:");
    onModal([&](QWidget* w) {
        colourButtons = buttonTexts(w);
        colourTitle = w->windowTitle();
        w->close();
    });
    host.dialogs().color({0, 0, 1});
    rt::ScriptedDialogs scripted;
    scripted.expectError();
    scripted.expectWarning();
    // With the scripted provider in place, the titles that errordlg and warndlg pick in German are
    // recorded, not shown.
    host.setDialogs(&scripted);
    rt::Host* old = rt::setHost(&host);
    rt::errordlg("Fehlerhaftes Zahlenformat von Cw Wert:x");
    rt::warndlg("\"run.wav\" ist abgeschnitten.");
    rt::setHost(old);
    // English is restored before any ASSERT can end the test early, so later tests still start in
    // English.
    rt::setUiLanguage("en");
    rt::useQtLanguage("en");

    // The Open button may or may not carry a mnemonic ampersand, depending on the translation.
    EXPECT_TRUE(fileButtons.contains("&Öffnen") || fileButtons.contains("Öffnen"))
        << fileButtons.join('|').toStdString();
    EXPECT_TRUE(fileButtons.contains("Abbrechen")) << fileButtons.join('|').toStdString();
    EXPECT_EQ(lookIn.toStdString(), "Suchen in:");
    // The ampersand marks a keyboard mnemonic and is removed before comparing.
    EXPECT_EQ(fileName.remove(u'&').toStdString(), "Dateiname:");
    EXPECT_TRUE(colourButtons.contains("Abbrechen")) << colourButtons.join('|').toStdString();
    EXPECT_EQ(colourTitle.toStdString(), "Farbauswahl");
    ASSERT_EQ(scripted.shown().size(), 2u);
    EXPECT_EQ(scripted.shown()[0].title, "Fehler");
    EXPECT_EQ(scripted.shown()[1].title, "Warnung");
}

}  // namespace
