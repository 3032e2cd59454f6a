// TQueryBuilder: the "Query Builder" window, where a user designs a saved
// query on one table (columns dragged in from the table's fields, criteria,
// visible columns, an optional detail part on one detail table), orders
// its columns, previews its rows, and saves, loads, deletes or starts one
// afresh. The design itself is a TBuilderModel; the statements come from
// the saved-query generator and its stores; the window only shows them.
// The preview's statements run off the window's thread (TResultParts):
// BtPreviewStop stops them and LbPreviewStatus tells how they went; the
// preview shows at most the first 10000 rows.
#pragma once

#include <QVector>

#include "client/queries/builderlists.h"
#include "client/queries/buildermodel.h"
#include "client/queries/resultparts.h"
#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_querybuilder.h"

class QListWidget;
class QListWidgetItem;
class QTableWidget;
struct TSavedQueryHeader;

class TQueryBuilder : public TModuleWindow, public Ui::TQueryBuilder {
    Q_OBJECT
public:
    TQueryBuilder(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TQueryBuilder() override;

    // The design shown.
    const TBuilderModel& Model() const { return model_; }

    // An empty query on the current table.
    void QueryBuilderWinInit();
    // The double-click choice ("<table> screen", "Nothing"), no SQL override.
    void InitQueryOptions();
    void SetupPreviewTabsheet();
    // The preview's statements are running; the preview's status text.
    bool PreviewRunning() const { return preview_.Running(); }
    QString PreviewStatusText() const { return LbPreviewStatus->text(); }

    // The tool bar.
    void SpeedButton1Click();  // Load Query
    void SpeedButton2Click();  // Save Query
    void SpeedButton3Click();  // New Query
    void SpeedButton5Click();  // Delete Query
    void SpeedButton4Click();  // Exit

    TOEDataSet TMaster;
    TOEDataSet TDetail;
    TDataSource Master;
    TDataSource Detail;

protected:
    void FirstShow() override;

private:
    // Which grid, lists and model part belong together.
    struct TPartView {
        TBuilderPart* part;
        QTableWidget* grid;
        QListWidget* available;
        QListWidget* src;
        QListWidget* dst;
        QListWidget* directions;
    };
    TPartView BaseView();
    TPartView DetailView();

    // The table list and what follows its current row.
    void DDTablesDataChange();
    void ShowTableRow();
    void ShowChildTableRow();
    int CurrentTableRow() const;
    void MoveTableList(const QString& description);
    void CBDetailClick();
    void ChildTablesClick();
    void ShowDetailTab();

    // The column grids.
    void RenderGrid(const TPartView& v);
    void RenderGrids();
    void AddDragged(const TPartView& v, const QVector<TQueryEntry>& fields);
    void RemovePicked(const TPartView& v);
    bool PicksColumn(const TPartView& v, QMouseEvent* press);
    void GridDblClick(const TPartView& v, const QString& tableDescription, int row, int column);
    void FieldsDblClick(int row, int column);
    void SGDetailFieldsDblClick(int row, int column);

    // The pages.
    void PageControl1Change(int index);
    void ShowSortingPage();
    void ShowPreview();
    void ClearPreview();
    void PreviewMasterRead(const QString& error);
    void PreviewDetailRead(const QString& error);
    void BtPreviewStopClick();
    void ShowPreviewStatus();

    // The sorting page.
    void RenderSortLists(const TPartView& v);
    void TakeSelection(const TPartView& v);
    void MoveEntries(const TPartView& v, void (TSortLists::*move)(), QListWidget* focused);
    void SetDirection(const TPartView& v, bool descending);
    void ToggleDirection(const TPartView& v, QListWidgetItem* item);
    void IncludeBtnClick();
    void IncAllBtnClick();
    void ExcludeBtnClick();
    void ExcAllBtnClick();
    void DetIncludeBtnClick();
    void DetIncAllBtnClick();
    void DetExcludeBtnClick();
    void DetExcAllBtnClick();
    void SpeedButton6Click();  // ascending
    void SpeedButton7Click();  // descending
    void SpeedButton8Click();
    void SpeedButton9Click();
    void dstlistsortedClick(QListWidgetItem* item);  // double-click on a direction
    void dstdetaillistsortedClick(QListWidgetItem* item);
    void SetButtons();
    void DetSetButtons();

    // Loading.
    void ShowLoaded(const TSavedQueryHeader& header);
    void DropUnqueryable(TBuilderPart& part, const QVector<TQueryEntry>& fields);
    void DetailFollowsMaster();

    TBuilderModel model_;
    QVector<TBuilderTable> tables_;
    QVector<TBuilderTable> childTables_;
    QVector<TQueryEntry> fields_;
    QVector<TQueryEntry> childFields_;
    int picked_ = -1;  // the grid column picked up for removal
    // Declared after the data sets it fills, so that it ends first.
    TResultParts preview_;
};
