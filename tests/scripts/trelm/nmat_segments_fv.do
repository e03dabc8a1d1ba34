* listing lines of factor levels, interactions and long equation names:
* one line where the text fits (one-line mode), else a level or operator
* line above the name
trelm: ov_matrix("F",J(2,4,0))
trelm: ov_matrixcolstripe("F",("","2b.group"\"","3.group"\"","1.a#2.bvariable"\"averyveryveryverylongequationnamehere40","L2.xvariable"))
trelm: ov_matrixcolstripe_split("F",12)
trelm: ov_matrixcolstripe_abbrev("F",12)
trelm: ov_matrixcolstripe_abbrev("F",12,0)
* a latent variable with level names: one-line mode keeps a short name and
* shares the room among the long ones; too narrow, the text is broken
trelm: ov_matrix("G",J(2,1,0))
trelm: ov_matrixcolstripe("G",("","M1[school>classroom]"))
trelm: ov_matrixcolstripe_abbrev("G",16,0)
trelm: ov_matrixcolstripe_abbrev("G",12,0)
