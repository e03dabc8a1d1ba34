# Keep and drop from the grid's context menu: the confirmation first, then
# the command, with the grid's filter for observations. The value-label
# submenu lists a set's labels, or one disabled item past 100 of them.
type set obs 12
key Return
type generate x = _n
key Return
type generate a = 2*_n
key Return
type generate b = 3*_n
key Return
type label define yn 1 "yes" 0 "no"
key Return
type label values a yn
key Return
type edit if x>3
key Return
wait
# Rows 2-6 show observations 5-9.
click DataEditor/gridView 2 0
click DataEditor/gridView 6 0 shift
rclick DataEditor/gridView 3 2
show menu/dataEditorContextMenu
answer 1000
menu dropSelectedData
wait
alerts
typed
# Forward delete on a selected column asks to drop it; a block that is not
# the whole grid only beeps.
click DataEditor/gridView 0 3
answer 1001
key Delete
alerts
drag DataEditor/gridView 1 1 2 2
key Delete
beeps
typed
# Columns a and b, keep.
click main/commandView
type edit
key Return
wait
click DataEditor/gridView 0 2
click DataEditor/gridView 0 3 shift
rclick DataEditor/gridView 1 3
answer 1001
menu keepSelectedData
alerts
typed
rclick DataEditor/gridView 1 3
answer 1000
menu keepSelectedData
wait
alerts
typed
# The value of a label from the submenu is typed into the cell; its own
# value is checked.
click main/commandView
type generate c = mod(_n, 2)
key Return
type label values c yn
key Return
wait
click DataEditor/gridView 2 3
rclick DataEditor/gridView 2 3
show menu/valueLabelsMenu
show menu/assignValueMenu
menu labelValue:1
wait
typed
show DataEditor/gridView
# A set of 101 labels gives one disabled item.
click main/commandView
type label define big 1 "v1" 2 "v2" 3 "v3" 4 "v4" 5 "v5" 6 "v6" 7 "v7" 8 "v8" 9 "v9" 10 "v10" 11 "v11" 12 "v12" 13 "v13" 14 "v14" 15 "v15" 16 "v16" 17 "v17" 18 "v18" 19 "v19" 20 "v20" 21 "v21" 22 "v22" 23 "v23" 24 "v24" 25 "v25" 26 "v26" 27 "v27" 28 "v28" 29 "v29" 30 "v30" 31 "v31" 32 "v32" 33 "v33" 34 "v34" 35 "v35" 36 "v36" 37 "v37" 38 "v38" 39 "v39" 40 "v40" 41 "v41" 42 "v42" 43 "v43" 44 "v44" 45 "v45" 46 "v46" 47 "v47" 48 "v48" 49 "v49" 50 "v50" 51 "v51" 52 "v52" 53 "v53" 54 "v54" 55 "v55" 56 "v56" 57 "v57" 58 "v58" 59 "v59" 60 "v60" 61 "v61" 62 "v62" 63 "v63" 64 "v64" 65 "v65" 66 "v66" 67 "v67" 68 "v68" 69 "v69" 70 "v70" 71 "v71" 72 "v72" 73 "v73" 74 "v74" 75 "v75" 76 "v76" 77 "v77" 78 "v78" 79 "v79" 80 "v80" 81 "v81" 82 "v82" 83 "v83" 84 "v84" 85 "v85" 86 "v86" 87 "v87" 88 "v88" 89 "v89" 90 "v90" 91 "v91" 92 "v92" 93 "v93" 94 "v94" 95 "v95" 96 "v96" 97 "v97" 98 "v98" 99 "v99" 100 "v100" 101 "v101" 
key Return
type label values c big
key Return
wait
click DataEditor/gridView 1 3
rclick DataEditor/gridView 1 3
show menu/assignValueMenu
grab menu/dataEditorContextMenu de-context-menu
key Escape
# The whole grid as a block: drop asks whether to drop everything.
click DataEditor/gridView 0 0
rclick DataEditor/gridView 2 2
answer 1000
menu dropSelectedData
wait
alerts
typed
