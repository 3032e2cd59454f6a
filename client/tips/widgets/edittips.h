// TfrmEditor: the "Tips Editor", two lists of tips (to show, to hide) with
// buttons that move the selected tips or all tips across, add, edit and
// delete. A tip can also be dragged from one list onto the other. The lists
// work on a copy; the caller takes TipsToShow()/TipsToHide() after OK.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include "ui_edittips.h"

class TfrmAddTip;

class TfrmEditor : public QDialog, public Ui::TfrmEditor {
    Q_OBJECT
public:
    TfrmEditor(TfrmAddTip* addTip, QWidget* parent = nullptr);

    void SetGlyphs(const QPixmap& on, const QPixmap& off);
    void SetPanelsColor(const QColor& colour);
    void Load(const QStringList& show, const QStringList& hide);
    const QStringList& TipsToShow() const { return show_; }
    const QStringList& TipsToHide() const { return hide_; }

    // The list the add, edit and delete buttons work on: the one that last
    // had the focus.
    QListWidget* FocusedList() const { return focused_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();
    void Move(QListWidget* from, bool all);
    void AddTip();
    void EditTip();
    void DeleteTip();
    void EnableButtons();
    QStringList& TipsOf(QListWidget* list) { return list == SrcList ? show_ : hide_; }
    QListWidget* Other(QListWidget* list) const { return list == SrcList ? DstList : SrcList; }

    TfrmAddTip* addTip_;
    QStringList show_, hide_;
    QPixmap glyphOn_, glyphOff_;
    QListWidget* focused_;
    QPointer<QListWidget> dragFrom_;
};
