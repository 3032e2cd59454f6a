#!/usr/bin/python3
"""A modem with a TAP paging terminal behind it, on a pseudo-terminal.

Prints the device path of the pseudo-terminal's other end on its first line,
then plays a Hayes-style modem (echo on, verbose replies) and, once "dialled",
the paging terminal. When the program on the other end closes the device
(or the script ends the call with HANGUP, or --limit seconds pass), prints
one JSON line with what it received and exits:

  commands  the modem command lines, in order
  logons    the password of each log-on attempt
  blocks    each block: raw, id, message, checksum_ok
  logoffs   how many EOT CR arrived
  escapes   how many "+++" arrived

Options:
  --modem ok|silent|noconnect|busy   how the modem answers (default ok)
  --refuse CMD        answer ERROR to this command line
  --login R,R,...     replies to successive log-ons: ACK, NAK, EOT (then ACK)
  --replies R,R,...   replies to successive blocks: ACK, NAK, RS, EOT, SILENT,
                      HANGUP (close the line at once); ACK once used up
  --stay-online       after log-off the modem stays connected (no NO CARRIER)
  --limit SECONDS     give up after this long (default 30)
"""

import argparse
import json
import os
import select
import sys
import time
import tty

STX, ETX, EOT, ACK, NAK, ESC, RS, CR = b"\x02", b"\x03", b"\x04", b"\x06", b"\x15", b"\x1b", b"\x1e", b"\r"


def checksum(data):
    total = sum(b & 0x7F for b in data) & 0xFFF
    return bytes([0x30 + ((total >> 8) & 0xF), 0x30 + ((total >> 4) & 0xF), 0x30 + (total & 0xF)])


class Terminal:
    def __init__(self, options, master):
        self.o = options
        self.master = master
        self.state = "command"
        self.logged_on = False
        self.ended = False
        self.login_replies = [r for r in options.login.split(",") if r]
        self.block_replies = [r for r in options.replies.split(",") if r]
        self.record = {"commands": [], "logons": [], "blocks": [], "logoffs": 0, "escapes": 0}

    def send(self, data):
        os.write(self.master, data)

    def carrier_lost(self):
        self.send(b"\r\nNO CARRIER\r\n")
        self.state = "command"
        self.logged_on = False

    def command(self, line):
        text = line.strip().decode("latin-1")
        self.record["commands"].append(text)
        if self.o.modem == "silent":
            return
        self.send(line + b"\r")  # echo
        upper = text.upper()
        if text == self.o.refuse:
            self.send(b"\r\nERROR\r\n")
        elif upper.startswith("ATD"):
            if self.o.modem == "ok":
                self.send(b"\r\nCONNECT 9600\r\n")
                self.state = "online"
            elif self.o.modem == "busy":
                self.send(b"\r\nBUSY\r\n")
            else:
                self.state = "dialling"
        else:
            self.send(b"\r\nOK\r\n")

    def block(self, raw):
        etx = raw.index(ETX)
        fields = raw[1:etx].split(CR)
        self.record["blocks"].append({
            "raw": raw.decode("latin-1"),
            "id": fields[0].decode("latin-1"),
            "message": fields[1].decode("latin-1") if len(fields) > 1 else "",
            "checksum_ok": raw[etx + 1:etx + 4] == checksum(raw[:etx + 1]) and raw[etx + 4:] == CR,
        })
        reply = self.block_replies.pop(0) if self.block_replies else "ACK"
        if reply == "ACK":
            self.send(b"211 Page(s) Sent\r" + ACK + CR)
        elif reply == "NAK":
            self.send(NAK + CR)
        elif reply == "RS":
            self.send(b"213 Message rejected\r" + RS + CR)
        elif reply == "EOT":
            self.send(ESC + EOT + CR)
            self.carrier_lost()
        elif reply == "HANGUP":
            self.ended = True

    def logon(self, line):
        self.record["logons"].append(line[4:].decode("latin-1"))
        reply = self.login_replies.pop(0) if self.login_replies else "ACK"
        if reply == "ACK":
            self.send(b"110 1.8\r" + ACK + CR + ESC + b"[p" + CR)
            self.logged_on = True
        elif reply == "NAK":
            self.send(NAK + CR)
        else:
            self.send(ESC + EOT + CR)
            self.carrier_lost()

    def feed(self, buf):
        """Handles what it can of buf; returns the rest."""
        while buf and not self.ended:
            if self.state == "dialling":  # any character breaks off the dial
                buf = buf[1:]
                self.carrier_lost()
            elif self.state == "command":
                end = buf.find(CR)
                if end < 0:
                    return buf
                line, buf = buf[:end].replace(b"\n", b""), buf[end + 1:]
                if line.strip():
                    self.command(line)
            elif buf[:1] == CR:
                buf = buf[1:]
                if not self.logged_on:
                    self.send(b"ID=")
            elif buf[:1] == ESC:
                end = buf.find(CR)
                if end < 0:
                    return buf
                line, buf = buf[:end], buf[end + 1:]
                if line.startswith(ESC + b"PG1"):
                    self.logon(line)
            elif buf[:1] == STX:
                etx = buf.find(ETX)
                if etx < 0 or len(buf) < etx + 5:
                    return buf
                raw, buf = buf[:etx + 5], buf[etx + 5:]
                self.block(raw)
            elif buf[:1] == EOT:
                if len(buf) < 2:
                    return buf
                buf = buf[2:]
                self.record["logoffs"] += 1
                self.send(b"115 Goodbye\r" + ESC + EOT + CR)
                self.logged_on = False
                if not self.o.stay_online:
                    self.carrier_lost()
            elif buf[:1] == b"+":
                if len(buf) < 3:
                    return buf
                if buf[:3] == b"+++":
                    self.record["escapes"] += 1
                    self.send(b"\r\nOK\r\n")
                    self.state = "command"
                    self.logged_on = False
                    buf = buf[3:]
                else:
                    buf = buf[1:]
            else:
                buf = buf[1:]
        return buf


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--modem", default="ok", choices=["ok", "silent", "noconnect", "busy"])
    parser.add_argument("--refuse", default="")
    parser.add_argument("--login", default="")
    parser.add_argument("--replies", default="")
    parser.add_argument("--stay-online", action="store_true")
    parser.add_argument("--limit", type=float, default=30)
    options = parser.parse_args()

    master, slave = os.openpty()
    tty.setraw(slave)
    print(os.ttyname(slave), flush=True)
    slave_open = True
    terminal = Terminal(options, master)
    deadline = time.monotonic() + options.limit
    buf = b""
    while not terminal.ended and time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.1)
        if not ready:
            continue
        try:
            data = os.read(master, 4096)
        except OSError:  # the program closed its end
            break
        if not data:
            break
        if slave_open:  # the program has the device open: from now on its close shows
            os.close(slave)
            slave_open = False
        buf = terminal.feed(buf + data)
    print(json.dumps(terminal.record), flush=True)
    os.close(master)
    return 0


if __name__ == "__main__":
    sys.exit(main())
