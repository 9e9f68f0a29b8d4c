#!/usr/bin/env bash
# The shipped program holds none of the test fakes (no symbol of their namespaces, none of their
# texts), while the development build, which links them, shows them: the check finds what it
# looks for.
#
#     check_no_fakes.sh <build/quorvel> <build/quorvel-dev>
set -euo pipefail
shipped=$1
dev=$2

# What a program holds of the fakes: their symbols and their own texts.
fake_traces() {
  {
    nm --demangle "$1" | grep -E 'quorvel::(fakes|testing|host)::' || true
    strings -a "$1" | grep -E 'fake-user|fake-job-|/checkout/approve|Fake services' || true
  } | sort -u
}

found=$(fake_traces "$shipped")
if [ -n "$found" ]; then
  echo "FAIL: $shipped holds test fakes:"
  echo "$found" | head -20
  exit 1
fi
[ -n "$(fake_traces "$dev")" ] || { echo "FAIL: no fakes found in $dev either"; exit 1; }
echo "ok"
