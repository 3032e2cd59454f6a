// How the knowledge-base windows set up their record navigators: one for the
// window's records (problems, resolutions), keyed by a code control, and one
// for the lines below a record (links, steps), showing only Insert, Delete,
// Edit, Save and Cancel. Both check the user's rights and validate.
#pragma once

#include <QString>

class QWidget;
class TDataSource;
class Tswdbnavigator;

void SetUpRecordNavigator(Tswdbnavigator* nav, QWidget* owner, TDataSource* source,
                          const QString& eventKey, QWidget* code, QWidget* editFocus);
void SetUpLineNavigator(Tswdbnavigator* nav, QWidget* owner, TDataSource* source,
                        const QString& eventKey, TDataSource* master, const QString& masterField);
