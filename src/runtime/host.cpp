/*
 * Holds the process-wide host pointer and falls back to a static headless host when none is
 * installed. The system's dialog, draw and pause calls are routed through whichever host host()
 * returns. The headless host answers screen questions with the ScreenInfo defaults and text
 * questions with a rough character count, and it throws on every dialog except warnings and on any
 * wait that is not already done. Question, error and warning texts pass through dialogText, while
 * file and colour dialogs get their arguments unchanged. The program name and the UI language live
 * in function-local statics, and the language picks the default dialog titles.
 */
#include "runtime/host.h"

#include <algorithm>
#include <cmath>

#include "runtime/dispatch/error.h"
#include "runtime/event_loop.h"

namespace rt {

namespace {

// Stands in when no toolkit is installed (core tests, tools): geometry questions get plain
// answers so the object model works; anything that needs a user fails loudly.
class HeadlessDialogs : public Dialogs {
public:
    std::optional<FileChoice> getFile(const std::vector<FileFilter>&, const std::string&) override {
        fail();
    }
    std::optional<FileChoice> putFile(const std::vector<FileFilter>&, const std::string&) override {
        fail();
    }
    std::string question(const std::string&, const std::string&, const std::vector<std::string>&,
                         const std::string&) override {
        fail();
    }
    std::optional<Rgb> color(const Rgb&) override { fail(); }
    void error(const std::string&, const std::string&) override { fail(); }
    // A warning needs no answer: it goes where the run-time's warnings go.
    void warning(const std::string& text, const std::string&) override { rt::warning(text); }

private:
    [[noreturn]] static void fail() { throw Error("No dialogs without a user interface."); }
};

class HeadlessHost : public Host {
public:
    // A default ScreenInfo: 1024 by 768 pixels at 96 pixels per inch.
    ScreenInfo screen() const override { return {}; }
    // A rough proportional font: 0.6 em per character, 1.2 em per line.
    TextMetrics measureText(const std::string& text, const FontSpec& font) const override {
        // Counts UTF-8 lead bytes per line, skipping continuation bytes, and keeps the longest
        // line. For example, "ab\ncde" at 10 points gives 2 lines and a longest line of 3, so
        // width 18 and height 24.
        std::size_t lines = 1, longest = 0, current = 0;
        for (unsigned char c : text) {
            if (c == '\n') {
                ++lines;
                current = 0;
            } else if ((c & 0xC0) != 0x80) {
                longest = std::max(longest, ++current);
            }
        }
        TextMetrics m;
        m.width = 0.6 * font.points * static_cast<double>(longest);
        m.height = 1.2 * font.points * static_cast<double>(lines);
        // Ascent and descent depend only on the font size, whatever the number of lines.
        m.ascent = 0.9 * font.points;
        m.descent = 0.3 * font.points;
        return m;
    }
    Dialogs& dialogs() override { return dialogs_; }
    void serveUntil(const std::function<bool()>& done) override {
        // Returns if done() already holds; otherwise throws, since no events can ever make it
        // true.
        if (!done()) throw Error("Cannot wait without a user interface.");
    }
    void flush() override {}
    void pause(double) override {}

private:
    HeadlessDialogs dialogs_;
};

HeadlessHost& headless() {
    static HeadlessHost h;
    return h;
}

// Returns a reference so that setHost can assign through it.
Host*& installed() {
    static Host* h = nullptr;
    return h;
}

std::string& program() {
    static std::string name;
    return name;
}

std::string& language() {
    static std::string code = "en";
    return code;
}

}  // namespace

Host& host() {
    Host* h = installed();
    return h ? *h : headless();
}

Host* setHost(Host* h) {
    Host* old = installed();
    installed() = h;
    return old;
}

std::string dialogText(const std::string& utf8) {
    std::size_t chars = 0, lines = 1;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) == 0x80) continue;  // within a character
        if (chars == kDialogChars || (c == '\n' && lines == kDialogLines))
            return utf8.substr(0, i) + "…";
        ++chars;
        lines += c == '\n';
    }
    return utf8;
}

std::optional<FileChoice> uigetfile(const std::vector<FileFilter>& filters,
                                    const std::string& title) {
    return host().dialogs().getFile(filters, title);
}

std::optional<FileChoice> uiputfile(const std::vector<FileFilter>& filters,
                                    const std::string& title) {
    return host().dialogs().putFile(filters, title);
}

std::string questdlg(const std::string& question, const std::string& title,
                     const std::string& button1, const std::string& button2,
                     const std::string& defaultButton) {
    // The question and the title are shortened; the button texts are passed unchanged.
    return host().dialogs().question(dialogText(question), dialogText(title), {button1, button2},
                                     defaultButton);
}

std::optional<Rgb> uisetcolor(const Rgb& initial) { return host().dialogs().color(initial); }

void errordlg(const std::string& text, const std::string& title) {
    // The default title is used as it is, without passing through dialogText.
    host().dialogs().error(dialogText(text),
                           title.empty() ? defaultErrorTitle() : dialogText(title));
}

void warndlg(const std::string& text, const std::string& title) {
    host().dialogs().warning(dialogText(text),
                             title.empty() ? defaultWarningTitle() : dialogText(title));
}

void setProgramName(const std::string& name) { program() = name; }

const std::string& programName() { return program(); }

// An empty code resets the language to "en".
void setUiLanguage(const std::string& code) { language() = code.empty() ? "en" : code; }

const std::string& uiLanguage() { return language(); }

std::string defaultErrorTitle() {
    // Any language other than de or fr gets the English title.
    if (language() == "de") return "Fehler";
    if (language() == "fr") return "Erreur";
    return "Error Dialog";
}

std::string defaultWarningTitle() {
    if (language() == "de") return "Warnung";
    if (language() == "fr") return "Avertissement";
    return "Warning Dialog";
}

void drawnow() { host().flush(); }

void pause(double seconds) {
    // NaN, zero and negative durations only draw and return at once.
    if (std::isnan(seconds) || seconds <= 0) {
        host().flush();
        return;
    }
    host().pause(seconds);
}

}  // namespace rt
