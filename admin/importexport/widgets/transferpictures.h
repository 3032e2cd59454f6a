// The pictures of the transfer progress dialogs, painted: a database drum,
// a folder holding none, some or many sheets, and a sheet on its way from
// one to the other, drawn at each of the ten steps of the way.
#pragma once

#include <QPixmap>

namespace transferpictures {

constexpr int kSteps = 10;

// filled: the drum with the records in (the end of an import).
QPixmap Database(bool filled);
// level: 0 empty, 1 half full, 2 full.
QPixmap Folder(int level);
// The moving sheet at step 0 to kSteps - 1: it rises, then falls, along an
// arc across the ten step pictures, turning as it goes.
QPixmap Sheet(int step);

}  // namespace transferpictures
