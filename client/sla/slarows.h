// The rows the SLA window and its line dialogs browse and edit: the SLA
// headers (qxslahed, by number); below the current header (the :slanumber
// parameter) its covered resources (qxsladrs, with the resource's
// description) and call types (qxsladpt, with the types' descriptions), its
// linked files (qxslafil) and the calls it is applied to (qxcalls, as
// internal or external SLA); and the resources of a type (:type) that an
// SLA (:sla) does not cover yet, optionally only those a client (:client)
// holds. Each sets a data set up before it is opened.
//
//   TOEDataSet lines(&context.Db());
//   PrepareSlaResourceLines(lines);
//   lines.ParamByName("slanumber") = 5;
//   lines.Open();
#pragma once

class TOEDataSet;

void PrepareSlaHeaders(TOEDataSet& rows);
void PrepareSlaResourceLines(TOEDataSet& rows);
void PrepareSlaCallTypeLines(TOEDataSet& rows);
void PrepareSlaFiles(TOEDataSet& rows);
void PrepareSlaCalls(TOEDataSet& rows);
void PrepareUncoveredResources(TOEDataSet& rows, bool clientOnly);
