// TTResTypes: the "Resource Types" window, a plain register of the types
// resources are classified by (qxrestyp), listed by code. A type still used
// by a resource cannot be deleted.
#pragma once

#include <QWidget>

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QLineEdit;
class QPlainTextEdit;
class TCallWindowHost;
class TDataGrid;
class TLoginContext;
class Tswdbnavigator;

class TTResTypes : public QWidget {
    Q_OBJECT
public:
    TTResTypes(TLoginContext& context, TCallWindowHost* host, QWidget* parent = nullptr);
    ~TTResTypes() override;

    TOEDataSet TResourceTypes;
    TDataSource ResourceTypes;

    Tswdbnavigator* swDBNavigator;
    QLineEdit* EdCode;
    QLineEdit* EdDescription;
    QPlainTextEdit* MemComments;
    TDataGrid* TypesGrid;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TCallWindowHost* host_;
    bool shown_ = false;
};
