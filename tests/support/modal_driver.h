#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

// A message box the driver saw and dismissed.
struct ObservedMessage
{
    QString text;
    QString caption;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;

    bool operator==(const ObservedMessage&) const = default;
};

// Acts on whichever modal window is active while a test runs a dialog: each step waits for its
// window (a dialog by caption, or the open popup menu) and then acts as a user would. Message
// boxes are recorded and dismissed with OK; questions (boxes without OK) are recorded and
// answered with the next answer given, or with the standing answer where the box offers it, and
// otherwise fail the test and are left with Escape. A step never starts while an earlier step is still
// acting on the same window, so a nested run finishes before the outer window is touched again.
// A window left waiting fails the test and is closed after a timeout.
class ModalDriver : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<void(QWidget* window)>;

    ModalDriver();
    ~ModalDriver() override;

    void OnDialog(const QString& caption, Action action);
    void OnMenu(Action action);
    // The button, by its text with its "&", that answers the next question; an empty answer is
    // Escape.
    void OnQuestion(const QString& answer);
    // The answer to questions that no OnQuestion answers, where the box has that button.
    void SetStandingAnswer(const QString& answer);

    const std::vector<ObservedMessage>& messages() const;
    // The texts of the questions asked, in order.
    const QStringList& questions() const;
    // The captions of the top-level windows that became visible, in order.
    const QStringList& shownCaptions() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Step
    {
        std::function<bool(QWidget*)> matches;
        Action action;
    };

    void Poll();
    void DismissMessageBox(QMessageBox* box);
    void AnswerQuestion(QMessageBox* box);
    bool IsBusy(const QWidget* window) const;
    void RunStep(const Step& step, QPointer<QWidget> window);
    void GiveUp();

    QTimer m_poll;
    QTimer m_watchdog;
    std::deque<Step> m_steps;
    bool m_stepQueued = false;
    std::vector<QPointer<QWidget>> m_busyWindows;
    std::vector<ObservedMessage> m_messages;
    std::deque<QString> m_answers;
    QString m_standingAnswer;
    QStringList m_questions;
    QStringList m_shownCaptions;
};
