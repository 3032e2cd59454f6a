// The serial line to the paging modem. It opens leniently (a pseudo-terminal,
// for one, refuses parity, 7 data bits and the modem lines; a refused setting
// is skipped) and every read and write waits a bounded time, so a silent or
// vanished peer never holds the caller for longer than it allows. The program
// has one thread: waits block it, within those bounds.
//
//   TPagerLine line;
//   if (!line.Open("/dev/ttyS0", 2400, LineParity::None)) Log(line.ErrorText());
//   line.Write("ATZ\r");
//   QByteArray reply;
//   if (line.ReadLine(reply, QDeadlineTimer(5000)) == LineRead::Done) ...
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <memory>

class QSerialPort;

namespace pager {

enum class LineParity { None, Even, Odd };

// The end of one step's wait: `ms` from now, or the end of the whole call
// when that comes first.
inline QDeadlineTimer StepDeadline(int ms, const QDeadlineTimer& limit) {
    const QDeadlineTimer step(ms);
    return step < limit ? step : limit;
}

// How a bounded read ended.
enum class LineRead {
    Done,      // what was asked for arrived
    TimedOut,  // the time ran out first
    Lost,      // the line went away (the device closed or failed)
};

class TPagerLine {
public:
    TPagerLine();
    ~TPagerLine();  // closes the port
    TPagerLine(const TPagerLine&) = delete;
    TPagerLine& operator=(const TPagerLine&) = delete;

    // Opens the device at the speed given: 8 data bits without parity, or 7
    // with even or odd parity; one stop bit, no flow control, DTR and RTS on.
    // False, with ErrorText(), when the device cannot be opened.
    bool Open(const QString& device, int baud, LineParity parity);
    QString ErrorText() const { return error_; }

    // Milliseconds the line needs to carry this many characters at its speed.
    int TransmitMs(qsizetype count) const;

    // Sends the bytes and waits until they are out (for as long as the line
    // needs to carry them, plus two seconds). False when the line is lost.
    bool Write(const QByteArray& bytes);

    // The next line that is not blank, ended by CR; LF and blanks around it
    // are removed.
    LineRead ReadLine(QByteArray& line, const QDeadlineTimer& until);
    // Waits until `text` has arrived; drops it and everything before it.
    LineRead WaitFor(const QByteArray& text, const QDeadlineTimer& until);
    // Waits until `until`, keeping what arrives for the next read. Lost when
    // the line goes away meanwhile.
    LineRead Pause(const QDeadlineTimer& until);
    // Forgets what arrived and was not read yet.
    void Discard();

    bool IsLost() const { return lost_; }

private:
    LineRead Fill(const QDeadlineTimer& until);
    void Lose();

    std::unique_ptr<QSerialPort> port_;
    QByteArray pending_;
    QString error_;
    int baud_ = 0;
    bool lost_ = false;
};

}  // namespace pager
