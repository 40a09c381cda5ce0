VRLODAT = [    0.750000      2.00000      3.25000 ];
CLASSINFO = [3
];
disp ('VRLODAT (1x3) and CLASSINFO (1x1) loaded')
