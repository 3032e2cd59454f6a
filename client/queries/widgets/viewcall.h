// TSViewCalls: the result window of a saved query ("Query - <name>"): the
// base part's rows in DBGMaster and, for a query with a detail part, the
// detail rows of the current base row in DBGDetail below the splitter. The
// main window makes a new one for each run, so several can be open at once.
// A double-click on a row of a query on the calls (when the query asks for
// it) opens that call in the main window.
//
// Each part's statement runs off the window's thread (TResultParts):
// the window and the program stay usable while it runs, BtStop stops it and
// LbStatus tells how it went ("Executing...", "First 10000 rows shown",
// "Stopped"). The grids show at most the first 10000 rows.
#pragma once

#include "client/queries/queryresult.h"
#include "client/queries/resultparts.h"
#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_viewcall.h"

class TSViewCalls : public TModuleWindow, public Ui::TSViewCalls {
    Q_OBJECT
public:
    TSViewCalls(TLoginContext& context, TWindowHost* host, const QString& queryName,
                QWidget* parent = nullptr);
    ~TSViewCalls() override;

    // The query this window runs.
    QString QueryName() const { return queryName_; }

    void BtExitClick();
    void BtStopClick();
    void DBGMasterDblClick();
    // The detail rows of the base row that became current.
    void TMasterAfterScroll();
    // A part's statement is running.
    bool Running() const { return parts_.Running(); }
    QString StatusText() const { return LbStatus->text(); }

    TOEDataSet TMaster;
    TOEDataSet TDetail;
    TOEDataSet OChkTable;  // the query's column rows, while the window opens
    TDataSource Master;
    TDataSource Detail;

    // The size the form was drawn at: the grids ask for little room.
    QSize sizeHint() const override { return designed_; }

protected:
    void FirstShow() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fail(const QString& message);
    void MasterRead(const QString& error);
    void DetailRead(const QString& error);
    void ShowStatus();

    QString queryName_;
    QSize designed_;
    TQueryResultPart base_;
    TQueryResultPart detail_;
    // Declared after the data sets it fills, so that it ends first.
    TResultParts parts_;
};
