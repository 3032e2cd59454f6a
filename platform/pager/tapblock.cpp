/*
 * Builds TAP page blocks with their checksum, and cuts a message into pieces that each fit one
 * block beside the pager id.
 */
#include "platform/pager/tapblock.h"

#include "platform/pager/tapcodes.h"

namespace pager {

QByteArray TapChecksum(const QByteArray& stxThroughEtx) {
    unsigned sum = 0;
    for (const char c : stxThroughEtx) sum += static_cast<unsigned char>(c) & 0x7Fu;
    sum &= 0xFFFu;
    QByteArray out(3, '0');
    out[0] = char('0' + ((sum >> 8) & 0xFu));
    out[1] = char('0' + ((sum >> 4) & 0xFu));
    out[2] = char('0' + (sum & 0xFu));
    return out;
}

QByteArray TapBlock(const QByteArray& pagerId, const QByteArray& message) {
    QByteArray block;
    block.reserve(pagerId.size() + message.size() + 8);
    block += tap::kStx;
    block += pagerId;
    block += tap::kCr;
    block += message;
    block += tap::kCr;
    block += tap::kEtx;
    // Taken before the checksum and closing CR are appended, so it covers STX through ETX only.
    block += TapChecksum(block);
    block += tap::kCr;
    return block;
}

int TapMessageRoom(qsizetype pagerIdLength) {
    // STX, two CRs, ETX, three checksum characters and the closing CR.
    return int(kTapBlockMax - 8 - pagerIdLength);
}

QList<QByteArray> SplitForBlocks(const QByteArray& pagerId, const QByteArray& message) {
    // An id of 248 characters or more leaves no room; the floor of 1 keeps the loop below
    // advancing.
    const int room = qMax(1, TapMessageRoom(pagerId.size()));
    QList<QByteArray> pieces;
    // With a 7-character id the room is 241, so 500 characters give pieces of 241, 241 and 18.
    for (qsizetype at = 0; at < message.size(); at += room) pieces += message.mid(at, room);
    if (pieces.isEmpty()) pieces += QByteArray();
    return pieces;
}

}  // namespace pager
