* a masked reference level leaves every reference row zero
trelm: contrastmat("r",3,.,.,1,(1,0,0))
* a masked level keeps its zero row and takes no part in the others
trelm: contrastmat("h",4,.,.,.,(0,1,0,0)) :- (1,0,-1/2,-1/2\0,0,0,0\0,0,1,-1)
trelm: contrastmat("ar",4,.,.,.,(0,0,1,0))
