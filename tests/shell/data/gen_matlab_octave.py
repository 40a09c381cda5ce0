#!/usr/bin/env python3
"""Records what octave reads from the MATLAB scripts of data/matlab/.

Run by hand after the scripts changed (octave, Debian package "octave", must be installed):
  VARELO_WRITE_MATLAB_FIXTURES=1 build/tests/test_shell --gtest_filter=MatlabExport.Writes*
  python3 tests/shell/data/gen_matlab_octave.py
For every NAME.m it writes NAME.txt: "VRLODAT rows cols", the values row by row, "CLASSINFO n"
and the class numbers, each number with 17 significant digits.
"""
import pathlib
import subprocess

HERE = pathlib.Path(__file__).resolve().parent / "matlab"

PROGRAM = r"""
run('%s');
printf('VRLODAT %%d %%d\n', rows(VRLODAT), columns(VRLODAT));
for r = 1:rows(VRLODAT)
  printf('%%.17g ', VRLODAT(r, :)); printf('\n');
end
printf('CLASSINFO %%d\n', rows(CLASSINFO));
printf('%%.17g\n', CLASSINFO);
"""

for script in sorted(HERE.glob("*.m")):
    out = subprocess.run(["octave-cli", "--no-gui", "--quiet", "--eval", PROGRAM % script],
                         check=True, capture_output=True, text=True).stdout
    # the script's own confirmation line is not part of the record
    lines = [l for l in out.splitlines() if "loaded" not in l]
    (HERE / (script.stem + ".txt")).write_text("\n".join(lines) + "\n")
    print(script.name, "->", script.stem + ".txt")
