// Incoming mail as the mail agent takes it apart: the message, the page
// stored with its call and the names its attachments are written under.
#include <QGuiApplication>
#include <cstdint>
#include <memory>

#include "agents/mail/incomingmessage.h"
#include "agents/mail/mailfiles.h"
#include "agents/mail/messagetext.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The text of an HTML message is read through a text document, which
    // needs the application's fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const auto app = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quenmail;
    const TIncomingMessage m = ParseIncomingMessage(fuzz::Bytes(data, size));
    MessageTextPage(m.subject, m.bodyText);
    for (const TMailAttachment& a : m.attachments) SafeFileName(a.name, a.mimeType);
    return 0;
}
