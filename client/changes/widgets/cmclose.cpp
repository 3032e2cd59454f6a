/*
 * Offers the statuses a project can be closed with. The combo shows each status's description, and
 * codes_ holds the codes in the same order, so the combo index picks the code. The warning labels
 * show only when the call option says closing closes calls. Close Project accepts only once a
 * status is chosen.
 */
#include "client/changes/widgets/cmclose.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "client/changes/projectclosing.h"
#include "client/changes/projectrows.h"
#include "framework/login/logincontext.h"

TfrmCMClose::TfrmCMClose(TLoginContext& context, QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setupUi(this);
    for (const TProjectStatus& s : ProjectStatuses(context.Db())) {
        cbStatus->addItem(s.Description);
        codes_ << s.Code;
    }
    cbStatus->setCurrentIndex(codes_.isEmpty() ? -1 : 0);
    const bool warn = ClosingClosesCalls(ProjectCallOption(context.Db()));
    lbWarning1->setVisible(warn);
    lbWarning2->setVisible(warn);
    btCloseProject->setDefault(true);
    connect(btCloseProject, &QPushButton::clicked, this, [this] {
        if (!ChosenStatus().isEmpty()) accept();
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// With no statuses the index is -1, and QStringList::value then returns an empty string, so Close
// Project does nothing.
QString TfrmCMClose::ChosenStatus() const { return codes_.value(cbStatus->currentIndex()); }
