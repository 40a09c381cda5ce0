VRLODAT = zeros(0,3);
CLASSINFO = zeros(0,1);
disp ('VRLODAT (0x3) and CLASSINFO (0x1) loaded')
