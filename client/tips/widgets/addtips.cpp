/*
 * Wraps the New Tip form: Edit fills the box and runs the window modally, and Tip reads the text
 * back as a single line.
 */
#include "client/tips/widgets/addtips.h"

#include "client/tips/tiplists.h"

TfrmAddTip::TfrmAddTip(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmAddTip::Edit(const QString& text) {
    MemoTip->setPlainText(text);
    MemoTip->setFocus();
    // The box keeps its text after Cancel as well.
    return exec() == QDialog::Accepted;
}

QString TfrmAddTip::Tip() const { return OneLineTip(MemoTip->toPlainText()); }
