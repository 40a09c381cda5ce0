#!/bin/sh
# Makes the update tests' certificates and signing keys (run by hand; the tests read the files):
# a certificate for 127.0.0.1 the tests trust, one they do not, the Ed25519 key pair the tests sign
# update lists with, a foreign pair, and a sample list signed by openssl itself. 100 years valid.
set -eu
cd "$(dirname "$0")"
for name in update_server update_untrusted; do
  openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$name.key"
  openssl req -new -x509 -key "$name.key" -out "$name.crt" -days 36525 -subj "/CN=127.0.0.1" \
    -addext "subjectAltName=IP:127.0.0.1"
done
for name in update_sign update_foreign; do
  openssl genpkey -algorithm ed25519 -out "$name.pem"
  openssl pkey -in "$name.pem" -pubout -outform DER | tail -c 32 | od -An -tx1 | tr -d ' \n' \
    > "$name.pub"
done
printf '5.300\r\n<replist id="">sample list signed by openssl</replist>\r\n' > update_sample.txt
openssl pkeyutl -sign -inkey update_sign.pem -rawin -in update_sample.txt -out update_sample.txt.sig
