/*
 * Adapts the flat fourteen-string paging entry point to the pager library: the arguments it uses
 * are copied into TPageArguments, ReadPageRequest checks and converts them, and SendPage runs only
 * when that succeeded.
 */
#include "platform/pager/powerpage.h"

#include "platform/pager/pagecall.h"
#include "platform/pager/pagerequest.h"

namespace {

constexpr int kResultTextMax = 101;

}  // namespace

int PowerPage(const QString& port, const QString& baud, const QString& modemInit,
              const QString& modemDial, const QString& number, const QString& pagerId,
              const QString& arg7, const QString& message, const QString& arg9, QString& resultText,
              const QString& senderName, const QString& arg12, const QString& arg13,
              const QString& arg14) {
    pager::TPageArguments args;
    args.port = port;
    args.baud = baud;
    args.modemInit = modemInit;
    args.modemDial = modemDial;
    args.number = number;
    args.pagerId = pagerId;
    args.timeLimit = arg7;
    args.message = message;
    args.password = arg9;
    args.parity = arg14;

    pager::TPageRequest request;
    pager::TPageOutcome outcome = pager::ReadPageRequest(args, request);
    if (outcome.Ok()) outcome = pager::SendPage(request);
    // The text of whichever step ended the call, the check or the send, cut to kResultTextMax
    // characters; its status number is the return value.
    resultText = outcome.text.left(kResultTextMax);
    return int(outcome.status);
}
