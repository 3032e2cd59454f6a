// Builds a cube's data from a record source statement: the rows are read
// once through the forward-only reader; the first column is the measure
// (each row with a value in it counts one), every further column a
// dimension named after it. Columns of a numeric type order their members
// as numbers.
//
//   TCubeData data = BuildCubeData(db, "select callnumber, stat from qxcalls");
#pragma once

#include "platform/cube/cubedata.h"

class THdbc;

// A database error passes out.
TCubeData BuildCubeData(THdbc& db, const QString& recordSource);
