/*
 * Cuts HtmlStrings into tokens, then walks them in order and sends each non-empty one to
 * OnTagEvent or OnTextEvent together with its index in Tokens(). IsHtmlTag lets a handler check a
 * tag token against a tag name.
 */
#include "client/tips/htmlparser.h"

void TCoolHtmlParser::Execute() {
    // Clears an earlier Abort so that a parser can be run again.
    aborted_ = false;
    Split();
    for (int i = 0; i < tokens_.size(); ++i) {
        const QString& token = tokens_.at(i);
        // Empty tokens keep their slot in Tokens(), so the indexes passed to the handlers can skip
        // numbers.
        if (token.isEmpty()) continue;
        const qsizetype lt = token.indexOf(QLatin1Char('<'));
        // A token counts as a tag only when a ">" follows its "<". A tag cut off at a line end
        // comes out as two pieces, "<B" and "F>", and both are reported as text.
        const bool isTag = lt >= 0 && token.indexOf(QLatin1Char('>'), lt + 1) > lt;
        const TContentEvent& event = isTag ? OnTagEvent : OnTextEvent;
        if (event) event(token, i);
    }
}

// Outside a tag a token runs up to the next "<"; inside one, up to and
// including the next ">". The state carries over from line to line, but a
// token never spans two lines.
void TCoolHtmlParser::Split() {
    tokens_.clear();
    bool inTag = false;
    const qsizetype lines = HtmlStrings.size();
    for (qsizetype n = 0; n < lines; ++n) {
        const QString& line = HtmlStrings.at(n);
        qsizetype pos = 0;
        while (pos < line.size()) {
            if (!inTag) {
                const qsizetype lt = line.indexOf(QLatin1Char('<'), pos);
                if (lt < 0) {
                    tokens_.append(line.mid(pos));
                    break;
                }
                // Text before the "<" can be empty, for example on a line that starts with a tag;
                // Execute skips such tokens.
                tokens_.append(line.mid(pos, lt - pos));
                pos = lt;
                inTag = true;
            } else {
                const qsizetype gt = line.indexOf(QLatin1Char('>'), pos);
                if (gt < 0) {
                    tokens_.append(line.mid(pos));
                    break;
                }
                // The ">" belongs to the tag token, and the text scan starts right after it.
                tokens_.append(line.mid(pos, gt - pos + 1));
                pos = gt + 1;
                inTag = false;
            }
        }
        // Progress is counted per line: with 4 lines it reports 25, 50, 75 and 100. `lines` is at
        // least 1 inside the loop, so the division is never by zero.
        if (OnProgress) OnProgress(static_cast<int>((n + 1) * 100 / lines));
        // Checked after OnProgress, so a progress handler that calls Abort stops the split after
        // the current line.
        if (aborted_) break;
    }
}

bool IsHtmlTag(const QString& tag, const QString& name, bool closing) {
    const QString opener = closing ? QStringLiteral("</") : QStringLiteral("<");
    const qsizetype start = tag.indexOf(opener);
    if (start < 0) return false;
    const qsizetype at = start + opener.size();
    // An opening check must reject "</", because "<" is also found at the start of "</B>".
    if (!closing && tag.mid(at, 1) == QLatin1String("/")) return false;
    // Near the end of `tag`, mid returns fewer characters than `name`, so the comparison fails.
    if (tag.mid(at, name.size()).compare(name, Qt::CaseInsensitive) != 0) return false;
    const qsizetype after = at + name.size();
    if (tag.indexOf(QLatin1Char('>'), after) < 0) return false;
    // For "H" and "</H1>", the character after the name is '1', not a letter, so it matches; "B"
    // against "<BR>" meets 'R' and fails.
    return after >= tag.size() || !tag.at(after).isLetter();
}
