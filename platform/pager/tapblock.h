// Blocks of the alphanumeric paging protocol (TAP). One page travels as
//
//   STX pager-id CR message CR ETX c1 c2 c3 CR
//
// at most 256 characters in all, where c1 c2 c3 is the block's checksum.
#pragma once

#include <QByteArray>
#include <QList>

namespace pager {

inline constexpr int kTapBlockMax = 256;

// The checksum of a block: the sum of the 7-bit values of every character
// from STX through ETX, kept to its low 12 bits and sent as three characters,
// one per 4 bits from the highest, each plus "0" (0x30). STX "123" CR "ABC"
// CR ETX sums to 0x17B and gives "17;".
QByteArray TapChecksum(const QByteArray& stxThroughEtx);

// The whole block for one page, checksum and closing CR included.
QByteArray TapBlock(const QByteArray& pagerId, const QByteArray& message);

// How many message characters fit in one block beside a pager id of this length.
int TapMessageRoom(qsizetype pagerIdLength);

// The message cut, at fixed lengths, into pieces that each fill one block
// beside the pager id; joined again they give the message back. An empty
// message is one empty piece.
QList<QByteArray> SplitForBlocks(const QByteArray& pagerId, const QByteArray& message);

}  // namespace pager
