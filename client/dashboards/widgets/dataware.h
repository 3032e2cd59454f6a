// TDataware: the "Quenrix! OLAP Analysis" window: the calls' cube in a
// pivot view, built live from the database or loaded from the cube file
// quencube writes, as the settings row says. Its tool bar collapses the
// view to the top level, rebuilds the cube live, ranks a field, prints,
// saves and loads layouts and exports the cells to a workbook.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "framework/forms/widgets/modulewindow.h"
#include "platform/cube/cube.h"
#include "ui_dataware.h"

class QFileDialog;

// Where the program's data area is: the folder of the data-area file and
// the area's name (they place the cube file).
struct TDataAreaPlace {
    QString Folder;
    QString Name;
};

class TDataware : public TModuleWindow, public Ui::TDataware {
    Q_OBJECT
public:
    TDataware(TLoginContext& context, TWindowHost* host, TDataAreaPlace place,
              QWidget* parent = nullptr);
    ~TDataware() override;

    TCube& Cube() { return *cube_; }
    // The cube file the settings row names for this data area.
    QString CubeFilePath() const;

    void TopLevel();
    void RefreshData();
    void Ranking();
    void Print();
    void PrintPreview();
    void LoadLayout();
    void SaveLayout();
    void ExportToExcel();

protected:
    void FirstShow() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The chosen file; empty on Cancel.
    QString ChooseFile(const QString& name, QFileDialog* dialog);
    void CloseLater();

    TDataAreaPlace place_;
    std::unique_ptr<TCube> cube_;
    QString cubeFile_;
};
