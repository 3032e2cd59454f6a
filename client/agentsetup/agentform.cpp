#include "client/agentsetup/agentform.h"

#include <QLineEdit>
#include <QTabWidget>

#include "client/agentsetup/saveproblem.h"
#include "client/resources/registernavigator.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/ui/messages.h"

void SetUpAgentNavigator(Tswdbnavigator* n, TDataSource* source, const QString& eventKey,
                         QWidget* owner, QWidget* codeControl, QWidget* editFocus,
                         std::function<void(TswEventButton, bool&)> onClick) {
    n->SetDataSource(source);
    SetUpRegisterNavigator(n, eventKey, owner);
    n->ValidateForm = false;
    n->PrimaryKeyControl = codeControl;
    n->FocusControlOnInsert = codeControl;
    n->FocusControlOnEdit = editFocus;
    n->OnClick = [onClick = std::move(onClick)](Tswdbnavigator&, TswEventButton b, bool& go) {
        onClick(b, go);
    };
}

void ShowSaveProblem(QWidget* window, QTabWidget* pages, const TSaveProblem& problem) {
    if (!problem.Page.isEmpty())
        if (QWidget* page = pages->findChild<QWidget*>(problem.Page)) pages->setCurrentWidget(page);
    if (auto* control = window->findChild<QWidget*>(problem.Control)) {
        auto* lookup = qobject_cast<THKWDBReference*>(control);
        (lookup ? static_cast<QWidget*>(lookup->CodeBox()) : control)->setFocus();
    }
    ui::ShowError(problem.Message, window);
}
