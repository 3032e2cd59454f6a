// TIsolatedReader: reads a table through another reader that runs in a
// child process, for libraries that are not safe on damaged files. The
// child makes the reader with the factory and sends its fields, its record
// count and then its records over a pipe, each as one length-prefixed
// frame; a full pipe holds the child back until the next Next(). Whatever
// goes wrong in the child (an ETableRead, a crash, a signal, an exit, a
// frame that does not decode, silence past the limit) reaches the caller
// as ETableRead, and the caller's process never crashes.
//
//   TIsolatedReader r([path] { return std::make_unique<TSomeReader>(path); }, "clients.mdb");
//   while (r.Next()) use(r.Text(0));
#pragma once

#include <sys/types.h>

#include <QStringList>
#include <functional>
#include <memory>

#include "platform/dbf/tablereader.h"

class TIsolatedReader : public TTableReader {
public:
    using Factory = std::function<std::unique_ptr<TTableReader>()>;
    static constexpr qint64 kMaxFrame = 64 * 1024 * 1024;  // one record's bytes
    static constexpr int kSilenceLimitMs = 60 * 1000;

    // Starts the child and waits for the fields; raises ETableRead. `what`
    // names the source in messages about the child.
    TIsolatedReader(Factory factory, const QString& what, int silenceLimitMs = kSilenceLimitMs);
    ~TIsolatedReader() override;  // ends the child if it still runs

    QList<TTableField> Fields() const override { return fields_; }
    qint64 RecordCount() const override { return count_; }
    bool Next() override;
    bool IsNull(int field) const override { return nulls_.value(field, true); }
    QString Text(int field) const override { return texts_.value(field); }

private:
    QByteArray ReadFrame(char& kind);
    bool ReadAll(char* to, qint64 size);
    [[noreturn]] void Failed(const QString& why);
    void Stop();

    QString what_;
    int silenceLimitMs_;
    pid_t child_ = -1;
    int pipe_ = -1;
    bool ended_ = false;
    QList<TTableField> fields_;
    qint64 count_ = -1;
    QList<bool> nulls_;
    QStringList texts_;
};
