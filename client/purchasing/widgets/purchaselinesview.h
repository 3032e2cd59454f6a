// The lines part of the request and order windows: the read-only grid with
// its columns, and the vertical navigator (Insert, Delete, Edit) that adds
// and edits a line through the line dialog, numbers it within its request or
// order and deletes it; a double click shows the current line. A line is
// written or deleted in one transaction with its request's or order's
// stored total; a request's line only while the stored request is still
// undecided. `changed` runs after a line is written or deleted; `refused`
// after a write was refused because the request was decided meanwhile.
#pragma once

#include <functional>

#include "client/purchasing/requestrules.h"

class QWidget;
class TDataGrid;
class TDataSource;
class TLoginContext;
class TWindowHost;
class Tswdbnavigator;

struct TPurchaseLinesView {
    TLines Kind;
    TDataGrid* Grid;
    Tswdbnavigator* Navigator;
    TDataSource* Lines;
    TDataSource* Master;
    QWidget* Owner;
};

void SetUpPurchaseLines(const TPurchaseLinesView& view, TLoginContext& context, TWindowHost* host,
                        std::function<void()> changed, std::function<void()> refused = {});
