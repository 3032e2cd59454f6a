/*
 * Runs the designer's tool window: a palette of widget kinds, plus menu commands to load, save and
 * close the one window being designed, all working through the host's design session. Loading
 * lists the screens, asks the host to create the chosen one in design mode, then enables the
 * close, save and palette controls. Closing offers to save changes, deactivates the designer and
 * frees the form. Whether Close Form is enabled serves as the flag that a form is being designed.
 * Closing the tool window first closes the designed form, then shows the main window again.
 */
#include "client/designer/widgets/dsgnmenu.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "client/designer/designablescreens.h"
#include "client/designer/widgets/designhost.h"
#include "client/designer/widgets/scrndsgn.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/login/logincontext.h"
#include "platform/designer/palette.h"
#include "platform/designer/widgets/dreamdesigner.h"
#include "platform/designer/widgets/inspector.h"
#include "platform/ui/messages.h"

TfrmScreenDesigner::TfrmScreenDesigner(TDesignHost& host, QWidget* parent)
    : QMainWindow(parent), host_(host) {
    setupUi(this);
    // The tool window frees itself when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildPalette();
    ConnectReporting(miLoadForm, &QAction::triggered, this, &TfrmScreenDesigner::miLoadFormClick);
    ConnectReporting(miCloseForm, &QAction::triggered, this, &TfrmScreenDesigner::miCloseFormClick);
    // miSaveChangesClick returns a bool, so it is wrapped in a lambda; it already reports its own
    // errors.
    connect(miSaveChanges, &QAction::triggered, this, [this] { miSaveChangesClick(); });
    ConnectReporting(miExit, &QAction::triggered, this, &TfrmScreenDesigner::miExitClick);
}

void TfrmScreenDesigner::BuildPalette() {
    for (const TPalettePage& page : PalettePages()) {
        auto* sheet = new QWidget;
        // Sheet names drop the caption's spaces, and each button is named after its kind but shows
        // it without the first character, so a kind "TLabel" shows "Label".
        sheet->setObjectName(QStringLiteral("ts") + QString(page.Caption).remove(' '));
        auto* row = new QHBoxLayout(sheet);
        row->setContentsMargins(2, 2, 2, 2);
        for (const QString& kind : page.Kinds) {
            auto* button = new QToolButton(sheet);
            button->setObjectName(kind);
            button->setText(kind.mid(1));
            button->setToolTip(kind);
            connect(button, &QToolButton::clicked, this, [this, kind] {
                // A click does something only while a designer exists, and then passes the kind to
                // that designer.
                if (host_.Design().Designer) host_.Design().Designer->SetPendingKind(kind);
            });
            row->addWidget(button);
        }
        row->addStretch();
        Palette->addTab(sheet, page.Caption);
    }
    // The palette stays disabled until a form is being designed.
    Palette->setEnabled(false);
}

void TfrmScreenDesigner::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Runs only once, so later shows leave the window where it is.
    if (shown_) return;
    shown_ = true;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The first show makes the window a 100-pixel strip across the top of the primary screen's
    // available area.
    setGeometry(screen.left(), screen.top(), screen.width(), 100);
    // The screen list opens after the show has finished, with any error reported through
    // ReportingErrors.
    QTimer::singleShot(0, this, [this] { ReportingErrors(this, [this] { miLoadFormClick(); }); });
}

void TfrmScreenDesigner::SetDesigning(bool designing) {
    miLoadForm->setEnabled(!designing);
    miCloseForm->setEnabled(designing);
    miSaveChanges->setEnabled(designing);
    Palette->setEnabled(designing);
}

void TfrmScreenDesigner::miLoadFormClick() {
    // Close Form enabled means a form is already open, so a second load is ignored.
    if (miCloseForm->isEnabled()) return;
    TScreenDesigner list(host_.LoginContext().Db(), this);
    if (list.exec() != QDialog::Accepted) return;
    EditScreen(list.FormName());
}

void TfrmScreenDesigner::EditScreen(const QString& formName) {
    host_.LoginContext().AuditEvent(QStringLiteral("ADSD"),
                                    QStringLiteral("Entered design mode for screen ") + formName);
    host_.DesignForm(formName);
    // When the host produced no designer, the tool stays in its idle state.
    if (!host_.Design().Designer) return;
    // Below the tool window.
    if (isVisible()) {
        QWidget* form = host_.Design().Form;
        form->move(x(), frameGeometry().bottom() + 8);
        if (QWidget* inspector = host_.Design().Designer->Inspector())
            inspector->move(form->frameGeometry().right() + 8, form->y());
    }
    // The designer's own CloseForm request runs the same close path as the menu, with errors
    // reported.
    connect(host_.Design().Designer, &TDreamDesigner::CloseForm, this,
            [this] { ReportingErrors(this, [this] { miCloseFormClick(); }); });
    SetDesigning(true);
    // Changed is cleared after the host has opened the form, so only later edits count.
    host_.Design().Changed = false;
}

bool TfrmScreenDesigner::miSaveChangesClick() {
    QWidget* form = host_.Design().Form;
    if (!form || !host_.Design().Designer) return false;
    bool saved = false;
    // The layout file is written before the size. Errors are reported rather than thrown and leave
    // saved false, so a failure at either step keeps Changed set.
    ReportingErrors(this, [&] {
        host_.Design().Designer->SaveToFile(host_.FormLayoutFile(form->objectName()));
        SaveDesignedSize(host_.LoginContext().Db(), form->objectName(), form->width(),
                         form->height());
        host_.Design().Changed = false;
        saved = true;
    });
    return saved;
}

bool TfrmScreenDesigner::CloseDesignedForm() {
    if (!miCloseForm->isEnabled()) return true;
    // A changed form is saved only if the user answers OK, and Cancel closes it unsaved. Only a
    // save that was tried and failed stops the close.
    if (host_.Design().Changed &&
        ui::ConfirmOkCancel(QStringLiteral("Save form before closing?"), this) &&
        !miSaveChangesClick())
        return false;
    if (host_.Design().Designer) host_.Design().Designer->SetActive(false);
    // Freed once the event that asked for it is done (it may be the
    // window's own close box).
    if (QWidget* form = host_.Design().Form) {
        form->hide();
        form->deleteLater();
    }
    // The session is cleared after every close that gets this far, so the next load starts from an
    // empty session.
    host_.Design().Form = nullptr;
    host_.Design().Designer = nullptr;
    host_.Design().Changed = false;
    SetDesigning(false);
    return true;
}

void TfrmScreenDesigner::miCloseFormClick() { CloseDesignedForm(); }

void TfrmScreenDesigner::miExitClick() { close(); }

void TfrmScreenDesigner::closeEvent(QCloseEvent* event) {
    // When the save failed, the tool window stays open with the form still being designed.
    if (!CloseDesignedForm()) {
        event->ignore();
        return;
    }
    // The main window comes back only once the designed form is closed.
    host_.ShowMainWindow();
    QMainWindow::closeEvent(event);
}
