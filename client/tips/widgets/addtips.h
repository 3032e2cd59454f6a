// TfrmAddTip: the "New Tip" window, where a tip is typed or changed. The tip
// it gives back is one line: line ends become single spaces.
#pragma once

#include <QDialog>

#include "ui_addtips.h"

class TfrmAddTip : public QDialog, public Ui::TfrmAddTip {
    Q_OBJECT
public:
    explicit TfrmAddTip(QWidget* parent = nullptr);

    // Shows the window modally with `text` in the box; true on OK.
    bool Edit(const QString& text);
    QString Tip() const;
};
