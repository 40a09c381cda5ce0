#!/usr/bin/python3
# The codec and digest fixtures: an input of whole 4-byte groups (one of them zero), its SHA-1
# from coreutils sha1sum, its Base64 from coreutils base64 without line breaks and its Ascii85
# from Python's base64.a85encode followed by the end mark "~>".
import base64
import subprocess

data = bytes(range(40)) + bytes(4) + b"Varelo!!"
open("codec_input.bin", "wb").write(data)
sha = subprocess.run(["sha1sum", "codec_input.bin"], capture_output=True, check=True)
open("codec_input.sha1", "wb").write(sha.stdout.split()[0])
b64 = subprocess.run(["base64", "-w", "0", "codec_input.bin"], capture_output=True, check=True)
open("codec_input.b64", "wb").write(b64.stdout)
open("codec_input.a85", "wb").write(base64.a85encode(data) + b"~>")
