// TCube: the OLAP cube over a record source, without a screen. It reads
// the record source through the program's own connection (no connection
// string is made), keeps its data dictionary-encoded (cubedata.h), offers
// the field list with each field's layout, the cells of the layout with
// their totals, and saves and loads cube files (cubefile.h).
//
//   TCube cube(data.Hdbc1);
//   cube.RecordSource = CallCubeRecordSource();
//   cube.Refresh();                                  // builds
//   cube.Field(cube.FieldIndex("clname")).Orientation = kRowAxis;
//   TCubeSlice s = cube.Slice();
//   cube.SaveToFile(path, 1);                        // data and layout
#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <memory>

#include "platform/cube/cubedata.h"
#include "platform/cube/cubeslice.h"

class THdbc;

class TCube {
public:
    explicit TCube(THdbc& db);
    ~TCube();

    QString RecordSource;
    // The data area the cube belongs to: recorded with the data it builds,
    // and a file built from another data area is refused on load. Empty:
    // no data area is recorded or checked.
    QString DataArea;
    // What the screen calls a field (by its name); a field not named here
    // is shown by its name.
    QHash<QString, QString> Captions;
    QString Caption(const QString& name) const { return Captions.value(name, name); }

    // Runs the record source and builds the cube from its rows. Fields that
    // keep their name keep their layout. Without a record source nothing
    // happens; a failing statement leaves the cube as it was.
    void Refresh();

    // option 1: data and layout; 0: the layout only. Throws ECubeFileError
    // when the file cannot be written; an existing file then stays.
    void SaveToFile(const QString& path, int option) const;
    // A data file replaces the cube's data and layout; a layout file lays
    // out the current data, fields matched by name. A file that cannot be
    // read, or that another data area's build wrote, throws ECubeFileError
    // and leaves the cube as it was.
    void LoadFromFile(const QString& path);

    // The field list; a field's index is its place in it.
    int FieldCount() const { return int(fields_.size()); }
    TCubeField& Field(int index) { return fields_[index]; }
    const TCubeField& Field(int index) const { return fields_.at(index); }
    int FieldIndex(const QString& name) const;  // -1 when there is none
    QList<TCubeField> Fields() const { return fields_; }

    // Row and column fields in position order.
    int RowFieldCount() const;
    TCubeField& RowField(int i);
    int ColumnFieldCount() const;
    TCubeField& ColumnField(int i);

    // Places a field on an axis (or on none) behind the fields already there.
    void SetOrientation(int index, int orientation);

    // The measure of the records whose fields hold the given members: row
    // fields' members first (in position order), then the column fields';
    // a shorter list totals the fields it leaves out.
    qint64 Cell(const QStringList& rowMembers, const QStringList& columnMembers) const;
    qint64 Total() const { return data_->Total(); }
    TCubeSlice Slice() const;
    // The members of a field in their natural order.
    QStringList Members(int index) const;

    const TCubeData& Data() const { return *data_; }
    QDateTime BuiltAt() const { return data_->builtAt; }

private:
    void TakeLayout(const QList<TCubeField>& layout);

    THdbc& db_;
    std::unique_ptr<TCubeData> data_;
    QList<TCubeField> fields_;
};
