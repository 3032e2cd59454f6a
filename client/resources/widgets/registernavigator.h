// The record navigator of a register window (the SLAs, the agent set-up
// windows): Refresh hidden; the record is validated, audited, checked
// against the user's rights and locked while edited; a delete checks what
// refers to the record and takes its detail rows along; the window's keys
// and close question are the navigator's. The same set-up as data is
// RecordNavigator (framework/navigator/widgets/navigatorsetup.h), which the
// resource registers use.
#pragma once

class QString;
class QWidget;
class Tswdbnavigator;

void SetUpRegisterNavigator(Tswdbnavigator* nav, const QString& eventKey, QWidget* owner);
