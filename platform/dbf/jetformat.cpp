/*
 * Checks the first bytes of an Access file before a library is allowed to read it, and decodes the
 * text and date values of its rows. PageSize identifies the file by signature and version byte.
 * CheckFile builds on PageSize, adding a size check and a check of the catalogue page.
 */
#include "platform/dbf/jetformat.h"

#include <QDateTime>
#include <QtEndian>
#include <cmath>

namespace jet {

// A Jet signature with version 0 gives 2048 and version 1 gives 4096. An ACE signature with
// versions 2..5 gives 4096. A known signature with any other version reports the version number.
int PageSize(const QByteArray& head, QString* why) {
    const auto refuse = [why](const QString& text) {
        *why = text;
        return 0;
    };
    if (head.isEmpty()) return refuse("the file is empty");
    // The terminating zero of the signature constant is not compared.
    const int signatureLength = int(sizeof kJetSignature) - 1;
    if (head.size() < kVersionOffset + 4 || head.at(0) != char(kDatabasePage) || head.at(1) != 1)
        return refuse("not an Access database");
    const QByteArray signature = head.mid(kSignatureOffset, signatureLength);
    const uint8_t version = uint8_t(head.at(kVersionOffset));
    if (signature == kJetSignature) {
        if (version == kJet3) return kJet3PageSize;
        if (version == kJet4) return kJet4PageSize;
    } else if (signature == kAceSignature) {
        if (version >= kAccess2007 && version <= kAccess2016) return kJet4PageSize;
    } else {
        return refuse("not an Access database");
    }
    return refuse(QString("unknown Access file version %1").arg(version));
}

bool CheckFile(const QByteArray& head, qint64 fileSize, QString* why) {
    const int page = PageSize(head, why);
    if (page == 0) return false;
    // A Jet 4 file of 10000 bytes fails this check, since 10000 is not a multiple of 4096.
    if (fileSize % page != 0) {
        *why = QString("the file is cut short (%1 bytes is not a whole number of %2-byte pages)")
                   .arg(fileSize)
                   .arg(page);
        return false;
    }
    // The catalogue is page 2, at byte 2 × page size. The file must hold that whole page, and
    // `head` must reach its type byte and the byte after it.
    const qint64 catalogue = qint64(kCataloguePage) * page;
    if (fileSize < catalogue + page || head.size() < catalogue + 2) {
        *why = "the file is cut short before its catalogue";
        return false;
    }
    if (head.at(catalogue) != char(kTableDefinitionPage) || head.at(catalogue + 1) != 1) {
        *why = "the catalogue's definition page is damaged";
        return false;
    }
    return true;
}

QString DecodeText(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    // Without the FF FE mark, each pair of bytes is one UCS-2 character, and an odd last byte is
    // dropped.
    if (n < 2 || p[0] != 0xFF || p[1] != 0xFE) {
        QString text(n / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < n / 2; ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(p + 2 * i));
        return text;
    }
    QString text;
    text.reserve(n);
    bool compressed = true;
    // With the mark, FF FE 41 42 00 43 00 decodes to "ABC": bytes are single characters until a 0
    // switches to two-byte pairs.
    for (qsizetype i = 2; i < n;) {
        if (p[i] == 0) {
            compressed = !compressed;
            ++i;
        } else if (compressed) {
            text += QChar(p[i++]);
        } else if (i + 1 < n) {
            text += QChar(qFromLittleEndian<quint16>(p + i));
            i += 2;
        } else {
            break;  // an odd byte left over
        }
    }
    return text;
}

// 1.5 gives day 1 and 43200 seconds, so "1899-12-31 12:00:00". -1.25 gives day -1 plus 6 hours, so
// "1899-12-29 06:00:00". Values that are not finite or beyond ±3e6 days give an empty string.
QString DateText(double days) {
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6) return {};
    qint64 day = qint64(days);  // towards zero; the time counts forward from it
    qint64 seconds = std::llround(std::fabs(days - double(day)) * 86400.0);
    // Rounding can reach a full day, which is then carried into the date.
    if (seconds >= 86400) {
        seconds -= 86400;
        ++day;
    }
    const QDate date = QDate(1899, 12, 30).addDays(day);
    if (seconds == 0) return date.toString(Qt::ISODate);
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    return date.toString(Qt::ISODate) + time.toString(" hh:mm:ss");
}

}  // namespace jet
