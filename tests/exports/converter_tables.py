"""The converter's tables as the Python clients read them: each window's
slip and rake table, and a value's text as a five-decimal field shows it."""

import numpy as np


def read_tables(path):
    """The converter's blocks: per window a title line, then a slip and a rake
    table, each a header line and one line per row W of five-decimal fields."""
    with open(path, newline="") as f:
        lines = f.read().split("\r\n")
    blocks = {"slip": [], "rake": []}
    name = None
    for line in lines:
        if line.startswith("slip,") or line.startswith("rake,"):
            name = line[:4]
            blocks[name].append([])
        elif line.startswith("W"):
            blocks[name][-1].append([field.strip() for field in line.split(",")[1:-1]])
    return {k: np.array(v, dtype=object) for k, v in blocks.items()}


def fixed5(values):
    """The tables' text of each value: "%.5f", no minus before a zero shown."""
    text = np.char.mod("%.5f", np.asarray(values, dtype=float))
    return np.where(text == "-0.00000", "0.00000", text)


def first_table_mismatch(values, texts):
    """Where `values` (window, w, l) and the tables' `texts` of the same shape
    differ to five decimals: how many differ and the first's index, or None.
    A field the value did not fit shows asterisks; nothing to compare there."""
    fits = np.char.find(texts.astype(str), "*") < 0
    mismatch = (fixed5(values) != texts) & fits
    if not mismatch.any():
        return None
    return mismatch.sum(), tuple(np.argwhere(mismatch)[0])
