# resize takes a window and a width and a height in whole pixels; anything
# else ends the session with code 3.
resize main 640 x480
