/*
 * Reads a text file as decoded characters, 64 KiB of bytes at a time. Open picks the encoding:
 * IBM850 for DOS text, else UTF-8 when the whole file is valid UTF-8, else windows-1252. Rewind
 * seeks back and resets the decoder. Fill keeps block_ and its position at_ loaded for AppendUntil
 * and NextBlock.
 */
#include "admin/importexport/textsource.h"

namespace {
constexpr qint64 kBlock = 1 << 16;

// Bytes at the end of a block that start a sequence the block does not finish.
qsizetype CutSequence(const QByteArray& bytes) {
    // Steps back over continuation bytes to the lead byte. For example, a block ending in E2 82
    // gives 2, because E2 starts a sequence of 3 bytes.
    for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto b = uchar(bytes.at(bytes.size() - back));
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte
        const int need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return need > back ? back : 0;
    }
    return 0;
}

bool IsUtf8File(QFile& file) {
    QByteArray carry;
    while (!file.atEnd()) {
        QByteArray bytes = carry + file.read(kBlock);
        // The cut bytes are checked together with the next block, so a character split between two
        // reads does not make the file look invalid.
        const qsizetype cut = file.atEnd() ? 0 : CutSequence(bytes);
        carry = bytes.right(cut);
        bytes.chop(cut);
        if (!bytes.isValidUtf8()) return false;
    }
    return carry.isEmpty();
}
}  // namespace

bool TTextSource::Open(const QString& path, bool dosText) {
    Close();
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly)) {
        error_ = file_.errorString();
        return false;
    }
    codec_ = dosText ? "IBM850" : (IsUtf8File(file_) ? "UTF-8" : "windows-1252");
    return Rewind();
}

void TTextSource::Close() {
    if (file_.isOpen()) file_.close();
    block_.clear();
    at_ = 0;
}

bool TTextSource::Rewind() {
    if (!file_.seek(0)) {
        error_ = file_.errorString();
        return false;
    }
    decoder_ = QStringDecoder(codec_.constData());
    // A codec that cannot be found leaves the text to be read as Latin-1.
    if (!decoder_.isValid()) decoder_ = QStringDecoder(QStringDecoder::Latin1);
    block_.clear();
    at_ = 0;
    return true;
}

bool TTextSource::Fill() {
    while (at_ >= block_.size()) {
        if (!file_.isOpen() || file_.atEnd()) return false;
        const QByteArray bytes = file_.read(kBlock);
        if (bytes.isEmpty()) {
            if (file_.error() != QFileDevice::NoError) error_ = file_.errorString();
            return false;
        }
        // The decoder keeps its state between calls, so a sequence split across two reads decodes
        // whole; only Rewind resets it.
        block_ = decoder_.decode(bytes);
        at_ = 0;
    }
    return true;
}

bool TTextSource::AppendUntil(QChar stop, QString& into, bool& any) {
    while (Fill()) {
        any = true;
        const qsizetype end = block_.indexOf(stop, at_);
        if (end >= 0) {
            into.append(QStringView(block_).sliced(at_, end - at_));
            at_ = end + 1;
            return true;
        }
        into.append(QStringView(block_).sliced(at_));
        at_ = block_.size();
    }
    return false;
}

bool TTextSource::NextBlock(QChar& c) {
    if (!Fill()) return false;
    c = block_.at(at_++);
    return true;
}
