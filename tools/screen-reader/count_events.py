#!/usr/bin/python3
"""Counts the AT-SPI events of the window "Mon Formulaire" until stdin closes.

Prints one line per event type, with the number received, at the end.
"""
import collections
import sys
import threading

import pyatspi

counts = collections.Counter()


def on_event(event):
    try:
        app = event.source.getApplication()
        if app is None or "monformulaire" not in (app.name or ""):
            return
    except Exception:  # the source may be gone already
        pass
    counts[event.type] += 1


def stop_on_eof():
    sys.stdin.read()
    pyatspi.Registry.stop()


EVENTS = [
    "object:property-change:accessible-name",
    "object:property-change:accessible-value",
    "object:state-changed",
    "object:children-changed",
    "object:visible-data-changed",
    "object:active-descendant-changed",
    "object:selection-changed",
    "object:model-changed",
    "focus:",
]

pyatspi.Registry.registerEventListener(on_event, *EVENTS)
threading.Thread(target=stop_on_eof, daemon=True).start()
pyatspi.Registry.start()
for name, count in sorted(counts.items()):
    print(f"{count:6d} {name}")
