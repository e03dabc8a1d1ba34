* playsnd plays the sound theme's completion sound; it takes no arguments,
* and where no sound loads (no theme or no audio device, as here) it says
* so with 691.
which playsnd
capture noisily playsnd x
display _rc
capture noisily playsnd
display _rc
* A second call finds the same: no player was made.
capture playsnd
display _rc
