// The analysis cube of the calls: the record source that quencube builds
// the cube file from and quenrix's OLAP window reads live, and the layout a
// newly built cube opens with.
//
//   cube.RecordSource = CallCubeRecordSource();
//   cube.Refresh();
//   SetCallCubeLayout(cube);
#pragma once

#include <QString>

class TCube;

// Every call once, open and closed, with its contact's surname, client,
// department, assignee and call types (empty where a reference is missing)
// and the year, month and week it was opened. Departments and contacts
// are looked up within the call's client.
QString CallCubeRecordSource();

// The cube file the settings row's `cubefile` names: a relative name is
// taken from the folder that holds the data-area file.
QString CallCubeFile(const QString& cubefile, const QString& dataAreaFolder);

// Clients down the side, statuses across, the other fields on no axis.
void SetCallCubeLayout(TCube& cube);
