// The analysis cube of the calls: the record source that quencube builds
// the cube file from and quenrix's OLAP window reads live, and the layout a
// newly built cube opens with.
//
//   cube.RecordSource = CallCubeRecordSource();
//   cube.Refresh();
//   SetCallCubeLayout(cube);
#pragma once

#include <QHash>
#include <QString>

class TCube;
class THdbc;

// Every call once, open and closed, with its contact's surname, client,
// department, assignee and call types (empty where a reference is missing)
// and the year, month and week it was opened. Departments and contacts
// are looked up within the call's client.
QString CallCubeRecordSource();

// The descriptions the data dictionary gives the record source's fields
// ("clname": "Client Name"), for the screen; a field the dictionary does not
// describe is left out.
QHash<QString, QString> CallCubeCaptions(THdbc& db);

// The cube file of a data area that the settings row's `cubefile` names. A
// relative name is taken from the folder that holds the data-area file and
// made the data area's own, its name put before the extension, since every
// data area listed there shares that folder: "quenolap.cub" of data area
// "Main" is "<folder>/quenolap-Main.cub". A character of the area's name
// that does not belong in a file name becomes "_". An absolute name is
// taken as it is.
QString CallCubeFile(const QString& cubefile, const QString& dataAreaFolder,
                     const QString& dataArea);

// Clients down the side, statuses across, the other fields on no axis.
void SetCallCubeLayout(TCube& cube);
