# Writes indicatorvars.txt: indicator columns of a nominal column (some values without an
# identifier) and of class numbers, as numpy makes them (the equivalent of pandas.get_dummies
# with the columns in the order of first occurrence). Run with Debian's python3 in this folder.
import numpy as np

ids = {1: "red", 2: "green", 4: "blue"}
colour = np.array([1, 2, 1, 4, 7, 2, 2, 4, 1, 7, 0, 1])
classes = np.array([2, 2, 5, 3, 5, 5, 2, 3, 3, 2, 5, 2])


def dummies(v):
    _, first = np.unique(v, return_index=True)
    order = v[np.sort(first)]
    return order, (v[:, None] == order[None, :]).astype(int)


with open("indicatorvars.txt", "w") as f:
    f.write("ids " + " ".join(f"{k}={v}" for k, v in ids.items()) + "\n")
    for name, v, label in [("Colour", colour, lambda x: "Colour." + ids.get(x, str(x))),
                           ("classes", classes, lambda x: f"class-{x}")]:
        order, d = dummies(v)
        f.write(name + " " + " ".join(map(str, v)) + "\n")
        f.write("names " + " ".join(label(int(x)) for x in order) + "\n")
        for row in d:
            f.write(" ".join(map(str, row)) + "\n")
