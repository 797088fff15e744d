/*
 * Connects the Qt event loop to the graphics model: it answers screen and font questions, routes
 * dialogs to whichever provider is installed, and turns user actions into callbacks. Each running
 * callback pushes a Frame (its figure, the focus widget, whether it showed an error dialog, its
 * start time) and raises callbackDepth_. Each serveUntil pushes a Wait holding its nested loop and
 * the depth it began at. acceptsUserCallback compares the two. runAsCallback ends with
 * scheduleCheck so that waits whose condition the callback met can quit, and flush holds back
 * repaints during a callback's first 100 ms.
 */
#include "qt/qt_host.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <optional>

#include "qt/application.h"
#include "qt/figure_views.h"
#include "qt/figure_window.h"
#include "qt/qpainter_canvas.h"
#include "qt/qt_dialogs.h"
#include "qt/raster_output.h"
#include "qt/scene_from_model.h"
#include "qt/window_fit.h"
#include "runtime/dispatch/error.h"

namespace rt {

namespace {

// A drawnow this early in a callback leaves the painting of shown windows to the callback's
// end: what it would paint is half a change (a run's checkbox redraws its axes once the
// second scale and the watermark are in place too). A longer callback paints as it goes, so
// that its progress shows.
constexpr auto kQuickCallback = std::chrono::milliseconds(100);

// Holds back, while it lives, the paints of figure windows that have been painted before;
// they are asked for again when it ends, however the event pass it spans ends.
class PaintHold : public QObject {
public:
    // The filter is application-wide, so it sees every widget's UpdateRequest while the hold
    // lives.
    PaintHold() { qApp->installEventFilter(this); }
    ~PaintHold() override {
        qApp->removeEventFilter(this);
        // Each held window gets one UpdateRequest at low priority; windows deleted meanwhile are
        // skipped through their QPointer.
        for (const QPointer<QWidget>& w : held_)
            if (w)
                QCoreApplication::postEvent(w, new QEvent(QEvent::UpdateRequest),
                                            Qt::LowEventPriority);
    }
    PaintHold(const PaintHold&) = delete;
    PaintHold& operator=(const PaintHold&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::UpdateRequest) return false;
        auto* w = qobject_cast<FigureWindow*>(watched);
        // A window that has never painted, such as one just shown, paints at once so it still gets
        // its first picture; only repaints of a picture already shown are held.
        if (!w || !w->painted()) return false;
        // Each window is recorded once, however many requests arrive; returning true drops the
        // request.
        if (std::find(held_.begin(), held_.end(), w) == held_.end()) held_.emplace_back(w);
        return true;
    }

private:
    std::vector<QPointer<QWidget>> held_;
};

double logicalDpi() {
    QScreen* s = QGuiApplication::primaryScreen();
    // Falls back to 96 when there is no primary screen.
    return s ? s->logicalDotsPerInchY() : 96.0;
}

}  // namespace

void reportCallbackError(const std::string& message) {
    std::cerr << "Error in callback: " << message << std::endl;
}

// Hands each dialog to the installed provider and notes the error dialogs a callback shows.
class QtHost::DialogRouter : public Dialogs {
public:
    explicit DialogRouter(QtHost& host) : host_(host) {}
    std::optional<FileChoice> getFile(const std::vector<FileFilter>& filters,
                                      const std::string& title) override {
        return host_.dialogs_->getFile(filters, title);
    }
    std::optional<FileChoice> putFile(const std::vector<FileFilter>& filters,
                                      const std::string& title) override {
        return host_.dialogs_->putFile(filters, title);
    }
    std::string question(const std::string& text, const std::string& title,
                         const std::vector<std::string>& buttons,
                         const std::string& defaultButton) override {
        return host_.dialogs_->question(text, title, buttons, defaultButton);
    }
    std::optional<Rgb> color(const Rgb& initial) override { return host_.dialogs_->color(initial); }
    void error(const std::string& text, const std::string& title) override {
        // Marking the innermost callback's frame lets reportError skip its own dialog for that
        // callback's error.
        if (!host_.frames_.empty()) host_.frames_.back().errorShown = true;
        host_.dialogs_->error(text, title);
    }
    void warning(const std::string& text, const std::string& title) override {
        host_.dialogs_->warning(text, title);
    }
    void callbackError(const std::string& text, const std::string& title) override {
        host_.dialogs_->callbackError(text, title);
    }

private:
    QtHost& host_;
};

