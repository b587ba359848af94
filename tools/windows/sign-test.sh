#!/usr/bin/env bash
# Signing as a publisher does it, with a certificate made here: the build
# packaged again with it must carry verified signatures on the program and
# the installer, and the unsigned build none.
#
#   tools/windows/sign-test.sh BUILD_FOLDER UNSIGNED_DIST WORK_FOLDER
#
# BUILD_FOLDER is package.sh's build of the program; UNSIGNED_DIST what
# package.sh made of it without a certificate.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$1
unsigned=$(cd "$2" && pwd)
work=$(mkdir -p "$3" && cd "$3" && pwd)

echo "== signing with a certificate made for the test"
rm -rf "$work/key" && mkdir -m 700 "$work/key"
key=$work/key
openssl req -x509 -newkey rsa:3072 -nodes -days 2 -subj "/CN=Mon Formulaire (essai)" \
  -addext extendedKeyUsage=codeSigning -keyout "$key/key.pem" -out "$key/cert.pem" 2>/dev/null
head -c 24 /dev/urandom | base64 >"$key/password"
openssl pkcs12 -export -inkey "$key/key.pem" -in "$key/cert.pem" -out "$key/cert.p12" \
  -passout "file:$key/password"

MF_SIGN_PKCS12=$key/cert.p12 MF_SIGN_PASSWORD_FILE=$key/password \
  "$here/package.sh" "$build" "$work/dist" >"$work/package.log" ||
  { cat "$work/package.log"; exit 1; }

failures=0
verify() {  # verify FILE: signed with the test's certificate
  if osslsigncode verify -CAfile "$key/cert.pem" -in "$1" >"$work/verify.log" 2>&1 &&
     grep -q "^Signature verification: ok" "$work/verify.log"; then
    echo "ok: $(basename "$1") is signed and verified"
  else
    cat "$work/verify.log"; echo "FAILED: $(basename "$1") is not signed as expected"
    failures=$((failures + 1))
  fi
}
unsigned() {  # unsigned FILE: no signature at all
  if osslsigncode verify -in "$1" >/dev/null 2>&1; then
    echo "FAILED: $(basename "$1") of the build without a certificate is signed"
    failures=$((failures + 1))
  else
    echo "ok: $(basename "$1") of the build without a certificate is unsigned"
  fi
}
verify "$work/dist/monformulaire-win64/monformulaire.exe"
verify "$(ls "$work"/dist/monformulaire-*-win64.msi)"
unsigned "$unsigned/monformulaire-win64/monformulaire.exe"
unsigned "$(ls "$unsigned"/monformulaire-*-win64.msi)"
rm -rf "$key"
[ $failures -eq 0 ]
