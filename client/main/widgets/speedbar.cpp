/*
 * Keeps the tool bar's own model of named sections, each holding a list of buttons with a shown
 * flag and ending in a separator, and builds the bar's actions from that model. New buttons are
 * inserted hidden before their section's separator. ApplySections reorders buttons and marks the
 * shown ones, then Rebuild re-adds every action in model order and restyles it. A section's
 * separator is visible only while one of its buttons is shown. A button tied to a command follows
 * the command's enabled state, triggers it, and stores its object name so RemoveFirstButtonsOf can
 * find the button.
 */
#include "client/main/widgets/speedbar.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

// Buttons are a fixed 25 pixels square, around 20-pixel glyphs.
constexpr int kButtonSize = 25;
constexpr int kGlyphSize = 20;

// The initials of up to the first two words of the caption ("New Call": "NC").
QString Initials(const QString& caption) {
    QString letters;
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Stops after two letters, so "Open Service Level Agreements" gives "OS".
        if (letters.size() == 2) break;
        letters += word.at(0).toUpper();
    }
    return letters;
}

// A glyph drawn from the caption, coloured by the section it stands in.
QIcon DrawnGlyph(const QString& caption, int section) {
    // The six colours are reused in turn, so section 7 gets kColours[7 % 6], which is kColours[1].
    static const QColor kColours[] = {{0, 102, 153},  {153, 51, 0},  {0, 128, 64},
                                      {102, 51, 153}, {153, 102, 0}, {0, 102, 102}};
    QPixmap picture(kGlyphSize, kGlyphSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kColours[section % int(std::size(kColours))]);
    // Inset by half a pixel so the antialiased edge stays inside the 20 x 20 picture.
    painter.drawRoundedRect(QRectF(0.5, 0.5, kGlyphSize - 1, kGlyphSize - 1), 4, 4);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, Initials(caption));
    return QIcon(picture);
}

}  // namespace

void FollowCommand(QAction* item, QAction* command) {
    // The item is enabled only if a command exists and is enabled now; the connection below keeps
    // it in step after that.
    item->setEnabled(command && command->isEnabled());
    if (!command) return;
    QObject::connect(command, &QAction::enabledChanged, item, &QAction::setEnabled);
    QObject::connect(item, &QAction::triggered, command, &QAction::trigger);
    // RemoveFirstButtonsOf matches buttons by the object name stored here.
    item->setProperty("command", command->objectName());
}

TSpeedBar::TSpeedBar(QWidget* parent) : QToolBar(parent) {
    setMovable(true);
    setFloatable(true);
    setIconSize(QSize(kGlyphSize, kGlyphSize));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setContentsMargins(0, 0, 0, 0);
}

TSpeedBar::TSection* TSpeedBar::FindSection(const QString& caption) {
    for (TSection& s : sections_)
        if (s.Caption == caption) return &s;
    return nullptr;
}

void TSpeedBar::AddSection(const QString& caption) {
    // A duplicate caption is ignored, which keeps one section per caption.
    if (FindSection(caption)) return;
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    // Starts hidden; UpdateSeparators shows it once the section has a shown button.
    separator->setVisible(false);
    sections_.append({caption, {}, separator});
    addAction(separator);
}

void TSpeedBar::ClearSection(const QString& caption) {
    TSection* s = FindSection(caption);
    if (!s) return;
    // Copies and empties the list before deleting, so the model never holds a deleted action.
    const QList<TButton> buttons = s->Buttons;
    s->Buttons.clear();
    for (const TButton& b : buttons) delete b.Action;  // leaves the bar with it
    UpdateSeparators();
}

QAction* TSpeedBar::AddButton(const QString& section, const QString& caption, QAction* command,
                              const QIcon& glyph) {
    TSection* s = FindSection(section);
    if (!s) return nullptr;
    auto* button = new QAction(
        glyph.isNull() ? DrawnGlyph(caption, int(s - sections_.data())) : glyph, caption, this);
    button->setToolTip(caption);
    button->setStatusTip(caption);
    FollowCommand(button, command);
    // Added with Shown false and hidden, so the button appears only after a layout shows it.
    s->Buttons.append({caption, button, false});
    button->setVisible(false);
    // Inserting before the separator keeps the button inside its section on the bar.
    insertAction(s->Separator, button);
    // Styled after insertion, because widgetForAction returns no widget until the action is on the
    // bar.
    StyleButton(button);
    return button;
}

