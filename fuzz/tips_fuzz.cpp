// A tip's small HTML as the tips window reads it: cut into tags and texts,
// each tag checked for the tags shown and its font attributes read.
#include <QStringList>
#include <cstdint>

#include "client/tips/htmlattributes.h"
#include "client/tips/htmlcolours.h"
#include "client/tips/htmlparser.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TCoolHtmlParser parser;
    parser.HtmlStrings = QString::fromUtf8(fuzz::Bytes(data, size)).split(QLatin1Char('\n'));
    parser.OnTagEvent = [](const QString& tag, int) {
        for (const char* name :
             {"B", "I", "U", "A", "FONT", "H", "H1", "H4", "BR", "P", "UL", "LI"}) {
            IsHtmlTag(tag, QLatin1String(name), false);
            IsHtmlTag(tag, QLatin1String(name), true);
        }
        HtmlAttribute(tag, QStringLiteral("face"));
        if (const auto size = HtmlAttribute(tag, QStringLiteral("size"))) size->toInt();
        if (const auto colour = HtmlAttribute(tag, QStringLiteral("color"))) HtmlColour(*colour);
    };
    parser.OnTextEvent = [](const QString&, int) {};
    parser.OnProgress = [](int) {};
    parser.Execute();
    return 0;
}
