// The rows the change-management windows browse and edit: the projects with
// their status description (newest first), a project's actions, links and
// calls (each by the :cmnumber parameter), the calls no project holds, the
// projects a call can be linked to, and the reference tables of items,
// major and minor types (:maj_code), priorities, statuses and action types.
// Each sets a window's data set up before it is opened.
//
//   TOEDataSet projects(&context.Db());
//   PrepareProjects(projects);
//   projects.Open();
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class THdbc;
class TOEDataSet;
class TSqlDialect;

void PrepareProjects(TOEDataSet& rows);
// Columns of the project list shown from the join, never written.
QStringList ProjectDisplayColumns();
void PrepareProjectActions(TOEDataSet& rows, const TSqlDialect& dialect);
QStringList ProjectActionDisplayColumns();
void PrepareProjectLinks(TOEDataSet& rows);
void PrepareProjectCalls(TOEDataSet& rows);
// Every call linked to no project, open or closed, all its columns.
void PrepareUnlinkedCalls(TOEDataSet& rows);
// The titles of the call's columns (lower-case name -> the dictionary's
// alias), for a list of every column.
QHash<QString, QString> CallColumnTitles(THdbc& db);
// Every project, for a call to be linked to.
void PrepareLinkableProjects(TOEDataSet& rows);

void PrepareChangeItems(TOEDataSet& rows);
void PrepareChangeMajorTypes(TOEDataSet& rows);
void PrepareChangeMinorTypes(TOEDataSet& rows);
void PrepareChangePriorities(TOEDataSet& rows);
void PrepareChangeStatuses(TOEDataSet& rows);
void PrepareChangeActionTypes(TOEDataSet& rows);

// The statuses a project can be closed with, in the order the table gives.
struct TProjectStatus {
    QString Code;
    QString Description;
};
QList<TProjectStatus> ProjectStatuses(THdbc& db);
