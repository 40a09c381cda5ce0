#!/bin/sh
# Makes the certificates of the FTP tests with openssl: a test CA (ftp_ca.pem) and the server's
# key and certificate for 127.0.0.1 and localhost signed by it (ftp_server.pem), valid for 100
# years. Run once by hand: tests/scripting/data/gen_ftpcert.sh
set -e
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
openssl req -x509 -newkey rsa:2048 -nodes -days 36500 -subj "/CN=Varelo test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -keyout "$tmp/ca.key" -out ftp_ca.pem
openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout "$tmp/server.key" \
  -out "$tmp/server.csr"
printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' \
  > "$tmp/ext.cnf"
openssl x509 -req -in "$tmp/server.csr" -CA ftp_ca.pem -CAkey "$tmp/ca.key" -CAserial "$tmp/ca.srl" -CAcreateserial \
  -days 36500 -extfile "$tmp/ext.cnf" -out "$tmp/server.crt"
cat "$tmp/server.key" "$tmp/server.crt" > ftp_server.pem
