// Record and line navigators as the user windows set them up: one for the
// window's records, keyed by a code control, and one for the lines below a
// record, showing only Insert, Delete, Edit, Save and Cancel. Both check the
// user's rights and validate. The knowledge-base windows now set theirs up
// as data (RecordNavigator and LineNavigator in
// framework/navigator/widgets/navigatorsetup.h).
#pragma once

#include <QString>

class QWidget;
class TDataSource;
class Tswdbnavigator;

void SetUpRecordNavigator(Tswdbnavigator* nav, QWidget* owner, TDataSource* source,
                          const QString& eventKey, QWidget* code, QWidget* editFocus);
void SetUpLineNavigator(Tswdbnavigator* nav, QWidget* owner, TDataSource* source,
                        const QString& eventKey, TDataSource* master, const QString& masterField);
