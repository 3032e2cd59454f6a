// The fields every SLA line dialog edits: comments, the three hours and the
// cost, found in the dialog by their names and bound to the line.
#pragma once

class QWidget;
class TDataSource;

void BindSlaLineFields(QWidget* dialog, TDataSource* lines);
