// What the tip-of-the-day window shows and how it picks tips, and the texts
// of its three windows.
#pragma once

#include <QFlags>
#include <QStringList>

enum class TTipsOption {
    ofShowAtStart = 1 << 0,  // the show-next-time box is ticked
    ofShowBtnEdit = 1 << 1,
    ofShowBtnHelp = 1 << 2,
    ofShowBtnNext = 1 << 3,
    ofShowBtnPrevious = 1 << 4,
    ofShowBtnPrint = 1 << 5,
    ofShowCBNextTime = 1 << 6,  // the show-next-time box itself
    ofShowFrame = 1 << 7,       // bevel frames of the tips and new-tip windows
    ofShow3DBorders = 1 << 8,   // sunken borders of the panel, the boxes and lists
    ofRandomFirstTip = 1 << 9,
    ofRandomEachTip = 1 << 10,
};
Q_DECLARE_FLAGS(TTipsOptions, TTipsOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TTipsOptions)

// Every option up to ofShow3DBorders; the tips come in order.
TTipsOptions DefaultTipsOptions();

// The 20 captions and hints, in order: the check box; Next, Previous, Edit,
// Help, Print, Close; the editor's two list labels and its OK and Cancel; the
// new-tip window's OK and Cancel; the hints of the editor's four move buttons
// (show selected, show all, hide all, hide selected) and of add, edit and
// delete.
enum TTipsCaption {
    capShowNextTime,
    capNext,
    capPrevious,
    capEdit,
    capHelp,
    capPrint,
    capClose,
    capTipsToShow,
    capTipsToHide,
    capEditorOk,
    capEditorCancel,
    capNewTipOk,
    capNewTipCancel,
    capShowSelected,
    capShowAll,
    capHideAll,
    capHideSelected,
    capAddTip,
    capEditTip,
    capDeleteTip,
    kTipsCaptionCount
};
QStringList DefaultTipsCaptions();
