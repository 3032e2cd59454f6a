// TResolutionsPopup: picks a resolution to link to a problem, and the
// confidence in it (from 100 down). "Associate this Solution to the Problem"
// keeps the chosen code and confidence in PickedCode and PickedConfidence and
// ends with OK; "Exit without saving" ends with Cancel.
#pragma once

#include <QDialog>
#include <QList>

#include "client/knowledge/knowledgebase.h"
#include "ui_resl_pop.h"

class TResolutionsPopup : public QDialog, public Ui::TResolutionsPopup {
    Q_OBJECT
public:
    TResolutionsPopup(const QList<TResolutionEntry>& resolutions, QWidget* parent = nullptr);

    void SpeedButton1Click();
    void SpeedButton4Click();

    QString PickedCode;
    int PickedConfidence = 0;

private:
    QList<TResolutionEntry> resolutions_;
};
