#!/usr/bin/env bash
# Signs Windows files in place with the publisher's certificate, when one is
# given; without one it does nothing, and the build stays unsigned:
#
#   MF_SIGN_PKCS12=cert.p12 MF_SIGN_PASSWORD_FILE=password.txt \
#     [MF_SIGN_TIMESTAMP_URL=http://…] tools/windows/sign.sh FILE...
#
# MF_SIGN_PASSWORD_FILE holds the PKCS#12 file's password on its first line.
# MF_SIGN_TIMESTAMP_URL is the publisher's RFC 3161 time-stamp server, so that
# signatures outlive the certificate; without it the files carry none.
set -euo pipefail

[ -n "${MF_SIGN_PKCS12:-}" ] || exit 0
if [ -z "${MF_SIGN_PASSWORD_FILE:-}" ]; then
  echo "MF_SIGN_PKCS12 is set: MF_SIGN_PASSWORD_FILE must name the file of its password" >&2
  exit 1
fi
command -v osslsigncode >/dev/null ||
  { echo "signing needs osslsigncode: apt-get install osslsigncode" >&2; exit 1; }

timestamp=()
[ -z "${MF_SIGN_TIMESTAMP_URL:-}" ] || timestamp=(-ts "$MF_SIGN_TIMESTAMP_URL")
for file in "$@"; do
  osslsigncode sign -pkcs12 "$MF_SIGN_PKCS12" -readpass "$MF_SIGN_PASSWORD_FILE" -h sha256 \
    -n "Mon Formulaire" "${timestamp[@]}" -in "$file" -out "$file.signed" >/dev/null
  mv "$file.signed" "$file"
  echo "signed $(basename "$file")"
done
