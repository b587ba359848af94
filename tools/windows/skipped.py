#!/usr/bin/env python3
"""Lists each skipped test of a CTest log with the reason it gave."""
import re
import sys

text = open(sys.argv[1], errors='replace').read()
for block in re.split(r'\n(?=\d+/\d+ Testing: )', text):
    name = re.match(r'\d+/\d+ Testing: (\S+)', block)
    if not name or 'Skip regular expression found in output' not in block:
        continue
    reason = re.search(r': Skipped\n(.*)$|^Skipped: (.*)$', block, re.M)
    text_of_reason = (reason.group(1) or reason.group(2)).strip() if reason else 'no reason given'
    print(f'skipped: {name.group(1)}: {text_of_reason}')
