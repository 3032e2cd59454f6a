/*
 * Holds a cube's encoded data together with a field list that mirrors its dimensions, field i
 * naming dimension i. Refresh and a data file replace both together, while a layout file only
 * copies layout onto fields matched by name, ignoring case. Cell, RowField and ColumnField reach
 * dimensions through AxisFields indexes into the field list, so they rely on that alignment.
 */
#include "platform/cube/cube.h"

#include "platform/cube/cubebuild.h"
#include "platform/cube/cubefile.h"

TCube::TCube(THdbc& db) : db_(db), data_(std::make_unique<TCubeData>()) {}

TCube::~TCube() = default;

void TCube::Refresh() {
    if (RecordSource.trimmed().isEmpty()) return;
    // BuildCubeData runs before anything is replaced, so a statement that throws leaves the data
    // and fields untouched.
    auto data = std::make_unique<TCubeData>(BuildCubeData(db_, RecordSource));
    data->dataArea = DataArea;
    // The previous layout is copied out first and laid over the new field list once it is in
    // place, so renamed or new fields start unplaced.
    const QList<TCubeField> old = fields_;
    QList<TCubeField> fields;
    for (const TCubeDimension& d : data->dims) fields.append({d.name});
    data_ = std::move(data);
    fields_ = fields;
    TakeLayout(old);
}

void TCube::SaveToFile(const QString& path, int option) const {
    WriteCubeFile(path, option == 1 ? kCubeFileData : kCubeFileLayout, *data_, fields_);
}

void TCube::LoadFromFile(const QString& path) {
    TCubeFile file = ReadCubeFile(path);
    // A layout file is checked too, since its payload also carries the data area it was saved
    // from.
    if (!DataArea.isEmpty() && file.data.dataArea != DataArea)
        throw ECubeFileError(
            file.data.dataArea.isEmpty()
                ? QStringLiteral("The cube file %1 does not say which data area it was built "
                                 "from; build the cube of data area %2 again")
                      .arg(path, DataArea)
                : QStringLiteral("The cube file %1 was built from data area %2, not from %3")
                      .arg(path, file.data.dataArea, DataArea));
    if (file.kind == kCubeFileData) {
        data_ = std::make_unique<TCubeData>(std::move(file.data));
        fields_ = file.fields;
    } else {
        // Fields the file does not name keep their current layout; entries naming no current field
        // are dropped.
        TakeLayout(file.fields);
    }
}

void TCube::TakeLayout(const QList<TCubeField>& layout) {
    for (const TCubeField& from : layout) {
        const int i = FieldIndex(from.Name);
        if (i >= 0) fields_[i] = from;
    }
}

int TCube::FieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int TCube::RowFieldCount() const { return int(AxisFields(fields_, kRowAxis).size()); }

TCubeField& TCube::RowField(int i) { return fields_[AxisFields(fields_, kRowAxis).at(i)]; }

int TCube::ColumnFieldCount() const { return int(AxisFields(fields_, kColumnAxis).size()); }

TCubeField& TCube::ColumnField(int i) { return fields_[AxisFields(fields_, kColumnAxis).at(i)]; }

// The new position is one past the highest on the target axis, not counting the field itself: with
// others at 0 and 2 it gets 3, and on an empty axis 0. Other fields are not renumbered.
void TCube::SetOrientation(int index, int orientation) {
    int position = 0;
    for (int i : AxisFields(fields_, orientation))
        if (i != index) position = qMax(position, fields_[i].Position + 1);
    fields_[index].Orientation = orientation;
    fields_[index].Position = position;
}

qint64 TCube::Cell(const QStringList& rowMembers, const QStringList& columnMembers) const {
    // The wanted member code of each field given; -1: any.
    std::vector<qint64> wanted(size_t(data_->dims.size()), -1);
    const auto want = [&](const QList<int>& axis, const QStringList& members) {
        for (int level = 0; level < members.size() && level < axis.size(); ++level) {
            // A member's index in the sorted list is its code, because BuildCubeData renumbers
            // codes into that order. An unknown member matches no record, so the cell is 0;
            // members beyond the axis's fields are ignored.
            const qsizetype code = data_->dims[axis[level]].members.indexOf(members[level]);
            if (code < 0) return false;
            wanted[size_t(axis[level])] = code;
        }
        return true;
    };
    if (!want(AxisFields(fields_, kRowAxis), rowMembers) ||
        !want(AxisFields(fields_, kColumnAxis), columnMembers))
        return 0;
    qint64 sum = 0;
    const int dimCount = int(data_->dims.size());
    // A dimension left at -1 matches any code, which is how a shorter list totals the fields it
    // omits.
    for (qsizetype r = 0; r < data_->RowCount(); ++r) {
        bool match = true;
        for (int d = 0; d < dimCount && match; ++d)
            match = wanted[size_t(d)] < 0 || data_->Code(r, d) == quint32(wanted[size_t(d)]);
        if (match) sum += data_->counts[size_t(r)];
    }
    return sum;
}

TCubeSlice TCube::Slice() const { return SliceCube(*data_, fields_); }

QStringList TCube::Members(int index) const { return data_->dims.at(index).members; }
