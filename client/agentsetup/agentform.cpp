/*
 * Wires a record navigator the way the agent set-up windows share it, and turns a failed save
 * check into a visible page, a focused control and a thrown TRecordRuleError.
 */
#include "client/agentsetup/agentform.h"

#include <QLineEdit>
#include <QTabWidget>

#include "client/agentsetup/saveproblem.h"
#include "client/resources/widgets/registernavigator.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/recordruleerror.h"
#include "framework/navigator/widgets/swdbnavigator.h"

void SetUpAgentNavigator(Tswdbnavigator* n, TDataSource* source, const QString& eventKey,
                         QWidget* owner, QWidget* codeControl, QWidget* editFocus,
                         std::function<void(TswEventButton, bool&)> onClick,
                         std::function<void()> checkSave) {
    n->SetDataSource(source);
    SetUpRegisterNavigator(n, eventKey, owner);
    // Dictionary validation is off; the window's checkSave does the checking instead.
    n->ValidateForm = false;
    n->PrimaryKeyControl = codeControl;
    n->FocusControlOnInsert = codeControl;
    n->FocusControlOnEdit = editFocus;
    // The navigator passes itself first, and the adapter drops it so callers take only the button
    // and the go flag.
    n->OnClick = [onClick = std::move(onClick)](Tswdbnavigator&, TswEventButton b, bool& go) {
        onClick(b, go);
    };
    n->BeforeWrite = [checkSave = std::move(checkSave)](Tswdbnavigator&) { checkSave(); };
}

void RefuseSave(QWidget* window, QTabWidget* pages, const TSaveProblem& problem) {
    if (!problem.Page.isEmpty())
        if (QWidget* page = pages->findChild<QWidget*>(problem.Page)) pages->setCurrentWidget(page);
    // For a code lookup, focus goes to its code box rather than to the lookup widget.
    if (auto* control = window->findChild<QWidget*>(problem.Control)) {
        auto* lookup = qobject_cast<THKWDBReference*>(control);
        (lookup ? static_cast<QWidget*>(lookup->CodeBox()) : control)->setFocus();
    }
    // Throwing is what stops the write, and it happens even when neither page nor control is
    // found.
    throw TRecordRuleError(problem.Message);
}
