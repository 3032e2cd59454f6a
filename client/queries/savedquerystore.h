// A query designed in the builder stored as its qxqryhed header and its
// qxqrydet column rows, read back into a builder model, and deleted. Each
// of save and delete is one transaction: when any statement fails (also a
// name held by another user's private query, refused by the header's key)
// the error reaches the caller and the database is as it was.
//
//   SaveQuery(db, login.UserCode, header, model);
//   TSavedQueryHeader h = LoadQuery(db, login.UserCode, "Open calls", model);
#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

class THdbc;
struct TBuilderModel;
struct TBuilderPart;
struct TQueryTable;

struct TSavedQueryHeader {
    QString qryname;
    QString qryowner;  // kept when the query exists; the saving user otherwise
    QString qrytable;
    QString detailtabl;
    bool incmenu = true;
    bool qrypublic = true;
    int dblclick = 0;
    bool sqloveride = false;
    QString sqlmaster;
    QString sqldetail;
};

// One qxqrydet row.
struct TSavedQueryRow {
    QString qryname;
    QString query_fld;
    QString qryfield;
    QString fieldtype;  // "H" base, "D" detail
    QString qryfilter;
    QString visible;      // "T"/"F"
    QVariant sort_order;  // 1-based position among the sorted columns, NULL when unsorted
    QString sort_type;    // "A", "D", or " " when unsorted
};

// The row of the part's column at `index` for the query `name`.
TSavedQueryRow WriteQueryDetailRec(const QString& name, const TBuilderPart& part, int index,
                                   const QString& fieldType);

// Appends the row's column to the part when its code is among the table's
// entries (otherwise the row is skipped); a sort position p pads the sorted
// list with " " entries up to p and puts the column at p. A position below 1
// or past the number of the table's entries leaves the column unsorted.
void ReadQueryDetailRec(TBuilderPart& part, const TQueryTable& table, const TSavedQueryRow& row);

// The header of that exact name among those the user sees (public or owned).
std::optional<TSavedQueryHeader> FindSavedQuery(THdbc& db, const QString& userCode,
                                                const QString& name);

// Writes the header, its tables taken from the model (updating the one the
// user sees under that name, else inserting one owned by the user), then replaces all column rows:
// the base columns, and the detail columns when the model has a detail part.
void SaveQuery(THdbc& db, const QString& userCode, const TSavedQueryHeader& header,
               const TBuilderModel& model);

// Reads the query into a fresh model; nullopt (model untouched) when the
// user sees no query of that name.
std::optional<TSavedQueryHeader> LoadQuery(THdbc& db, const QString& userCode, const QString& name,
                                           TBuilderModel& model);

// Deletes the query's column rows and its header.
void DeleteQuery(THdbc& db, const QString& name);
