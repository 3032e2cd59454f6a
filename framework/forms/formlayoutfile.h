// Where a window's saved layout lives. The settings row's `forms_dir` names
// the folder; a relative one is taken from the folder that holds the
// data-area file, which every data area listed there shares, so each area
// keeps its layouts in a folder of its own below it: forms_dir "forms/" of
// data area "Main" keeps "CallEntry" in "<folder>/forms/Main/CallEntry.sfm".
// A layout saved before in the shared folder ("<folder>/forms/CallEntry.sfm")
// is read while the area has none of its own. An absolute folder is one
// for all areas.
//
//   const TFormLayoutFiles files = FormLayoutFiles("forms/", folder, "Main", "CallEntry");
//   designer.SaveToFile(files.Own);
//   Apply(files.Readable());
#pragma once

#include <QString>

struct TFormLayoutFiles {
    QString Own;     // where the area's layout is saved
    QString Shared;  // the layout all areas shared before (the same as Own for an absolute folder)

    // The area's own file where it exists, else the shared one.
    QString Readable() const;
};

TFormLayoutFiles FormLayoutFiles(const QString& formsDir, const QString& dataAreaFolder,
                                 const QString& dataArea, const QString& windowName);
