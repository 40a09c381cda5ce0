#!/usr/bin/python3
# Reads the matrix text file that StoreMatrix writes (storematrix.txt, committed) as numpy does
# and writes the values it finds, row by row, one a line.
import numpy

values = numpy.loadtxt("storematrix.txt", skiprows=3)
with open("storematrix_numpy.txt", "w") as out:
    for v in values.flatten():
        out.write(repr(float(v)) + "\n")
