// quenrix's own tips of the day, one line each in the tips' small HTML.
#pragma once

#include <QStringList>

QStringList QuenrixTips();
