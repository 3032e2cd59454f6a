// TSpeedBar: the main window's tool bar of flat 25 x 25 buttons in named
// sections. Each button runs a menu item's command (and is enabled while it
// is) or, without one, what its owner connects to it; which buttons show and
// in what order comes from a layout, section by section.
//
//   bar->AddSection("Call Centre");
//   bar->AddButton("Call Centre", "Calls", FindMenuItem(w, "miCallCentre"));
//   bar->ApplyLayout(DeliveredToolbarLayout());
#pragma once

#include <QIcon>
#include <QList>
#include <QToolBar>

#include "client/main/toolbarlayout.h"

// Makes `item` run `command` and be enabled while the command is; without a
// command the item stays disabled.
void FollowCommand(QAction* item, QAction* command);

class TSpeedBar : public QToolBar {
    Q_OBJECT
public:
    explicit TSpeedBar(QWidget* parent = nullptr);

    // A section at the end, empty; nothing when it exists.
    void AddSection(const QString& caption);
    // Deletes every button of the section.
    void ClearSection(const QString& caption);
    // A hidden button at the end of the section, hinted with its caption,
    // with the glyph given or one drawn from its caption. Without a command
    // it stays disabled until its owner enables it.
    QAction* AddButton(const QString& section, const QString& caption, QAction* command,
                       const QIcon& glyph = QIcon());
    // In each section, deletes the first button that runs `command`.
    void RemoveFirstButtonsOf(QAction* command);
    QAction* Button(const QString& section, const QString& caption) const;
    // The captions of the buttons shown, section by section, in order.
    QStringList ShownCaptions() const;

    // The sections' orders and shown buttons; Visible, Area, Left and Top
    // belong to the window that holds the bar.
    QList<TToolbarSectionLayout> Sections() const;
    // Orders each named section as given and shows only its shown buttons;
    // a button the layout does not name keeps its place after those it does.
    void ApplySections(const QList<TToolbarSectionLayout>& sections);

private:
    struct TButton {
        QString Caption;
        QAction* Action;
        bool Shown = false;
    };
    struct TSection {
        QString Caption;
        QList<TButton> Buttons;
        QAction* Separator;
    };
    TSection* FindSection(const QString& caption);
    // Puts the buttons on the bar in section order, a separator after each
    // section.
    void Rebuild();
    // 25 x 25 and flat; a button with a menu drops it down when pressed.
    void StyleButton(QAction* button);
    // A section's separator shows while any of its buttons does.
    void UpdateSeparators();

    QList<TSection> sections_;
};
