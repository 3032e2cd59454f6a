#include "admin/importexport/widgets/fixedpreviewgrid.h"

TFixedPreviewGrid::TFixedPreviewGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("FixedPreviewGrid"));
}

void TFixedPreviewGrid::SetLines(const QStringList& lines) {
    lines_ = lines;
    viewport()->update();
}

void TFixedPreviewGrid::SetMarkers(TColumnMarkers* markers) {
    markers_ = markers;
    viewport()->update();
}
