// The rows the classification windows browse and edit: the action types
// (qxacttyp), the severities (qxsevrtp, by rating, ties by code), the major
// call types (qxptmajr) with the minor types of one major (qxptminr, by the
// :maj_code parameter) and the support users' absences (qxholidy, by user
// and number). Each sets a window's data set up before it is opened.
//
//   TOEDataSet rows(&context.Db());
//   PrepareSeverityTypes(rows);
//   rows.Open();
#pragma once

class TOEDataSet;

void PrepareActionTypes(TOEDataSet& rows);
void PrepareSeverityTypes(TOEDataSet& rows);
void PrepareMajorCallTypes(TOEDataSet& rows);
void PrepareMinorCallTypes(TOEDataSet& rows);
void PrepareAbsences(TOEDataSet& rows);
