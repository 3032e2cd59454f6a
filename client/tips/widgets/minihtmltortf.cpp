/*
 * Execute runs the HTML parser over Strings, which calls back for each text run and each tag. Text
 * inserts a run at cursor_ in format_, and Tag changes format_ or starts new blocks. All of this
 * is written into a private QTextDocument, and only the finished fragment replaces the edit's
 * content. defaults_ is read from the edit's character format on every run. Closing A, FONT or H
 * tags set format_ back to defaults_ as a whole, not by undoing a single change.
 */
#include "client/tips/widgets/minihtmltortf.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>

#include "client/tips/htmlattributes.h"
#include "client/tips/htmlcolours.h"

void TMiniHtmlToRtfParser::Execute() {
    if (!edit_) return;
    defaults_ = edit_->currentCharFormat();
    // A format with no explicit size reports 0, which would make an H1 one point; falling back to
    // the widget font's size keeps headings relative to the shown text.
    if (defaults_.fontPointSize() <= 0) defaults_.setFontPointSize(edit_->font().pointSizeF());
    // Built off screen in one edit block, where no layout follows each run,
    // then handed to the edit in one change.
    QTextDocument built;
    built.setUndoRedoEnabled(false);
    built.setDefaultFont(edit_->document()->defaultFont());
    cursor_ = QTextCursor(&built);
    cursor_.beginEditBlock();
    cursor_.setBlockCharFormat(defaults_);
    format_ = defaults_;
    parser_.HtmlStrings = Strings;
    parser_.OnTagEvent = [this](const QString& tag, int) { Tag(tag); };
    parser_.OnTextEvent = [this](const QString& text, int) { Text(text); };
    parser_.Execute();
    cursor_.endEditBlock();
    // The cursor points into `built`, which is destroyed when this function returns, so it is
    // reset here.
    cursor_ = QTextCursor();
    edit_->clear();
    QTextCursor(edit_->document()).insertFragment(QTextDocumentFragment(&built));
    // Setting the format back after clear and insert means the next Execute reads the same
    // defaults_.
    edit_->setCurrentCharFormat(defaults_);
}

void TMiniHtmlToRtfParser::Text(const QString& text) { cursor_.insertText(text, format_); }

void TMiniHtmlToRtfParser::Tag(const QString& tag) {
    auto opens = [&tag](const char* name) { return IsHtmlTag(tag, QLatin1String(name), false); };
    auto closes = [&tag](const char* name) { return IsHtmlTag(tag, QLatin1String(name), true); };
    if (opens("B")) format_.setFontWeight(QFont::Bold);
    if (closes("B")) format_.setFontWeight(QFont::Normal);
    if (opens("I")) format_.setFontItalic(true);
    if (closes("I")) format_.setFontItalic(false);
    if (opens("U")) format_.setFontUnderline(true);
    if (closes("U")) format_.setFontUnderline(false);
    if (opens("A")) {
        format_.setFontUnderline(true);
        format_.setForeground(QColor(0, 0, 255));
    }
    if (opens("FONT")) FontTag(tag);
    // H1 to H4 add their level in points: H2 on a 9-point default gives 11-point bold.
    for (int level = 1; level <= 4; ++level) {
        if (opens(QStringLiteral("H%1").arg(level).toLatin1().constData())) {
            format_.setFontWeight(QFont::Bold);
            format_.setFontPointSize(format_.fontPointSize() + level);
        }
    }
    // This resets every character property at once, so a closing FONT inside B also ends the bold.
    if (closes("A") || closes("FONT") || closes("H")) format_ = defaults_;
    if (opens("BR")) NewLine(false);
    // P adds two block breaks, which leaves an empty line. Inside a list it adds only one, so the
    // items have no gap between them.
    if (opens("P")) {
        const bool hadBullet = cursor_.currentList() != nullptr;
        NewLine(false);
        if (!hadBullet) NewLine(false);
    }
    if (closes("UL")) NewLine(false);
    if (opens("LI")) NewLine(true);
}

void TMiniHtmlToRtfParser::FontTag(const QString& tag) {
    if (const auto face = HtmlAttribute(tag, QStringLiteral("face")); face && !face->isEmpty())
        format_.setFontFamilies({*face});
    if (const auto size = HtmlAttribute(tag, QStringLiteral("size"))) {
        bool whole = false;
        const int points = size->toInt(&whole);
        if (whole && points > 0) format_.setFontPointSize(points);
    }
    if (const auto value = HtmlAttribute(tag, QStringLiteral("color"))) {
        if (const auto rgb = HtmlColour(*value))
            format_.setForeground(QColor(rgb->red, rgb->green, rgb->blue));
    }
}

// A new paragraph; a bulleted one joins the list of the paragraph before it.
void TMiniHtmlToRtfParser::NewLine(bool bullet) {
    cursor_.insertBlock(QTextBlockFormat(), format_);
    if (!bullet) return;
    // Consecutive LI items join the list of the block before them. An LI after a P's empty block
    // finds no list there and starts a new one.
    if (QTextList* list = cursor_.block().previous().textList())
        list->add(cursor_.block());
    else
        cursor_.createList(QTextListFormat::ListDisc);
}
