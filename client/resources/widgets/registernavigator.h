// The record navigator of a register window (resources, their types and
// makers, SLAs): Refresh hidden; the record is validated, audited, checked
// against the user's rights and locked while edited; a delete checks what
// refers to the record and takes its detail rows along; the window's keys
// and close question are the navigator's.
#pragma once

class QString;
class QWidget;
class Tswdbnavigator;

void SetUpRegisterNavigator(Tswdbnavigator* nav, const QString& eventKey, QWidget* owner);
