// The program's own icon (resources/varelo.png, drawn by resources/gen_icon.py), built into the
// program.
#pragma once

#include <QIcon>

QIcon ProgramIcon();
