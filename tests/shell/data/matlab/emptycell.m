VRLODAT = [    0.750000      2.00000      3.25000 ;
    0.250000      0.00000      2.75000 ;
   -0.250000      1.00000      2.25000 ];
CLASSINFO = [3
6
2
];
disp ('VRLODAT (3x3) and CLASSINFO (3x1) loaded')
