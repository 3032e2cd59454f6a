// The screens an administrator may design, and the designed size kept for a
// window in the data dictionary (qxddtabl's width and height).
//
//   for (const TDesignableScreen& s : DesignableScreens(db)) ...   // by description
//   SaveDesignedSize(db, "CallEntry", 800, 600);   // the row of formname "TCallEntry"
#pragma once

#include <QList>
#include <QString>

class THdbc;

struct TDesignableScreen {
    QString Description;
    QString FormName;
};

// The dictionary rows that name a window class, ordered by description.
QList<TDesignableScreen> DesignableScreens(THdbc& db);
// Sets the size of the row whose class name is "T" + the window's name
// (letter case aside); a row named otherwise is left as it is.
void SaveDesignedSize(THdbc& db, const QString& windowName, int width, int height);
