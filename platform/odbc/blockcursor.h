// TBlockCursor: reads the result of an executed statement in blocks of rows
// into bound column buffers (SQL_ATTR_ROW_ARRAY_SIZE), and hands out the
// cells of the current row without converting them. A bound text that
// turns out longer than its buffer is read again whole with SQLGetData,
// positioned on its row of the block. Long columns (memos, text without a
// small bound) are bound with a buffer of their own as well when the driver
// can position on a row of a block (SQL_GD_BLOCK); otherwise they are read
// in pieces and the driver one row per fetch.
//
//   TBlockCursor cur(hstmt, columns);
//   while (cur.Next()) total += odbccell::ToFloat(cur.Cell(3));
#pragma once

#include <QByteArray>
#include <memory>
#include <vector>

#include "platform/odbc/cell.h"

struct TColumnInfo;

class TBlockCursor {
public:
    // hstmt: an SQLHSTMT whose result is open and described by columns.
    // realNumerics: the database keeps a NUMERIC value with decimals as a
    // binary real number (SQLite), so it is read as one, not as text.
    TBlockCursor(void* hstmt, const std::vector<TColumnInfo>& columns, bool canPosition,
                 bool realNumerics = false);
    ~TBlockCursor();  // unbinds the buffers from the statement
    // The statement handle is gone (its connection was closed): the cursor
    // no longer touches it.
    void Abandon() { h_ = nullptr; }
    TBlockCursor(const TBlockCursor&) = delete;
    TBlockCursor& operator=(const TBlockCursor&) = delete;

    bool Next();  // false at the end of the result
    int ColumnCount() const;
    TCell Cell(int column) const;  // of the current row
    int BlockSize() const { return blockRows_; }

private:
    struct Col;
    void Bind();
    void ReadLong(Col& c, int row);
    bool FetchBlock();

    void* h_;
    std::vector<Col> cols_;
    int blockRows_ = 1;
    unsigned long fetched_ = 0;  // SQLULEN
    int at_ = -1;                // row within the block
    bool done_ = false;
    bool hasLong_ = false;
};
