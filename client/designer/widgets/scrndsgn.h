// TScreenDesigner: the list of screens that can be designed ("Screen", by
// description). "Edit" or a double click accepts with the chosen screen's
// window class; "Cancel" rejects.
#pragma once

#include <QDialog>
#include <QList>

#include "client/designer/designablescreens.h"
#include "ui_scrndsgn.h"

class THdbc;

class TScreenDesigner : public QDialog, public Ui::TScreenDesigner {
    Q_OBJECT
public:
    TScreenDesigner(THdbc& db, QWidget* parent = nullptr);

    // The chosen screen's window class ("" when none is chosen).
    QString FormName() const;
    void btEditClick();

private:
    QList<TDesignableScreen> screens_;
};
