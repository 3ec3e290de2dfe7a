// A rule of form for a text field.
#include "app/ui/FieldCheck.h"

#include "app/Localisation.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/NumberEntry.h"

#include <QLineEdit>

#include <algorithm>

namespace {

// Lives as the input's child, so it ends with the input.
class FieldRuleWatcher : public QObject
{
public:
    FieldRuleWatcher(LabelledInput *input, FieldCheck::Rule rule)
        : QObject(input), m_input(input), m_rule(std::move(rule))
    {
        setObjectName(QStringLiteral("fieldRuleWatcher"));
        // Half a phone number is not wrong while it is being typed: judged on leaving the field,
        // and from then on at every keystroke until it is right.
        connect(input->lineEdit(), &QLineEdit::editingFinished, this, &FieldRuleWatcher::judge);
        connect(input->lineEdit(), &QLineEdit::textChanged, this, [this] {
            if (!m_input->problem().isEmpty())
                judge();
        });
        // Filled by the program (a form opened for editing, or cleared): nothing to say yet.
        connect(input->lineEdit(), &QLineEdit::textChanged, this, [this] {
            if (!m_input->lineEdit()->isModified())
                m_input->setProblem(QString());
        });
        connect(&Localisation::instance(), &Localisation::languageChanged, this, [this] {
            if (!m_input->problem().isEmpty())
                judge();
        });
    }

    static FieldRuleWatcher *of(const LabelledInput *input)
    {
        // Only a watcher bears this name among an input's children.
        return static_cast<FieldRuleWatcher *>(
            input->findChild<QObject *>(QStringLiteral("fieldRuleWatcher"), Qt::FindDirectChildrenOnly));
    }

    bool judge()
    {
        const QString why = m_rule(m_input->text());
        m_input->setProblem(why);
        return why.isEmpty();
    }

private:
    LabelledInput *m_input;
    FieldCheck::Rule m_rule;
};

} // namespace

void FieldCheck::attach(LabelledInput *input, Rule rule)
{
    delete FieldRuleWatcher::of(input);
    new FieldRuleWatcher(input, std::move(rule));
}

bool FieldCheck::allValid(QWidget *form)
{
    QList<QWidget *> refused = NumberEntry::refusedFields(form);
    for (LabelledInput *input : form->findChildren<LabelledInput *>()) {
        FieldRuleWatcher *watcher = FieldRuleWatcher::of(input);
        if (watcher && input->isVisibleTo(form) && input->isEnabled() && !watcher->judge())
            refused.append(input->lineEdit());
    }
    if (refused.isEmpty())
        return true;
    std::stable_sort(refused.begin(), refused.end(), [form](const QWidget *a, const QWidget *b) {
        const QPoint atA = a->mapTo(form, QPoint());
        const QPoint atB = b->mapTo(form, QPoint());
        return std::pair(atA.y(), atA.x()) < std::pair(atB.y(), atB.x());
    });
    refused.front()->setFocus(Qt::OtherFocusReason);
    return false;
}