QtHost::QtHost(Graphics& g)
    : g_(g),
      qtDialogs_(std::make_unique<QtDialogs>()),
      router_(std::make_unique<DialogRouter>(*this)),
      dialogs_(qtDialogs_.get()) {
    ensureApplication();
    // Qt dialogs ask for their owner each time they open, so they sit over the window dialogOwner
    // picks at that moment.
    qtDialogs_->setOwnerLookup([this] { return dialogOwner(); });
    // close(h) of a figure with a CloseRequestFcn runs it, inside the running callback.
    g_.setCallbackRunner([this](Handle h, const std::string& property) {
        const Value code = g_.get(h, property);
        // A property that is not text, or is empty text, runs nothing; a missing evaluator throws
        // into the callback that called close.
        if (!code.isChar() || code.isEmpty()) return;
        if (!evaluator_) throw Error("No callback interpreter installed.");
        evaluator_(code.text());
    });
    scenes_ = std::make_unique<SceneBuilder>(g_);
    views_ = std::make_unique<FigureViews>(*this, g_);
    // getframe grabs a figure's window with its controls; print draws its scene.
    QtFigureOutput& output = installQtImageOutput();
    connectFigureOutput(output, g_, *scenes_);
    // This lookup resolves NaN to the current figure and answers nullptr once views_ is gone.
    output.setWindowLookup([this](double fig) -> QWidget* {
        if (std::isnan(fig)) fig = g_.currentFigure();
        return views_ ? views_->window(fig) : nullptr;
    });
}

QtHost::~QtHost() {
    // The output's lookups hold lambdas that refer to this host and its scene builder, so they are
    // cleared before views_ and scenes_ are destroyed.
    QtFigureOutput& output = installQtImageOutput();
    output.setWindowLookup(nullptr);
    output.setSceneSource(nullptr);
    output.setPaperSource(nullptr);
    views_.reset();
    scenes_.reset();
    g_.setCallbackRunner({});
}

FigureWindow* QtHost::window(Handle figure) const { return views_->window(figure); }

Dialogs& QtHost::dialogs() { return *router_; }

void QtHost::setDialogs(Dialogs* d) { dialogs_ = d ? d : qtDialogs_.get(); }

DialogOwner QtHost::dialogOwner() const {
    auto shown = [this](Handle h) -> QWidget* {
        FigureWindow* w = h != 0 && g_.isValid(h) ? window(h) : nullptr;
        return w && w->isVisible() ? w : nullptr;
    };
    DialogOwner owner;
    // Searches from the innermost callback outward for a figure with a visible window, then tries
    // the current figure, then the window Qt reports as active; handle 0 and deleted handles are
    // passed over.
    for (auto it = frames_.rbegin(); it != frames_.rend() && !owner.window; ++it)
        owner.window = shown(it->figure);
    if (!owner.window) owner.window = shown(g_.currentFigure());
    if (!owner.window) owner.window = QApplication::activeWindow();
    // Inside a callback, the focus returns to the widget focused when the callback began, which is
    // null if that widget has since been deleted.
    owner.focus = frames_.empty() ? QApplication::focusWidget() : frames_.back().focus.data();
    return owner;
}

void QtHost::raiseFigure(double figure) {
    FigureWindow* w = window(figure);
    // A hidden window is left alone; a minimized one is restored before it is raised.
    if (!w || !w->isVisible()) return;
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
}

ScreenInfo QtHost::screen() const {
    ScreenInfo info;
    // Without a primary screen the default ScreenInfo is returned.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        info.width = s->geometry().width();
        info.height = s->geometry().height();
        info.pixelsPerInch = s->logicalDotsPerInchY();
    }
    return info;
}

std::array<double, 2> QtHost::windowRoom(const ScreenInfo& screen) const {
    const QSize primary(static_cast<int>(screen.width), static_cast<int>(screen.height));
    const QRect room = screenRoom(nullptr, QRect(QPoint(0, 0), primary), primary).inner();
    // Each side is at least 1, even for a screen given as zero by zero.
    return {static_cast<double>(std::max(room.width(), 1)),
            static_cast<double>(std::max(room.height(), 1))};
}

TextMetrics QtHost::measureText(const std::string& text, const FontSpec& font) const {
    // The painter's font at the screen's resolution, so that Extent matches what is drawn.
    const double dpi = logicalDpi();
    // The point size becomes a pixel size at the logical DPI (10 pt at 96 dpi is about 13.3 px);
    // the results are turned back into points by 72/dpi below.
    QFontMetricsF fm(canvasQFont({font.name, font.points * dpi / 72.0, font.bold, font.italic}));
    const QStringList lines = QString::fromStdString(text).split(u'\n');
    TextMetrics m;
    for (const QString& line : lines) m.width = std::max(m.width, fm.horizontalAdvance(line));
    // Height is one line plus one line spacing per further line, so three lines give height() + 2
    // × lineSpacing(); width is that of the widest line.
    m.height = fm.height() + fm.lineSpacing() * (lines.size() - 1);
    m.ascent = fm.ascent();
    m.descent = fm.descent();
    const double toPoints = 72.0 / dpi;
    m.width *= toPoints;
    m.height *= toPoints;
    m.ascent *= toPoints;
    m.descent *= toPoints;
    return m;
}

