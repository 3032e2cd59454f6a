// What the saved-query windows ask of the program's main window beyond what
// the call windows ask (TCallWindowHost, whose OpenCall opens a result's
// call): the query that the Queries menu or a query button chose for the
// result window being created. The main window implements it and hands it to
// the windows it registers (querywindows.h).
#pragma once

#include <QString>

#include "client/calls/callwindowhost.h"

class TQueryWindowHost : public TCallWindowHost {
public:
    virtual QString SelectedQuery() const = 0;
};
