// TCoolHtmlParser: cuts a small HTML text into tags and text runs and reports
// each, in document order, with its position in the token list. Tips are a
// few lines, so the splitting runs straight through without giving time to
// the event loop; OnProgress still hears of every line and Abort() stops it.
//
//   TCoolHtmlParser parser;
//   parser.HtmlStrings = {"Press <B>F11</B> to"};
//   parser.OnTagEvent = [](const QString& tag, int index) { ... };
//   parser.OnTextEvent = [](const QString& text, int index) { ... };
//   parser.Execute();
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

using TContentEvent = std::function<void(const QString& s, int index)>;
using TProgressEvent = std::function<void(int percent)>;

class TCoolHtmlParser {
public:
    QStringList HtmlStrings;
    TContentEvent OnTagEvent;
    TContentEvent OnTextEvent;
    TProgressEvent OnProgress;

    // Splits HtmlStrings into Tokens(), then reports every non-empty token.
    void Execute();
    // Stops the splitting after the line being read; the tokens found so far
    // are still reported.
    void Abort() { aborted_ = true; }

    const QStringList& Tokens() const { return tokens_; }

private:
    void Split();
    QStringList tokens_;
    bool aborted_ = false;
};

// True when `tag` is the tag `name`, letter case aside: the name stands right
// after "<" (opening) or "</" (closing), a ">" follows, and the character after
// the name is not a letter, so "B" is not "<BR>" and the closing "H" ends
// "</H1>" to "</H4>".
bool IsHtmlTag(const QString& tag, const QString& name, bool closing);
