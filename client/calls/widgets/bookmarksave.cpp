/*
 * A modal dialog that bookmarks one call for the logged-in user with the text typed in Edit1. The
 * first button saves the bookmark, writes an audit line, confirms and accepts, and the second
 * button only rejects. The call number is fixed at construction and shown in the title.
 */
#include "client/calls/widgets/bookmarksave.h"

#include <QShowEvent>

#include "client/calls/bookmarks.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/login/logincontext.h"
#include "framework/widgets/centre.h"
#include "platform/ui/messages.h"

TfrmSaveBookMark::TfrmSaveBookMark(TLoginContext& context, double callNumber, QWidget* parent)
    : QDialog(parent), context_(context), callNumber_(callNumber) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setupUi(this);
    // The qlonglong cast prints the whole number: 1234567.0 shows as "1234567" rather than the
    // "1.23457e+06" that QString::number(double) gives by default.
    setWindowTitle(QStringLiteral("Bookmark for call ") + QString::number(qlonglong(callNumber)));
    // A refused write leaves the dialog open with what was typed.
    ConnectReporting(BitBtn1, &QPushButton::clicked, this, &TfrmSaveBookMark::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmSaveBookMark::BitBtn2Click);
}

void TfrmSaveBookMark::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore from minimised, so
    // only the program's own show centres the dialog.
    if (event->spontaneous()) return;
    CentreOnScreen(this);
}

void TfrmSaveBookMark::BitBtn1Click() {
    // The audit line, confirmation and accept() run only after the save returns without throwing.
    SaveBookmark(context_.Db(), callNumber_, Edit1->text(), context_.UserCode);
    context_.AuditEvent(QStringLiteral("CABC"), QStringLiteral("User bookmarked Call ") +
                                                    QString::number(qlonglong(callNumber_)));
    ui::ShowInformation(QStringLiteral("Saved Bookmark"), this);
    accept();
}

void TfrmSaveBookMark::BitBtn2Click() { reject(); }
