// The system's question and alert boxes.
#include "app/ui/MessageBoxes.h"

#include "app/Localisation.h"
#include "main/OperationError.h"

#include <QMessageBox>
#include <QPushButton>

// Builds each message box on the stack and runs it with exec(), which blocks in a nested event
// loop until the user answers. confirm() reports whether Yes was clicked, confirmThenWrite()
// builds on it and runs the write only after a yes, and choose() maps the clicked button back to
// its position in the answers.
bool MessageBoxes::confirm(QWidget *parent, const QString &question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Stonewick"), question, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(t(QStringLiteral("yes"), QStringLiteral("Yes")), QMessageBox::YesRole);
    QPushButton *no = box.addButton(t(QStringLiteral("no"), QStringLiteral("No")), QMessageBox::NoRole);
    // A slip of the Enter key must not delete anything.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

bool MessageBoxes::confirmThenWrite(QWidget *parent, const QString &question, const std::function<void()> &write)
{
    if (!confirm(parent, question))
        return false;
    // Only an OperationError becomes false; another exception type passes on to the caller. False
    // therefore means either a no or a failed write.
    try {
        write();
    } catch (const OperationError &) {
        return false;
    }
    return true;
}

int MessageBoxes::choose(QWidget *parent, const QString &question, const QStringList &answers)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Stonewick"), question, QMessageBox::NoButton, parent);
    QList<QPushButton *> buttons;
    // Three answers get the accept, action and reject roles in turn; a single answer is both first
    // and last and gets the accept role.
    for (qsizetype i = 0; i < answers.size(); ++i) {
        const bool last = i == answers.size() - 1;
        buttons.append(box.addButton(answers.at(i), i == 0 ? QMessageBox::AcceptRole
                                                    : last ? QMessageBox::RejectRole
                                                           : QMessageBox::ActionRole));
    }
    if (buttons.isEmpty())
        return -1;
    box.setDefaultButton(buttons.first());
    box.setEscapeButton(buttons.last());
    box.exec();
    const qsizetype chosen = buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    // With three answers, a click on the second gives 1, while the third, at index 2, gives -1.
    return chosen < 0 || chosen == buttons.size() - 1 ? -1 : int(chosen);
}

void MessageBoxes::alert(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Stonewick"), message, QMessageBox::NoButton, parent);
    box.addButton(t(QStringLiteral("ok"), QStringLiteral("OK")), QMessageBox::AcceptRole);
    box.exec();
}
