#include "client/designer/widgets/dsgnmenu.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "client/designer/designablescreens.h"
#include "client/designer/widgets/scrndsgn.h"
#include "client/main/qxdata.h"
#include "client/main/widgets/mainscreen.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/login/logincontext.h"
#include "platform/designer/palette.h"
#include "platform/designer/widgets/dreamdesigner.h"
#include "platform/designer/widgets/inspector.h"
#include "platform/ui/messages.h"

TfrmScreenDesigner::TfrmScreenDesigner(TMainScreen& main, QWidget* parent)
    : QMainWindow(parent), main_(main) {
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    BuildPalette();
    ConnectReporting(miLoadForm, &QAction::triggered, this, &TfrmScreenDesigner::miLoadFormClick);
    ConnectReporting(miCloseForm, &QAction::triggered, this, &TfrmScreenDesigner::miCloseFormClick);
    connect(miSaveChanges, &QAction::triggered, this, [this] { miSaveChangesClick(); });
    ConnectReporting(miExit, &QAction::triggered, this, &TfrmScreenDesigner::miExitClick);
}

void TfrmScreenDesigner::BuildPalette() {
    for (const TPalettePage& page : PalettePages()) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("ts") + QString(page.Caption).remove(' '));
        auto* row = new QHBoxLayout(sheet);
        row->setContentsMargins(2, 2, 2, 2);
        for (const QString& kind : page.Kinds) {
            auto* button = new QToolButton(sheet);
            button->setObjectName(kind);
            button->setText(kind.mid(1));
            button->setToolTip(kind);
            connect(button, &QToolButton::clicked, this, [this, kind] {
                if (main_.FormDesigner) main_.FormDesigner->SetPendingKind(kind);
            });
            row->addWidget(button);
        }
        row->addStretch();
        Palette->addTab(sheet, page.Caption);
    }
    Palette->setEnabled(false);
}

void TfrmScreenDesigner::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    setGeometry(screen.left(), screen.top(), screen.width(), 100);
    QTimer::singleShot(0, this, [this] { ReportingErrors(this, [this] { miLoadFormClick(); }); });
}

void TfrmScreenDesigner::SetDesigning(bool designing) {
    miLoadForm->setEnabled(!designing);
    miCloseForm->setEnabled(designing);
    miSaveChanges->setEnabled(designing);
    Palette->setEnabled(designing);
}

void TfrmScreenDesigner::miLoadFormClick() {
    if (miCloseForm->isEnabled()) return;
    TScreenDesigner list(main_.LoginContext().Db(), this);
    if (list.exec() != QDialog::Accepted) return;
    EditScreen(list.FormName());
}

void TfrmScreenDesigner::EditScreen(const QString& formName) {
    main_.LoginContext().AuditEvent(QStringLiteral("ADSD"),
                                    QStringLiteral("Entered design mode for screen ") + formName);
    main_.DesignForm(formName);
    if (!main_.FormDesigner) return;
    // Below the tool window.
    if (isVisible()) {
        QWidget* form = main_.DesignedForm;
        form->move(x(), frameGeometry().bottom() + 8);
        if (QWidget* inspector = main_.FormDesigner->Inspector())
            inspector->move(form->frameGeometry().right() + 8, form->y());
    }
    connect(main_.FormDesigner, &TDreamDesigner::CloseForm, this,
            [this] { ReportingErrors(this, [this] { miCloseFormClick(); }); });
    SetDesigning(true);
    main_.DesignChanged = false;
}

bool TfrmScreenDesigner::miSaveChangesClick() {
    QWidget* form = main_.DesignedForm;
    if (!form || !main_.FormDesigner) return false;
    bool saved = false;
    ReportingErrors(this, [&] {
        main_.FormDesigner->SaveToFile(main_.FormLayoutFile(form->objectName()));
        SaveDesignedSize(main_.LoginContext().Db(), form->objectName(), form->width(),
                         form->height());
        main_.DesignChanged = false;
        saved = true;
    });
    return saved;
}

bool TfrmScreenDesigner::CloseDesignedForm() {
    if (!miCloseForm->isEnabled()) return true;
    if (main_.DesignChanged &&
        ui::ConfirmOkCancel(QStringLiteral("Save form before closing?"), this) &&
        !miSaveChangesClick())
        return false;
    if (main_.FormDesigner) main_.FormDesigner->SetActive(false);
    // Freed once the event that asked for it is done (it may be the
    // window's own close box).
    if (QWidget* form = main_.DesignedForm) {
        form->hide();
        form->deleteLater();
    }
    main_.DesignedForm = nullptr;
    main_.FormDesigner = nullptr;
    main_.DesignChanged = false;
    SetDesigning(false);
    return true;
}

void TfrmScreenDesigner::miCloseFormClick() { CloseDesignedForm(); }

void TfrmScreenDesigner::miExitClick() { close(); }

void TfrmScreenDesigner::closeEvent(QCloseEvent* event) {
    if (!CloseDesignedForm()) {
        event->ignore();
        return;
    }
    main_.show();
    QMainWindow::closeEvent(event);
}
