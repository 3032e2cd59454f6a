/*
 * Shared helpers of the agent set-up windows: filling choice boxes with a shown text and a stored
 * value, and turning a failed save check into a page switch, a focused control and a thrown
 * TRecordRuleError.
 */
#include "client/agentsetup/widgets/agentform.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "client/agentsetup/saveproblem.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/recordruleerror.h"

void AddChoices(QComboBox* box, std::initializer_list<std::pair<const char*, const char*>> items) {
    for (const auto& [text, value] : items)
        box->addItem(QString::fromLatin1(text), QString::fromLatin1(value));
}

void RefuseSave(QWidget* window, QTabWidget* pages, const TSaveProblem& problem) {
    if (!problem.Page.isEmpty())
        if (QWidget* page = pages->findChild<QWidget*>(problem.Page)) pages->setCurrentWidget(page);
    // A code lookup takes the focus through its code box rather than through the lookup widget
    // itself.
    if (auto* control = window->findChild<QWidget*>(problem.Control)) {
        auto* lookup = qobject_cast<THKWDBReference*>(control);
        (lookup ? static_cast<QWidget*>(lookup->CodeBox()) : control)->setFocus();
    }
    throw TRecordRuleError(problem.Message);
}
