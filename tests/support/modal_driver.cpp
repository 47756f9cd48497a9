/*
 * Drives modal windows during widget tests. A 5 ms timer polls the active popup or modal widget.
 * Message boxes with an Ok button are recorded and clicked; other boxes count as questions and are
 * answered from queued answers or the standing answer. Other windows must match the front step of
 * a queue before its action runs. Clicks and actions run from queued calls. A single-shot watchdog
 * fails the test 30 s after construction and closes what is left open, and an application-wide
 * event filter records the titles of shown windows.
 */
#include "modal_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int kPollMilliseconds = 5;
constexpr int kTimeoutMilliseconds = 30000;
// Marks a box as handled so that polls firing before the queued click closes it do not record or
// answer it twice.
constexpr char kObservedProperty[] = "observedByDriver";

QWidget* ActiveWindow()
{
    // A popup, such as a menu opened from a dialog, is checked before the modal window beneath it.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

} // namespace

ModalDriver::ModalDriver()
{
    qApp->installEventFilter(this);
    connect(&m_poll, &QTimer::timeout, this, &ModalDriver::Poll);
    m_poll.start(kPollMilliseconds);
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &ModalDriver::GiveUp);
    m_watchdog.start(kTimeoutMilliseconds);
}

ModalDriver::~ModalDriver()
{
    qApp->removeEventFilter(this);
    // Steps or answers still queued at destruction fail the test.
    EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " step(s) never found their window";
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " answer(s) never found their question";
}

void ModalDriver::OnDialog(const QString& caption, Action action)
{
    m_steps.push_back({[caption](QWidget* window) {
                           // Dialogs match on their exact title; menus match by type alone.
                           return qobject_cast<QDialog*>(window) && window->windowTitle() == caption;
                       },
                       std::move(action)});
}

void ModalDriver::OnMenu(Action action)
{
    m_steps.push_back({[](QWidget* window) { return qobject_cast<QMenu*>(window) != nullptr; }, std::move(action)});
}

void ModalDriver::OnQuestion(const QString& answer)
{
    m_answers.push_back(answer);
}

void ModalDriver::SetStandingAnswer(const QString& answer)
{
    m_standingAnswer = answer;
}

const std::vector<ObservedMessage>& ModalDriver::messages() const
{
    return m_messages;
}

const QStringList& ModalDriver::questions() const
{
    return m_questions;
}

const QStringList& ModalDriver::shownCaptions() const
{
    return m_shownCaptions;
}

bool ModalDriver::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Menus are skipped, as are child widgets.
        if (widget && widget->isWindow() && !qobject_cast<QMenu*>(widget))
            m_shownCaptions.append(widget->windowTitle());
    }
    // The event is passed on, never consumed.
    return QObject::eventFilter(watched, event);
}

void ModalDriver::Poll()
{
    QWidget* window = ActiveWindow();
    if (!window || !window->isVisible())
        return;
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        DismissMessageBox(box);
        return;
    }
    // Steps are taken strictly in order and one at a time. Nothing is taken while a step is
    // queued, while its window's action is still running, or while the front step does not match.
    if (m_steps.empty() || m_stepQueued || IsBusy(window) || !m_steps.front().matches(window))
        return;
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    m_stepQueued = true;
    // Acting from a queued call rather than from the timer lets the timer fire again inside the
    // nested modal runs that the action starts.
    QMetaObject::invokeMethod(
        this, [this, step = std::move(step), target = QPointer<QWidget>(window)] { RunStep(step, target); },
        Qt::QueuedConnection);
}

void ModalDriver::DismissMessageBox(QMessageBox* box)
{
    if (box->property(kObservedProperty).toBool())
        return;
    box->setProperty(kObservedProperty, true);
    // A box without Ok counts as a question.
    if (!box->button(QMessageBox::Ok)) {
        AnswerQuestion(box);
        return;
    }
    m_messages.push_back({box->text(), box->windowTitle(), box->icon(), box->standardButtons()});
    QMetaObject::invokeMethod(
        this,
        [target = QPointer<QMessageBox>(box)] {
            if (target)
                QTest::mouseClick(target->button(QMessageBox::Ok), Qt::LeftButton);
        },
        Qt::QueuedConnection);
}

void ModalDriver::AnswerQuestion(QMessageBox* box)
{
    m_questions.append(box->text());
    const auto buttonWithText = [box](const QString& text) -> QAbstractButton* {
        const QList<QAbstractButton*> buttons = box->buttons();
        const auto found = std::ranges::find(buttons, text, &QAbstractButton::text);
        return found == buttons.end() ? nullptr : *found;
    };
    QAbstractButton* answer = nullptr;
    bool escape = false;
    if (!m_answers.empty()) {
        // An empty queued answer means pressing Escape; it is used up either way.
        escape = m_answers.front().isEmpty();
        answer = escape ? nullptr : buttonWithText(m_answers.front());
        EXPECT_TRUE(escape || answer) << "no button \"" << m_answers.front().toStdString() << "\" in: " << box->text().toStdString();
        m_answers.pop_front();
    } else if (!m_standingAnswer.isEmpty()) {
        answer = buttonWithText(m_standingAnswer);
    }
    // Escape counts as an answer; a missing button does not.
    if (!answer && !escape)
        ADD_FAILURE() << "a question was left unanswered: " << box->text().toStdString();
    QMetaObject::invokeMethod(
        this,
        [target = QPointer<QMessageBox>(box), button = QPointer<QAbstractButton>(answer)] {
            // Without a button to click, Escape goes to the box.
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
            else if (target)
                QTest::keyClick(target, Qt::Key_Escape);
        },
        Qt::QueuedConnection);
}

bool ModalDriver::IsBusy(const QWidget* window) const
{
    // Compares pointers; a destroyed window's QPointer is null and matches nothing.
    return std::ranges::any_of(m_busyWindows, [window](const QPointer<QWidget>& busy) { return busy == window; });
}

void ModalDriver::RunStep(const Step& step, QPointer<QWidget> window)
{
    // Cleared first so that polls inside the nested modal loops the action starts can queue the
    // next step.
    m_stepQueued = false;
    if (!window) {
        ADD_FAILURE() << "the window of a step closed before the step could act";
        return;
    }
    window->activateWindow();
    // Marked busy while the action runs, so Poll gives this window no second step in the meantime.
    m_busyWindows.push_back(window);
    step.action(window);
    // Windows destroyed during the action are dropped, then this window's single entry is removed.
    std::erase_if(m_busyWindows, [](const QPointer<QWidget>& busy) { return busy.isNull(); });
    if (const auto found = std::ranges::find(m_busyWindows, window); found != m_busyWindows.end())
        m_busyWindows.erase(found);
}

void ModalDriver::GiveUp()
{
    ADD_FAILURE() << "a modal window was left waiting; " << m_steps.size() << " step(s) left";
    // Cleared so the destructor does not report the same steps again.
    m_steps.clear();
    while (QWidget* window = ActiveWindow()) {
        // done(-1) ends the dialog's exec with -1. processEvents lets each window close before the
        // next active one is looked up.
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->done(-1);
        else
            window->close();
        QCoreApplication::processEvents();
    }
}
