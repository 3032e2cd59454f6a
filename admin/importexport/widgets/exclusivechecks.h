// Two check boxes of which at most one may be ticked (the transfers' "Upper
// case" and "Lower case"): ticking one clears the other.
#pragma once

class QCheckBox;

void ExcludeEachOther(QCheckBox* one, QCheckBox* other);
