/*
 * Dialog that bookmarks one call with a comment for the logged-in user. OK saves the bookmark and
 * writes an audit event, then confirms and accepts. Any exception is shown and leaves the dialog
 * open. Cancel rejects without writing anything.
 */
#include "client/calls/bookmarksave.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "client/calls/bookmarks.h"
#include "framework/login/logincontext.h"
#include "framework/widgets/centre.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/ui/messages.h"
#include "ui_bookmarksave.h"

TfrmSaveBookMark::TfrmSaveBookMark(TLoginContext& context, double callNumber, QWidget* parent)
    : QDialog(parent),
      form_(std::make_unique<Ui::TfrmSaveBookMark>()),
      context_(context),
      callNumber_(callNumber) {
    // CustomizeWindowHint limits the frame to the listed hints: a title bar, a system menu and a
    // close button, with the window kept on top.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    form_->setupUi(this);
    Edit1 = form_->Edit1;
    BitBtn1 = form_->BitBtn1;
    BitBtn2 = form_->BitBtn2;
    setWindowTitle(QStringLiteral("Bookmark for call ") + QString::number(qlonglong(callNumber)));
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSaveBookMark::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmSaveBookMark::BitBtn2Click);
}

TfrmSaveBookMark::~TfrmSaveBookMark() = default;

void TfrmSaveBookMark::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shows sent by the window system leave the position alone; every other show centres the
    // dialog again.
    if (event->spontaneous()) return;
    CentreOnScreen(this);
}

void TfrmSaveBookMark::BitBtn1Click() {
    // The call number is formatted once, as a whole number, for the audit text.
    const QString call = QString::number(qlonglong(callNumber_));
    try {
        // A bookmark saved once would hit the duplicate key on a second OK, which then shows the
        // EBookmarkExists text.
        SaveBookmark(context_.Db(), callNumber_, Edit1->text(), context_.UserCode);
        context_.AuditEvent(QStringLiteral("CABC"), QStringLiteral("User bookmarked Call ") + call);
    } catch (const EBookmarkExists& e) {
        ui::ShowError(e.Message(), this);
        return;
    } catch (const std::exception& e) {
        // The window stays open.
        ui::ShowError(ExceptionMessage(e), this);
        return;
    }
    ui::ShowInformation(QStringLiteral("Saved Bookmark"), this);
    accept();
}

void TfrmSaveBookMark::BitBtn2Click() { reject(); }
