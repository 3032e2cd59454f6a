/*
 * Connects two check boxes so that ticking either one clears the other, while unticking one leaves
 * the other alone.
 */
#include "admin/importexport/widgets/exclusivechecks.h"

#include <QCheckBox>

void ExcludeEachOther(QCheckBox* one, QCheckBox* other) {
    QObject::connect(one, &QCheckBox::toggled, other, [other](bool on) {
        if (on) other->setChecked(false);
    });
    QObject::connect(other, &QCheckBox::toggled, one, [one](bool on) {
        if (on) one->setChecked(false);
    });
}