void QtHost::serveUntil(const std::function<bool()>& done) {
    // A condition already met returns without spinning a loop.
    if (done()) return;
    QEventLoop loop;
    // depth records how many callbacks are running, so acceptsUserCallback lets user callbacks in
    // while this wait is the innermost one.
    Wait w{&loop, &done, callbackDepth_};
    waits_.push_back(&w);
    // Pop removes the entry however exec ends; nested exec calls return innermost first, so
    // pop_back removes this wait's own pointer.
    struct Pop {
        std::vector<Wait*>& v;
        ~Pop() { v.pop_back(); }
    } pop{waits_};
    loop.exec();
}

void QtHost::flush() {
    // Quick only inside a callback that began less than kQuickCallback (100 ms) ago; outside
    // callbacks, paints go through as usual.
    const bool quick = !frames_.empty() &&
                       std::chrono::steady_clock::now() - frames_.back().began < kQuickCallback;
    std::optional<PaintHold> hold;
    if (quick) hold.emplace();
    // Posted events are delivered first, then pending events other than user input, so keys and
    // clicks stay queued.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtHost::pause(double seconds) {
    // Zero, negative and NaN durations only flush.
    if (!(seconds > 0)) {
        flush();
        return;
    }
    QEventLoop loop;
    // The cap of 1e9 ms keeps the rounded value within int; 0.25 s becomes 250 ms. User input
    // stays queued during the wait.
    const double ms = std::min(seconds * 1000.0, 1e9);
    QTimer::singleShot(static_cast<int>(std::lround(ms)), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool QtHost::acceptsUserCallback() const {
    // With no wait the depth must be 0; otherwise it must equal the innermost wait's depth. A
    // callback at depth 1 that calls serveUntil makes a wait at depth 1, so a click runs; that
    // click's callback raises the depth to 2, and further clicks are refused until it returns.
    return callbackDepth_ == (waits_.empty() ? 0 : waits_.back()->depth);
}

bool QtHost::runUserCallback(const std::string& code) {
    if (!acceptsUserCallback()) return false;
    // Empty code counts as accepted without running anything.
    if (code.empty()) return true;
    runAsCallback([&] {
        if (!evaluator_) throw Error("No callback interpreter installed.");
        evaluator_(code);
    });
    return true;
}

void QtHost::runAsCallback(const std::function<void()>& work) {
    ++callbackDepth_;
    const Handle from = g_.currentFigure();
    frames_.push_back({from, QApplication::focusWidget(), false, std::chrono::steady_clock::now()});
    try {
        work();
    } catch (const std::exception& e) {
        const std::string message = caught(e);
        reportError(message);
    }
    frames_.pop_back();
    --callbackDepth_;
    // The frame is popped before scheduleCheck, so each wait's condition is asked with this
    // callback already over.
    scheduleCheck();
}

void QtHost::reportError(const std::string& message) {
    reportCallbackError(message);
    // Needs the frame of the failing callback; runAsCallback calls this before popping it.
    if (frames_.back().errorShown) return;  // the callback's own dialog told the user
    try {
        // A dialog that fails is itself reported on standard error instead of leaving the callback
        // as an exception.
        dialogs_->callbackError(dialogText(message), defaultErrorTitle());
    } catch (const std::exception& e) {
        reportCallbackError(e.what());
    }
}

void QtHost::swallowPendingInput() {
    // The flag stops reentry from the events processed below.
    if (swallowing_ || acceptsUserCallback()) return;
    swallowing_ = true;
    QCoreApplication::sendPostedEvents();
    // All events, user input included, are delivered while callbacks are refused.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    swallowing_ = false;
}

void QtHost::scheduleCheck() {
    // Several requests before the zero timer fires make one check; with no waits there is nothing
    // to ask.
    if (checkPending_ || waits_.empty()) return;
    checkPending_ = true;
    QTimer::singleShot(0, this, [this] {
        checkPending_ = false;
        checkWaits();
    });
}

void QtHost::checkWaits() {
    for (Wait* w : waits_) {
        bool finished = true;
        try {
            // A condition that throws counts as finished. Quitting an outer loop takes effect only
            // once the loops nested inside it return.
            finished = (*w->done)();
        } catch (...) {
            // A condition that cannot be asked any more (its object is gone) is over.
        }
        if (finished) w->loop->quit();
    }
}

}  // namespace rt
