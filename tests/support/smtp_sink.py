"""An SMTP sink for tests.

Usage: smtp_sink.py DIR

Listens on a free port of 127.0.0.1 and prints the port when it is ready.
Each message accepted is written to DIR as NNNNNN.eml (the bytes received)
and NNNNNN.env (sender and recipients, one per line, the sender first); the
.env file appears last, so a reader sees only whole messages. While a file
named "refuse" exists in DIR every recipient is answered 550. Ends on SIGTERM.
"""
import asyncio
import os
import signal
import socket
import sys

from aiosmtpd.smtp import SMTP


class Sink:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if os.path.exists(os.path.join(self.folder, "refuse")):
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, "%06d" % self.count)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(base + ".tmp", "w") as f:
            f.write("\n".join([envelope.mail_from] + list(envelope.rcpt_tos)) + "\n")
        os.rename(base + ".tmp", base + ".env")
        return "250 Message accepted for delivery"


def main():
    folder = sys.argv[1]
    sink = Sink(folder)
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("127.0.0.1", 0))
    sock.listen(64)
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(
        loop.create_server(lambda: SMTP(sink, decode_data=False, hostname="sink.test"), sock=sock))
    loop.add_signal_handler(signal.SIGTERM, loop.stop)
    print(sock.getsockname()[1], flush=True)
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == "__main__":
    main()
