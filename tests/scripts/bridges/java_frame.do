* Java code keeps private datasets, data frames, through
* com.orvel.xpi.DataFrame; DataProbe reports each call as in java_data.do.
* A frame needs a valid name of its own
javacall DataProbe run, args(f.allocate f, f.allocate f, f.allocate 1f, f.allocate "a b", f.free g, f.free f, f.allocate f)
* A new frame is empty; new variables hold missing values over its
* observations, which are only ever added
javacall DataProbe run, args(f.getVarCount f, f.getObsTotal f, f.addVarDouble f x, f.setObsTotal f 3, f.getNum f 1 2, f.getNum f 1 4, f.getNum f 0 1, f.storeNum f 1 2 7, f.getNum f 1 2, f.setObsTotal f 2, f.setObsTotal f 3, f.getObsTotal f)
* its variables: names are looked up exactly; a type never changes, so a
* value too large for a byte is stored as missing
javacall DataProbe run, args(f.addVarByte f b, f.addVarDouble f x, f.addVarInt f 1i, f.addVarStr f s 0, f.addVarStr f s 3, f.addVarStr f t 2046, f.addVarStrL f u, f.addVarLong f l, f.addVarFloat f g, f.getVarCount f, f.storeNum f 2 1 1000, f.getNum f 2 1, f.storeNum f 2 2 100, f.getNum f 2 2, f.getVarIndex f x, f.getVarIndex f y, f.getVarIndex f b, f.getVarName f 3, f.getVarName f 9)
* texts: a str# keeps what fits, and a note says what it could not keep; a
* strL the whole text, a byte 0 (U+0000 in Java) included
javacall DataProbe run, args(f.storeStr f 3 1 abcdef, f.getStr f 3 1, f.getStr f 3 2, f.storeStrN f 4 1 3000 q, f.getStrLen f 4 1, f.getStr f 5 1, f.storeStr f 1 1 x, f.storeNum f 3 1 1, f.getStr f 1 1, f.getStr f 3 4, f.storeStr f 3 4 x)
javacall DataProbe run, args(f.storeStrNul f 3 2 a b, f.getStr f 3 2, f.storeStrNul f 5 1 a b, f.getStr f 5 1)
set debug on
javacall DataProbe run, args(f.getStr f 0 1, f.getStr f 3 4, f.getStr f 1 1, f.storeNum f 3 1 1, f.storeNum f 1 9 1)
set debug off
javacall DataProbe run, args(f.isVarTypeString f 1, f.isVarTypeString f 3, f.isVarTypeStr f 3, f.isVarTypeStrL f 3, f.isVarTypeStrL f 4, f.isVarTypeString f 4, f.isVarTypeString f 0)
* formats: a new variable has none
javacall DataProbe run, args(f.getVarFormat f 1, f.setVarFormat f 1 "%9.2f", f.getVarFormat f 1, f.setVarFormat f 1 "%9s", f.setVarFormat f 3 "%-8s", f.getVarFormat f 3, f.setVarFormat f 9 "%9.2f", f.getVarFormat f 9)
* The frame is no part of the dataset in memory
display c(k) " " c(N)
* A frame that does not exist: unknown to every method
javacall DataProbe run, args(f.getVarCount g, f.getObsTotal g, f.setObsTotal g 1, f.addVarDouble g x, f.getNum g 1 1, f.getStr g 1 1, f.storeNum g 1 1 1, f.storeStr g 1 1 a, f.getVarFormat g 1, f.setVarFormat g 1 "%9.2f", f.getVarName g 1, f.getVarIndex g x, f.isVarTypeString g 1, f.isVarTypeStr g 1, f.isVarTypeStrL g 1)
* At most 100 frames live at once; freeing one makes room again
javacall DataProbe run, args(f.free f, f.allocateMany m 100, f.allocate f, f.free m7, f.allocate f, f.freeMany m 100, f.getVarCount f)
* Frames are reached from a ui worker the same way
javacall DataProbe run, ui args(f.addVarDouble f x, f.setObsTotal f 2, f.storeNum f 1 2 5, f.getNum f 1 2, f.free f)
