// When each escalation condition is checked, in one journal line:
// "Conditions: LATE every 5 minutes, OLD never" ("none" without any).
//
//   Journal(ConditionScheduleText(data.Hdbc1));
#pragma once

#include <QString>

class THdbc;

QString ConditionScheduleText(THdbc& db);
