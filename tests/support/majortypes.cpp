/*
 * Builds the major-types test window: two line editors and a Tswdbnavigator stacked vertically
 * over one TOEDataSet on the given connection. The dataset reads qxptmajr ordered by code and
 * writes back to it keyed by code. majorSource feeds both the field bindings and the navigator, so
 * the record the navigator moves to shows in the editors.
 */
#include "tests/support/majortypes.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"

TMajorTypesWindow::TMajorTypesWindow(THdbc& db, QWidget* parent) : QWidget(parent), majors(&db) {
    auto* layout = new QVBoxLayout(this);
    EdCode = new QLineEdit(this);
    EdCode->setObjectName(QStringLiteral("EdCode"));
    EdDesc = new QLineEdit(this);
    EdDesc->setObjectName(QStringLiteral("EdDesc"));
    navMain = new Tswdbnavigator(this);
    navMain->setObjectName(QStringLiteral("navMain"));
    layout->addWidget(EdCode);
    layout->addWidget(EdDesc);
    layout->addWidget(navMain);

    majors.SetSQL(QStringLiteral("select * from qxptmajr order by code"));
    // Updates and deletes are written back to qxptmajr and find their row by the code column
    // alone.
    majors.SetUpdateTarget(QStringLiteral("qxptmajr"), {QStringLiteral("code")});
    majorSource.SetDataSet(&majors);
    TFieldBinding::Bind(EdCode, &majorSource, QStringLiteral("code"));
    TFieldBinding::Bind(EdDesc, &majorSource, QStringLiteral("descmajr"));

    navMain->SetDataSource(&majorSource);
    navMain->EventKey = QStringLiteral("CAMSMA");
    navMain->CheckUserRights = true;
    navMain->VirtualLocks = true;
    navMain->ValidateForm = true;
    navMain->ConfirmChangesOnFormExit = true;
    navMain->ProcessFormKeys = true;
    // The code editor is the key field and takes focus on insert, while editing a record starts in
    // the description.
    navMain->PrimaryKeyControl = EdCode;
    navMain->FocusControlOnInsert = EdCode;
    navMain->FocusControlOnEdit = EdDesc;
}

// Reads the navigator's button widget directly: a hidden button counts as not shown, whatever its
// enabled state.
bool TMajorTypesWindow::Shown(TswEventButton b) const { return !navMain->Button(b)->isHidden(); }

bool TMajorTypesWindow::Enabled(TswEventButton b) const { return navMain->Button(b)->isEnabled(); }
