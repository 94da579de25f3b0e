#!/bin/sh
# Signs the stand-in update package: a test root, a code-signing certificate of the expected
# publisher issued by it, and a look-alike signed by a certificate of the same name that no
# root vouches for; also a signed copy cut short. Usage: sign.sh PACKAGE OUTDIR PUBLISHER
set -e
package=$1; out=$2; publisher=$3
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cd "$work"
openssl req -x509 -newkey rsa:2048 -nodes -keyout root.key -out root.pem -days 3650 -subj "/CN=Plenq Test Root" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout leaf.key -out leaf.csr -subj "/CN=$publisher" 2>/dev/null
printf "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n" > ext.cnf
openssl x509 -req -in leaf.csr -CA root.pem -CAkey root.key -CAcreateserial -out leaf.pem -days 3650 -extfile ext.cnf 2>/dev/null
openssl req -x509 -newkey rsa:2048 -nodes -keyout other.key -out other.pem -days 3650 -subj "/CN=$publisher" 2>/dev/null
osslsigncode sign -certs leaf.pem -key leaf.key -in "$package" -out signed.exe >/dev/null
osslsigncode sign -certs other.pem -key other.key -in "$package" -out selfsigned.exe >/dev/null
size=$(stat -c %s signed.exe)
head -c $((size - 700)) signed.exe > cut.exe
openssl x509 -in root.pem -outform der -out "$out/updateroot.der"
cp signed.exe "$out/updatepackage-signed.exe"
cp selfsigned.exe "$out/updatepackage-selfsigned.exe"
cp cut.exe "$out/updatepackage-cut.exe"