// Compares each button's stored command name with the command's object name and takes at most one
// match per section. The matches are collected first and deleted together afterwards.
void TSpeedBar::RemoveFirstButtonsOf(QAction* command) {
    if (!command) return;
    QList<QAction*> gone;
    for (TSection& s : sections_)
        for (qsizetype i = 0; i < s.Buttons.size(); ++i)
            if (s.Buttons[i].Action->property("command").toString() == command->objectName()) {
                gone << s.Buttons.takeAt(i).Action;
                break;
            }
    qDeleteAll(gone);  // each leaves the bar with it
    UpdateSeparators();
}

QAction* TSpeedBar::Button(const QString& section, const QString& caption) const {
    for (const TSection& s : sections_)
        if (s.Caption == section)
            for (const TButton& b : s.Buttons)
                if (b.Caption == caption) return b.Action;
    return nullptr;
}

QStringList TSpeedBar::ShownCaptions() const {
    QStringList shown;
    for (const TSection& s : sections_)
        for (const TButton& b : s.Buttons)
            if (b.Shown) shown << b.Caption;
    return shown;
}

QList<TToolbarSectionLayout> TSpeedBar::Sections() const {
    QList<TToolbarSectionLayout> layout;
    for (const TSection& s : sections_) {
        TToolbarSectionLayout section{s.Caption, {}, {}};
        for (const TButton& b : s.Buttons) {
            section.Order << b.Caption;
            if (b.Shown) section.Shown << b.Caption;
        }
        layout << section;
    }
    return layout;
}

// Example: buttons A, B, C, D with Order [C, A] and Shown [A] become C, A, B, D with only A shown.
// Sections the bar lacks are skipped, and captions with no matching button are ignored.
void TSpeedBar::ApplySections(const QList<TToolbarSectionLayout>& sections) {
    for (const TToolbarSectionLayout& wanted : sections) {
        TSection* s = FindSection(wanted.Caption);
        if (!s) continue;
        QList<TButton> ordered;
        for (const QString& caption : wanted.Order)
            for (qsizetype i = 0; i < s->Buttons.size(); ++i)
                if (s->Buttons[i].Caption == caption) {
                    ordered << s->Buttons.takeAt(i);
                    break;
                }
        // Buttons the layout does not name follow, in their old order.
        ordered << s->Buttons;
        for (TButton& b : ordered) b.Shown = wanted.Shown.contains(b.Caption);
        s->Buttons = ordered;
    }
    Rebuild();
}

void TSpeedBar::Rebuild() {
    // Removes every action from the bar and re-adds them, so the bar's order matches the model.
    clear();
    for (const TSection& s : sections_) {
        for (const TButton& b : s.Buttons) {
            b.Action->setVisible(b.Shown);
            addAction(b.Action);
            // Restyled because re-adding the action gives it a new tool-button widget.
            StyleButton(b.Action);
        }
        addAction(s.Separator);
    }
    UpdateSeparators();
}

void TSpeedBar::StyleButton(QAction* button) {
    // Separators have no tool button and are skipped.
    if (auto* tool = qobject_cast<QToolButton*>(widgetForAction(button))) {
        tool->setFixedSize(kButtonSize, kButtonSize);
        tool->setAutoRaise(true);
        // InstantPopup opens the menu on press instead of after a hold.
        if (button->menu()) tool->setPopupMode(QToolButton::InstantPopup);
    }
}

void TSpeedBar::UpdateSeparators() {
    for (const TSection& s : sections_) {
        bool any = false;
        for (const TButton& b : s.Buttons) any = any || b.Shown;
        s.Separator->setVisible(any);
    }
}
