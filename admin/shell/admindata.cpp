/*
 * Binds the settings data set to Hdbc1 and, once connected, opens qxcontrl into it as one editable
 * row.
 */
#include "admin/shell/admindata.h"

namespace quenadmin {

TData::TData() : TSystemParams(&Hdbc1) {}

void TData::AfterConnect() {
    TSystemParams.SetSQL(QStringLiteral("select * from qxcontrl"));
    TSystemParams.SetSingleRowTarget(QStringLiteral("qxcontrl"));
    TSystemParams.Open();
}

}  // namespace quenadmin
