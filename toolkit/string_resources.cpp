/*
 * Turns UTF-8 resource strings into QStrings and shows modal message boxes. Each box is captioned
 * with the executable's base name and parented to the active modal widget. The argument form of
 * LoadString splits the resource at its placeholders and puts the arguments between the pieces.
 */
#include "string_resources.h"

#include "keyboard_return.h"
#include "res/resources.h"
#include "res/strings.h"
#include "text/template_fill.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

QString FromUtf8(std::string_view text)
{
    // The explicit size means the view need not end with a terminating zero.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString LoadString(unsigned id)
{
    return FromUtf8(res::LoadResourceString(id));
}

QString LoadString(unsigned id, const QStringList& arguments)
{
    const std::vector<std::string_view> pieces = SplitAtPlaceholders(res::LoadResourceString(id));
    QString text;
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
        // Pieces p0, p1 and p2 with one argument give p0, argument, p1, "%s", p2; arguments beyond
        // the placeholders are unused.
        if (piece > 0)
            text += piece <= static_cast<std::size_t>(arguments.size()) ? arguments[piece - 1] : QStringLiteral("%s");
        text += FromUtf8(pieces[piece]);
    }
    return text;
}

QIcon LoadIcon(int id)
{
    return res::LoadIconResource(id);
}

QString ApplicationTitle()
{
    // completeBaseName drops only the last extension.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

int AfxMessageBox(unsigned stringId)
{
    return AfxMessageBox(LoadString(stringId));
}

int AfxMessageBox(const QString& text)
{
    const KeyboardReturn keyboardReturn;
    QMessageBox box(QMessageBox::Warning, ApplicationTitle(), text, QMessageBox::Ok, QApplication::activeModalWidget());
    return box.exec();
}

int AskQuestion(const QString& text, const QStringList& answers)
{
    const KeyboardReturn keyboardReturn;
    QMessageBox box(QMessageBox::Question, ApplicationTitle(), text, QMessageBox::NoButton, QApplication::activeModalWidget());
    QList<QPushButton*> buttons;
    for (const QString& answer : answers) {
        QPushButton* button = box.addButton(answer, QMessageBox::ActionRole);
        // The accessible name leaves out the access-key marker.
        button->setAccessibleName(QString(answer).remove(QLatin1Char('&')));
        buttons.append(button);
    }
    // answers needs at least one entry, because its first and last buttons are read here.
    box.setDefaultButton(buttons.front());
    box.setEscapeButton(buttons.back());
    box.exec();
    const qsizetype chosen = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    // When no answer button was clicked, the result is the last answer; with three answers that is
    // 2.
    return chosen < 0 ? static_cast<int>(answers.size()) - 1 : static_cast<int>(chosen);
}
