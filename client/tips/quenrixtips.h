// quenrix's own tips of the day, one line each in the tips' small HTML, and
// the look of its tips window.
#pragma once

#include <QStringList>

#include "client/tips/tipsoptions.h"

QStringList QuenrixTips();
// quenrix's tips window: Next, Previous, Edit and Close with the
// show-next-time box (nothing to do for Help or Print), tips in order.
TTipsOptions QuenrixTipsOptions();
