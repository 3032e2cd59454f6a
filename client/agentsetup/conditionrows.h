// The rows the escalation conditions window browses and edits: the
// conditions (qx_cond) by code, and the rule lines (qxcondet) of the
// condition given as the parameter `code`, in their order, each with its
// field's alias and the text it is shown as (`ruletext`). Each sets a data
// set up before it is opened.
//
//   TOEDataSet lines(&db);
//   PrepareConditionLines(lines, dialect);
//   lines.ParamByName("code") = "LATE";
//   lines.Open();
#pragma once

class TOEDataSet;
class TSqlDialect;

void PrepareConditions(TOEDataSet& rows);
void PrepareConditionLines(TOEDataSet& lines, const TSqlDialect& dialect);
