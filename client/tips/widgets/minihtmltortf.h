// TMiniHtmlToRtfParser: fills a QTextEdit with a tip written in our small HTML
// subset (B, I, U, A, FONT, H1-H4, BR, P, LI, /UL). Text is inserted as
// written: "&amp;" stays "&amp;". Text outside any tag keeps the edit's
// character format as it was before the conversion.
//
//   TMiniHtmlToRtfParser converter;
//   converter.SetRichEdit(RichTip);
//   converter.Strings = {tip};
//   converter.Execute();
#pragma once

#include <QPointer>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>

#include "client/tips/htmlparser.h"

class QTextEdit;

class TMiniHtmlToRtfParser {
public:
    QStringList Strings;

    // The edit to fill; forgotten when the edit is destroyed.
    void SetRichEdit(QTextEdit* edit) { edit_ = edit; }
    QTextEdit* RichEdit() const { return edit_; }

    // Replaces the edit's text by Strings, formatted. Nothing happens
    // without an edit.
    void Execute();

private:
    void Text(const QString& text);
    void Tag(const QString& tag);
    void FontTag(const QString& tag);
    void NewLine(bool bullet);

    QPointer<QTextEdit> edit_;
    TCoolHtmlParser parser_;
    QTextCursor cursor_;
    QTextCharFormat defaults_;
    QTextCharFormat format_;
};
