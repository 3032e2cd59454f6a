/*
 * A label that shows a picture stored in a field. While its data source is editing, the user can
 * load, paste or clear the picture from a context menu or with the paste and delete keys. The
 * field is reached through the TFieldBinding attached to the label. Every change goes through
 * SetPicture, which checks CanChange, writes the encoded bytes or null, notifies the data source
 * and shows the field again.
 */
#include "framework/databinding/widgets/dbimage.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include "framework/databinding/datasource.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "platform/odbc/field.h"
#include "platform/ui/picturefile.h"

TDBImage::TDBImage(QWidget* parent) : QLabel(parent), menu_(new QMenu(this)) {
    setScaledContents(true);
    setFocusPolicy(Qt::StrongFocus);
    menu_->setObjectName(QStringLiteral("PictureMenu"));
    load_ = menu_->addAction(QStringLiteral("Load..."), this, &TDBImage::LoadPicture);
    load_->setObjectName(QStringLiteral("miLoadPicture"));
    paste_ = menu_->addAction(QStringLiteral("Paste"), this, &TDBImage::PastePicture);
    paste_->setObjectName(QStringLiteral("miPastePicture"));
    paste_->setShortcut(QKeySequence::Paste);
    clear_ = menu_->addAction(QStringLiteral("Clear"), this, &TDBImage::ClearPicture);
    clear_->setObjectName(QStringLiteral("miClearPicture"));
    clear_->setShortcut(QKeySequence::Delete);
    // Enabled states are worked out each time the menu opens and are not kept current in between.
    connect(menu_, &QMenu::aboutToShow, this, &TDBImage::UpdateActions);
}

TFieldBinding* TDBImage::Bind(TDataSource* source, const QString& fieldName) {
    // Any earlier binding is deleted first, so the label is never bound twice.
    delete TFieldBinding::Of(this);
    return TFieldBinding::BindControl(this, source, fieldName, [this] { ShowField(); });
}

bool TDBImage::CanChange() const {
    const TFieldBinding* binding = TFieldBinding::Of(this);
    // Changing needs all of these: a binding that is not read-only, a source in edit or insert
    // state, and a field found in its data set. This also guarantees the Source() and Field()
    // pointers used in SetPicture.
    return binding && !binding->ReadOnly() && binding->Source() && binding->Source()->Editing() &&
           binding->Field();
}

void TDBImage::ShowField() {
    const TFieldBinding* binding = TFieldBinding::Of(this);
    QPixmap picture;
    // A null field, or bytes that do not load as an image, leave the pixmap empty, so no picture
    // is shown.
    if (TField* field = binding ? binding->Field() : nullptr; field && !field->IsNull())
        picture.loadFromData(field->Value().toByteArray());
    setPixmap(picture);
}

void TDBImage::UpdateActions() {
    const bool change = CanChange();
    load_->setEnabled(change);
    // Paste is offered only when the clipboard holds an image, and Clear only when a picture is
    // shown.
    paste_->setEnabled(change && !QGuiApplication::clipboard()->image().isNull());
    clear_->setEnabled(change && !pixmap().isNull());
}

void TDBImage::LoadPicture() {
    if (!CanChange()) return;
    const QImage picture = ui::ChoosePicture(this);
    // A null image from the chooser changes nothing.
    if (!picture.isNull()) SetPicture(picture);
}

void TDBImage::PastePicture() {
    if (!CanChange()) return;
    const QImage picture = QGuiApplication::clipboard()->image();
    if (!picture.isNull()) SetPicture(picture);
}

void TDBImage::ClearPicture() {
    if (CanChange()) SetPicture(QImage());
}

void TDBImage::SetPicture(const QImage& picture) {
    // Checked again because SetPicture dereferences the binding, its field and its source.
    if (!CanChange()) return;
    TFieldBinding* binding = TFieldBinding::Of(this);
    // A null image writes null; otherwise the field gets the bytes from ui::PictureBytes.
    binding->Field()->SetValue(picture.isNull() ? QVariant() : QVariant(ui::PictureBytes(picture)));
    // The binding shows the field again, and the rest of the window sees it.
    binding->Source()->Notify();
    ShowField();
}

bool TDBImage::IsOwnKey(const QKeyEvent* event) {
    return event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Delete);
}

bool TDBImage::event(QEvent* event) {
    // Its keys are the picture's, not a shortcut of the window's.
    if (event->type() == QEvent::ShortcutOverride && IsOwnKey(static_cast<QKeyEvent*>(event))) {
        // Accepting the override sends the key to keyPressEvent instead of letting it trigger a
        // window shortcut.
        event->accept();
        return true;
    }
    return QLabel::event(event);
}

void TDBImage::contextMenuEvent(QContextMenuEvent* event) {
    menu_->popup(event->globalPos());
    event->accept();
}

void TDBImage::keyPressEvent(QKeyEvent* event) {
    // Paste and delete are accepted even when CanChange refuses the change, so they never reach
    // QLabel's handling; all other keys go on to QLabel.
    if (event->matches(QKeySequence::Paste)) {
        PastePicture();
    } else if (event->matches(QKeySequence::Delete)) {
        ClearPicture();
    } else {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
}
