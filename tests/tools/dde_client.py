#!/usr/bin/python3
"""A client of TELVOR16's DDE service written from docs/dde-protocol.md alone.

    dde_client.py SOCKET REQUEST

REQUEST is a cost request whose fields 19 to 22 are the placeholder "%s"; the client fills in
the four values received on GAISAN_KOHI. The client runs the cost flow, checks every answer
and ends the server. Exit code 0 when everything was as the document says.
"""
import socket
import struct
import sys

TIMEOUT = 20.0
CONNECT, ADVSTART, ADVSTOP, EXECUTE, POKE, REQUEST, ACK, ADVDATA = range(1, 9)
FACK = 0x8000


class Client:
    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(TIMEOUT)
        self.sock.connect(path)
        self.buffer = b""
        self.advise = {}
        self.tid = 100

    def send(self, ftype, item=b"", data=b""):
        self.tid += 1
        n = 12 + len(item) + len(data)
        self.sock.sendall(struct.pack("<IHHII", n, ftype, len(item), self.tid, len(data)) + item + data)
        return self.tid

    def frame(self):
        while True:
            if len(self.buffer) >= 4:
                (n,) = struct.unpack_from("<I", self.buffer)
                if len(self.buffer) >= 4 + n:
                    ftype, ilen, tid, dlen = struct.unpack_from("<HHII", self.buffer, 4)
                    assert n == 12 + ilen + dlen, "counts disagree"
                    item = self.buffer[16:16 + ilen]
                    data = self.buffer[16 + ilen:16 + ilen + dlen]
                    self.buffer = self.buffer[4 + n:]
                    return ftype, tid, item, data
            chunk = self.sock.recv(65536)
            if not chunk:
                raise EOFError("the server closed the conversation")
            self.buffer += chunk

    def transact(self, ftype, item=b"", data=b""):
        """Sends a transaction and returns the data of its ACK; advise data is kept."""
        tid = self.send(ftype, item, data)
        while True:
            ftype2, tid2, item2, data2 = self.frame()
            if ftype2 == ADVDATA:
                self.advise.setdefault(item2, []).append(data2)
            elif ftype2 == ACK and tid2 == tid:
                assert item2 == item, (item2, item)
                return data2

    def status(self, ftype, item=b"", data=b""):
        data = self.transact(ftype, item, data)
        assert len(data) == 2, data
        return struct.unpack("<H", data)[0]

    def wait(self, item):
        while not self.advise.get(item):
            ftype, _, item2, data = self.frame()
            if ftype == ADVDATA:
                self.advise.setdefault(item2, []).append(data)
        return self.advise[item].pop(0)


def text(s):
    return s.encode("cp932") + b"\0"


def main():
    path, request = sys.argv[1], sys.argv[2]
    c = Client(path)
    assert c.status(CONNECT, b"TelvorServer", b"TelvorTopic") == FACK
    for item in (b"GAISAN_KOHI", b"PRICE_RESULT"):
        assert c.status(ADVSTART, item) == FACK
    assert c.status(EXECUTE, b"", text("GAISAN_KOHI")) == FACK
    # The settings dialog runs until its ACK; a command sent meanwhile is answered first.
    dialog = c.send(EXECUTE, b"", text("Junbi_Gaisan_Kohi"))
    meanwhile = c.send(EXECUTE, b"", text("FOREGROUND"))
    order = []
    while len(order) < 2:
        ftype, tid, item, data = c.frame()
        if ftype == ADVDATA:
            c.advise.setdefault(item, []).append(data)
        elif ftype == ACK:
            assert data == struct.pack("<H", FACK), data
            order.append(tid)
    assert order == [meanwhile, dialog], order
    reply = c.wait(b"GAISAN_KOHI")
    assert reply.endswith(b"\0") and reply.count(b"\0") == 1, reply
    fields = reply[:-1].decode("cp932").split(",")
    assert fields[0] == "DIALOGRETURN" and len(fields) == 5, fields
    # Commands that match no word, unknown poke items and plain requests.
    assert c.status(EXECUTE, b"", text("TENDON")) == 0
    assert c.status(EXECUTE, b"", b"") == 0
    assert c.status(POKE, b"TENDON_KIKAKU", text("x")) == 0
    assert c.transact(REQUEST, b"PRICE_RESULT") == b""
    # The cost request.
    assert c.status(POKE, b"GAISAN_KOHI", text(request.replace("%s", ",".join(fields[1:])))) == FACK
    price = c.wait(b"PRICE_RESULT")
    assert price.endswith(b"[EOF],\0\0"), price
    values = price[:-8].decode("cp932").split(",")
    assert int(values[0]) > 0, values
    assert (len(values) - 2) % 7 == 0, values
    # The shared pending text was taken: nothing more arrives for GAISAN_KOHI.
    assert not c.advise.get(b"GAISAN_KOHI")
    # A second CONNECT in the conversation is not processed.
    assert c.status(CONNECT, b"TelvorServer", b"TelvorTopic") == 0
    assert c.status(ADVSTOP, b"GAISAN_KOHI") == FACK
    assert c.status(EXECUTE, b"", text("appli_end")) == FACK
    try:
        while True:
            c.frame()
    except (EOFError, ConnectionResetError):
        pass
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
