/*
 * Builds the modal About box: white text on black, the product name in large bold orange, a
 * version line, and an OK button that accepts the dialog.
 */
#include "client/main/widgets/aboutbox.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setStyleSheet(QStringLiteral("QDialog { background: black; } QLabel { color: white; }"));
    auto* product = new QLabel(QStringLiteral("Quenrix!"), this);
    product->setAlignment(Qt::AlignCenter);
    product->setStyleSheet(QStringLiteral("color: #ff9a2e; font-size: 28pt; font-weight: bold;"));
    auto* version = new QLabel(QStringLiteral("Version 2.37"), this);
    version->setAlignment(Qt::AlignCenter);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    // As the default button, OK is also pressed by Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Parented to the dialog, the layout becomes the dialog's layout and stacks the labels above a
    // centred button.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 20);
    layout->addWidget(product);
    layout->addWidget(version);
    layout->addSpacing(20);
    layout->addWidget(ok, 0, Qt::AlignCenter);
}
