/*
 * Wires the Form Designer item, opens forms for design, and applies saved layouts to module
 * windows. DesignForm builds a form by name and keeps it and its designer in Session, and any
 * designer change sets Session.Changed. LoadFormDesign applies the layout file through Loader,
 * then the size kept in the data module.
 */
#include "client/main/widgets/designerentry.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiSubWindow>

#include "client/designer/widgets/dsgnmenu.h"
#include "client/main/qxdata.h"
#include "client/main/widgets/mainframe.h"
#include "client/main/widgets/mainmenu.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/forms/formregistry.h"
#include "platform/designer/widgets/dreamdesigner.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

void TDesignerEntry::ConnectMenu() {
    ConnectItems(frame_.FrameWindow(), this, {{"miFormDesigner", &TDesignerEntry::OpenDesigner}});
}

void TDesignerEntry::OpenDesigner() {
    auto* tool = new TfrmScreenDesigner(host_);
    frame_.FrameWindow()->hide();
    tool->show();
}

void TDesignerEntry::DesignForm(const QString& formName) {
    QMainWindow* owner = frame_.FrameWindow();
    const TFormFactory factory = FindFormClass(formName);
    if (!factory) {
        ui::ShowError(QStringLiteral("Class %1 not found").arg(formName), owner);
        return;
    }
    // Created without a parent; a factory that returns null ends the design silently.
    QWidget* form = factory(nullptr, frame_.LoginContext());
    if (!form) return;
    // Top-level while designed: a window inside the hidden main window
    // would not be seen.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    // Delete-on-close is off, so closing the form leaves Session.Form pointing at a live widget.
    Session.Form = form;
    auto* designer = new TDreamDesigner(form);
    Session.Designer = designer;
    QObject::connect(designer, &TDreamDesigner::Changed, owner, [this] { Session.Changed = true; });
    form->show();
    designer->SetActive(true);
}

TFormLayoutFiles TDesignerEntry::LayoutFiles(const QString& windowName) const {
    TData* data = frame_.UserData();
    return FormLayoutFiles(data->TSystemParams.FieldByName(QStringLiteral("forms_dir")).AsString(),
                           frame_.DataAreaDirectory(), frame_.DataAreaName(), windowName);
}

QString TDesignerEntry::FormLayoutFile(const QString& windowName) const {
    return LayoutFiles(windowName).Own;
}

void TDesignerEntry::LoadFormDesign(QWidget* form) {
    TData* data = frame_.UserData();
    // Before login (no data module) or without a loader, the form keeps its built-in layout.
    if (!form || !data || !Loader) return;
    ReportingErrors(frame_.FrameWindow(), [&] {
        const QString file = LayoutFiles(form->objectName()).Readable();
        if (!QFileInfo(file).isFile() || !Loader(form, file)) return;
        // Sizes are kept under "T" plus the object name: a form named "CallEntry" looks up
        // "TCallEntry".
        const QSize size = data->FormSize(QStringLiteral("T") + form->objectName());
        // The old size gives the change the frame grows by: a form widened from 400x300 to 500x300
        // widens its frame by 100.
        const QSize before = form->size();
        // Only a positive width or height replaces the current one, each on its own.
        if (size.width() > 0) form->resize(size.width(), form->height());
        if (size.height() > 0) form->resize(form->width(), size.height());
        // A window in the window area takes its frame along.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
            frame->resize(frame->size() + form->size() - before);
    });
}
