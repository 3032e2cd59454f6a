// Files that incoming mail brings into an attachment directory. Names come
// from the sender and are made safe: only the name part is kept, control
// characters go, and an empty, "." or ".." name gets a made-up one. A file
// is always created new: a name that is taken (or that looks like a call's
// text file, "<number>.htm") is written as "name_1.ext", "name_2.ext"...; no
// file is replaced and no link is followed. The name is shortened when the
// file is written, so that the path stored with the call names the file.
//
//   const QString name = SafeFileName(attachment.name, attachment.mimeType);
//   TWrittenFile f = WriteNewFile(dir, name, attachment.data, true);
//   AssociateFileWithCall(f.path, ...);
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quenmail {

// Longest path stored with a call (the file column holds 254 characters).
inline constexpr int kMaxStoredPath = 254;

// The name part of a sender's file name, cleaned; never empty, "." or "..".
QString SafeFileName(const QString& given, const QString& mimeType);

// "<digits>.htm" (any letter case): the form of a call's message text file.
bool LooksLikeCallText(const QString& name);

struct TWrittenFile {
    QString path;  // dir + "/" + name: what was written
    QString name;
    int suffix = 0;  // the n of "name_n.ext"; 0 when the name was taken as given
};

// Creates a new file in `dir` holding `data`, flushed to disk unless the
// writer flushes its files together later (SyncFiles). With
// avoidCallTextNames a name in the form of a call's text file is never used.
// firstSuffix: the first "_n" tried (0: the name as given first), for a
// writer that knows the lower ones are taken.
// Throws EMailError saying why; a file that was begun is removed again.
enum class TFlush { Now, Later };
TWrittenFile WriteNewFile(const QString& dir, const QString& wanted, const QByteArray& data,
                          bool avoidCallTextNames, int firstSuffix = 0, TFlush flush = TFlush::Now);

// Flushes files written with TFlush::Later to disk, all at once, and with
// them the entries of `dir` (the folder they were made in) where its file
// system can. Throws EMailError for a file that cannot be flushed.
void SyncFiles(const QStringList& paths, const QString& dir = QString());

}  // namespace quenmail
