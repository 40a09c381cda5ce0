#!/usr/bin/python3
# The FTP server of the FTP tests, on Debian's python3-pyftpdlib: one user and anonymous logins
# on a folder of the test, 127.0.0.1 at a free port (written to stdout as "PORT <n>"), optionally with TLS.
# Names whose last part starts with r500_, r530_ or r550_ get that reply; a RETR of a name starting
# with stall_ gets no reply at all; NLST expands "*" and "?" masks as common servers do. Every
# command is logged, PASS without its argument. The server ends when its stdin closes (the test
# ended) or after five minutes at the latest.
#
# ftpserver.py ROOT USER PASSWORD LOGFILE [CERTFILE]
import fnmatch
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def make_handler(base, log):
    class Handler(base):
        def pre_process_command(self, line, cmd, arg):
            log.write(("PASS ***" if cmd == "PASS" else line) + "\n")
            log.flush()
            last = os.path.basename((arg or "").rstrip("/"))
            for code in ("500", "530", "550"):
                if last.startswith("r%s_" % code):
                    self.respond("%s Refused by the test server." % code)
                    return
            if cmd == "RETR" and last.startswith("stall_"):
                return
            return super().pre_process_command(line, cmd, arg)

        def ftp_NLST(self, path):
            folder, mask = os.path.split(path)
            if "*" not in mask and "?" not in mask:
                return super().ftp_NLST(path)
            try:
                names = sorted(fnmatch.filter(self.fs.listdir(folder), mask))
            except OSError as err:
                self.respond("550 %s." % err.strerror)
                return
            data = "".join(name + "\r\n" for name in names)
            self.push_dtp_data(data.encode("utf8"), cmd="NLST")
            return path

    return Handler


class DataHandler(TLS_DTPHandler):
    # The client may begin the data connection's handshake before its transfer command;
    # pyftpdlib would take the early bytes for a closed connection.
    def readable(self):
        return self._ssl_accepting or super().readable()


def main():
    root, user, password, logfile = sys.argv[1:5]
    certfile = sys.argv[5] if len(sys.argv) > 5 else None
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    authorizer.add_anonymous(root, perm="elradfmwMT")
    log = open(logfile, "a", encoding="utf8")
    handler = make_handler(TLS_FTPHandler if certfile else FTPHandler, log)
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0
    handler.passive_ports = None
    handler.permit_foreign_addresses = False
    if certfile:
        from OpenSSL import SSL

        # the client resumes the control connection's session on the data connections
        context = SSL.Context(SSL.TLS_SERVER_METHOD)
        context.use_certificate_chain_file(certfile)
        context.use_privatekey_file(certfile)
        context.set_session_id(b"varelo-ftp-test")
        handler.ssl_context = context
        handler.dtp_handler = DataHandler
        handler.tls_control_required = False
        handler.tls_data_required = False
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.address[1], flush=True)

    def end_with_test():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=end_with_test, daemon=True).start()
    threading.Timer(300, lambda: os._exit(1)).start()
    server.serve_forever()


if __name__ == "__main__":
    import logging
    import warnings

    logging.basicConfig(level=logging.CRITICAL)
    warnings.simplefilter("ignore")  # the anonymous user's write permissions
    main()
