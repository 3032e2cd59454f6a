// Our own pictures of the tips windows, drawn rather than loaded: the light
// bulb at the top left of the tips panel, on the panel's colour, and the
// small marks before the tips to show (a green tick) and the tips to hide (a
// grey dash) in the editor.
#pragma once

#include <QColor>
#include <QPixmap>

QPixmap TipsLogo(const QColor& background);
QPixmap TipsGlyphOn();
QPixmap TipsGlyphOff();
// A colour given as a whole number with blue in the high byte, red in the low.
QColor ColourFromBgr(int bgr);
