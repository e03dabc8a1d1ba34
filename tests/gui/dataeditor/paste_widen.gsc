# Pasted text whose values outgrow their column's type as the rows go on:
# each variable ends in the type its values take in turn (byte to int to
# long, a fraction after a long making double; a fraction making float,
# which then holds a larger whole number only as a float can), and the
# values are those written one by one; under set type double the fraction
# makes double.
type edit
key Return
wait
clip set 1\ta\t1\t7\n300\tbbb\t1.5\t8\n70000\tcc\t123456789\t9\n2.5\tdddddd\t-4\t10\n
menu paste
wait
click main/commandView
type describe
key Return
type list
key Return
type display %12.0f var1[2] " " %12.0f var1[3] " " %12.0f var3[3] " " %9.2f var1[4]
key Return
wait
show main/winInfoView
type drop _all
key Return
type set type double
key Return
wait
menu dataEditorWindowAction
clip set 1\t5\n1.5\t6\n123456789\t7\n
menu paste
wait
click main/commandView
type describe
key Return
type display %12.0f var1[3]
key Return
type set type float
key Return
wait
show main/winInfoView
