/*
 * Wraps a QSerialPort for the pager with blocking writes and reads that each end at a deadline.
 * Bytes read are kept in pending_, so that ReadLine and WaitFor can match text that came in
 * several chunks. A port error other than a timeout, or a write that does not drain in time, marks
 * the line lost. After that, reads return Lost and writes fail until the next Open. Discard
 * empties the port's buffer and pending_ together, so that after a command only its reply is read.
 */
#include "platform/pager/pagerline.h"

#include <QSerialPort>
#include <climits>

#include "platform/pager/tapcodes.h"

namespace pager {

namespace {

// Turns a deadline into the int milliseconds Qt's waits take, capping long waits at INT_MAX.
int WaitMs(const QDeadlineTimer& until) {
    const qint64 left = until.remainingTime();
    if (left < 0) return INT_MAX;  // never happens here: every wait has an end
    return int(qMin<qint64>(left, INT_MAX));
}

}  // namespace

TPagerLine::TPagerLine() : port_(std::make_unique<QSerialPort>()) {}

TPagerLine::~TPagerLine() {
    if (port_->isOpen()) port_->close();
}

bool TPagerLine::Open(const QString& device, int baud, LineParity parity) {
    // A baud of at least 1 keeps TransmitMs from dividing by zero.
    baud_ = qMax(1, baud);
    lost_ = false;
    error_.clear();
    // Text left from an earlier use would otherwise be read as a reply.
    pending_.clear();
    port_->setPortName(device);
    // Opened with the settings every device takes (8 data bits, no parity);
    // the wanted ones follow, and one a device refuses does not stop the page.
    if (!port_->open(QIODevice::ReadWrite)) {
        error_ = port_->errorString();
        return false;
    }
    port_->setBaudRate(baud_);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    port_->setStopBits(QSerialPort::OneStop);
    if (parity == LineParity::None) {
        port_->setDataBits(QSerialPort::Data8);
        port_->setParity(QSerialPort::NoParity);
    } else {
        port_->setDataBits(QSerialPort::Data7);
        port_->setParity(parity == LineParity::Even ? QSerialPort::EvenParity
                                                    : QSerialPort::OddParity);
    }
    port_->setDataTerminalReady(true);
    port_->setRequestToSend(true);
    // Clears whatever the setters left, so the first wait sees only its own error.
    port_->clearError();
    return true;
}

int TPagerLine::TransmitMs(qsizetype count) const {
    // Ten bits a character: start, seven or eight data bits, parity, stop.
    return int((qint64(count) * 10 * 1000 + baud_ - 1) / qMax(1, baud_));
}

void TPagerLine::Lose() {
    lost_ = true;
    if (error_.isEmpty()) error_ = port_->errorString();
}

bool TPagerLine::Write(const QByteArray& bytes) {
    if (lost_ || !port_->isOpen()) return false;
    port_->clearError();
    // A partial write is treated the same as a lost line.
    if (port_->write(bytes) != bytes.size()) {
        Lose();
        return false;
    }
    // The time to send the bytes, plus two seconds for the device to drain them.
    const QDeadlineTimer until(TransmitMs(bytes.size()) + 2000);
    while (port_->bytesToWrite() > 0) {
        if (until.hasExpired()) {  // the device takes nothing: as good as gone
            Lose();
            return false;
        }
        port_->clearError();
        // A timeout loops back to check the deadline. Only a real port error marks the line lost.
        if (port_->waitForBytesWritten(WaitMs(until))) continue;
        const QSerialPort::SerialPortError e = port_->error();
        if (e != QSerialPort::NoError && e != QSerialPort::TimeoutError) {
            Lose();
            return false;
        }
    }
    return true;
}

LineRead TPagerLine::Fill(const QDeadlineTimer& until) {
    if (lost_ || !port_->isOpen()) return LineRead::Lost;
    // Bytes already waiting in the port are returned at once, without a wait.
    if (port_->bytesAvailable() > 0) {
        pending_ += port_->readAll();
        return LineRead::Done;
    }
    while (!until.hasExpired()) {
        port_->clearError();
        if (port_->waitForReadyRead(WaitMs(until))) {
            pending_ += port_->readAll();
            return LineRead::Done;
        }
        // A closed peer makes the wait return at once with a read error:
        // stop there instead of waiting again and again.
        const QSerialPort::SerialPortError e = port_->error();
        if (e != QSerialPort::NoError && e != QSerialPort::TimeoutError) {
            // Bytes that did arrive are kept, so a later ReadLine can still return the complete
            // lines among them.
            pending_ += port_->readAll();
            Lose();
            return LineRead::Lost;
        }
    }
    return LineRead::TimedOut;
}

LineRead TPagerLine::ReadLine(QByteArray& line, const QDeadlineTimer& until) {
    for (;;) {
        qsizetype end;
        // A line ends at CR, and LF is removed anywhere in it, so both CRLF and LFCR endings work.
        // Lines that are blank after trimming are skipped.
        while ((end = pending_.indexOf(tap::kCr)) >= 0) {
            QByteArray text = pending_.left(end);
            pending_.remove(0, end + 1);
            text.replace(tap::kLf, QByteArray());
            text = text.trimmed();
            if (!text.isEmpty()) {
                line = text;
                return LineRead::Done;
            }
        }
        const LineRead r = Fill(until);
        if (r != LineRead::Done) return r;
    }
}

LineRead TPagerLine::WaitFor(const QByteArray& text, const QDeadlineTimer& until) {
    for (;;) {
        const qsizetype at = pending_.indexOf(text);
        if (at >= 0) {
            // Everything up to and including the match is dropped, and that includes any text
            // before it.
            pending_.remove(0, at + text.size());
            return LineRead::Done;
        }
        const LineRead r = Fill(until);
        if (r != LineRead::Done) return r;
    }
}

LineRead TPagerLine::Pause(const QDeadlineTimer& until) {
    for (;;) {
        const LineRead r = Fill(until);
        // Running out of time is the normal end of a pause, so only Lost is passed on. Bytes read
        // during the pause stay in pending_.
        if (r != LineRead::Done) return r == LineRead::TimedOut ? LineRead::Done : r;
    }
}

void TPagerLine::Discard() {
    // Reads what the port holds first, so that it is dropped too and not read later as a reply.
    if (port_->isOpen() && !lost_) pending_ += port_->readAll();
    pending_.clear();
}

}  // namespace pager
