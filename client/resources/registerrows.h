// The rows the resource registers browse and edit: the makers of resources
// (qxmanfct) and the resource types (qxrestyp), both listed and keyed by
// code, and the resources of one type (qxresour, parameter :code). Each sets
// a register window's data set up before it is opened.
//
//   TOEDataSet rows(&context.Db());
//   PrepareManufacturers(rows);
//   rows.Open();
#pragma once

class TOEDataSet;

void PrepareManufacturers(TOEDataSet& rows);
void PrepareResourceTypes(TOEDataSet& rows);
void PrepareResources(TOEDataSet& rows);
