// TParadoxMemoFile: the memo file (.mb) of a Paradox table, read by our own
// code. The file is made of 4 KB blocks: the header block, blocks holding a
// single memo, and blocks shared by small memos through a table of 64
// entries at their start. A memo field ends with a pointer of 10 bytes
// (block offset with the entry's index in the low byte, size, modification
// number); a memo that fits before that pointer is kept in the record only.
// Every offset and length is checked against the file's size.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

class TParadoxMemoFile {
public:
    // Opens the memo file next to `table`; raises ETableRead when it is
    // missing or shorter than its header block.
    void Open(const QString& table);
    bool IsOpen() const { return file_.isOpen(); }

    // The whole memo of a field's bytes; raises ETableRead when its
    // pointer leads outside the memo file or into the wrong kind of block.
    QByteArray Read(const char* field, int length);

    // The memo's size as the record gives it (0: no memo).
    static quint32 SizeOf(const char* field, int length);

private:
    QByteArray ReadAt(qint64 at, qint64 length);
    [[noreturn]] void Damaged(const QString& why) const;

    QFile file_;
    qint64 size_ = 0;
};
