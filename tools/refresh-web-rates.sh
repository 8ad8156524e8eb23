#!/usr/bin/env bash
# For whoever hosts the web page: brings the copy of the central bank's daily rates beside the
# page up to date (SITE/rates/eurofxref-daily.xml, default build-web/site), which is where the
# page's Download rates reads them. The document is checked before it replaces the copy: a
# time, and at least one currency of three capital letters with a rate above 0; a failed
# download or a document that is not that leaves the copy as it was.
# Usage: tools/refresh-web-rates.sh [SITE] [URL]
set -euo pipefail
site=${1:-build-web/site}
url=${2:-https://www.ecb.europa.eu/stats/eurofxref/eurofxref-daily.xml}
mkdir -p "$site/rates"
new=$(mktemp "$site/rates/.eurofxref-daily.XXXXXX")
trap 'rm -f "$new"' EXIT
curl --fail --silent --show-error --location --proto '=https,http' --max-redirs 5 \
    --max-time 30 --max-filesize 1048576 --output "$new" "$url"
python3 - "$new" <<'PYTHON'
import re
import sys
import xml.etree.ElementTree as ElementTree

try:
    cubes = list(ElementTree.parse(sys.argv[1]).iter())
except ElementTree.ParseError as error:
    sys.exit(f"refresh-web-rates.sh: the document is no XML: {error}")
times = [c.get("time") for c in cubes if c.get("time")]
rates = [(c.get("currency"), c.get("rate")) for c in cubes if c.get("currency")]
def positive(text):
    try:
        return float(text) > 0
    except (TypeError, ValueError):
        return False
good = [r for r in rates if re.fullmatch(r"[A-Z]{3}", r[0]) and positive(r[1])]
if not times or not good or len(good) != len(rates):
    sys.exit("refresh-web-rates.sh: the document holds no rates of the central bank's form")
print(f"refresh-web-rates.sh: {len(good)} rates of {times[0]}")
PYTHON
chmod 644 "$new"
mv "$new" "$site/rates/eurofxref-daily.xml"
