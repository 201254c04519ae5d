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
