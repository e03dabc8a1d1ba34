sleep abc
sleep 10 20
sleep 1
sleep
