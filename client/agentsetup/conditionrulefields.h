// The call fields a rule line of an escalation condition may test: the
// stored columns of the calls table in the data dictionary, by alias,
// without the call number and status (qxescal selects open calls only).
#pragma once

#include <QList>

#include "framework/schema/dictionary.h"

class THdbc;

QList<TDictField> ConditionRuleFields(THdbc& db);
